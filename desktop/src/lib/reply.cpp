/*
 * Reply hands one outcome to its sink at most once, because every copy shares one State and settle
 * checks and sets the shared flag.
 */
#include "lib/reply.hpp"

namespace tandor::desktop {

Reply::Reply(Sink sink) : state_(std::make_shared<State>(State{std::move(sink)})) {}

void Reply::resolve(const nlohmann::ordered_json& value) const { settle(true, value); }

void Reply::reject(const std::string& text) const { settle(false, text); }

bool Reply::settled() const { return state_->settled; }

void Reply::settle(bool ok, const nlohmann::ordered_json& value) const {
  if (state_->settled) return;
  // The flag is set before the sink runs, so a resolve made from inside the sink is ignored too.
  state_->settled = true;
  state_->sink(ok, value);
}

}  // namespace tandor::desktop
