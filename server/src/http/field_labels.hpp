// How a request body's member is named in the sentences the service answers
// with: the UI shows those sentences as they stand, so a person reads "Name
// must be at most 200 characters.", not the wire name full_name. Members
// without a label here (ids, instants, policy values) keep their wire names,
// which is what the client developer reading them needs.
#pragma once

#include <string>
#include <string_view>

namespace tandor {

// The label to start a sentence with: "Name", "Email", "Time zone", or the
// member's own name when it has none.
std::string field_label(std::string_view member);

}  // namespace tandor
