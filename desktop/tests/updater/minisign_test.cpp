// verify_minisign against keys and signatures made by the real minisign tool.
#include "minisign.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "base64.hpp"
#include "test_support.hpp"
#include "updater.hpp"

namespace tandor::updater {
namespace {

using namespace testing;

// Lines of a .minisig text, to build altered copies.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline strips each newline, so join_lines puts one back after every line, and rebuilt text
  // always ends with a newline.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// Replaces bytes [at, at + bytes.size()) of the base64 line `index`.
std::string patch_line(const std::string& signature, size_t index, size_t at,
                       const std::string& bytes) {
  auto lines = lines_of(signature);
  // Decodes one base64 line, overwrites bytes starting at offset at, and re-encodes the line. For
  // example, index 1 with at 2 and eight bytes replaces the key id in a signature line, which
  // holds a 2-byte algorithm, an 8-byte key id and the 64-byte signature.
  auto decoded = *decode_base64(lines[index]);
  decoded.replace(at, bytes.size(), bytes);
  lines[index] = encode_base64(decoded);
  return join_lines(lines);
}

std::string key_id_of(const std::string& public_key_file) {
  return decode_base64(lines_of(public_key_file)[1])->substr(2, 8);
}

class MinisignTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Generates the keys and signatures once for the whole suite, because each one runs the
    // minisign tool as a subprocess. The data file must be written before it is signed.
    shared_ = std::make_unique<shared>();
    write_file(shared_->dir.path() / "data", data());
    shared_->signature = shared_->key.sign(shared_->dir.path() / "data", "tandor-scheduling 1.2.0");
    shared_->other_signature =
        shared_->other_key.sign(shared_->dir.path() / "data", "tandor-scheduling 1.2.0");
    // A legacy signature is made over the file itself rather than its BLAKE2b hash, and the
    // verifier must refuse it.
    shared_->legacy_signature =
        shared_->key.sign_legacy(shared_->dir.path() / "data", "tandor-scheduling 1.2.0");
  }
  static void TearDownTestSuite() { shared_.reset(); }

  // The explicit length keeps the bytes after the embedded NUL, so the signed data is not plain
  // text.
  static std::string data() { return std::string("release archive bytes\n\0\xff", 25); }

  struct shared {
    temp_dir dir;
    minisign_key key;
    minisign_key other_key;
    std::string signature, other_signature, legacy_signature;
  };
  static std::unique_ptr<shared> shared_;
};

std::unique_ptr<MinisignTest::shared> MinisignTest::shared_;

TEST_F(MinisignTest, AcceptsEveryFormOfKeyAndSignature) {
  const auto& s = *shared_;
  // Each of the three key forms is paired with both signature forms, so any accepted spelling of
  // the key works with any spelling of the signature.
  const std::string key_forms[] = {
      s.key.public_key_base64(),             // as compiled into the host
      lines_of(s.key.public_key_file())[1],  // the key line alone
      s.key.public_key_file(),               // the key file's text
  };
  // The signature is accepted either as the .minisig text or as base64 of that text.
  const std::string signature_forms[] = {encode_base64(s.signature), s.signature};
  for (const auto& key : key_forms) {
    for (const auto& signature : signature_forms) {
      SCOPED_TRACE(key + " / " + signature);
      EXPECT_NO_THROW(verify_minisign(data(), signature, key));
    }
  }
}

TEST_F(MinisignTest, ReturnsTheTrustedComment) {
  blake2b_512 hash;
  // Hashing the data in two pieces must give the same digest as the prehash minisign signs.
  // verify_digest checks that digest and returns the trusted comment without the "trusted comment:
  // " prefix.
  hash.update(data().substr(0, 7));
  hash.update(data().substr(7));  // pieces hash like the whole
  EXPECT_EQ(verify_digest(hash.finish(), read_signature(shared_->signature),
                          read_public_key(shared_->key.public_key_base64())),
            "tandor-scheduling 1.2.0");
}

TEST_F(MinisignTest, RefusesWhatIsUnsignedOrMisSigned) {
  const auto& s = *shared_;
  const auto key = s.key.public_key_base64();
  const auto signature_lines = lines_of(s.signature);
  struct refusal {
    const char* why;
    std::string data;
    std::string signature;
    std::string key;
  };
  const refusal cases[] = {
      {"tampered data", data() + "x", s.signature, key},
      {"tampered data, same length", "R" + data().substr(1), s.signature, key},
      {"another key's public key", data(), s.signature, s.other_key.public_key_base64()},
      // The other key's signature relabelled with our key id: only the Ed25519
      // check can catch it.
      {"another key's signature", data(),
       patch_line(s.other_signature, 1, 2, key_id_of(s.key.public_key_file())), key},
      // Our valid signature relabelled with another key id: only the key id
      // check can catch it.
      {"key id mismatch", data(),
       patch_line(s.signature, 1, 2, key_id_of(s.other_key.public_key_file())), key},
      {"tampered trusted comment", data(),
       join_lines({signature_lines[0], signature_lines[1],
                   "trusted comment: tandor-scheduling 9.9.9", signature_lines[3]}),
       key},
      {"global signature flipped", data(), patch_line(s.signature, 3, 0, "\x01"), key},
      {"legacy non-prehashed signature", data(), s.legacy_signature, key},
      {"prehashed signature relabelled legacy", data(), patch_line(s.signature, 1, 0, "Ed"), key},
      {"signature not base64", data(), "not*base64!", key},
      {"base64 of something else", data(), encode_base64("hello"), key},
      {"empty signature", data(), "", key},
      {"signature without trusted comment", data(),
       join_lines({signature_lines[0], signature_lines[1]}), key},
      {"truncated signature line", data(),
       join_lines({signature_lines[0], signature_lines[1].substr(0, 40), signature_lines[2],
                   signature_lines[3]}),
       key},
      {"garbage key", data(), s.signature, "RWQ-not-a-key"},
      {"empty key", data(), s.signature, ""},
      {"key file with a short key line", data(), s.signature,
       encode_base64("untrusted comment: x\nRWRTY0Iy\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_THROW(verify_minisign(c.data, c.signature, c.key), UpdateError);
  }
}

}  // namespace
}  // namespace tandor::updater
