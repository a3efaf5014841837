// The name index of a context, kept between calls. A planner's session sends
// the same context text with every request, and reading and indexing it is a
// large share of a request's work, so the last few indexes are kept, keyed by
// the exact context text: a lookup hashes the text and then compares it in
// full with the kept copy, so a changed context (even one byte) is never
// answered from a stale index.
//
// Thread-safe: the entry points may be called from several threads at once.
// A kept index is immutable once built and shared by pointer, so a caller
// holding one is unaffected when it is dropped from the cache. Bounded: at
// most cached_contexts indexes are kept (least recently used goes first), and
// a context longer than max_cached_context_bytes is indexed for its call only.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "name_index.hpp"

namespace ai_shift_parser::rules {

inline constexpr std::size_t cached_contexts = 64;
inline constexpr std::size_t max_cached_context_bytes = std::size_t{256} << 10;

// The index of `context_json` (as build_name_index reads it). It owns a copy
// of the text its names view, so the caller's text may go away.
std::shared_ptr<const name_index> shared_name_index(std::string_view context_json);

// Whether the cache holds exactly `context_json` and it was valid UTF-8 when
// indexed: the entry points skip checking again a context that every request
// of a session repeats. Compares the text in full; false for anything else.
bool holds_valid_context(std::string_view context_json);

}  // namespace ai_shift_parser::rules
