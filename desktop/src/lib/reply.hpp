// The answer to one page call. Copies share one state; the first resolve or
// reject wins and later ones are ignored. Main thread only: worker threads hand
// their outcome over with run_on_worker (main_thread.hpp).
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace tandor::desktop {

// A command's failure, reported to the page as its plain text.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Missing or malformed arguments; the dispatcher reports
// "invalid args for <command>: <what>".
class InvalidArgs : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Reply {
 public:
  using Sink = std::function<void(bool ok, const nlohmann::ordered_json& value)>;

  explicit Reply(Sink sink);

  void resolve(const nlohmann::ordered_json& value) const;
  void reject(const std::string& text) const;
  bool settled() const;

 private:
  struct State {
    Sink sink;
    bool settled = false;
  };
  void settle(bool ok, const nlohmann::ordered_json& value) const;
  std::shared_ptr<State> state_;
};

}  // namespace tandor::desktop
