// Each office user's dashboard layout: a list of widget placements
// {i, type, x, y, w, h} on the client's grid, stored as the service last
// accepted it. Which widget types exist is the client's registry; the service
// keeps any type text, so a layout saved by a newer client survives.
#pragma once

#include <soci/session.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "time/clock.hpp"

namespace tandor::reporting {

inline constexpr size_t kMaxPlacements = 100;

// The layout as stored, when `body` is a valid one: an array of at most
// kMaxPlacements objects, each with a non-empty string `i` (unique in the
// list) and `type` of at most 100 characters, integers x, y ≥ 0 and w, h ≥ 1
// (each at most 10,000). Other members are dropped. Otherwise the sentence
// saying what is wrong.
struct LayoutCheck {
  std::optional<nlohmann::json> layout;
  std::string problem;
};
LayoutCheck check_layout(const nlohmann::json& body);

// The user's stored layout, or null when there is none or it no longer
// passes check_layout (the client then shows its default).
nlohmann::json read_layout(soci::session& sql, const std::string& org_id,
                           const std::string& user_id);
void write_layout(soci::session& sql, const std::string& org_id, const std::string& user_id,
                  const nlohmann::json& layout, EpochMs now);

}  // namespace tandor::reporting
