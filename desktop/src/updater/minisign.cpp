/*
 * Parses minisign keys and signatures into fixed-size byte arrays and checks them with libsodium.
 * Both readers accept the raw file or base64 of it, split it into lines and require each decoded
 * line to have an exact length. verify_digest checks the algorithm, key id, the Ed25519 signature
 * over a BLAKE2b-512 digest, then the global signature over the trusted comment; blake2b_512 lets
 * a caller build that digest piece by piece.
 */
#include "minisign.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base64.hpp"
#include "sodium_init.hpp"
#include "updater.hpp"

namespace tandor::updater {

namespace {

constexpr std::string_view untrusted_prefix = "untrusted comment:";
constexpr std::string_view trusted_prefix = "trusted comment: ";
// Decoded lengths: 2 + 8 + 32 = 42 bytes for a key line, 2 + 8 + 64 = 74 for a signature line.
constexpr size_t key_line_bytes = 2 + 8 + crypto_sign_PUBLICKEYBYTES;
constexpr size_t signature_line_bytes = 2 + 8 + crypto_sign_BYTES;

// A trailing '\r' is dropped so CRLF files read the same, and trailing empty lines are removed, so
// "a\r\nb\n\n" gives {"a", "b"}. Empty lines in the middle are kept and count.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    auto line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

bool starts_with_comment(std::string_view text) {
  return text.substr(0, untrusted_prefix.size()) == untrusted_prefix;
}

// Reads exactly N bytes from `from`; every caller checks the decoded length first, so the source
// is never shorter.
template <size_t N>
void copy_bytes(std::array<unsigned char, N>& to, std::string_view from) {
  std::memcpy(to.data(), from.data(), N);
}

minisign_public_key key_from_line(std::string_view line) {
  const auto bytes = decode_base64(line);
  if (!bytes || bytes->size() != key_line_bytes || bytes->substr(0, 2) != "Ed") {
    throw UpdateError("The update key is not a minisign public key.");
  }
  minisign_public_key key;
  copy_bytes(key.id, std::string_view(*bytes).substr(2, 8));
  copy_bytes(key.key, std::string_view(*bytes).substr(10));
  return key;
}

minisign_public_key key_from_file(std::string_view text) {
  const auto lines = lines_of(text);
  // Exactly two lines: the comment and the key line.
  if (lines.size() != 2 || !starts_with_comment(lines[0])) {
    throw UpdateError("The update key is not a minisign public key.");
  }
  return key_from_line(lines[1]);
}

}  // namespace

minisign_public_key read_public_key(std::string_view text) {
  // Leading whitespace is skipped so an indented key still reads; empty or all-whitespace text
  // means no key.
  const auto start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) throw UpdateError("No update key is configured.");
  text.remove_prefix(start);
  // Tried in order: the raw key file, base64 of that file (recognised by its decoded comment),
  // then the bare key line.
  if (starts_with_comment(text)) return key_from_file(text);
  const auto decoded = decode_base64(text);
  if (decoded && starts_with_comment(*decoded)) return key_from_file(*decoded);
  return key_from_line(text);
}

minisign_signature read_signature(std::string_view text) {
  const auto start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) throw UpdateError("The update is not signed.");
  text.remove_prefix(start);
  std::string decoded;
  // decoded owns the bytes that text is repointed at, so it must outlive the line views taken
  // below.
  if (!starts_with_comment(text)) {
    auto bytes = decode_base64(text);
    if (!bytes || !starts_with_comment(*bytes)) {
      throw UpdateError("The update's signature is not a minisign signature.");
    }
    decoded = std::move(*bytes);
    text = decoded;
  }
  const auto lines = lines_of(text);
  // Four lines: untrusted comment, signature line, trusted comment, global signature.
  if (lines.size() != 4 || lines[2].substr(0, trusted_prefix.size()) != trusted_prefix) {
    throw UpdateError("The update's signature is not a minisign signature.");
  }
  const auto line = decode_base64(lines[1]);
  const auto global = decode_base64(lines[3]);
  if (!line || line->size() != signature_line_bytes || !global ||
      global->size() != crypto_sign_BYTES) {
    throw UpdateError("The update's signature is not a minisign signature.");
  }
  minisign_signature signature;
  copy_bytes(signature.algorithm, std::string_view(*line).substr(0, 2));
  copy_bytes(signature.id, std::string_view(*line).substr(2, 8));
  copy_bytes(signature.signature, std::string_view(*line).substr(10));
  signature.trusted_comment = lines[2].substr(trusted_prefix.size());
  copy_bytes(signature.global_signature, *global);
  return signature;
}

std::string verify_digest(const blake2b_512_digest& digest, const minisign_signature& signature,
                          const minisign_public_key& key) {
  ensure_sodium();
  if (signature.algorithm != std::array<unsigned char, 2>{'E', 'D'}) {
    throw UpdateError(
        "The update's signature uses a format that is not accepted (it must be prehashed).");
  }
  // Compared before any cryptography, which gives a distinct message for a signature made with
  // another key.
  if (signature.id != key.id) {
    throw UpdateError("The update was signed with a different key than this program trusts.");
  }
  // The verified message is the 64-byte digest, not the file itself.
  if (crypto_sign_verify_detached(signature.signature.data(), digest.data(), digest.size(),
                                  key.key.data()) != 0) {
    throw UpdateError("The update's signature does not match the downloaded file.");
  }
  // The global signature covers the 64 raw signature bytes followed by the comment text, so an
  // altered comment, or one moved to another signature, fails here.
  std::string signed_comment(reinterpret_cast<const char*>(signature.signature.data()),
                             signature.signature.size());
  signed_comment += signature.trusted_comment;
  if (crypto_sign_verify_detached(signature.global_signature.data(),
                                  reinterpret_cast<const unsigned char*>(signed_comment.data()),
                                  signed_comment.size(), key.key.data()) != 0) {
    throw UpdateError("The update's signature comment has been altered.");
  }
  return signature.trusted_comment;
}

blake2b_512::blake2b_512() {
  ensure_sodium();
  // No key, output length 64 bytes, matching blake2b_512_digest.
  crypto_generichash_init(&state_, nullptr, 0, crypto_generichash_BYTES_MAX);
}

void blake2b_512::update(std::string_view bytes) {
  crypto_generichash_update(&state_, reinterpret_cast<const unsigned char*>(bytes.data()),
                            bytes.size());
}

blake2b_512_digest blake2b_512::finish() {
  blake2b_512_digest digest{};
  crypto_generichash_final(&state_, digest.data(), digest.size());
  return digest;
}

// Discards the trusted comment that verify_digest returns, so this checks the signature but not
// which release it names.
void verify_minisign(const std::string& data, const std::string& signature_text,
                     const std::string& public_key) {
  const auto key = read_public_key(public_key);
  const auto signature = read_signature(signature_text);
  blake2b_512 hash;
  hash.update(data);
  verify_digest(hash.finish(), signature, key);
}

}  // namespace tandor::updater
