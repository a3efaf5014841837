#include "context_cache.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "../utf8.hpp"

namespace ai_shift_parser::rules {

namespace {

// A context text and its index, whose names view that text: one allocation
// that never moves, so the views stay valid for as long as anyone shares it.
struct indexed_context {
  std::string text;
  bool valid_utf8 = false;
  name_index index;
};

std::shared_ptr<const indexed_context> index_owned_copy(std::string_view context_json) {
  auto owned = std::make_shared<indexed_context>();
  owned->text.assign(context_json);
  owned->valid_utf8 = is_valid_utf8(owned->text);
  owned->index = build_name_index(owned->text);
  return owned;
}

std::shared_ptr<const name_index> index_of(std::shared_ptr<const indexed_context> context) {
  const name_index* index = &context->index;
  return {std::move(context), index};
}

class context_cache {
 public:
  // The most recently used context, when it is `text`: a session sends the
  // same context every time, so this usually answers without hashing.
  std::shared_ptr<const indexed_context> find_latest(std::string_view text) {
    const std::lock_guard lock(mutex_);
    if (entries_.empty() || entries_.front().context->text != text) return nullptr;
    return entries_.front().context;
  }

  // Without hashing: the lengths rule out most kept texts before a compare.
  bool holds_valid(std::string_view text) {
    const std::lock_guard lock(mutex_);
    for (const auto& kept : entries_) {
      const indexed_context& context = *kept.context;
      if (context.text.size() == text.size() && context.text == text) return context.valid_utf8;
    }
    return false;
  }

  std::shared_ptr<const indexed_context> find(std::uint64_t hash, std::string_view text) {
    const std::lock_guard lock(mutex_);
    for (auto kept = entries_.begin(); kept != entries_.end(); ++kept) {
      if (kept->hash != hash || kept->context->text != text) continue;
      // Most recently used first.
      std::rotate(entries_.begin(), kept, kept + 1);
      return entries_.front().context;
    }
    return nullptr;
  }

  // Keeps `context` unless another call kept the same text meanwhile; answers
  // the one kept.
  std::shared_ptr<const indexed_context> keep(std::uint64_t hash,
                                              std::shared_ptr<const indexed_context> context) {
    const std::lock_guard lock(mutex_);
    for (const auto& kept : entries_) {
      if (kept.hash == hash && kept.context->text == context->text) return kept.context;
    }
    if (entries_.size() == cached_contexts) entries_.pop_back();
    entries_.insert(entries_.begin(), entry{hash, context});
    return context;
  }

 private:
  struct entry {
    std::uint64_t hash;
    std::shared_ptr<const indexed_context> context;
  };

  std::mutex mutex_;
  std::vector<entry> entries_;  // most recently used first, at most cached_contexts
};

context_cache& the_cache() {
  static context_cache cache;
  return cache;
}

}  // namespace

std::shared_ptr<const name_index> shared_name_index(std::string_view context_json) {
  if (context_json.size() > max_cached_context_bytes) {
    return index_of(index_owned_copy(context_json));
  }
  if (auto latest = the_cache().find_latest(context_json)) return index_of(std::move(latest));
  const std::uint64_t hash = std::hash<std::string_view>{}(context_json);
  if (auto kept = the_cache().find(hash, context_json)) return index_of(std::move(kept));
  // Built outside the lock: other contexts' calls are not held up meanwhile.
  return index_of(the_cache().keep(hash, index_owned_copy(context_json)));
}

bool holds_valid_context(std::string_view context_json) {
  return the_cache().holds_valid(context_json);
}

}  // namespace ai_shift_parser::rules
