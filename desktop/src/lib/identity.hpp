// The application's identity, compiled in.
#pragma once

#include <string>

namespace tandor::desktop {

struct AppIdentity {
  std::string name = "Tandor Scheduling";
  std::string version = "1.1.6";
  std::string description = "Tandor Scheduling Desktop App";
  std::string identifier = "example.tandor.scheduling";  // application id / WM class
};

}  // namespace tandor::desktop
