// A small deterministic pseudo-random source (SplitMix64) for the demo data:
// the same seed gives the same sequence on every platform and library, which
// the standard distributions do not promise.
#pragma once

#include <cstdint>
#include <vector>

namespace tandor::demo {

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0..n-1 (n > 0); the modulo bias is irrelevant for demo data.
  size_t below(size_t n) { return static_cast<size_t>(next() % n); }
  // lo..hi inclusive.
  int between(int lo, int hi) { return lo + static_cast<int>(below(static_cast<size_t>(hi - lo + 1))); }
  // True with probability percent/100.
  bool chance(int percent) { return below(100) < static_cast<size_t>(percent); }

  template <class T>
  const T& pick(const std::vector<T>& items) {
    return items[below(items.size())];
  }
  template <class T>
  void shuffle(std::vector<T>& items) {
    for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[below(i)]);
  }
  // k distinct indices of 0..n-1 (k <= n), in random order.
  std::vector<size_t> distinct(size_t n, size_t k) {
    std::vector<size_t> all(n);
    for (size_t i = 0; i < n; ++i) all[i] = i;
    shuffle(all);
    all.resize(k);
    return all;
  }

 private:
  std::uint64_t state_;
};

}  // namespace tandor::demo
