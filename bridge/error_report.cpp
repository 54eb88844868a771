#include "bridge/error_report.h"

#include "bridge/js_string.h"

namespace page {

// The handler is taken before the page runs, so a page that replaces
// window.webkit still has its errors reported. Turning a value into text can
// itself throw (a toString that throws); the report then says so.
std::string errorReportScript(std::string_view handler) {
  return "(function () {\n  var handler = window.webkit.messageHandlers[" + jsString(handler) +
         "];" + R"JS(
  function text(value) {
    try { return String(value); } catch (e) { return "(a value without text)"; }
  }
  function report(kind, message, source, line, column) {
    handler.postMessage({type: "uncaught", kind: kind, message: text(message),
                         source: text(source || ""), line: Number(line) || 0,
                         column: Number(column) || 0});
  }
  window.addEventListener("error", function (event) {
    report("error", event.message, event.filename, event.lineno, event.colno);
  });
  window.addEventListener("unhandledrejection", function (event) {
    var reason = event.reason;
    if (!(reason instanceof Error)) return report("rejection", reason, "", 0, 0);
    report("rejection", reason.name + ": " + reason.message, reason.sourceURL, reason.line,
           reason.column);
  });
})();
)JS";
}

}  // namespace page
