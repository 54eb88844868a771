#include "platform/linux/linux_web_view.h"

#include <memory>

#include "platform/linux/linux_script_result.h"

namespace platform::linux_web_view {

namespace {

using EvalDone = std::function<void(EvalResult)>;
using Png = std::vector<std::uint8_t>;
using SnapshotDone = std::function<void(std::optional<Png>)>;

// After the view is gone its pending completions arrive cancelled and are
// not reported.
bool wasCancelled(const GError* error) {
  return error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

cairo_status_t appendBytes(void* png, const unsigned char* data, unsigned int length) {
  static_cast<Png*>(png)->insert(static_cast<Png*>(png)->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

std::optional<Png> encodePng(cairo_surface_t* surface) {
  Png png;
  if (cairo_surface_write_to_png_stream(surface, appendBytes, &png) != CAIRO_STATUS_SUCCESS)
    return std::nullopt;
  return png;
}

void evaluationFinished(GObject* view, GAsyncResult* result, gpointer request) {
  std::unique_ptr<EvalDone> done(static_cast<EvalDone*>(request));
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (!wasCancelled(error)) (*done)(linux_script_result::evalResultOf(value, error));
  if (value) g_object_unref(value);
  if (error) g_error_free(error);
}

void snapshotFinished(GObject* view, GAsyncResult* result, gpointer request) {
  std::unique_ptr<SnapshotDone> done(static_cast<SnapshotDone*>(request));
  GError* error = nullptr;
  cairo_surface_t* surface =
      webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (!wasCancelled(error)) (*done)(surface ? encodePng(surface) : std::nullopt);
  if (surface) cairo_surface_destroy(surface);
  if (error) g_error_free(error);
}

}  // namespace

WebView::WebView(GtkWindow* panel, const WebViewConfig& config, WebViewEvents events)
    : events_(std::move(events)),
      contentManager_(webkit_user_content_manager_new()),
      cancellable_(g_cancellable_new()) {
  createView(config);
  configureSettings(config.inspectable);
  GdkRGBA transparent{0, 0, 0, 0};
  webkit_web_view_set_background_color(view_, &transparent);
  g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(onLoadFailed), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), this);
  gtk_container_add(GTK_CONTAINER(panel), GTK_WIDGET(view_));
  gtk_widget_show(GTK_WIDGET(view_));
}

WebView::~WebView() {
  g_cancellable_cancel(cancellable_);
  g_signal_handlers_disconnect_by_data(contentManager_, this);
  g_signal_handlers_disconnect_by_data(view_, this);
  if (gtk_widget_get_parent(GTK_WIDGET(view_))) gtk_widget_destroy(GTK_WIDGET(view_));
  g_object_unref(view_);
  g_object_unref(contentManager_);
  g_object_unref(cancellable_);
}

// The handler's signal is connected before the name is registered, so that no
// message posted in between is lost.
void WebView::createView(const WebViewConfig& config) {
  std::string signal = "script-message-received::" + config.messageHandler;
  g_signal_connect(contentManager_, signal.c_str(), G_CALLBACK(onScriptMessage), this);
  webkit_user_content_manager_register_script_message_handler(contentManager_,
                                                              config.messageHandler.c_str());
  if (!config.startScript.empty()) addStartScript(config.startScript);
  // Only the website policy lets the page start sound on its own; the
  // user-gesture setting alone does not.
  WebKitWebsitePolicies* policies =
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
  view_ = WEBKIT_WEB_VIEW(
      g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", contentManager_,
                                     "website-policies", policies, nullptr)));
  g_object_unref(policies);
}

void WebView::addStartScript(const std::string& source) {
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(contentManager_, script);
  webkit_user_script_unref(script);
}

void WebView::configureSettings(bool inspectable) {
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_allow_file_access_from_file_urls(settings, TRUE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, TRUE);
  webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, inspectable);
}

// A file that does not exist simply never finishes loading.
void WebView::loadFile(const std::string& path) {
  char* absolute = g_canonicalize_filename(path.c_str(), nullptr);
  char* uri = g_filename_to_uri(absolute, nullptr, nullptr);
  if (uri) webkit_web_view_load_uri(view_, uri);
  g_free(uri);
  g_free(absolute);
}

// The length is passed so that WebKit need not measure scripts of many
// megabytes again.
void WebView::evaluate(const std::string& script) {
  webkit_web_view_evaluate_javascript(view_, script.data(), gssize(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

void WebView::evaluate(const std::string& script, std::function<void(EvalResult)> done) {
  webkit_web_view_evaluate_javascript(view_, script.data(), gssize(script.size()), nullptr, nullptr,
                                      cancellable_, evaluationFinished,
                                      new EvalDone(std::move(done)));
}

void WebView::snapshotPng(std::function<void(std::optional<Png>)> done) {
  webkit_web_view_get_snapshot(view_, WEBKIT_SNAPSHOT_REGION_VISIBLE,
                               WEBKIT_SNAPSHOT_OPTIONS_TRANSPARENT_BACKGROUND, cancellable_,
                               snapshotFinished, new SnapshotDone(std::move(done)));
}

void WebView::onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* message,
                              gpointer self) {
  auto* webView = static_cast<WebView*>(self);
  std::string body =
      linux_script_result::messageBodyJson(webkit_javascript_result_get_js_value(message));
  if (webView->events_.scriptMessage) webView->events_.scriptMessage(body);
}

// A failed load is followed by WEBKIT_LOAD_FINISHED too; only a load that
// succeeded counts as a finished navigation.
void WebView::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* webView = static_cast<WebView*>(self);
  if (event == WEBKIT_LOAD_STARTED) webView->loadFailed_ = false;
  if (event != WEBKIT_LOAD_FINISHED || webView->loadFailed_) return;
  if (webView->events_.didFinishNavigation) webView->events_.didFinishNavigation();
}

// Handled here, so WebKit does not load its error page in place of ours:
// that page would load successfully and pass for the page we asked for.
gboolean WebView::onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer self) {
  static_cast<WebView*>(self)->loadFailed_ = true;
  return TRUE;
}

// Every reason counts alike: whether the process crashed, went over its
// memory limit or was ended through the API, the page is gone.
void WebView::onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason,
                                     gpointer self) {
  auto* webView = static_cast<WebView*>(self);
  if (webView->events_.webProcessTerminated) webView->events_.webProcessTerminated();
}

}  // namespace platform::linux_web_view
