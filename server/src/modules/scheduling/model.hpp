// Schedule records as the service holds them. Instants are EpochMs (UTC);
// optional references and texts are std::optional.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "time/clock.hpp"

namespace tandor::scheduling {

// Life-cycle states, stored and sent as these words.
inline constexpr const char* kDraft = "draft";
inline constexpr const char* kPublished = "published";
inline constexpr const char* kInProgress = "in_progress";
inline constexpr const char* kCompleted = "completed";
inline constexpr const char* kMissed = "missed";
inline constexpr const char* kCancelled = "cancelled";

struct Shift {
  std::string id;
  std::string org_id;
  std::optional<std::string> series_id;
  std::optional<EpochMs> occurrence_start;  // the rule's own start; series occurrences only
  EpochMs start_at = 0;
  EpochMs end_at = 0;
  std::string status = kDraft;
  std::optional<std::string> client_id;
  std::optional<std::string> service_type_id;
  std::optional<std::string> location_id;
  std::optional<std::string> notes;
  std::optional<int> break_minutes;
  int min_staff = 1;
  bool open_for_pickup = false;
  std::optional<std::string> cancellation_reason;
  bool payroll_approved = false;
  bool billing_approved = false;
  EpochMs created_at = 0;
  EpochMs updated_at = 0;
};

// One service-type part of a split shift, in order of time.
struct Segment {
  std::string id;
  std::string service_type_id;
  EpochMs start_at = 0;
  EpochMs end_at = 0;
};

// Which occurrences a change reaches.
enum class Scope { this_only, this_and_future, all_in_series };

// nullopt for any other word.
std::optional<Scope> parse_scope(const std::string& word);

}  // namespace tandor::scheduling
