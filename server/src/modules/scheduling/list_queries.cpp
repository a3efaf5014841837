#include "modules/scheduling/list_queries.hpp"

#include <soci/soci.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "db/single_row.hpp"
#include "http/json_text.hpp"
#include "modules/scheduling/list_instant.hpp"

namespace tandor::scheduling {

namespace {

// How a shift overlaps [from, to): it starts before `to` and ends after `from`.
// The first half of every range query reads shifts starting after `lower`
// (from − kShortShiftReach) through an index leading with (org_id, start_at)
// that also holds end_at and id (migration 004), so the overlap test and the
// joins run inside it; the second reads the longer ones that started at or
// before `lower` through shifts_long_end, whose predicate it repeats. The
// halves never share a row. Placeholders all have their own names: SQLite
// gives one name one slot, and values are bound by position.
constexpr const char* kShiftColumns =
    "SELECT s.id, s.series_id, s.start_at, s.end_at, s.status, s.client_id, s.service_type_id, "
    "s.location_id, s.notes, s.break_minutes, s.min_staff, s.open_for_pickup, "
    "s.cancellation_reason FROM ";
constexpr const char* kShortHalf =
    " s.org_id = :org1 AND s.start_at > :lower1 AND s.start_at < :to1 AND s.end_at > :from1";
constexpr const char* kLongHalf =
    " s.org_id = :org2 AND s.end_at - s.start_at > 604800000 AND s.end_at > :from2 "
    "AND s.start_at <= :lower2";
static_assert(kShortShiftReach == 604'800'000, "the literal above and migration 004 repeat it");

// "shifts s", read through `index` on SQLite when one is named: without
// statistics its planner may take a covering start index for the long half
// (every earlier shift of the organisation) over the small partial index, or
// the organisation's start index over the client's. PostgreSQL keeps
// statistics and chooses well. The short half of the organisation-wide reads
// names none: any index leading with (org_id, start_at) serves it.
std::string shifts_via(soci::session& sql, const char* index) {
  if (!index || sql.get_backend_name() != "sqlite3") return "shifts s ";
  return std::string("shifts s INDEXED BY ") + index + " ";
}

// The two halves of a range query over `select` (ending in FROM) joined with
// `join`; key1 and key2 lead each half's terms.
std::string range_query(soci::session& sql, const std::string& select, const std::string& join,
                        const char* short_index, const std::string& key1, const std::string& key2) {
  return select + shifts_via(sql, short_index) + join + "WHERE" + key1 + kShortHalf +
         " UNION ALL " + select + shifts_via(sql, "shifts_long_end") + join + "WHERE" + key2 +
         kLongHalf;
}

// The range of one request, bound by reference into every statement.
struct Bounds {
  std::string org;
  long long from = 0, to = 0, lower = 0;

  void set(const std::string& org_id, const ListRange& r) {
    org = org_id;
    from = r.from;
    to = r.to;
    lower = r.from - kShortShiftReach;
  }
};

void append_int(std::string& out, long long v) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

// Rows [0, count) of `rows` hold this call's rows; the rest are buffers kept
// for the next call. Returns the next row to fill.
template <class Row>
Row& next_row(std::vector<Row>& rows, size_t& count) {
  if (count == rows.size()) rows.emplace_back();
  return rows[count++];
}

// Fetched nullable text: swapped into the row's buffer when present, so both
// keep their capacity for the next call.
void take_text(std::string& fetched, soci::indicator ind, std::string& into, bool& has) {
  has = ind == soci::i_ok;
  if (has) into.swap(fetched);
}

void fill_order(std::vector<uint32_t>& order, size_t count) {
  order.resize(count);
  for (uint32_t i = 0; i < count; ++i) order[i] = i;
}

}  // namespace

// Shift records: the whole organisation, one staff member's or one client's.
struct RangeLists::ShiftQueries {
  struct Row {
    std::string id, series_id, status, client_id, service_type_id, location_id, notes, reason;
    long long start_at = 0, end_at = 0;
    int break_minutes = 0, min_staff = 1;
    bool open = false;
    bool has_series = false, has_client = false, has_service = false, has_location = false,
         has_notes = false, has_break = false, has_reason = false;
  };

  Bounds b;
  std::string key;  // the staff member's or client's id
  int known = 0;
  Row fetched;
  int open = 0;
  soci::indicator series_ind{}, client_ind{}, service_ind{}, location_ind{}, notes_ind{},
      break_ind{}, reason_ind{};
  std::vector<Row> rows;
  size_t count = 0;
  std::vector<uint32_t> order;
  std::string org_json;  // the organisation id as a JSON string, the same on every row
  size_t last_size = 0;

  soci::statement range_st;
  soci::statement staff_st;
  soci::statement client_st;
  soci::statement staff_known_st;
  soci::statement client_known_st;

  explicit ShiftQueries(soci::session& sql)
      : range_st(prepare(sql, range_query(sql, kShiftColumns, "", nullptr, "", ""), false)),
        // Driven by the person's assignments (shift_assignments_staff), each
        // shift then read by its key: no look-back limit is needed.
        staff_st(prepare_staff(sql)),
        client_st(prepare(sql,
                          range_query(sql, kShiftColumns, "", "shifts_client_start",
                                      " s.client_id = :key1 AND", " s.client_id = :key2 AND"),
                          true)),
        staff_known_st((sql.prepare << "SELECT COUNT(*) FROM staff WHERE id = :id AND org_id = :org",
                        soci::into(known), soci::use(key), soci::use(b.org))),
        client_known_st((sql.prepare << "SELECT COUNT(*) FROM clients WHERE id = :id AND org_id = :org",
                         soci::into(known), soci::use(key), soci::use(b.org))) {}

  // Binds the shift columns to `fetched`.
  void bind_into(soci::statement& st) {
    st.exchange(soci::into(fetched.id));
    st.exchange(soci::into(fetched.series_id, series_ind));
    st.exchange(soci::into(fetched.start_at));
    st.exchange(soci::into(fetched.end_at));
    st.exchange(soci::into(fetched.status));
    st.exchange(soci::into(fetched.client_id, client_ind));
    st.exchange(soci::into(fetched.service_type_id, service_ind));
    st.exchange(soci::into(fetched.location_id, location_ind));
    st.exchange(soci::into(fetched.notes, notes_ind));
    st.exchange(soci::into(fetched.break_minutes, break_ind));
    st.exchange(soci::into(fetched.min_staff));
    st.exchange(soci::into(open));
    st.exchange(soci::into(fetched.reason, reason_ind));
  }

  // A two-half range query; with_key adds the key before each half's terms.
  soci::statement prepare(soci::session& sql, const std::string& query, bool with_key) {
    soci::statement st(sql);
    bind_into(st);
    if (with_key) st.exchange(soci::use(key));
    st.exchange(soci::use(b.org));
    st.exchange(soci::use(b.lower));
    st.exchange(soci::use(b.to));
    st.exchange(soci::use(b.from));
    if (with_key) st.exchange(soci::use(key));
    st.exchange(soci::use(b.org));
    st.exchange(soci::use(b.from));
    st.exchange(soci::use(b.lower));
    st.alloc();
    st.prepare(query);
    st.define_and_bind();
    return st;
  }

  soci::statement prepare_staff(soci::session& sql) {
    soci::statement st(sql);
    bind_into(st);
    st.exchange(soci::use(key));
    st.exchange(soci::use(b.org));
    st.exchange(soci::use(b.to));
    st.exchange(soci::use(b.from));
    st.alloc();
    st.prepare(std::string(kShiftColumns) +
               "shift_assignments a CROSS JOIN shifts s WHERE a.staff_id = :key "
               "AND s.id = a.shift_id AND s.org_id = :org AND s.start_at < :to AND s.end_at > :from");
    st.define_and_bind();
    return st;
  }

  bool is_known(soci::statement& st) {
    known = 0;
    fetch_single_row(st);
    return known > 0;
  }

  void read(soci::statement& st) {
    count = 0;
    st.execute();
    while (st.fetch()) {
      Row& r = next_row(rows, count);
      r.id.swap(fetched.id);
      r.status.swap(fetched.status);
      r.start_at = fetched.start_at;
      r.end_at = fetched.end_at;
      take_text(fetched.series_id, series_ind, r.series_id, r.has_series);
      take_text(fetched.client_id, client_ind, r.client_id, r.has_client);
      take_text(fetched.service_type_id, service_ind, r.service_type_id, r.has_service);
      take_text(fetched.location_id, location_ind, r.location_id, r.has_location);
      take_text(fetched.notes, notes_ind, r.notes, r.has_notes);
      take_text(fetched.reason, reason_ind, r.reason, r.has_reason);
      r.has_break = break_ind == soci::i_ok;
      r.break_minutes = r.has_break ? fetched.break_minutes : 0;
      r.min_staff = fetched.min_staff;
      r.open = open != 0;
    }
  }

  // The same members in the same order as append_shift_json.
  void append_row(std::string& out, const Row& r) const {
    using json_text::append_nullable;
    using json_text::append_string;
    out.append("{\"id\":");
    append_string(out, r.id);
    out.append(",\"org_id\":");
    out.append(org_json);
    out.append(",\"start_at\":\"");
    append_instant(out, r.start_at);
    out.append("\",\"end_at\":\"");
    append_instant(out, r.end_at);
    out.append("\",\"status\":");
    append_string(out, r.status);
    out.append(",\"series_id\":");
    append_nullable(out, r.has_series ? &r.series_id : nullptr);
    out.append(",\"client_id\":");
    append_nullable(out, r.has_client ? &r.client_id : nullptr);
    out.append(",\"service_type_id\":");
    append_nullable(out, r.has_service ? &r.service_type_id : nullptr);
    out.append(",\"location_id\":");
    append_nullable(out, r.has_location ? &r.location_id : nullptr);
    out.append(",\"notes\":");
    append_nullable(out, r.has_notes ? &r.notes : nullptr);
    out.append(",\"break_minutes\":");
    if (r.has_break) {
      append_int(out, r.break_minutes);
    } else {
      out.append("null");
    }
    out.append(",\"min_staff\":");
    append_int(out, r.min_staff);
    out.append(",\"open_for_pickup\":");
    json_text::append_bool(out, r.open);
    out.append(",\"cancellation_reason\":");
    append_nullable(out, r.has_reason ? &r.reason : nullptr);
    out.push_back('}');
  }

  std::string run(soci::statement& st, const std::string& org_id, const ListRange& r) {
    b.set(org_id, r);
    read(st);
    fill_order(order, count);
    std::sort(order.begin(), order.end(), [this](uint32_t x, uint32_t y) {
      const Row& a = rows[x];
      const Row& c = rows[y];
      if (a.start_at != c.start_at) return a.start_at < c.start_at;
      return a.id < c.id;
    });
    org_json.clear();
    json_text::append_string(org_json, org_id);
    std::string out;
    out.reserve(last_size + 1024);
    out.push_back('[');
    for (size_t i = 0; i < count; ++i) {
      if (i) out.push_back(',');
      append_row(out, rows[order[i]]);
    }
    out.push_back(']');
    last_size = out.size();
    return out;
  }

  std::optional<std::string> run_for(soci::statement& known_st, soci::statement& st,
                                     const std::string& org_id, const std::string& id,
                                     const ListRange& r) {
    key = id;
    b.org = org_id;
    if (!is_known(known_st)) return std::nullopt;
    return run(st, org_id, r);
  }
};

struct RangeLists::AssignmentQuery {
  struct Row {
    long long shift_start = 0;
    std::string shift_id, staff_id;
  };

  Bounds b;
  Row fetched;
  std::vector<Row> rows;
  size_t count = 0;
  std::vector<uint32_t> order;
  size_t last_size = 0;
  soci::statement st;

  // Shifts by the range halves, each shift's staff from the covering
  // (shift_id, staff_id) key.
  explicit AssignmentQuery(soci::session& sql)
      : st((sql.prepare << range_query(sql, "SELECT s.start_at, a.shift_id, a.staff_id FROM ",
                                       "JOIN shift_assignments a ON a.shift_id = s.id ",
                                       nullptr, "", ""),
            soci::into(fetched.shift_start), soci::into(fetched.shift_id),
            soci::into(fetched.staff_id), soci::use(b.org), soci::use(b.lower), soci::use(b.to),
            soci::use(b.from), soci::use(b.org), soci::use(b.from), soci::use(b.lower))) {}

  std::string run(const std::string& org_id, const ListRange& r) {
    b.set(org_id, r);
    count = 0;
    st.execute();
    while (st.fetch()) {
      Row& row = next_row(rows, count);
      row.shift_start = fetched.shift_start;
      row.shift_id.swap(fetched.shift_id);
      row.staff_id.swap(fetched.staff_id);
    }
    fill_order(order, count);
    std::sort(order.begin(), order.end(), [this](uint32_t x, uint32_t y) {
      const Row& a = rows[x];
      const Row& c = rows[y];
      if (a.shift_start != c.shift_start) return a.shift_start < c.shift_start;
      if (const int k = a.shift_id.compare(c.shift_id)) return k < 0;
      return a.staff_id < c.staff_id;
    });
    std::string out;
    out.reserve(last_size + 256);
    out.push_back('[');
    for (size_t i = 0; i < count; ++i) {
      const Row& row = rows[order[i]];
      if (i) out.push_back(',');
      out.append("{\"shift_id\":");
      json_text::append_string(out, row.shift_id);
      out.append(",\"staff_id\":");
      json_text::append_string(out, row.staff_id);
      out.push_back('}');
    }
    out.push_back(']');
    last_size = out.size();
    return out;
  }
};

struct RangeLists::SegmentQuery {
  struct Row {
    long long shift_start = 0;
    std::string shift_id, id, service_type_id;
    int position = 0;
    long long start_at = 0, end_at = 0;
  };

  Bounds b;
  Row fetched;
  std::vector<Row> rows;
  size_t count = 0;
  std::vector<uint32_t> order;
  size_t last_size = 0;
  soci::statement st;

  explicit SegmentQuery(soci::session& sql)
      : st((sql.prepare << range_query(sql,
                                       "SELECT s.start_at, g.shift_id, g.position, g.id, "
                                       "g.service_type_id, g.start_at, g.end_at FROM ",
                                       "JOIN shift_segments g ON g.shift_id = s.id ",
                                       nullptr, "", ""),
            soci::into(fetched.shift_start), soci::into(fetched.shift_id),
            soci::into(fetched.position), soci::into(fetched.id),
            soci::into(fetched.service_type_id), soci::into(fetched.start_at),
            soci::into(fetched.end_at), soci::use(b.org), soci::use(b.lower), soci::use(b.to),
            soci::use(b.from), soci::use(b.org), soci::use(b.from), soci::use(b.lower))) {}

  std::string run(const std::string& org_id, const ListRange& r) {
    b.set(org_id, r);
    count = 0;
    st.execute();
    while (st.fetch()) {
      Row& row = next_row(rows, count);
      row.shift_start = fetched.shift_start;
      row.shift_id.swap(fetched.shift_id);
      row.position = fetched.position;
      row.id.swap(fetched.id);
      row.service_type_id.swap(fetched.service_type_id);
      row.start_at = fetched.start_at;
      row.end_at = fetched.end_at;
    }
    fill_order(order, count);
    std::sort(order.begin(), order.end(), [this](uint32_t x, uint32_t y) {
      const Row& a = rows[x];
      const Row& c = rows[y];
      if (a.shift_start != c.shift_start) return a.shift_start < c.shift_start;
      if (const int k = a.shift_id.compare(c.shift_id)) return k < 0;
      return a.position < c.position;
    });
    std::string out;
    out.reserve(last_size + 256);
    out.push_back('[');
    for (size_t i = 0; i < count; ++i) {
      const Row& row = rows[order[i]];
      if (i) out.push_back(',');
      out.append("{\"shift_id\":");
      json_text::append_string(out, row.shift_id);
      out.append(",\"id\":");
      json_text::append_string(out, row.id);
      out.append(",\"service_type_id\":");
      json_text::append_string(out, row.service_type_id);
      out.append(",\"start_at\":\"");
      append_instant(out, row.start_at);
      out.append("\",\"end_at\":\"");
      append_instant(out, row.end_at);
      out.append("\"}");
    }
    out.push_back(']');
    last_size = out.size();
    return out;
  }
};

RangeLists::RangeLists(Database& db)
    : db_(db), shift_queries_(db), assignment_query_(db), segment_query_(db) {}
RangeLists::~RangeLists() = default;

std::string RangeLists::shifts(const std::string& org_id, const ListRange& r) {
  return shift_queries_.with(db_, [&](ShiftQueries& q) { return q.run(q.range_st, org_id, r); });
}

std::optional<std::string> RangeLists::staff_shifts(const std::string& org_id,
                                                    const std::string& staff_id,
                                                    const ListRange& r) {
  return shift_queries_.with(db_, [&](ShiftQueries& q) {
    return q.run_for(q.staff_known_st, q.staff_st, org_id, staff_id, r);
  });
}

std::optional<std::string> RangeLists::client_shifts(const std::string& org_id,
                                                     const std::string& client_id,
                                                     const ListRange& r) {
  return shift_queries_.with(db_, [&](ShiftQueries& q) {
    return q.run_for(q.client_known_st, q.client_st, org_id, client_id, r);
  });
}

std::string RangeLists::assignments(const std::string& org_id, const ListRange& r) {
  return assignment_query_.with(db_, [&](AssignmentQuery& q) { return q.run(org_id, r); });
}

std::string RangeLists::segments(const std::string& org_id, const ListRange& r) {
  return segment_query_.with(db_, [&](SegmentQuery& q) { return q.run(org_id, r); });
}

}  // namespace tandor::scheduling
