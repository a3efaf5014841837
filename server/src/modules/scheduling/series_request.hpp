// Reading the body of POST /api/series (a SeriesRequest). Every problem is a
// 400 ApiError whose sentence names the member; nothing is written before the
// whole body has been read.
#pragma once

#include <soci/session.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "modules/scheduling/series_store.hpp"
#include "modules/scheduling/shift_input.hpp"
#include "time/recurrence.hpp"

namespace tandor::scheduling {

inline constexpr int kMaxMinStaff = 1000;

// The members that need no database: rule, times of day, min_staff, publish
// and the segments' times (checked to cover the occurrence in order, without
// gaps or overlaps; an overnight occurrence's segment times wrap after
// midnight).
struct SeriesShape {
  RecurrenceRule rule;
  int start_minute = 0;
  int end_minute = 0;
  int min_staff = 1;
  bool publish = false;
  std::vector<SeriesSegmentRow> segments;  // times as stored, "HH:MM:SS"
};

SeriesShape read_series_shape(const nlohmann::json& body);

// The references and texts (read_shift_details) and the segments' service
// types, checked within the organisation.
ShiftDetails read_series_references(soci::session& sql, const std::string& org_id,
                                    const nlohmann::json& body, const SeriesShape& shape);

}  // namespace tandor::scheduling
