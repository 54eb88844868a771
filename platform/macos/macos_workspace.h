#pragma once

// The frontmost application and its changes, as NSWorkspace reports them.

#import <Foundation/Foundation.h>

#include <functional>
#include <optional>

#include "platform/platform.h"

namespace platform::macos_workspace {

class Workspace {
 public:
  Workspace() = default;
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  std::optional<RunningApp> frontApplication() const;
  void observeActivations(std::function<void(std::optional<RunningApp>)> handler);

 private:
  std::function<void(std::optional<RunningApp>)> handler_;
  id<NSObject> observer_ = nil;
};

}  // namespace platform::macos_workspace
