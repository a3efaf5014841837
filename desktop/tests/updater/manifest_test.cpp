/*
 * Tests read_manifest, which parses an update manifest's JSON and either returns the offer for the
 * configured platform, returns nothing when there is no newer version or no entry for that
 * platform, or throws UpdateError when the text or the running version cannot be read. The tests
 * check three outcomes separately: a filled offer, an empty optional, and a thrown error. Any
 * change to when an offer is empty rather than refused must keep these apart.
 */
#include "manifest.hpp"

#include <gtest/gtest.h>

namespace tandor::updater {
namespace {

// Builds settings whose running version defaults to 1.1.6, which is older than the 1.2.0 in
// full_manifest, so the default case always has an update to offer.
UpdaterSettings settings_for(const std::string& current = "1.1.6") {
  UpdaterSettings settings;
  settings.endpoint = "https://downloads.example.com/latest.json";
  settings.current_version = current;
  return settings;
}

constexpr const char* full_manifest = R"({
  "version": "1.2.0",
  "notes": "Faster week board.",
  "pub_date": "2025-03-01T09:00:00Z",
  "platforms": {
    "linux-x86_64": {"url": "https://downloads.example.com/tandor-1.2.0.tar.gz",
                     "signature": "c2ln"},
    "darwin-aarch64": {"url": "https://downloads.example.com/x.app.tar.gz", "signature": "eA=="}
  }
})";

TEST(ManifestTest, OffersTheEntryForThisPlatform) {
  // The platform is left at its default, and the test expects that default to select the
  // linux-x86_64 entry.
  const auto info = read_manifest(full_manifest, settings_for());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->version, "1.2.0");
  EXPECT_EQ(info->current_version, "1.1.6");
  EXPECT_EQ(info->body, "Faster week board.");
  EXPECT_EQ(info->date, "2025-03-01T09:00:00Z");
  EXPECT_EQ(info->url, "https://downloads.example.com/tandor-1.2.0.tar.gz");
  EXPECT_EQ(info->signature, "c2ln");
  // raw_manifest keeps the whole parsed document, including the darwin entry that was not chosen.
  EXPECT_EQ(info->raw_manifest["platforms"].size(), 2u);
}

TEST(ManifestTest, OffersNothingWithoutANewerVersionOrAnEntry) {
  struct offer_case {
    const char* why;
    const char* current;
    const char* platform;
  };
  // Each case must come back empty rather than throw. For example, 1.10.0 is newer than 1.2.0
  // because the parts compare as numbers (10 > 2), and a v prefix does not make equal versions
  // differ.
  const offer_case cases[] = {
      {"same version", "1.2.0", "linux-x86_64"},
      {"same version, v prefix", "v1.2.0", "linux-x86_64"},
      {"running a newer one", "1.10.0", "linux-x86_64"},
      {"no entry for this platform", "1.1.6", "linux-aarch64"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    auto settings = settings_for(c.current);
    settings.platform = c.platform;
    EXPECT_FALSE(read_manifest(full_manifest, settings).has_value());
  }
}

// A null notes field and a missing pub_date both become empty strings, while the version text, v
// prefix included, is returned exactly as the manifest wrote it.
TEST(ManifestTest, AcceptsMissingOrNullNotesAndDate) {
  const auto info = read_manifest(
      R"({"version": "v1.2.0", "notes": null, "platforms": {"linux-x86_64": {"url": "u", "signature": "s"}}})",
      settings_for());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->version, "v1.2.0");
  EXPECT_EQ(info->body, "");
  EXPECT_EQ(info->date, "");
}

TEST(ManifestTest, RefusesUnreadableManifests) {
  struct error_case {
    const char* why;
    const char* text;
  };
  // Unlike the empty cases above, each malformed shape must throw. Even a manifest whose matching
  // platform entry lacks a url or signature, or has an empty signature, is refused rather than
  // skipped.
  const error_case cases[] = {
      {"not JSON", "<html>502 Bad Gateway</html>"},
      {"empty", ""},
      {"an array", R"([{"version": "1.2.0"}])"},
      {"no version", R"({"platforms": {}})"},
      {"version not text", R"({"version": 2, "platforms": {}})"},
      {"version not a version", R"({"version": "latest", "platforms": {}})"},
      {"notes not text", R"({"version": "1.2.0", "notes": 5, "platforms": {}})"},
      {"pub_date not text", R"({"version": "1.2.0", "pub_date": {}, "platforms": {}})"},
      {"no platforms", R"({"version": "1.2.0"})"},
      {"platforms not an object", R"({"version": "1.2.0", "platforms": []})"},
      {"entry not an object", R"({"version": "1.2.0", "platforms": {"linux-x86_64": "u"}})"},
      {"entry without url",
       R"({"version": "1.2.0", "platforms": {"linux-x86_64": {"signature": "s"}}})"},
      {"entry without signature",
       R"({"version": "1.2.0", "platforms": {"linux-x86_64": {"url": "u"}}})"},
      {"empty signature",
       R"({"version": "1.2.0", "platforms": {"linux-x86_64": {"url": "u", "signature": ""}}})"},
      {"url not text",
       R"({"version": "1.2.0", "platforms": {"linux-x86_64": {"url": 1, "signature": "s"}}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_THROW(read_manifest(c.text, settings_for()), UpdateError);
  }
}

TEST(ManifestTest, RefusesAnUnreadableRunningVersion) {
  // An unreadable running version such as "dev" throws instead of being treated as older than
  // everything.
  EXPECT_THROW(read_manifest(full_manifest, settings_for("dev")), UpdateError);
}

}  // namespace
}  // namespace tandor::updater
