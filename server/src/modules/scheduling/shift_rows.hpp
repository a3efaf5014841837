// Reading and writing whole shift rows inside a caller's session (usually one
// transaction). Every read is scoped to the organisation: another
// organisation's id reads as absent.
#pragma once

#include <soci/session.h>

#include <optional>
#include <string>
#include <vector>

#include "modules/scheduling/model.hpp"

namespace tandor::scheduling {

// "SELECT <every shift column> FROM shifts s " — extend with WHERE …; rows are
// read with read_shift_row.
extern const char* const kShiftSelect;
Shift read_shift_row(const soci::row& r);

std::optional<Shift> find_shift(soci::session& sql, const std::string& org_id,
                                const std::string& id);

// Shifts of a series whose start is at or after `from_ms`, in start order.
std::vector<Shift> series_shifts_from(soci::session& sql, const std::string& org_id,
                                      const std::string& series_id, EpochMs from_ms);

void insert_shift(soci::session& sql, const Shift& s, const std::optional<std::string>& created_by);
// Writes every editable column and updated_at of s (matched by org and id).
void update_shift(soci::session& sql, const Shift& s);
void delete_shift_row(soci::session& sql, const std::string& org_id, const std::string& id);

std::vector<Segment> shift_segments(soci::session& sql, const std::string& org_id,
                                    const std::string& shift_id);
// Replaces the shift's segments (an empty list removes the split).
void replace_segments(soci::session& sql, const std::string& org_id, const std::string& shift_id,
                      const std::vector<Segment>& segments);

// Cancels the shift's pending open-shift claims; returns how many.
int cancel_pending_claims(soci::session& sql, const std::string& org_id,
                          const std::string& shift_id, EpochMs now);

}  // namespace tandor::scheduling
