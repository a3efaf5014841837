// Commands only the test builds have, under "test|": they let the test page
// see what the host saw and report its checks, which the host prints and turns
// into its exit status.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lib/host.hpp"
#include "lib/opener.hpp"

namespace tandor::desktop::testing {

// Records addresses instead of starting programs.
class RecordingLauncher final : public UriLauncher {
 public:
  void launch(const std::string& address) override { opened.push_back(address); }
  std::vector<std::string> opened;
};

// test|echo {value}, test|bridge_stats, test|opened, test|resize_natively
// {width, height}, test|result {name, ok, detail}, test|finish.
void add_test_commands(CommandTable& table, HostParts& parts,
                       std::shared_ptr<RecordingLauncher> launcher);

}  // namespace tandor::desktop::testing
