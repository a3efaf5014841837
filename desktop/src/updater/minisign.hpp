// minisign keys and signatures, read and checked with libsodium.
//
// Public key: an "untrusted comment:" line, then base64 of "Ed" || key id (8)
// || Ed25519 key (32). Signature file: an "untrusted comment:" line, base64 of
// algorithm (2) || key id (8) || signature (64), a "trusted comment: <text>"
// line, and base64 of the global signature (64) over signature || <text>.
// Only the prehashed algorithm "ED" (Ed25519 over the BLAKE2b-512 digest of
// the file) is accepted: it lets an archive be hashed while it downloads, and
// refusing the legacy "Ed" form leaves one path to audit.
#pragma once

#include <sodium.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tandor::updater {

using key_id = std::array<unsigned char, 8>;
using blake2b_512_digest = std::array<unsigned char, 64>;

struct minisign_public_key {
  key_id id{};
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key{};
};

struct minisign_signature {
  std::array<unsigned char, 2> algorithm{};
  key_id id{};
  std::array<unsigned char, crypto_sign_BYTES> signature{};
  std::string trusted_comment;  // the text after "trusted comment: "
  std::array<unsigned char, crypto_sign_BYTES> global_signature{};
};

// Accepts the two-line key file, base64 of it, or the key line alone.
// Throws UpdateError when none of these reads.
minisign_public_key read_public_key(std::string_view text);

// Accepts the .minisig text or base64 of it. Throws UpdateError when it is
// neither.
minisign_signature read_signature(std::string_view text);

// Checks the signature against the digest of the signed file, then the trusted
// comment; returns the trusted comment. Throws UpdateError on any mismatch.
std::string verify_digest(const blake2b_512_digest& digest, const minisign_signature& signature,
                          const minisign_public_key& key);

// BLAKE2b-512 over data fed in pieces, as minisign's prehash.
class blake2b_512 {
 public:
  blake2b_512();
  void update(std::string_view bytes);
  blake2b_512_digest finish();

 private:
  crypto_generichash_state state_{};
};

}  // namespace tandor::updater
