/*
 * Builds the payroll and billing CSV text from review rows. shifts_csv writes the header, then
 * walks each shift's staff (or one empty staff entry) and, for each person, each segment (or the
 * whole shift as one). Every row goes through append_line, which escapes each cell with csv_cell.
 * Local dates and times come from instant_to_wall in the shift's chosen zone.
 */
#include "modules/scheduling/shift_export.hpp"

#include <fmt/format.h>

#include "time/zoned.hpp"

namespace tandor::scheduling {

namespace {

// Sixteen names, in the same order as the cells each row builds in shifts_csv; adding a column
// means changing both.
constexpr const char* kHeader[] = {"Shift ID",    "Date",   "Start",        "End",
                                   "Time zone",   "Hours",  "Status",       "Location",
                                   "Client",      "Service type", "Staff",  "Actual start",
                                   "Actual end",  "Payroll approved", "Billing approved", "Notes"};

std::string local_date(const std::string& zone, EpochMs at) {
  return date::format("%F", instant_to_wall(zone, at).day);
}

std::string local_time(const std::string& zone, EpochMs at) {
  const auto w = instant_to_wall(zone, at);
  // Hours and minutes come from minute_of_day: 605 gives 10:05.
  return fmt::format("{} {:02}:{:02}", date::format("%F", w.day), w.minute_of_day / 60,
                     w.minute_of_day % 60);
}

std::string local_time(const std::string& zone, const std::optional<EpochMs>& at) {
  return at ? local_time(zone, *at) : std::string();
}

std::string hours(EpochMs start, EpochMs end) {
  // Milliseconds to hours: a 90-minute segment is 5,400,000 ms, which gives 1.50.
  return fmt::format("{:.2f}", static_cast<double>(end - start) / 3'600'000.0);
}

const char* yes_no(bool v) { return v ? "Yes" : "No"; }

void append_line(std::string& out, const std::vector<std::string>& cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) out.push_back(',');
    out.append(csv_cell(cells[i]));
  }
  out.append("\r\n");
}

}  // namespace

std::string csv_cell(std::string_view text) {
  std::string cell;
  // Example: -5 becomes '-5, which then needs no quotes; a,b has a comma and so comes out wrapped
  // in double quotes.
  if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@' ||
                        text[0] == '\t' || text[0] == '\r')) {
    cell.push_back('\'');
  }
  cell.append(text);
  const bool quote = cell.find_first_of(",\"\r\n") != std::string::npos ||
                     (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
  if (!quote) return cell;
  std::string out = "\"";
  for (char c : cell) {
    // Each quote is doubled: He said "hi" comes out as "He said ""hi""" with the outer quotes
    // added around it.
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::string shifts_csv(const std::vector<ReviewShift>& shifts, const std::string& org_zone) {
  std::string out;
  append_line(out, std::vector<std::string>(std::begin(kHeader), std::end(kHeader)));
  // Empty staff entry used when nobody is assigned; its empty id selects the shift-wide actual
  // times below, and its empty name leaves the Staff cell blank.
  const ReviewStaff nobody;
  for (const auto& s : shifts) {
    const auto& zone = s.location_zone ? *s.location_zone : org_zone;
    std::vector<ReviewSegment> parts = s.segments;
    // A shift without segments gets one segment spanning its own start and end, with an empty id
    // and the shift's service type.
    if (parts.empty()) parts.push_back({"", s.service_type_name, s.start_at, s.end_at});
    std::vector<const ReviewStaff*> people;
    for (const auto& p : s.staff) people.push_back(&p);
    if (people.empty()) people.push_back(&nobody);
    // Rows come person-major: two staff and three segments give six rows, with each person's three
    // rows together.
    for (const auto* p : people) {
      const auto actual = p->id.empty() ? actual_times(s.clock) : actual_times_of(s.clock, p->id);
      for (const auto& g : parts) {
        // The Date cell is the shift's start date, so every segment row of one shift shares it
        // even when a segment falls on the next day.
        append_line(out, {s.id, local_date(zone, s.start_at), local_time(zone, g.start_at),
                          local_time(zone, g.end_at), zone, hours(g.start_at, g.end_at), s.status,
                          s.location_name.value_or(""), s.client_name.value_or(""),
                          g.service_type_name.value_or(""), p->name, local_time(zone, actual.start),
                          local_time(zone, actual.end), yes_no(s.payroll_approved),
                          yes_no(s.billing_approved), s.notes.value_or("")});
      }
    }
  }
  return out;
}

}  // namespace tandor::scheduling
