#include "platform/macos/macos_workspace.h"

#import <AppKit/AppKit.h>

#include "platform/macos/macos_strings.h"

namespace platform::macos_workspace {

namespace {

RunningApp runningAppOf(NSRunningApplication* application) {
  RunningApp app;
  if (NSString* bundleId = application.bundleIdentifier)
    app.bundleId = macos_strings::fromNSString(bundleId);
  app.pid = application.processIdentifier;
  return app;
}

// The notification's user info is a plain dictionary; only a running
// application under the documented key names one.
std::optional<RunningApp> activatedApplication(NSNotification* notification) {
  id application = notification.userInfo[NSWorkspaceApplicationKey];
  if (![application isKindOfClass:[NSRunningApplication class]]) return std::nullopt;
  return runningAppOf(application);
}

NSNotificationCenter* workspaceCenter() { return NSWorkspace.sharedWorkspace.notificationCenter; }

}  // namespace

Workspace::~Workspace() {
  if (observer_) [workspaceCenter() removeObserver:observer_];
}

std::optional<RunningApp> Workspace::frontApplication() const {
  NSRunningApplication* front = NSWorkspace.sharedWorkspace.frontmostApplication;
  if (!front) return std::nullopt;
  return runningAppOf(front);
}

// Without a queue the block runs where the workspace posts, on the main
// thread. A later call only replaces the handler.
void Workspace::observeActivations(std::function<void(std::optional<RunningApp>)> handler) {
  handler_ = std::move(handler);
  if (observer_) return;
  observer_ = [workspaceCenter() addObserverForName:NSWorkspaceDidActivateApplicationNotification
                                             object:nil
                                              queue:nil
                                         usingBlock:^(NSNotification* notification) {
                                           if (handler_)
                                             handler_(activatedApplication(notification));
                                         }];
}

}  // namespace platform::macos_workspace
