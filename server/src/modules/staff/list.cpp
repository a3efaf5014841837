// The staff list: every staff member of an organisation with the skills each
// holds, written as JSON text. It is read by the staff page and by every
// screen that picks a person, so it is the heaviest read of the workforce
// section (thousands of records in a large organisation).
#include <soci/soci.h>

#include <algorithm>
#include <cstdint>

#include "http/json_text.hpp"
#include "modules/staff/repository.hpp"
#include "util/ascii_order.hpp"

namespace tandor::staff {

namespace {

// Name order of the workforce lists (see catalog/name_order.hpp): ASCII case
// folded, then the exact text; 0 only for equal names.
int compare_names(const std::string& a, const std::string& b) {
  if (const int c = compare_ascii_folded(a, b)) return c;
  return a.compare(b);
}

}  // namespace

// Three statements prepared once per pooled session: the staff records, the
// skills they hold (ids only, read from the covering primary key), and the
// organisation's skills with their names. Rows are read into buffers the
// session keeps (swapped, not copied, out of the fetch targets), so after the
// first call a list allocates little but its reply. Skills are attached to
// their holders and everything is sorted here, not by the database, so both
// engines answer in the same order.
struct StaffRepository::ListQueries {
  struct Member {
    std::string id, full_name, email, phone, employment_type, user_id;
    bool has_email = false, has_phone = false, has_type = false, has_user = false;
    bool active = true;
    uint32_t first_skill = 0;  // into held_order
    uint32_t skill_count = 0;
  };
  struct Skill {
    std::string id, name;
    uint32_t rank = 0;  // place in name order
  };
  struct Held {
    uint32_t holder;  // into members
    uint32_t skill;   // into skills
  };

  std::string org_id;
  Member fetched;
  soci::indicator email_ind{}, phone_ind{}, type_ind{}, user_ind{};
  int active = 1;
  std::string held_staff_id, held_skill_id;
  Skill fetched_skill;

  // [0..member_count) and [0..skill_count) hold this call's rows; the rest are
  // buffers kept for the next call.
  std::vector<Member> members;
  std::vector<Skill> skills;
  std::vector<Held> held;
  size_t member_count = 0, skill_count = 0;
  std::vector<uint32_t> by_id, by_name, skills_by_id, skills_by_name, held_order;
  size_t last_size = 0;

  soci::statement staff_st;
  soci::statement held_st;
  soci::statement skills_st;

  explicit ListQueries(soci::session& sql)
      : staff_st((sql.prepare << "SELECT id, full_name, email, phone, employment_type, active, "
                                 "user_id FROM staff WHERE org_id = :org",
                  soci::into(fetched.id), soci::into(fetched.full_name),
                  soci::into(fetched.email, email_ind), soci::into(fetched.phone, phone_ind),
                  soci::into(fetched.employment_type, type_ind), soci::into(active),
                  soci::into(fetched.user_id, user_ind), soci::use(org_id))),
        held_st((sql.prepare << "SELECT ss.staff_id, ss.skill_id FROM staff st "
                                "JOIN staff_skills ss ON ss.staff_id = st.id WHERE st.org_id = :org",
                 soci::into(held_staff_id), soci::into(held_skill_id), soci::use(org_id))),
        skills_st((sql.prepare << "SELECT id, name FROM skills WHERE org_id = :org",
                   soci::into(fetched_skill.id), soci::into(fetched_skill.name),
                   soci::use(org_id))) {}

  void read_members() {
    member_count = 0;
    staff_st.execute();
    while (staff_st.fetch()) {
      if (member_count == members.size()) members.emplace_back();
      Member& m = members[member_count++];
      m.id.swap(fetched.id);
      m.full_name.swap(fetched.full_name);
      m.has_email = email_ind == soci::i_ok;
      m.has_phone = phone_ind == soci::i_ok;
      m.has_type = type_ind == soci::i_ok;
      m.has_user = user_ind == soci::i_ok;
      if (m.has_email) m.email.swap(fetched.email);
      if (m.has_phone) m.phone.swap(fetched.phone);
      if (m.has_type) m.employment_type.swap(fetched.employment_type);
      if (m.has_user) m.user_id.swap(fetched.user_id);
      m.active = active != 0;
      m.first_skill = 0;
      m.skill_count = 0;
    }
  }

  // The organisation's skills, each ranked by name, then id.
  void read_skill_names() {
    skill_count = 0;
    skills_st.execute();
    while (skills_st.fetch()) {
      if (skill_count == skills.size()) skills.emplace_back();
      Skill& k = skills[skill_count++];
      k.id.swap(fetched_skill.id);
      k.name.swap(fetched_skill.name);
    }
    skills_by_id.resize(skill_count);
    skills_by_name.resize(skill_count);
    for (uint32_t i = 0; i < skill_count; ++i) skills_by_id[i] = skills_by_name[i] = i;
    std::sort(skills_by_id.begin(), skills_by_id.end(),
              [this](uint32_t a, uint32_t b) { return skills[a].id < skills[b].id; });
    std::sort(skills_by_name.begin(), skills_by_name.end(), [this](uint32_t a, uint32_t b) {
      if (const int c = compare_names(skills[a].name, skills[b].name)) return c < 0;
      return skills[a].id < skills[b].id;
    });
    for (uint32_t r = 0; r < skill_count; ++r) skills[skills_by_name[r]].rank = r;
  }

  // The member with this id, or member_count. Both queries walk the staff the
  // same way on SQLite, so the member at or just after `cursor` is the usual
  // answer; otherwise the ids are searched.
  uint32_t holder_of(const std::string& staff_id, uint32_t& cursor) {
    for (uint32_t c = cursor; c < member_count && c < cursor + 2; ++c) {
      if (members[c].id == staff_id) return cursor = c;
    }
    if (by_id.size() != member_count) {
      by_id.resize(member_count);
      for (uint32_t i = 0; i < member_count; ++i) by_id[i] = i;
      std::sort(by_id.begin(), by_id.end(),
                [this](uint32_t a, uint32_t b) { return members[a].id < members[b].id; });
    }
    const auto it = std::lower_bound(
        by_id.begin(), by_id.end(), staff_id,
        [this](uint32_t i, const std::string& id) { return members[i].id < id; });
    if (it == by_id.end() || members[*it].id != staff_id) return member_count;
    return cursor = *it;
  }

  // Reads the held skills and gives each its holder; skills of other
  // organisations are dropped.
  void read_skills() {
    held.clear();
    if (member_count == 0) return;
    read_skill_names();
    by_id.clear();
    uint32_t cursor = 0;
    held_st.execute();
    while (held_st.fetch()) {
      const uint32_t holder = holder_of(held_staff_id, cursor);
      if (holder == member_count) continue;
      const auto it = std::lower_bound(
          skills_by_id.begin(), skills_by_id.end(), held_skill_id,
          [this](uint32_t i, const std::string& id) { return skills[i].id < id; });
      if (it == skills_by_id.end() || skills[*it].id != held_skill_id) continue;
      held.push_back({holder, *it});
    }

    // Grouped by holder, each group in skill name order.
    const auto held_count = static_cast<uint32_t>(held.size());
    held_order.resize(held_count);
    for (uint32_t i = 0; i < held_count; ++i) held_order[i] = i;
    std::sort(held_order.begin(), held_order.end(), [this](uint32_t a, uint32_t b) {
      if (held[a].holder != held[b].holder) return held[a].holder < held[b].holder;
      return skills[held[a].skill].rank < skills[held[b].skill].rank;
    });
    for (uint32_t i = 0; i < held_count;) {
      const uint32_t holder = held[held_order[i]].holder;
      Member& m = members[holder];
      m.first_skill = i;
      while (i < held_count && held[held_order[i]].holder == holder) ++i;
      m.skill_count = i - m.first_skill;
    }
  }

  // By full name, then id.
  void sort_members() {
    by_name.resize(member_count);
    for (uint32_t i = 0; i < member_count; ++i) by_name[i] = i;
    std::sort(by_name.begin(), by_name.end(), [this](uint32_t a, uint32_t b) {
      const Member& x = members[a];
      const Member& y = members[b];
      if (const int c = compare_names(x.full_name, y.full_name)) return c < 0;
      return x.id < y.id;
    });
  }

  // Members in the order of the single-record reply (see json.hpp).
  void append_member(std::string& out, const Member& m) const {
    using json_text::append_nullable;
    using json_text::append_string;
    out.append("{\"active\":");
    json_text::append_bool(out, m.active);
    out.append(",\"email\":");
    append_nullable(out, m.has_email ? &m.email : nullptr);
    out.append(",\"employment_type\":");
    append_nullable(out, m.has_type ? &m.employment_type : nullptr);
    out.append(",\"full_name\":");
    append_string(out, m.full_name);
    out.append(",\"id\":");
    append_string(out, m.id);
    out.append(",\"phone\":");
    append_nullable(out, m.has_phone ? &m.phone : nullptr);
    out.append(",\"skill_ids\":[");
    const uint32_t end = m.first_skill + m.skill_count;
    for (uint32_t i = m.first_skill; i < end; ++i) {
      if (i != m.first_skill) out.push_back(',');
      append_string(out, skills[held[held_order[i]].skill].id);
    }
    out.append("],\"skills\":[");
    for (uint32_t i = m.first_skill; i < end; ++i) {
      if (i != m.first_skill) out.push_back(',');
      append_string(out, skills[held[held_order[i]].skill].name);
    }
    out.append("],\"user_id\":");
    append_nullable(out, m.has_user ? &m.user_id : nullptr);
    out.push_back('}');
  }

  std::string run(const std::string& org) {
    org_id = org;
    read_members();
    read_skills();
    sort_members();
    std::string out;
    out.reserve(last_size + 4096);
    out.push_back('[');
    for (uint32_t i = 0; i < member_count; ++i) {
      if (i) out.push_back(',');
      append_member(out, members[by_name[i]]);
    }
    out.push_back(']');
    last_size = out.size();
    return out;
  }
};

// Here, where ListQueries is complete.
StaffRepository::StaffRepository(Database& db) : db_(db), list_queries_(db) {}
StaffRepository::~StaffRepository() = default;

std::string StaffRepository::list_json(const std::string& org_id) const {
  return list_queries_.with(db_, [&](ListQueries& q) { return q.run(org_id); });
}

}  // namespace tandor::staff
