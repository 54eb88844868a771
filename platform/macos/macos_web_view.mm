#include "platform/macos/macos_web_view.h"

#include <utility>

#include "platform/macos/macos_script_result.h"
#include "platform/macos/macos_strings.h"

// Hands the page's messages, finished loads and the end of its process to
// the helper.
@interface TalloWebViewDelegate : NSObject <WKScriptMessageHandler, WKNavigationDelegate>
- (instancetype)initWithEvents:(platform::WebViewEvents)events;
@end

@implementation TalloWebViewDelegate {
  platform::WebViewEvents _events;
}

- (instancetype)initWithEvents:(platform::WebViewEvents)events {
  if ((self = [super init])) _events = std::move(events);
  return self;
}

- (void)userContentController:(WKUserContentController*)userContentController
      didReceiveScriptMessage:(WKScriptMessage*)message {
  if (_events.scriptMessage)
    _events.scriptMessage(platform::macos_script_result::messageBodyJson(message.body));
}

// Only a load that succeeded arrives here; a failed one has its own call.
- (void)webView:(WKWebView*)webView didFinishNavigation:(WKNavigation*)navigation {
  if (_events.didFinishNavigation) _events.didFinishNavigation();
}

// WebKit calls this whatever ended the content process: a crash, or the
// system reclaiming its memory.
- (void)webViewWebContentProcessDidTerminate:(WKWebView*)webView {
  if (_events.webProcessTerminated) _events.webProcessTerminated();
}

@end

namespace platform::macos_web_view {

namespace {

using Png = std::vector<std::uint8_t>;

// Sets a property outside WebKit's published interface. Key-value coding
// reaches it through WebKit's underscored setter (_setDrawsBackground:), so
// respondsToSelector: on the plain setter always says no; a WebKit release
// without the property raises NSUndefinedKeyException instead, which must
// not end the helper at start-up. The view then keeps WebKit's default and
// the page is shown all the same.
void setUnpublished(NSObject* object, NSString* key, id value) {
  @try {
    [object setValue:value forKey:key];
  } @catch (NSException*) {
  }
}

WKWebViewConfiguration* configurationFor(const WebViewConfig& config,
                                         id<WKScriptMessageHandler> handler) {
  WKWebViewConfiguration* configuration = [[WKWebViewConfiguration alloc] init];
  [configuration.userContentController
      addScriptMessageHandler:handler
                         name:macos_strings::toNSString(config.messageHandler)];
  if (!config.startScript.empty()) {
    WKUserScript* script =
        [[WKUserScript alloc] initWithSource:macos_strings::toNSString(config.startScript)
                               injectionTime:WKUserScriptInjectionTimeAtDocumentStart
                            forMainFrameOnly:YES];
    [configuration.userContentController addUserScript:script];
  }
  // A page loaded from a file may read other files, such as the sound
  // previews. WebKit publishes no such setting; without it the page still
  // loads, and only its requests for other files fail.
  setUnpublished(configuration.preferences, @"allowFileAccessFromFileURLs", @YES);
  // The page plays sound without waiting for a click.
  configuration.mediaTypesRequiringUserActionForPlayback = WKAudiovisualMediaTypeNone;
  return configuration;
}

// WebKit's snapshot is an NSImage; PNG goes through its TIFF form.
std::optional<Png> pngOf(NSImage* image) {
  NSData* tiff = image.TIFFRepresentation;
  NSBitmapImageRep* bitmap = tiff ? [NSBitmapImageRep imageRepWithData:tiff] : nil;
  NSData* png = [bitmap representationUsingType:NSBitmapImageFileTypePNG properties:@{}];
  if (!png) return std::nullopt;
  const auto* bytes = static_cast<const std::uint8_t*>(png.bytes);
  return Png(bytes, bytes + png.length);
}

}  // namespace

WebView::WebView(macos_panel::Panel& panel, const WebViewConfig& config, WebViewEvents events)
    : delegate_([[TalloWebViewDelegate alloc] initWithEvents:std::move(events)]) {
  WKWebViewConfiguration* configuration = configurationFor(config, delegate_);
  contentController_ = configuration.userContentController;
  webView_ = [[WKWebView alloc] initWithFrame:panel.contentBounds() configuration:configuration];
  configureView(config.inspectable);
  panel.embed(webView_);
}

// The content controller keeps its message handler, and with it the
// helper's callbacks, until it is told otherwise.
WebView::~WebView() {
  [contentController_ removeAllScriptMessageHandlers];
  [webView_ removeFromSuperview];
}

void WebView::configureView(bool inspectable) {
  webView_.autoresizingMask = NSViewWidthSizable | NSViewHeightSizable;
  // The view must paint no background of its own over the panel's clear one
  // and its rounded corners. WebKit publishes a colour only for what lies
  // beyond the page's edges (macOS 12 and later); the page's own background
  // has no published switch, so the unpublished one stays, guarded: without
  // it the panel shows an opaque square behind the page's rounded corners.
  if (@available(macOS 12.0, *)) webView_.underPageBackgroundColor = NSColor.clearColor;
  setUnpublished(webView_, @"drawsBackground", @NO);
  webView_.navigationDelegate = delegate_;
  macos_panel::roundCorners(webView_);
  if (@available(macOS 13.3, *)) webView_.inspectable = inspectable;
}

// The page may read any file, not only those beside it.
void WebView::loadFile(const std::string& path) {
  [webView_ loadFileURL:[NSURL fileURLWithPath:macos_strings::toNSString(path)]
      allowingReadAccessToURL:[NSURL fileURLWithPath:@"/"]];
}

void WebView::evaluate(const std::string& script) {
  [webView_ evaluateJavaScript:macos_strings::toNSString(script) completionHandler:nil];
}

void WebView::evaluate(const std::string& script, std::function<void(EvalResult)> done) {
  [webView_ evaluateJavaScript:macos_strings::toNSString(script)
             completionHandler:^(id value, NSError* error) {
               done(macos_script_result::evalResultOf(value, error));
             }];
}

void WebView::snapshotPng(std::function<void(std::optional<Png>)> done) {
  [webView_ takeSnapshotWithConfiguration:nil
                        completionHandler:^(NSImage* image, NSError*) {
                          done(pngOf(image));
                        }];
}

}  // namespace platform::macos_web_view
