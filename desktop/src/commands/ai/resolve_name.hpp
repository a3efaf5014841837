// Maps a name the parser chose back to the id of a context entry.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "commands/ai/parse_context.hpp"

namespace tandor::desktop::ai {

// The id of the first entry whose name equals name once name is trimmed of
// Unicode white space, comparing bytes with only A-Z folded to a-z (entry
// names are used as sent). Nothing for an absent name, an empty list or no
// match: a first name alone does not match "first last", nor does a name
// differing in the case of a non-ASCII letter.
std::optional<std::string> resolve_name(const std::optional<std::string>& name,
                                        std::span<const ContextEntry> entries);

}  // namespace tandor::desktop::ai
