/*
 * Tests the static file handler against a three-entry table whose bodies are Brotli-compressed
 * copies of small texts. The stored bytes go out with Content-Encoding br only when
 * Accept-Encoding admits br; otherwise the body is decompressed. Hashed asset paths get a
 * year-long immutable Cache-Control and every other reply gets no-cache. Unknown paths fall back
 * to index.html, and a table without an index answers unknown paths with a JSON 404. A corrupt
 * entry throws on each identity request but is still sent as-is to Brotli clients.
 */
#include "http/static_files.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace tandor {
namespace {

std::string compress(std::string_view text) {
  // The buffer is sized to Brotli's worst case. The library updates size to the real compressed
  // length, and the string is then cut to it.
  std::string out(BrotliEncoderMaxCompressedSize(text.size()) + 16, '\0');
  size_t size = out.size();
  EXPECT_TRUE(BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT,
                                    text.size(), reinterpret_cast<const uint8_t*>(text.data()),
                                    &size, reinterpret_cast<uint8_t*>(out.data())));
  out.resize(size);
  return out;
}

const std::string kIndex = "<!doctype html><title>tandor-scheduling</title>";
const std::string kScript = "console.log('board');";
const std::string kIcon = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
const std::string kIndexBr = compress(kIndex);
const std::string kScriptBr = compress(kScript);
const std::string kIconBr = compress(kIcon);

// Each entry gives a path, a content type, the Brotli bytes, and the length of the text before
// compression.
const std::array<EmbeddedFile, 3> kTable{{
    {"/assets/index-abc.js", "text/javascript; charset=utf-8", kScriptBr, kScript.size()},
    {"/favicon.svg", "image/svg+xml", kIconBr, kIcon.size()},
    {"/index.html", "text/html; charset=utf-8", kIndexBr, kIndex.size()},
}};

// The accept-encoding header is set only when the argument is non-empty, so the "" case sends no
// such header at all.
Reply get(const FallbackHandler& handler, std::string path, std::string accept_encoding = "") {
  RequestContext ctx;
  ctx.method = "GET";
  ctx.path = std::move(path);
  if (!accept_encoding.empty()) ctx.headers["accept-encoding"] = std::move(accept_encoding);
  return handler(ctx);
}

// Returns the first header whose name matches exactly, so the tests also pin the handler's
// spelling of each name.
std::optional<std::string> header(const Reply& r, std::string_view name) {
  for (const auto& [n, v] : r.headers) {
    if (n == name) return v;
  }
  return std::nullopt;
}

struct EncodingCase {
  std::string accept_encoding;
  bool brotli;
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << '"' << c.accept_encoding << '"'; }

class StaticFileEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(StaticFileEncoding, SendsBrotliOnlyWhenAccepted) {
  const auto handler = make_static_file_handler(kTable);
  const auto& c = GetParam();
  const auto r = get(handler, "/index.html", c.accept_encoding);
  EXPECT_EQ(r.status, 200u);
  EXPECT_EQ(r.content_type, "text/html; charset=utf-8");
  EXPECT_EQ(r.body, c.brotli ? kIndexBr : kIndex);
  EXPECT_EQ(header(r, "Content-Encoding"),
            c.brotli ? std::optional<std::string>("br") : std::nullopt);
  // Vary is sent whichever body was chosen, because the reply depends on Accept-Encoding in both
  // cases.
  EXPECT_EQ(header(r, "Vary"), "Accept-Encoding");
  EXPECT_EQ(header(r, "X-Content-Type-Options"), "nosniff");
}

// br is matched case-insensitively with spaces trimmed, and any positive q accepts it. q=0,
// whether written 0, 0.000 or Q=0, refuses it, as does a q that is not a number. Neither "brotli"
// nor "*" counts as br.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaticFileEncoding,
    ::testing::Values(EncodingCase{"gzip, deflate, br, zstd", true}, EncodingCase{"br", true},
                      EncodingCase{"BR", true}, EncodingCase{" gzip ,br ", true},
                      EncodingCase{"gzip;q=1.0, br;q=0.5", true}, EncodingCase{"br; q=0.001", true},
                      EncodingCase{"", false}, EncodingCase{"gzip, deflate", false},
                      EncodingCase{"identity", false}, EncodingCase{"brotli", false},
                      EncodingCase{"*", false}, EncodingCase{"br;q=0", false},
                      EncodingCase{"br; q=0.000", false}, EncodingCase{"gzip, br;q=0", false},
                      EncodingCase{"br;Q=0", false}, EncodingCase{"br;q=zero", false}));

struct CacheCase {
  std::string path;
  std::string served;  // decompressed body expected
  std::string cache_control;
};

void PrintTo(const CacheCase& c, std::ostream* os) { *os << '"' << c.path << '"'; }

class StaticFileCaching : public ::testing::TestWithParam<CacheCase> {};

TEST_P(StaticFileCaching, HashedAssetsAreImmutableAndTheRestRevalidates) {
  const auto handler = make_static_file_handler(kTable);
  const auto& c = GetParam();
  // With gzip alone the identity body is served, so served holds the decompressed text.
  const auto r = get(handler, c.path, "gzip");
  EXPECT_EQ(r.status, 200u);
  EXPECT_EQ(r.body, c.served);
  EXPECT_EQ(header(r, "Cache-Control"), c.cache_control);
}

constexpr const char* kImmutable = "public, max-age=31536000, immutable";

// "/" and UI paths such as "/schedule" serve index.html. An asset path that is not in the table
// also gets index.html, under no-cache.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaticFileCaching,
    ::testing::Values(CacheCase{"/assets/index-abc.js", kScript, kImmutable},
                      CacheCase{"/index.html", kIndex, "no-cache"},
                      CacheCase{"/", kIndex, "no-cache"},
                      CacheCase{"/favicon.svg", kIcon, "no-cache"},
                      CacheCase{"/schedule", kIndex, "no-cache"},
                      // index.html answering a stale asset name must not be pinned for a year.
                      CacheCase{"/assets/index-old.js", kIndex, "no-cache"}));

TEST(StaticFiles, ContentTypeComesFromTheTable) {
  const auto handler = make_static_file_handler(kTable);
  EXPECT_EQ(get(handler, "/assets/index-abc.js", "br").content_type,
            "text/javascript; charset=utf-8");
  EXPECT_EQ(get(handler, "/favicon.svg").content_type, "image/svg+xml");
}

TEST(StaticFiles, RepeatedIdentityRequestsServeTheSameBytes) {
  const auto handler = make_static_file_handler(kTable);
  EXPECT_EQ(get(handler, "/favicon.svg").body, kIcon);
  EXPECT_EQ(get(handler, "/favicon.svg").body, kIcon);
  // The br reply after two identity replies is still the stored compressed bytes.
  EXPECT_EQ(get(handler, "/favicon.svg", "br").body, kIconBr);
}

TEST(StaticFiles, NotFoundWhenTheTableHasNoIndex) {
  // This table holds only the favicon, so there is no index to fall back to. Unknown paths get a
  // JSON 404 while the favicon is still served.
  const std::array<EmbeddedFile, 1> table{kTable[1]};
  const auto handler = make_static_file_handler(table);
  const auto miss = get(handler, "/schedule", "br");
  EXPECT_EQ(miss.status, 404u);
  EXPECT_EQ(miss.content_type, "application/json");
  EXPECT_EQ(miss.body, R"({"error":"Not found."})");
  EXPECT_EQ(get(handler, "/favicon.svg").status, 200u);
}

TEST(StaticFiles, CorruptEntryFailsIdentityButStillServesBrotli) {
  const std::string garbage = "\xff\xff\xff\xff";
  // Four garbage bytes claimed to expand to 10. Decompression throws on every identity request,
  // while a br request gets the raw bytes without decoding them.
  const std::array<EmbeddedFile, 1> table{{{"/index.html", "text/html", garbage, 10}}};
  const auto handler = make_static_file_handler(table);
  EXPECT_THROW(get(handler, "/"), std::runtime_error);  // the dispatcher turns it into a 500
  EXPECT_THROW(get(handler, "/"), std::runtime_error);  // and does not cache the failure
  EXPECT_EQ(get(handler, "/", "br").body, garbage);
}

TEST(StaticFiles, ProgramTableServesIndexForUiRoutes) {
  // Uses the program's own embedded table, where a UI route gets index.html.
  const auto r = get(make_static_file_handler(), "/schedule");
  EXPECT_EQ(r.status, 200u);
  EXPECT_EQ(r.content_type, "text/html; charset=utf-8");
  EXPECT_NE(r.body.find("<title>tandor-scheduling</title>"), std::string::npos);
}

}  // namespace
}  // namespace tandor
