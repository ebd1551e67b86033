#pragma once

#include <memory>
#include <vector>

#include "sheet/server.h"
#include "sheet/server/memory_server.h"

// The built-in server with an eye on every application it makes, so that a test sees through the
// factory it gave a window whether the window still holds a workbook.
class WatchedServer {
 public:
  sheet::ApplicationFactory Factory() {
    return [this] {
      std::shared_ptr<sheet::Application> application = sheet::MemoryServerFactory({','})();
      made_.push_back(application);
      return application;
    };
  }

  // True while any application made is still held by whoever asked for it.
  bool AnyHeld() const {
    for (const std::weak_ptr<sheet::Application>& application : made_) {
      if (!application.expired()) {
        return true;
      }
    }
    return false;
  }

 private:
  std::vector<std::weak_ptr<sheet::Application>> made_;
};
