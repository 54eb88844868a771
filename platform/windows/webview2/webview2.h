#pragma once

// The part of WebView2's COM interface that the web view calls, declared from
// Microsoft's reference documentation, for builds without the SDK (mingw-w64
// here). A COM interface is its table of virtual functions, so every
// interface keeps each slot up to the last one used, in the order of the
// SDK's IDL: a method this project never calls stands as a placeholder in its
// place (`slotN_Name`, never called). Slots after the last one used are left
// out. Builds with the SDK (MSVC) use its WebView2.h instead and are the judge
// of these declarations.
//
// Slot order and interface identifiers were checked, every interface here,
// against a published copy of the SDK's WebView2.h (1.0.2903.40) and against
// independent bindings in declaration order. The build with the SDK checks
// the names and signatures the web view calls; the order and identifiers here
// matter only to a mingw-w64 build run with a real WebView2 runtime.

#include <eventtoken.h>
#include <objidl.h>
#include <unknwn.h>
#include <windows.h>

#ifdef __CRT_UUID_DECL
#define TALLO_WEBVIEW2_UUID(type, ...) __CRT_UUID_DECL(type, __VA_ARGS__)
#else
#define TALLO_WEBVIEW2_UUID(type, ...)
#endif

typedef enum COREWEBVIEW2_MOVE_FOCUS_REASON {
  COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC = 0,
  COREWEBVIEW2_MOVE_FOCUS_REASON_NEXT = 1,
  COREWEBVIEW2_MOVE_FOCUS_REASON_PREVIOUS = 2,
} COREWEBVIEW2_MOVE_FOCUS_REASON;

typedef enum COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT {
  COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT_PNG = 0,
  COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT_JPEG = 1,
} COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT;

typedef enum COREWEBVIEW2_PROCESS_FAILED_KIND {
  COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED = 0,
  COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED = 1,
  COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE = 2,
  COREWEBVIEW2_PROCESS_FAILED_KIND_FRAME_RENDER_PROCESS_EXITED = 3,
  COREWEBVIEW2_PROCESS_FAILED_KIND_UTILITY_PROCESS_EXITED = 4,
  COREWEBVIEW2_PROCESS_FAILED_KIND_SANDBOX_HELPER_PROCESS_EXITED = 5,
  COREWEBVIEW2_PROCESS_FAILED_KIND_GPU_PROCESS_EXITED = 6,
  COREWEBVIEW2_PROCESS_FAILED_KIND_PPAPI_PLUGIN_PROCESS_EXITED = 7,
  COREWEBVIEW2_PROCESS_FAILED_KIND_PPAPI_BROKER_PROCESS_EXITED = 8,
  COREWEBVIEW2_PROCESS_FAILED_KIND_UNKNOWN_PROCESS_EXITED = 9,
} COREWEBVIEW2_PROCESS_FAILED_KIND;

typedef struct COREWEBVIEW2_COLOR {
  BYTE A;
  BYTE R;
  BYTE G;
  BYTE B;
} COREWEBVIEW2_COLOR;

struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2Environment;

// Completion handlers: each is IUnknown and one Invoke.

struct DECLSPEC_UUID("4e8a3389-c9d8-4bd2-b6b5-124fee6cc14d")
    DECLSPEC_NOVTABLE ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode,
                                           ICoreWebView2Environment* createdEnvironment) = 0;
};
TALLO_WEBVIEW2_UUID(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, 0x4e8a3389, 0xc9d8,
                    0x4bd2, 0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d)

struct DECLSPEC_UUID("6c4819f3-c9b7-4260-8127-c9f5bde7f68c")
    DECLSPEC_NOVTABLE ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode,
                                           ICoreWebView2Controller* createdController) = 0;
};
TALLO_WEBVIEW2_UUID(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, 0x6c4819f3, 0xc9b7,
                    0x4260, 0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c)

struct DECLSPEC_UUID("49511172-cc67-4bca-9923-137112f4c4cc")
    DECLSPEC_NOVTABLE ICoreWebView2ExecuteScriptCompletedHandler : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, LPCWSTR resultObjectAsJson) = 0;
};
TALLO_WEBVIEW2_UUID(ICoreWebView2ExecuteScriptCompletedHandler, 0x49511172, 0xcc67, 0x4bca, 0x99,
                    0x23, 0x13, 0x71, 0x12, 0xf4, 0xc4, 0xcc)

struct DECLSPEC_UUID("697e05e9-3d8f-45fa-96f4-8ffe1ededaf5")
    DECLSPEC_NOVTABLE ICoreWebView2CapturePreviewCompletedHandler : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode) = 0;
};
TALLO_WEBVIEW2_UUID(ICoreWebView2CapturePreviewCompletedHandler, 0x697e05e9, 0x3d8f, 0x45fa, 0x96,
                    0xf4, 0x8f, 0xfe, 0x1e, 0xde, 0xda, 0xf5)

struct DECLSPEC_UUID("b99369f3-9b11-47b5-bc6f-8e7895fcea17") DECLSPEC_NOVTABLE
    ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, LPCWSTR id) = 0;
};
TALLO_WEBVIEW2_UUID(ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, 0xb99369f3,
                    0x9b11, 0x47b5, 0xbc, 0x6f, 0x8e, 0x78, 0x95, 0xfc, 0xea, 0x17)

// Event arguments.

struct DECLSPEC_UUID("0f99a40c-e962-4207-9e92-e3d542eff849")
    DECLSPEC_NOVTABLE ICoreWebView2WebMessageReceivedEventArgs : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* webMessageAsJson) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* webMessageAsString) = 0;
};
TALLO_WEBVIEW2_UUID(ICoreWebView2WebMessageReceivedEventArgs, 0x0f99a40c, 0xe962, 0x4207, 0x9e,
                    0x92, 0xe3, 0xd5, 0x42, 0xef, 0xf8, 0x49)

struct DECLSPEC_UUID("30d68b7d-20d9-4752-a9ca-ec8448fbb5c1")
    DECLSPEC_NOVTABLE ICoreWebView2NavigationCompletedEventArgs : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* isSuccess) = 0;
};
TALLO_WEBVIEW2_UUID(ICoreWebView2NavigationCompletedEventArgs, 0x30d68b7d, 0x20d9, 0x4752, 0xa9,
                    0xca, 0xec, 0x84, 0x48, 0xfb, 0xb5, 0xc1)

struct DECLSPEC_UUID("8155a9a4-1474-4a86-8cae-151b0fa6b8ca")
    DECLSPEC_NOVTABLE ICoreWebView2ProcessFailedEventArgs : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE
  get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* processFailedKind) = 0;
};
TALLO_WEBVIEW2_UUID(ICoreWebView2ProcessFailedEventArgs, 0x8155a9a4, 0x1474, 0x4a86, 0x8c, 0xae,
                    0x15, 0x1b, 0x0f, 0xa6, 0xb8, 0xca)

// Event handlers.

struct DECLSPEC_UUID("57213f19-00e6-49fa-8e07-898ea01ecbd2")
    DECLSPEC_NOVTABLE ICoreWebView2WebMessageReceivedEventHandler : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                           ICoreWebView2WebMessageReceivedEventArgs* args) = 0;
};
TALLO_WEBVIEW2_UUID(ICoreWebView2WebMessageReceivedEventHandler, 0x57213f19, 0x00e6, 0x49fa, 0x8e,
                    0x07, 0x89, 0x8e, 0xa0, 0x1e, 0xcb, 0xd2)

struct DECLSPEC_UUID("d33a35bf-1c49-4f98-93ab-006e0533fe1c")
    DECLSPEC_NOVTABLE ICoreWebView2NavigationCompletedEventHandler : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                           ICoreWebView2NavigationCompletedEventArgs* args) = 0;
};
TALLO_WEBVIEW2_UUID(ICoreWebView2NavigationCompletedEventHandler, 0xd33a35bf, 0x1c49, 0x4f98, 0x93,
                    0xab, 0x00, 0x6e, 0x05, 0x33, 0xfe, 0x1c)

struct DECLSPEC_UUID("79e0aea4-990b-42d9-aa1d-0fcc2e5bc7f1")
    DECLSPEC_NOVTABLE ICoreWebView2ProcessFailedEventHandler : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                           ICoreWebView2ProcessFailedEventArgs* args) = 0;
};
TALLO_WEBVIEW2_UUID(ICoreWebView2ProcessFailedEventHandler, 0x79e0aea4, 0x990b, 0x42d9, 0xaa, 0x1d,
                    0x0f, 0xcc, 0x2e, 0x5b, 0xc7, 0xf1)

// Settings: every slot up to put_IsZoomControlEnabled.
struct DECLSPEC_UUID("e562e4f0-d7fa-43ac-8d71-c05150499f00") DECLSPEC_NOVTABLE ICoreWebView2Settings
    : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_IsScriptEnabled(BOOL* isScriptEnabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsScriptEnabled(BOOL isScriptEnabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsWebMessageEnabled(BOOL* isWebMessageEnabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL isWebMessageEnabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_AreDefaultScriptDialogsEnabled(BOOL* enabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_AreDefaultScriptDialogsEnabled(BOOL enabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsStatusBarEnabled(BOOL* isStatusBarEnabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL isStatusBarEnabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_AreDevToolsEnabled(BOOL* areDevToolsEnabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL areDevToolsEnabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_AreDefaultContextMenusEnabled(BOOL* enabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL enabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_AreHostObjectsAllowed(BOOL* allowed) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_AreHostObjectsAllowed(BOOL allowed) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsZoomControlEnabled(BOOL* enabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL enabled) = 0;
};
TALLO_WEBVIEW2_UUID(ICoreWebView2Settings, 0xe562e4f0, 0xd7fa, 0x43ac, 0x8d, 0x71, 0xc0, 0x51, 0x50,
                    0x49, 0x9f, 0x00)

// The page: every slot up to add_WebMessageReceived.
struct DECLSPEC_UUID("76eceacb-0462-4d94-ac83-423a6793775e") DECLSPEC_NOVTABLE ICoreWebView2
    : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) = 0;
  virtual HRESULT STDMETHODCALLTYPE slot1_get_Source() = 0;
  virtual HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) = 0;
  virtual HRESULT STDMETHODCALLTYPE slot3_NavigateToString() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot4_add_NavigationStarting() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot5_remove_NavigationStarting() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot6_add_ContentLoading() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot7_remove_ContentLoading() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot8_add_SourceChanged() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot9_remove_SourceChanged() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot10_add_HistoryChanged() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot11_remove_HistoryChanged() = 0;
  virtual HRESULT STDMETHODCALLTYPE
  add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* eventHandler,
                          EventRegistrationToken* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE slot13_remove_NavigationCompleted() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot14_add_FrameNavigationStarting() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot15_remove_FrameNavigationStarting() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot16_add_FrameNavigationCompleted() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot17_remove_FrameNavigationCompleted() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot18_add_ScriptDialogOpening() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot19_remove_ScriptDialogOpening() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot20_add_PermissionRequested() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot21_remove_PermissionRequested() = 0;
  virtual HRESULT STDMETHODCALLTYPE add_ProcessFailed(
      ICoreWebView2ProcessFailedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE slot23_remove_ProcessFailed() = 0;
  virtual HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR javaScript,
      ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE slot25_RemoveScriptToExecuteOnDocumentCreated() = 0;
  virtual HRESULT STDMETHODCALLTYPE
  ExecuteScript(LPCWSTR javaScript, ICoreWebView2ExecuteScriptCompletedHandler* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE
  CapturePreview(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT imageFormat, IStream* imageStream,
                 ICoreWebView2CapturePreviewCompletedHandler* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE slot28_Reload() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot29_PostWebMessageAsJson() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot30_PostWebMessageAsString() = 0;
  virtual HRESULT STDMETHODCALLTYPE add_WebMessageReceived(
      ICoreWebView2WebMessageReceivedEventHandler* handler, EventRegistrationToken* token) = 0;
};
TALLO_WEBVIEW2_UUID(ICoreWebView2, 0x76eceacb, 0x0462, 0x4d94, 0xac, 0x83, 0x42, 0x3a, 0x67, 0x93,
                    0x77, 0x5e)

// The window that holds the page: all 23 slots, since ICoreWebView2Controller2
// adds to them.
struct DECLSPEC_UUID("4d00c0d1-9434-4eb6-8078-8697a560334f")
    DECLSPEC_NOVTABLE ICoreWebView2Controller : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* isVisible) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL isVisible) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Bounds(RECT* bounds) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ZoomFactor(double* zoomFactor) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_ZoomFactor(double zoomFactor) = 0;
  virtual HRESULT STDMETHODCALLTYPE slot6_add_ZoomFactorChanged() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot7_remove_ZoomFactorChanged() = 0;
  virtual HRESULT STDMETHODCALLTYPE SetBoundsAndZoomFactor(RECT bounds, double zoomFactor) = 0;
  virtual HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) = 0;
  virtual HRESULT STDMETHODCALLTYPE slot10_add_MoveFocusRequested() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot11_remove_MoveFocusRequested() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot12_add_GotFocus() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot13_remove_GotFocus() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot14_add_LostFocus() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot15_remove_LostFocus() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot16_add_AcceleratorKeyPressed() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot17_remove_AcceleratorKeyPressed() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* parentWindow) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND parentWindow) = 0;
  virtual HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() = 0;
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** coreWebView2) = 0;
};
TALLO_WEBVIEW2_UUID(ICoreWebView2Controller, 0x4d00c0d1, 0x9434, 0x4eb6, 0x80, 0x78, 0x86, 0x97,
                    0xa5, 0x60, 0x33, 0x4f)

struct DECLSPEC_UUID("c979903e-d4ca-4228-92eb-47ee3fa96eab")
    DECLSPEC_NOVTABLE ICoreWebView2Controller2 : public ICoreWebView2Controller {
  virtual HRESULT STDMETHODCALLTYPE get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* color) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) = 0;
};
TALLO_WEBVIEW2_UUID(ICoreWebView2Controller2, 0xc979903e, 0xd4ca, 0x4228, 0x92, 0xeb, 0x47, 0xee,
                    0x3f, 0xa9, 0x6e, 0xab)

// The browser process and its profile: the first slot only.
struct DECLSPEC_UUID("b96d755e-0319-4e92-a296-23436f46a1fc")
    DECLSPEC_NOVTABLE ICoreWebView2Environment : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parentWindow, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) = 0;
};
TALLO_WEBVIEW2_UUID(ICoreWebView2Environment, 0xb96d755e, 0x0319, 0x4e92, 0xa2, 0x96, 0x23, 0x43,
                    0x6f, 0x46, 0xa1, 0xfc)

// Implemented by the caller of CreateCoreWebView2EnvironmentWithOptions: all
// eight slots. Strings handed out are allocated with CoTaskMemAlloc and freed
// by the runtime.
struct DECLSPEC_UUID("2fde08a8-1e9a-4766-8c05-95a9ceb9d1c5")
    DECLSPEC_NOVTABLE ICoreWebView2EnvironmentOptions : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) = 0;
};
TALLO_WEBVIEW2_UUID(ICoreWebView2EnvironmentOptions, 0x2fde08a8, 0x1e9a, 0x4766, 0x8c, 0x05, 0x95,
                    0xa9, 0xce, 0xb9, 0xd1, 0xc5)

#undef TALLO_WEBVIEW2_UUID
