// Comparing dotted version texts numerically, part by part: 1.10.0 > 1.9.0.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tandor::frame {

// "1.2.3" -> {1,2,3}; nullopt unless every part is a number (at most 4 parts).
std::optional<std::vector<long>> parse_version(const std::string& text);
// Missing parts count as 0, so 1.2 == 1.2.0. Negative, zero or positive.
int compare_versions(const std::vector<long>& a, const std::vector<long>& b);

}  // namespace tandor::frame
