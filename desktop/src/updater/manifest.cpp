/*
 * Turns manifest text into an UpdateInfo for the running program. The running version is parsed
 * first, then the JSON; only the top-level fields and the entry under settings.platform are read.
 * Every format problem goes through unreadable, so callers see one wording, while a missing
 * platform entry or a version that is not newer gives nullopt.
 */
#include "manifest.hpp"

#include "version.hpp"

namespace tandor::updater {

namespace {

using nlohmann::json;

[[noreturn]] void unreadable(const std::string& why) {
  throw UpdateError("The update information could not be read: " + why + ".");
}

// Absent and null both give an empty string; any other non-text value is refused rather than
// converted.
std::string optional_text(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  if (!it->is_string()) unreadable(std::string("\"") + key + "\" is not a text");
  return it->get<std::string>();
}

// An empty string counts as missing, so "url": "" is refused here and not at download time.
std::string required_text(const json& object, const char* key, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    unreadable(where + " has no \"" + key + "\" text");
  }
  return it->get<std::string>();
}

}  // namespace

std::optional<UpdateInfo> read_manifest(std::string_view text, const UpdaterSettings& settings) {
  const auto current = parse_version(settings.current_version);
  if (!current) {
    throw UpdateError("The running version \"" + settings.current_version + "\" is not readable.");
  }

  // With exceptions off, malformed JSON comes back as a discarded value, so parse errors get the
  // same wording as other format errors.
  json manifest = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (manifest.is_discarded()) unreadable("it is not JSON");
  if (!manifest.is_object()) unreadable("it is not a JSON object");

  UpdateInfo info;
  info.version = required_text(manifest, "version", "it");
  const auto offered = parse_version(info.version);
  if (!offered) unreadable("the version \"" + info.version + "\" is not a version number");
  info.body = optional_text(manifest, "notes");
  info.date = optional_text(manifest, "pub_date");

  const auto platforms = manifest.find("platforms");
  if (platforms == manifest.end() || !platforms->is_object()) unreadable("it has no platform list");
  const auto entry = platforms->find(settings.platform);
  if (entry == platforms->end()) return std::nullopt;
  const std::string where = "the entry for " + settings.platform;
  if (!entry->is_object()) unreadable(where + " is not an object");
  info.url = required_text(*entry, "url", where);
  info.signature = required_text(*entry, "signature", where);

  // The entry is checked before this comparison, so a malformed entry is an error even when the
  // offered version is not newer; equal versions give nullopt.
  if (compare_versions(*offered, *current) <= 0) return std::nullopt;
  info.current_version = settings.current_version;
  info.raw_manifest = std::move(manifest);
  return info;
}

}  // namespace tandor::updater
