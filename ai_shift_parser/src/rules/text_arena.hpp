// Storage for the few texts a call writes itself (case-folded words, names
// decoded from JSON escapes) so that tokens and names can be plain
// string_views. Texts handed out stay valid, at the same address, for the
// arena's lifetime, also when the arena is moved: blocks are never resized.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace ai_shift_parser::rules {

class text_arena {
 public:
  // `expected_bytes` sizes the first block; more blocks are added on demand.
  text_arena() = default;
  explicit text_arena(std::size_t expected_bytes) : next_block_size_(expected_bytes) {}
  text_arena(text_arena&& other) noexcept { *this = std::move(other); }
  text_arena& operator=(text_arena&& other) noexcept {
    blocks_ = std::move(other.blocks_);
    cursor_ = std::exchange(other.cursor_, nullptr);
    left_ = std::exchange(other.left_, 0);
    next_block_size_ = other.next_block_size_;
    return *this;
  }

  // Room for `size` bytes that the caller fills and then shortens with keep().
  std::span<char> reserve(std::size_t size) {
    if (size > left_) {
      const std::size_t block_size = size > next_block_size_ ? size : next_block_size_;
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(block_size));
      cursor_ = blocks_.back().get();
      left_ = block_size;
      next_block_size_ = block_size * 2;
    }
    return {cursor_, size};
  }

  // Commits the first `used` bytes of the last reserve() and returns them.
  std::string_view keep(std::size_t used) {
    const std::string_view kept{cursor_, used};
    cursor_ += used;
    left_ -= used;
    return kept;
  }

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* cursor_ = nullptr;
  std::size_t left_ = 0;
  std::size_t next_block_size_ = 0;
};

}  // namespace ai_shift_parser::rules
