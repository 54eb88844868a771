/*
 * Checks the JavaScript text that the back-end builds for its pages: quoted literals, the message
 * handler shim and the wrapper for the main frame. The literals are compared as C++ strings on
 * every platform. The other tests are left out on Windows: they run the generated script in Node,
 * where a small prelude imitates a page, and compare what Node prints. The prelude evaluates the
 * script through an indirect eval, so its declarations land in the global scope as a page's would.
 */
#include "platform/windows/windows_page_scripts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/windows/node_runner.h"

namespace {

using platform::windows::inMainFrameOnly;
using platform::windows::jsStringLiteral;
using platform::windows::messageHandlerShim;

TEST(WindowsPageScripts, StringLiteralsEscapeWhatEndsOrBreaksThem) {
  const struct {
    const char* text;
    const char* literal;
  } cases[] = {
      {"", R"("")"},
      {"plain", R"("plain")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"line\nnext\r\t\x01", R"("line\nnext\r\u0009\u0001")"},
      {"\xE2\x80\xA8|\xE2\x80\xA9", R"("\u2028|\u2029")"},
      {"h\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x80\xA6", "\"h\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x80\xA6\""},
  };
  for (const auto& example : cases) {
    SCOPED_TRACE(example.text);
    EXPECT_EQ(jsStringLiteral(example.text), example.literal);
  }
}

#ifndef _WIN32
// What a page sees: a stand-in for WebView2's window.chrome.webview records
// each string posted.
constexpr char kPagePrelude[] =
    "globalThis.window = globalThis;\n"
    "window.top = window;\n"
    "const posted = [];\n"
    "window.chrome = { webview: { postMessage: (text) => posted.push(text) } };\n"
    "(0, eval)(script);\n";

// One line per message posted.
TEST(WindowsPageScripts, TheShimPostsEachBodyAsItsJsonText) {
  std::optional<std::string> posted =
      runInNode(std::string(kPagePrelude) +
                    "const handler = window.webkit.messageHandlers['zad'];\n"
                    "handler.postMessage({cmd: 'insert', id: 'h\\u00e9'});\n"
                    "handler.postMessage('text');\n"
                    "handler.postMessage(undefined);\n"
                    "const cyclic = {}; cyclic.self = cyclic;\n"
                    "handler.postMessage(cyclic);\n"
                    "process.stdout.write(posted.join('\\n'));\n",
                messageHandlerShim("zad"));
  ASSERT_TRUE(posted);
  // Four messages make four lines. The last two are empty, because neither undefined nor a cyclic
  // object has a JSON text, yet each still posts.
  EXPECT_EQ(*posted, "{\"cmd\":\"insert\",\"id\":\"h\xC3\xA9\"}\n\"text\"\n\n");
}

// The handler object exists before the shim runs, so the shim must add to it rather than replace
// it. The quote in the name would end a string literal early if it were pasted in unescaped.
TEST(WindowsPageScripts, TheShimKeepsOtherHandlersAndTakesAnyName) {
  std::optional<std::string> posted = runInNode(
      "globalThis.webkit = {messageHandlers: {other: 1}};\n" + std::string(kPagePrelude) +
          "window.webkit.messageHandlers['a\"b'].postMessage(1);\n"
          "process.stdout.write(JSON.stringify([posted, window.webkit.messageHandlers.other]));\n",
      messageHandlerShim("a\"b"));
  ASSERT_TRUE(posted);
  EXPECT_EQ(*posted, R"([["1"],1])");
}

TEST(WindowsPageScripts, TheShimStaysOutOfChildFrames) {
  // A top that is a different object from window is what marks a child frame here.
  std::optional<std::string> defined = runInNode(
      "globalThis.window = globalThis; window.top = {}; (0, eval)(script);\n"
      "process.stdout.write(String(window.webkit === undefined));\n",
      messageHandlerShim("zad"));
  ASSERT_TRUE(defined);
  EXPECT_EQ(*defined, "true");
}

TEST(WindowsPageScripts, TheStartScriptRunsAtGlobalScopeInTheMainFrameOnly) {
  // The raw U+2028 must come through the wrapper unchanged, and both declarations must become
  // globals, since the page code reads them after the wrapper has finished.
  const std::string start = "var started = 'yes\xE2\x80\xA8'; function named() { return 2; }";
  std::optional<std::string> main = runInNode(
      "globalThis.window = globalThis; window.top = window; (0, eval)(script);\n"
      "process.stdout.write(JSON.stringify([started, named()]));\n",
      inMainFrameOnly(start));
  ASSERT_TRUE(main);
  EXPECT_EQ(*main, "[\"yes\xE2\x80\xA8\",2]");
  std::optional<std::string> child = runInNode(
      "globalThis.window = globalThis; window.top = {}; (0, eval)(script);\n"
      "process.stdout.write(String(typeof started));\n",
      inMainFrameOnly(start));
  ASSERT_TRUE(child);
  EXPECT_EQ(*child, "undefined");
}
#endif

}  // namespace
