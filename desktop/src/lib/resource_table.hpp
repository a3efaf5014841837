// Values the host holds for the page under a numeric resource id (rid), until
// the page releases them with plugin:resources|close. Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <optional>

namespace tandor::desktop {

class ResourceTable {
 public:
  std::int64_t add(std::any value);
  // nullptr when rid names nothing or a value of another type.
  template <class T>
  T* find(std::int64_t rid) {
    const auto it = values_.find(rid);
    return it == values_.end() ? nullptr : std::any_cast<T>(&it->second);
  }
  // False when rid names nothing.
  bool close(std::int64_t rid);
  size_t size() const { return values_.size(); }

 private:
  std::int64_t next_rid_ = 1;
  std::map<std::int64_t, std::any> values_;
};

}  // namespace tandor::desktop
