#include "commands/ai/unicode_space.hpp"

namespace tandor::desktop::ai {

namespace {

// Every White_Space code point, UTF-8 encoded. Each starts with a lead byte,
// so a match at either end of well-formed text is a whole code point.
constexpr std::string_view white_space[] = {
    // U+0009..U+000D tab, line feed, line tabulation, form feed, carriage return
    "\x09", "\x0A", "\x0B", "\x0C", "\x0D",
    // U+0020 space, U+0085 next line, U+00A0 no-break space, U+1680 ogham space mark
    "\x20", "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80",
    // U+2000..U+200A en quad .. hair space
    "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85",
    "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A",
    // U+2028 line separator, U+2029 paragraph separator, U+202F narrow no-break
    // space, U+205F medium mathematical space, U+3000 ideographic space
    "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};

std::size_t leading_space(std::string_view text) {
  for (const auto space : white_space)
    if (text.starts_with(space)) return space.size();
  return 0;
}

std::size_t trailing_space(std::string_view text) {
  for (const auto space : white_space)
    if (text.ends_with(space)) return space.size();
  return 0;
}

}  // namespace

std::string_view trim_unicode_space(std::string_view text) {
  while (const std::size_t n = leading_space(text)) text.remove_prefix(n);
  while (const std::size_t n = trailing_space(text)) text.remove_suffix(n);
  return text;
}

}  // namespace tandor::desktop::ai
