// check_for_update: the manifest read over HTTP(S) and judged by read_manifest.
#include "http_client.hpp"
#include "manifest.hpp"
#include "updater.hpp"

namespace tandor::updater {

std::optional<UpdateInfo> check_for_update(const UpdaterSettings& settings) {
  if (settings.endpoint.empty()) throw UpdateError("No update address is configured.");
  // A manifest is a few hundred bytes; the cap keeps a broken server from
  // filling memory.
  const auto text =
      http_get_text(settings.endpoint, {.max_bytes = 1 << 20, .total_timeout_seconds = 60});
  return read_manifest(text, settings);
}

}  // namespace tandor::updater
