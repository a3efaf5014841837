/*
 * Ids come from a counter starting at 1 and are never reused, even after close.
 */
#include "lib/resource_table.hpp"

namespace tandor::desktop {

std::int64_t ResourceTable::add(std::any value) {
  const std::int64_t rid = next_rid_++;
  values_.emplace(rid, std::move(value));
  return rid;
}

bool ResourceTable::close(std::int64_t rid) { return values_.erase(rid) > 0; }

}  // namespace tandor::desktop
