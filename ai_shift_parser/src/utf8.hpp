// UTF-8 helpers: validation (RFC 3629: no overlongs, no surrogates, nothing
// past U+10FFFF), a letter-case fold for matching names typed in any case, and
// truncation at a code-point boundary.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ai_shift_parser {

bool is_valid_utf8(std::string_view text);

// Bytes of the well-formed sequence starting at text[i] (1 for ASCII), or 0
// when the bytes there are not valid UTF-8.
std::size_t valid_sequence_length(std::string_view text, std::size_t i);

// Lower-cases ASCII letters and the capitals of Latin-1, Latin Extended-A,
// basic Greek and Cyrillic; everything else is copied. Enough to match
// "ZOË BRONTË" to "Zoë Brontë"; the input must be valid UTF-8.
std::string fold_case(std::string_view text);

// The same fold written to out[0 .. text.size()): the fold never changes how
// many bytes a code point takes, so the folded text is exactly as long.
void fold_case_into(std::string_view text, char* out);

// True when fold_case(text) == text, without writing anything.
bool is_folded(std::string_view text);

// True when the first code point is an upper-case letter (ASCII or one the
// fold above maps).
bool starts_upper(std::string_view text);

// The longest prefix of at most max_bytes that ends on a code-point boundary.
std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes);

}  // namespace ai_shift_parser
