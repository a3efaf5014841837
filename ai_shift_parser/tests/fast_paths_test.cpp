// The shortcuts name matching takes must give the answers of the long way:
// the banded edit distance against the whole alignment table, and the
// per-name filters of the index (first letters of a name's parts, first key
// words) against names that are found only through a later part, another
// script, an abbreviation or an escaped spelling.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine_probe.hpp"
#include "rules/name_matching.hpp"

namespace ai_shift_parser {
namespace {

using rules::mention_kind;
using testing_probe::probe;

// Optimal string alignment over the whole table, capped at limit + 1.
std::size_t reference_distance(std::string_view a, std::string_view b, std::size_t limit) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return std::min(d[a.size()][b.size()], limit + 1);
}

// Words and the misspellings planners make of them: dropped, doubled,
// swapped and wrong letters, at the start, the middle and the end, and
// non-ASCII letters (compared byte by byte).
std::vector<std::string> spellings() {
  const std::vector<std::string> words = {
      "reception", "receptionist", "kitchen", "porter", "garden", "cleaning", "harbour",
      "benedikt", "chloe", "priya", "dubois", "fischer", "marylou", "nightsupport",
      "ab", "a", "", "zoë", "siobhán", "иван", "aaaaaaaaaaaa",
  };
  std::vector<std::string> all = words;
  for (const auto& w : words) {
    for (std::size_t i = 0; i < w.size(); ++i) {
      all.push_back(w.substr(0, i) + w.substr(i + 1));                        // dropped
      all.push_back(w.substr(0, i) + w[i] + w.substr(i));                     // doubled
      all.push_back(w.substr(0, i) + 'x' + w.substr(i + 1));                  // wrong
      if (i + 1 < w.size()) all.push_back(w.substr(0, i) + w[i + 1] + w[i] + w.substr(i + 2));
    }
    all.push_back(w + "s");
    all.push_back(w + "ing");
    all.push_back(std::string(w.rbegin(), w.rend()));
  }
  return all;
}

TEST(fast_paths, edit_distance_agrees_with_the_whole_alignment_table) {
  const auto all = spellings();
  std::size_t compared = 0;
  for (std::size_t x = 0; x < all.size(); x += 3) {
    for (std::size_t y = 0; y < all.size(); y += 5) {
      for (const std::size_t limit : {0u, 1u, 2u, 3u, 60u}) {
        const auto got = rules::edit_distance(all[x], all[y], limit);
        const auto want = all[x].size() > rules::max_edit_length ||
                                  all[y].size() > rules::max_edit_length
                              ? limit + 1
                              : reference_distance(all[x], all[y], limit);
        ASSERT_EQ(got, want) << all[x] << " / " << all[y] << " limit " << limit;
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 10000u);
  // Words at the length cap and past it.
  const std::string longest(rules::max_edit_length, 'a');
  EXPECT_EQ(rules::edit_distance(longest, "b" + longest.substr(2) + "b", 2), 2u);
  EXPECT_EQ(rules::edit_distance(longest + "a", longest + "a", 2), 3u);
}

const std::string context =
    R"({"staff":["Иван Петров","Νίκος Παππάς","Élodie Roux","Zo\u00eb Brontë","Mary-Lou Fischer"],)"
    R"("locations":["Main Street","St. Mary's","Harbour Yard","7 Dials","O'Brien House"],)"
    R"("serviceTypes":["Kitchen Porter","Night Support","Gardening"]})";

struct row {
  const char* text;
  mention_kind kind;
  int entry;
  const char* taken;  // the words the mention covers, as written
};

TEST(fast_paths, names_read_through_any_of_their_parts_and_scripts) {
  const row rows[] = {
      // Only a later part of the name begins with the written letter.
      {"Jon the yard Monday", mention_kind::location, 2, "the yard"},
      {"Петров Monday 9-5", mention_kind::staff, 0, "Петров"},
      {"Fischer Monday 9-5", mention_kind::staff, 4, "Fischer"},
      {"Jon on support Friday", mention_kind::service, 1, "support"},
      // Other scripts, folded, misspelled, or written without accents.
      {"Иван Monday 9-5", mention_kind::staff, 0, "Иван"},
      {"ИВАН Monday 9-5", mention_kind::staff, 0, "ИВАН"},
      {"Νίκος Monday 9-5", mention_kind::staff, 1, "Νίκος"},
      {"elodie Monday 9-5", mention_kind::staff, 2, "elodie"},
      {"ÉLODIE ROUX Monday 9-5", mention_kind::staff, 2, "ÉLODIE ROUX"},
      {"Zoe Monday 9-5", mention_kind::staff, 3, "Zoe"},
      {"Zoë Brontë Monday 9-5", mention_kind::staff, 3, "Zoë Brontë"},
      // Abbreviations, possessives and punctuation of place names.
      {"Jon at Main St Monday", mention_kind::location, 0, "at Main St"},
      {"Jon at St Marys Monday", mention_kind::location, 1, "at St Marys"},
      {"Jon at St. Mary's Monday", mention_kind::location, 1, "at St. Mary's"},
      {"Jon at 7 Dials Monday", mention_kind::location, 3, "at 7 Dials"},
      {"Jon at O'Brien House Monday", mention_kind::location, 4, "at O'Brien House"},
      {"Jon at obrien house Monday", mention_kind::location, 4, "at obrien house"},
      // Services by initials and by another form of a word.
      {"Jon KP Friday 7-3", mention_kind::service, 0, "KP"},
      {"Jon gardener Friday", mention_kind::service, 2, "gardener"},
  };
  for (const auto& r : rows) {
    const probe p(r.text, context);
    const auto m = p.first(r.kind);
    ASSERT_TRUE(m) << r.text;
    EXPECT_EQ(m->entry, r.entry) << r.text;
    const auto begin = p.tokens[m->first].begin;
    EXPECT_EQ(p.request.substr(begin, p.tokens[m->last - 1].end - begin), r.taken) << r.text;
  }
}

}  // namespace
}  // namespace ai_shift_parser
