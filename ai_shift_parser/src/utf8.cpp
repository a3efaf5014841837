/*
 * Works on UTF-8 bytes directly. is_valid_utf8 skips ASCII in 32- and 8-byte blocks and checks
 * every other sequence with valid_sequence_length. The fold and its checks decode only two-byte
 * sequences: every code point that lower changes is below 0x800 and maps to one below 0x800, so
 * the folded text keeps each code point's byte length. decode and the fold expect valid UTF-8, as
 * utf8.hpp requires.
 */
#include "utf8.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ai_shift_parser {

namespace {

// Decodes one code point of valid UTF-8 at text[i]; advances i.
char32_t decode(std::string_view text, std::size_t& i) {
  // Example: "é" is C3 A9. The lead gives 0xC3 & 0x1F = 3, and (3 << 6) | 0x29 = 0xE9.
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  const int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : 1;
  // 0x3F >> extra keeps the lead byte's payload bits: 5, 4 or 3 bits for 1, 2 or 3 continuation
  // bytes.
  char32_t cp = b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

// Bytes in the sequence a byte leads (1 for a stray continuation byte).
std::size_t sequence_length(unsigned char b0) {
  // A stray continuation byte counts as 1, so a scan still moves forward.
  return b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 1;
}

char32_t lower(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  // Any code point below 0xC0 that is not an ASCII capital is left as it is.
  if (cp < 0xC0) return cp;
  // 0xD7, the multiplication sign, lies inside the capital range but has no lower-case form.
  if (cp <= 0xDE && cp != 0xD7) return cp + 32;  // Latin-1 capitals
  if (cp >= 0x100 && cp <= 0x137) return cp | 1;  // Latin Extended-A pairs, even = capital
  // In these two ranges the odd code point is the capital; for example 0x141 folds to 0x142.
  if (cp >= 0x139 && cp <= 0x148) return (cp & 1) ? cp + 1 : cp;
  if (cp >= 0x14A && cp <= 0x177) return cp | 1;
  if (cp == 0x178) return 0xFF;
  if (cp >= 0x179 && cp <= 0x17E) return (cp & 1) ? cp + 1 : cp;
  if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) return cp + 32;  // Greek
  if (cp >= 0x410 && cp <= 0x42F) return cp + 32;                  // Cyrillic
  // 0x400 to 0x40F fold to 0x450 to 0x45F.
  if (cp >= 0x400 && cp <= 0x40F) return cp + 80;
  return cp;
}

}  // namespace

std::size_t valid_sequence_length(std::string_view text, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) return 1;
  std::size_t extra;
  char32_t min;
  // C0 and C1 are rejected as leads because they can only start overlong forms of ASCII.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1;
    min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2;
    min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3;
    min = 0x10000;
  } else {
    return 0;
  }
  // There must be `extra` bytes after i; for example, E2 80 at the end of the text leaves 2 bytes
  // and needs 3, so it gives 0.
  if (text.size() - i <= extra) return 0;
  char32_t cp = b0 & (0x3F >> extra);
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // min rejects overlong forms such as E0 80 80. The upper bound rejects F4 90 80 80, which
  // decodes to 0x110000, and surrogates are rejected too.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return extra + 1;
}

bool is_valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // ASCII 32 bytes, then eight bytes, at a time: none has its high bit set.
    if (text.size() - i >= 32) {
      // memcpy reads the bytes without any alignment requirement; OR-ing the four words tests all
      // 32 bytes against the high-bit mask at once.
      std::uint64_t chunks[4];
      std::memcpy(chunks, text.data() + i, 32);
      if (((chunks[0] | chunks[1] | chunks[2] | chunks[3]) & 0x8080808080808080ull) == 0) {
        i += 32;
        continue;
      }
    }
    if (text.size() - i >= 8) {
      std::uint64_t chunk;
      std::memcpy(&chunk, text.data() + i, 8);
      if ((chunk & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = valid_sequence_length(text, i);
    // A single bad sequence makes the whole text invalid.
    if (length == 0) return false;
    i += length;
  }
  return true;
}

void fold_case_into(std::string_view text, char* out) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
      out[i] = static_cast<char>(b0 >= 'A' && b0 <= 'Z' ? b0 + 32 : b0);
      ++i;
    } else if (b0 >= 0xC0 && b0 < 0xE0 && i + 1 < text.size()) {
      // Every capital the fold maps is a two-byte code point and so is its
      // lower-case letter.
      const char32_t cp = lower(((b0 & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu));
      // The result is still below 0x800, so it is written back in two bytes; for example, "Ë" (C3
      // 8B, 0xCB) becomes 0xEB, which is C3 AB.
      out[i] = static_cast<char>(0xC0 | (cp >> 6));
      out[i + 1] = static_cast<char>(0x80 | (cp & 0x3F));
      i += 2;
    } else {
      // Longer code points fold to themselves.
      const std::size_t length = std::min(sequence_length(b0), text.size() - i);
      for (std::size_t k = 0; k < length; ++k) out[i + k] = text[i + k];
      i += length;
    }
  }
}

std::string fold_case(std::string_view text) {
  // The output is sized to the input, because the fold keeps the byte length.
  std::string out(text.size(), '\0');
  fold_case_into(text, out.data());
  return out;
}

bool is_folded(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
      if (b0 >= 'A' && b0 <= 'Z') return false;
      ++i;
    } else if (b0 >= 0xC0 && b0 < 0xE0 && i + 1 < text.size()) {
      const char32_t cp = ((b0 & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      if (lower(cp) != cp) return false;
      i += 2;
    } else {
      i += sequence_length(b0);
    }
  }
  return true;
}

bool starts_upper(std::string_view text) {
  // Empty text returns false before decode could read text[0].
  if (text.empty()) return false;
  std::size_t i = 0;
  // A longer code point is decoded in full; lower leaves it unchanged, so the result is false.
  const char32_t cp = decode(text, i);
  return lower(cp) != cp;
}

std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes) {
  // Example: "Zoë" is 5A 6F C3 AB. With max 3, text[3] is a continuation byte, so end steps back
  // to 2 and the result is "Zo".
  if (text.size() <= max_bytes) return text;
  std::size_t end = max_bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace ai_shift_parser
