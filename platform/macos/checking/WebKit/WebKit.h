#pragma once

// The part of WebKit that the macOS back-end uses: the web view, its
// configuration, script messages, navigation, script evaluation and
// snapshots. Written from Apple's public documentation so that the back-end
// can be checked for syntax and types where there is no macOS SDK; never
// built. Each declaration has the real framework's signature; enum constants
// carry the real values.

#import <AppKit/AppKit.h>

// The real header brings in the legacy WebKit's classes too, among them a
// global WebView: an unqualified WebView in the back-end must be ambiguous
// here as it is on a Mac.
@class WebView;

@class WKWebView, WKSnapshotConfiguration;

typedef NS_OPTIONS(NSUInteger, WKAudiovisualMediaTypes) {
  WKAudiovisualMediaTypeNone = 0,
  WKAudiovisualMediaTypeAudio = 1 << 0,
  WKAudiovisualMediaTypeVideo = 1 << 1,
  WKAudiovisualMediaTypeAll = NSUIntegerMax,
};

@interface WKPreferences : NSObject
@end

@interface WKScriptMessage : NSObject
@property(readonly, copy) id body;
@property(readonly, copy) NSString* name;
@end

@class WKUserContentController;

@protocol WKScriptMessageHandler <NSObject>
@required
- (void)userContentController:(WKUserContentController*)userContentController
      didReceiveScriptMessage:(WKScriptMessage*)message;
@end

typedef NS_ENUM(NSInteger, WKUserScriptInjectionTime) {
  WKUserScriptInjectionTimeAtDocumentStart,
  WKUserScriptInjectionTimeAtDocumentEnd
};

@interface WKUserScript : NSObject <NSCopying>
- (instancetype)initWithSource:(NSString*)source
                 injectionTime:(WKUserScriptInjectionTime)injectionTime
              forMainFrameOnly:(BOOL)forMainFrameOnly;
@end

@interface WKUserContentController : NSObject
- (void)addScriptMessageHandler:(id<WKScriptMessageHandler>)scriptMessageHandler
                           name:(NSString*)name;
- (void)addUserScript:(WKUserScript*)userScript;
- (void)removeAllScriptMessageHandlers __attribute__((availability(macos, introduced = 11.0)));
@end

@interface WKWebViewConfiguration : NSObject <NSCopying>
@property(strong) WKUserContentController* userContentController;
@property(strong) WKPreferences* preferences;
@property WKAudiovisualMediaTypes mediaTypesRequiringUserActionForPlayback;
@end

@interface WKNavigation : NSObject
@end

@protocol WKNavigationDelegate <NSObject>
@optional
- (void)webView:(WKWebView*)webView didFinishNavigation:(WKNavigation*)navigation;
- (void)webViewWebContentProcessDidTerminate:(WKWebView*)webView;
@end

@interface WKWebView : NSView
- (instancetype)initWithFrame:(CGRect)frame configuration:(WKWebViewConfiguration*)configuration;
@property(readonly, copy) WKWebViewConfiguration* configuration;
@property(weak) id<WKNavigationDelegate> navigationDelegate;
@property(copy) NSColor* underPageBackgroundColor
    __attribute__((availability(macos, introduced=12.0)));
@property(getter=isInspectable) BOOL inspectable
    __attribute__((availability(macos, introduced=13.3)));
- (WKNavigation*)loadFileURL:(NSURL*)URL allowingReadAccessToURL:(NSURL*)readAccessURL;
- (void)evaluateJavaScript:(NSString*)javaScriptString
         completionHandler:(void (^)(id result, NSError* error))completionHandler;
- (void)takeSnapshotWithConfiguration:(WKSnapshotConfiguration*)snapshotConfiguration
                    completionHandler:
                        (void (^)(NSImage* snapshotImage, NSError* error))completionHandler;
@end
