// Readers for the members shift and series bodies share. Each throws a 400
// ApiError whose sentence names the member; ids are checked against the
// caller's organisation, so nothing unknown reaches the database.
#pragma once

#include <soci/session.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "modules/scheduling/model.hpp"

namespace tandor::scheduling {

inline constexpr size_t kMaxNotesChars = 5000;
inline constexpr size_t kMaxReasonChars = 1000;

// The references and texts every shift carries.
struct ShiftDetails {
  std::optional<std::string> client_id;
  std::optional<std::string> service_type_id;
  std::optional<std::string> location_id;
  std::optional<std::string> notes;
  std::optional<int> break_minutes;
};

// client_id, service_type_id, location_id, notes, break_minutes: absent, null
// or blank means none. Ids must be known in the organisation.
ShiftDetails read_shift_details(soci::session& sql, const std::string& org_id,
                                const nlohmann::json& body);

// A required instant text ("2026-03-02T14:00:00.000Z").
EpochMs read_instant(const nlohmann::json& body, const char* name);
// start_at and end_at, end after start.
std::pair<EpochMs, EpochMs> read_shift_times(const nlohmann::json& body);

// `segments` of a single shift (instants), checked to cover [start, end).
// nullopt when the member is absent; an empty list removes the split.
std::optional<std::vector<Segment>> read_shift_segments(soci::session& sql, const std::string& org_id,
                                                        const nlohmann::json& body, EpochMs start,
                                                        EpochMs end);

// An optional scope word; `fallback` when absent or null.
Scope read_scope(const nlohmann::json& body, Scope fallback);
Scope read_scope_word(const std::string& word);

// An optional boolean; `fallback` when absent or null.
bool read_flag(const nlohmann::json& body, const char* name, bool fallback);

// A create body may name its organisation; it must be the caller's (403 otherwise).
void check_org_claim(const nlohmann::json& body, const std::string& org_id);

}  // namespace tandor::scheduling
