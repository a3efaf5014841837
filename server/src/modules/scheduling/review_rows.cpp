/*
 * Loads shifts for the time review with their staff, per-person clock summaries and, on request,
 * segments, then writes them as detail-row JSON. A ShiftFilter holds one WHERE clause on alias s
 * and the values bound to it. Loader runs one query per kind of row with that same clause: shifts
 * first, which fill shifts_ and the id-to-position index_, then staff, clock and segment rows,
 * each attached to its shift through that index. take() orders everything and hands the vector
 * out, so it comes last. Lookups by id are split into batches of kIdsPerQuery that all feed one
 * Loader.
 */
#include "modules/scheduling/review_rows.hpp"

#include <soci/soci.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "http/json_text.hpp"
#include "time/instant.hpp"
#include "util/ascii_order.hpp"

namespace tandor::scheduling {

namespace {

// Ids are bound in groups of this many placeholders per statement.
constexpr size_t kIdsPerQuery = 500;

// Shifts longer than this are held by the partial index of long shifts
// (migration 004 repeats the figure in its predicate).
constexpr long long kWeekMs = 604'800'000;

// Which shifts (alias s) a query reads: a condition with placeholders and the
// values bound to them, in order. Values are held here until the statement
// has run.
class ShiftFilter {
 public:
  // Overlapping [from, to): starts before `to`, ends after `from`. Found in
  // two halves so that neither walks the organisation's whole history: shifts
  // starting less than a week before `from` through the start index, and the
  // few longer ones through the partial index on long shifts, whose predicate
  // is repeated word for word (both engines match a partial index by its
  // terms). Every placeholder has its own name: values are bound by position.
  static ShiftFilter range(const std::string& org, EpochMs from, EpochMs to) {
    // Worked case: a shift starting 8 days before `from` and lasting 9 days fails the first half,
    // since start_at is not above lower_, but passes the second, since 9 days exceed a week and it
    // ends a day after `from`. Any overlapping shift that starts at or before lower_ must end
    // after `from`, so it lasts more than a week. The halves split on start_at > lower_ versus
    // start_at <= lower_, so UNION ALL never yields a shift twice.
    ShiftFilter f(org);
    f.ranged_ = true;
    f.from_ = from;
    f.to_ = to;
    f.lower_ = from - kWeekMs;
    f.where_ =
        "s.id IN (SELECT x.id FROM shifts x WHERE x.org_id = :org1 AND x.start_at > :lower1 "
        "AND x.start_at < :to1 AND x.end_at > :from1 UNION ALL SELECT y.id FROM shifts y "
        "WHERE y.org_id = :org2 AND y.end_at - y.start_at > 604800000 AND y.end_at > :from2 "
        "AND y.start_at <= :lower2)";
    return f;
  }
  // Builds `s.org_id = :org AND s.id IN (:i0,:i1,...)` with one placeholder per id, so three ids
  // give `(:i0,:i1,:i2)`. review_shifts_by_id only calls this with between 1 and kIdsPerQuery ids.
  static ShiftFilter ids(const std::string& org, std::vector<std::string> ids) {
    ShiftFilter f(org);
    f.ids_ = std::move(ids);
    f.where_ = "s.org_id = :org AND s.id IN (";
    for (size_t i = 0; i < f.ids_.size(); ++i) {
      if (i) f.where_.push_back(',');
      f.where_ += ":i" + std::to_string(i);
    }
    f.where_.push_back(')');
    return f;
  }

  const std::string& where() const { return where_; }

  // Binds values in the order their placeholders appear in where(). That is org first; for a range
  // it is then lower, to, from, org, from, lower, matching :lower1, :to1, :from1, :org2, :from2,
  // :lower2; for an id list the ids follow org in order. Changing either query text means changing
  // this order with it. The bound values are members, so the filter must outlive the statement's
  // execution.
  void bind(soci::statement& st) const {
    st.exchange(soci::use(org_));
    if (ranged_) {
      st.exchange(soci::use(lower_));
      st.exchange(soci::use(to_));
      st.exchange(soci::use(from_));
      st.exchange(soci::use(org_));
      st.exchange(soci::use(from_));
      st.exchange(soci::use(lower_));
    }
    for (const auto& id : ids_) st.exchange(soci::use(id));
  }

 private:
  explicit ShiftFilter(const std::string& org) : org_(org) {}

  std::string org_;
  std::string where_;
  bool ranged_ = false;
  long long from_ = 0, to_ = 0, lower_ = 0;
  std::vector<std::string> ids_;
};

// Every into/use exchange must be registered before this call, and the steps must run in this
// order. Rows are read only by the caller's fetch() loop.
void run(soci::statement& st, const std::string& query) {
  st.alloc();
  st.prepare(query);
  st.define_and_bind();
  st.execute();
}

// Any indicator other than i_ok, such as a NULL column, gives nullopt; otherwise the fetched text
// is copied out.
std::optional<std::string> maybe(const std::string& v, soci::indicator ind) {
  if (ind != soci::i_ok) return std::nullopt;
  return v;
}

class Loader {
 public:
  Loader(soci::session& sql, bool with_segments) : sql_(sql), with_segments_(with_segments) {}

  // index_ covers every load so far, so the child queries are skipped only while no shift at all
  // has been read. Each child query repeats the filter through its join to shifts s.
  void load(const ShiftFilter& f) {
    read_shifts(f);
    if (index_.empty()) return;
    read_staff(f);
    read_clock(f);
    if (with_segments_) read_segments(f);
  }

  std::vector<ReviewShift> take() {
    for (auto& s : shifts_) {
      // Staff sort by case-folded name, then by exact name, then by id, so names that look equal
      // still come out in the same order every time.
      std::sort(s.staff.begin(), s.staff.end(), [](const ReviewStaff& a, const ReviewStaff& b) {
        if (const int c = compare_ascii_folded(a.name, b.name)) return c < 0;
        return a.name != b.name ? a.name < b.name : a.id < b.id;
      });
    }
    // Shifts sort by start, with ties broken by id, whatever order the batches or the two query
    // halves returned them in.
    std::sort(shifts_.begin(), shifts_.end(), [](const ReviewShift& a, const ReviewShift& b) {
      return a.start_at != b.start_at ? a.start_at < b.start_at : a.id < b.id;
    });
    return std::move(shifts_);
  }

 private:
  // index_ stores positions rather than pointers because shifts_ reallocates as it grows. Each
  // returned pointer is used at once, before any further push_back.
  ReviewShift* find(const std::string& id) {
    const auto it = index_.find(id);
    return it == index_.end() ? nullptr : &shifts_[it->second];
  }

  void read_shifts(const ShiftFilter& f) {
    // One buffer row is reused for every fetch. Its vectors stay empty, so each pushed copy starts
    // with no staff, clock or segments.
    ReviewShift r;
    long long start = 0, end = 0;
    int payroll = 0, billing = 0, open = 0;
    std::string series, location, location_name, zone, client, type, notes;
    soci::indicator series_i{}, location_i{}, location_name_i{}, zone_i{}, client_i{}, type_i{}, notes_i{};
    soci::statement st(sql_);
    st.exchange(soci::into(r.id));
    st.exchange(soci::into(start));
    st.exchange(soci::into(end));
    st.exchange(soci::into(r.status));
    st.exchange(soci::into(series, series_i));
    st.exchange(soci::into(location, location_i));
    st.exchange(soci::into(location_name, location_name_i));
    st.exchange(soci::into(zone, zone_i));
    st.exchange(soci::into(client, client_i));
    st.exchange(soci::into(type, type_i));
    st.exchange(soci::into(notes, notes_i));
    st.exchange(soci::into(payroll));
    st.exchange(soci::into(billing));
    st.exchange(soci::into(open));
    f.bind(st);
    run(st,
        "SELECT s.id, s.start_at, s.end_at, s.status, s.series_id, s.location_id, l.name, l.timezone, "
        "c.full_name, t.name, s.notes, s.payroll_approved, s.billing_approved, s.open_for_pickup "
        "FROM shifts s LEFT JOIN locations l ON l.id = s.location_id "
        "LEFT JOIN clients c ON c.id = s.client_id "
        "LEFT JOIN service_types t ON t.id = s.service_type_id WHERE " +
            f.where());
    while (st.fetch()) {
      // A shift already held keeps its first reading, so a repeated id never adds a second row.
      if (index_.count(r.id)) continue;
      r.start_at = start;
      r.end_at = end;
      r.series_id = maybe(series, series_i);
      r.location_id = maybe(location, location_i);
      r.location_name = maybe(location_name, location_name_i);
      r.location_zone = maybe(zone, zone_i);
      // An empty zone text counts as no zone, the same as NULL.
      if (r.location_zone && r.location_zone->empty()) r.location_zone.reset();
      r.client_name = maybe(client, client_i);
      r.service_type_name = maybe(type, type_i);
      r.notes = maybe(notes, notes_i);
      // The approval and pickup columns are read as integers; any non-zero value means true.
      r.payroll_approved = payroll != 0;
      r.billing_approved = billing != 0;
      r.open_for_pickup = open != 0;
      index_.emplace(r.id, shifts_.size());
      shifts_.push_back(r);
    }
  }

  void read_staff(const ShiftFilter& f) {
    std::string shift_id;
    ReviewStaff p;
    soci::statement st(sql_);
    st.exchange(soci::into(shift_id));
    st.exchange(soci::into(p.id));
    st.exchange(soci::into(p.name));
    f.bind(st);
    // These are inner joins, so an assignment whose staff row is missing is not listed.
    run(st,
        "SELECT a.shift_id, a.staff_id, st.full_name FROM shift_assignments a "
        "JOIN shifts s ON s.id = a.shift_id JOIN staff st ON st.id = a.staff_id WHERE " +
            f.where());
    while (st.fetch()) {
      if (auto* s = find(shift_id)) s->staff.push_back(p);
    }
  }

  void read_clock(const ShiftFilter& f) {
    std::string shift_id;
    ClockSummary c;
    long long first = 0, last = 0;
    soci::statement st(sql_);
    st.exchange(soci::into(shift_id));
    st.exchange(soci::into(c.staff_id));
    st.exchange(soci::into(c.event_type));
    st.exchange(soci::into(first));
    st.exchange(soci::into(last));
    f.bind(st);
    // Gives one row per shift, person and event type, holding the earliest and latest occurred_at.
    // Events filed under an organisation other than the shift's are not counted.
    run(st,
        "SELECT e.shift_id, e.staff_id, e.event_type, MIN(e.occurred_at), MAX(e.occurred_at) "
        "FROM clock_events e JOIN shifts s ON s.id = e.shift_id WHERE e.org_id = s.org_id AND " +
            f.where() + " GROUP BY e.shift_id, e.staff_id, e.event_type");
    while (st.fetch()) {
      c.first = first;
      c.last = last;
      if (auto* s = find(shift_id)) s->clock.push_back(c);
    }
  }

  void read_segments(const ShiftFilter& f) {
    std::string shift_id, name;
    soci::indicator name_i{};
    ReviewSegment g;
    long long start = 0, end = 0;
    soci::statement st(sql_);
    st.exchange(soci::into(shift_id));
    st.exchange(soci::into(g.service_type_id));
    st.exchange(soci::into(name, name_i));
    st.exchange(soci::into(start));
    st.exchange(soci::into(end));
    f.bind(st);
    // Rows are ordered by shift and position, so appending keeps each shift's segments in position
    // order. The type name is NULL when its service_types row is missing.
    run(st,
        "SELECT g.shift_id, g.service_type_id, t.name, g.start_at, g.end_at FROM shift_segments g "
        "JOIN shifts s ON s.id = g.shift_id LEFT JOIN service_types t ON t.id = g.service_type_id "
        "WHERE " +
            f.where() + " ORDER BY g.shift_id, g.position");
    while (st.fetch()) {
      g.service_type_name = maybe(name, name_i);
      g.start_at = start;
      g.end_at = end;
      if (auto* s = find(shift_id)) s->segments.push_back(g);
    }
  }

  soci::session& sql_;
  bool with_segments_;
  std::vector<ReviewShift> shifts_;
  std::unordered_map<std::string, size_t> index_;
};

void append_optional(std::string& out, const std::optional<std::string>& v) {
  json_text::append_nullable(out, v ? &*v : nullptr);
}

// Writes null for an absent instant; otherwise writes the formatted instant inside quotes, without
// further escaping.
void append_optional_instant(std::string& out, const std::optional<EpochMs>& v) {
  if (!v) {
    out.append("null");
    return;
  }
  out.push_back('"');
  out.append(format_instant(*v));
  out.push_back('"');
}

}  // namespace

std::vector<ReviewShift> review_shifts_in_range(soci::session& sql, const std::string& org_id,
                                                EpochMs from, EpochMs to, bool with_segments) {
  Loader loader(sql, with_segments);
  loader.load(ShiftFilter::range(org_id, from, to));
  return loader.take();
}

std::vector<ReviewShift> review_shifts_by_id(soci::session& sql, const std::string& org_id,
                                             const std::vector<std::string>& ids, bool with_segments) {
  // Duplicates are dropped and first-seen order is kept, so ids a, b, a become a, b.
  std::vector<std::string> unique;
  std::unordered_set<std::string> seen;
  for (const auto& id : ids) {
    if (seen.insert(id).second) unique.push_back(id);
  }
  Loader loader(sql, with_segments);
  // For example, 1,201 unique ids load as batches of 500, 500 and 201. All batches go into one
  // Loader, so take() sorts across batches. With no ids, no query runs and the result is empty.
  for (size_t from = 0; from < unique.size(); from += kIdsPerQuery) {
    const auto to = std::min(unique.size(), from + kIdsPerQuery);
    loader.load(ShiftFilter::ids(org_id, {unique.begin() + from, unique.begin() + to}));
  }
  return loader.take();
}

std::string detail_rows_json(const std::vector<ReviewShift>& shifts) {
  std::string out;
  // Reserves about 520 bytes per row to limit reallocation; the text may grow past that.
  out.reserve(shifts.size() * 520 + 2);
  out.push_back('[');
  for (size_t i = 0; i < shifts.size(); ++i) {
    const auto& s = shifts[i];
    if (i) out.push_back(',');
    // Actual start and end come from the clock summaries through actual_times. Either may be
    // absent, and is then written as null.
    const auto actual = actual_times(s.clock);
    out.append("{\"shift_id\":");
    json_text::append_string(out, s.id);
    out.append(",\"start_at\":\"");
    out.append(format_instant(s.start_at));
    out.append("\",\"end_at\":\"");
    out.append(format_instant(s.end_at));
    out.append("\",\"actual_start_at\":");
    append_optional_instant(out, actual.start);
    out.append(",\"actual_end_at\":");
    append_optional_instant(out, actual.end);
    out.append(",\"status\":");
    json_text::append_string(out, s.status);
    out.append(",\"series_id\":");
    append_optional(out, s.series_id);
    out.append(",\"location_id\":");
    append_optional(out, s.location_id);
    out.append(",\"location_name\":");
    append_optional(out, s.location_name);
    out.append(",\"client_name\":");
    append_optional(out, s.client_name);
    out.append(",\"service_type_name\":");
    append_optional(out, s.service_type_name);
    out.append(",\"staff_names\":");
    // staff_names is null for an unstaffed shift. Otherwise it holds the names in take()'s order
    // joined by ", ", such as "A, B".
    if (s.staff.empty()) {
      out.append("null");
    } else {
      std::string names;
      for (size_t k = 0; k < s.staff.size(); ++k) {
        if (k) names.append(", ");
        names.append(s.staff[k].name);
      }
      json_text::append_string(out, names);
    }
    out.append(",\"notes\":");
    append_optional(out, s.notes);
    out.append(",\"payroll_approved\":");
    json_text::append_bool(out, s.payroll_approved);
    out.append(",\"billing_approved\":");
    json_text::append_bool(out, s.billing_approved);
    out.append(",\"open_for_pickup\":");
    json_text::append_bool(out, s.open_for_pickup);
    out.push_back('}');
  }
  out.push_back(']');
  return out;
}

}  // namespace tandor::scheduling
