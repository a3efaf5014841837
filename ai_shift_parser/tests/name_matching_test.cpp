#include <gtest/gtest.h>

#include <string>

#include "engine_probe.hpp"
#include "rules/name_matching.hpp"
#include "rules/rules_engine.hpp"

namespace ai_shift_parser {
namespace {

using rules::mention_kind;
using testing_probe::probe;

std::string loose(std::string_view folded) {
  std::string out(folded.size(), '\0');
  out.resize(rules::write_loose(folded, out.data()));
  return out;
}

TEST(name_matching, loose_form_drops_accents_case_marks_and_punctuation) {
  const std::pair<const char*, const char*> rows[] = {
      {"rené", "rene"},          {"mary-lou", "marylou"},     {"o'brien", "obrien"},
      {"zoë", "zoe"},            {"strauß", "strauss"},       {"łukasz", "lukasz"},
      {"ærø", "aero"},           {"çelik", "celik"},          {"š", "s"},
      {"e\u0301", "e"},          {"o\u2019neil", "oneil"},    {"st. mary's", "stmarys"},
      {"дмитрий", "дмитрий"},    {"7b", "7b"},                {"élodie", "elodie"},
      {"nguyễn", "nguyen"},      {"thị", "thi"},              {"ștefan", "stefan"},
      {"adébáyọ̀", "adebayo"},
  };
  for (const auto& [written, expected] : rows) EXPECT_EQ(loose(written), expected) << written;
}

TEST(name_matching, edit_distance_counts_edits_up_to_the_limit) {
  struct row {
    const char* a;
    const char* b;
    std::size_t limit;
    std::size_t edits;
  };
  const row rows[] = {
      {"recepton", "reception", 2, 1},  // a letter left out
      {"priay", "priya", 1, 1},         // two letters swapped
      {"kitchne", "kitchen", 1, 1},
      {"gardner", "garden", 2, 2},
      {"cleaning", "cleaning", 1, 0},
      {"cleaning", "kitchen", 2, 3},    // past the limit: limit + 1
      {"ab", "abcdef", 2, 3},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(rules::edit_distance(r.a, r.b, r.limit), r.edits) << r.a << " / " << r.b;
  }
}

// The byte masks are a quick "no" before the edit distance: they must never
// rule out a pair within the limit, and should rule out pairs with too many
// letters of their own.
TEST(name_matching, byte_masks_rule_out_only_pairs_past_the_limit) {
  struct row {
    const char* a;
    const char* b;
    std::size_t limit;
    bool too_far;
  };
  const row rows[] = {
      {"recepton", "reception", 2, false},  // within the limit
      {"priay", "priya", 1, false},
      {"gardner", "garden", 2, false},
      {"hanna", "hana", 1, false},
      {"cleaning", "kitchen", 1, true},     // c, l, a, g against k, t, h
      {"swim", "cook", 2, true},
      {"ab", "ba", 0, false},               // same letters: left to the distance
  };
  for (const auto& r : rows) {
    const bool too_far = rules::masks_too_far(rules::byte_mask(r.a), rules::byte_mask(r.b), r.limit);
    EXPECT_EQ(too_far, r.too_far) << r.a << " / " << r.b;
    if (too_far) {
      EXPECT_GT(rules::edit_distance(r.a, r.b, r.limit), r.limit) << r.a << " / " << r.b;
    }
  }
}

TEST(name_matching, short_words_allow_no_misspelling) {
  EXPECT_EQ(rules::allowed_edits(3), 0u);
  EXPECT_EQ(rules::allowed_edits(4), 0u);
  EXPECT_EQ(rules::allowed_edits(5), 1u);
  EXPECT_EQ(rules::allowed_edits(8), 1u);
  EXPECT_EQ(rules::allowed_edits(9), 2u);
}

TEST(name_matching, word_forms_share_a_stem) {
  const std::pair<const char*, const char*> same[] = {
      {"cooks", "cook"},       {"cooking", "cook"},     {"gardening", "garden"},
      {"gardeners", "garden"}, {"nursing", "nurse"},    {"nurses", "nurse"},
      {"cleaners", "cleaning"}, {"shopping", "shop"},   {"deliveries", "delivery"},
      {"receptionist", "reception"}, {"coaches", "coach"}, {"caring", "care"},
      {"waitress", "waiting"}, {"waitresses", "waiter"},
  };
  for (const auto& [a, b] : same) EXPECT_EQ(rules::word_stem(a), rules::word_stem(b)) << a;
  const std::pair<const char*, const char*> different[] = {
      {"class", "clas"}, {"bar", "bars "}, {"dressing", "dres"}, {"cook", "cool"}};
  for (const auto& [a, b] : different) EXPECT_NE(rules::word_stem(a), rules::word_stem(b)) << a;
}

TEST(name_matching, name_sounds_agree_only_in_their_spelling) {
  const std::pair<const char*, const char*> same[] = {
      {"holly", "hollie"}, {"katy", "katie"},   {"stephen", "steven"}, {"jaimie", "jamie"},
      {"toni", "tony"},    {"kelsey", "kelsie"}, {"frankie", "franky"},
  };
  for (const auto& [a, b] : same) {
    EXPECT_TRUE(rules::same_name_sound(a, b)) << a << " " << b;
    EXPECT_TRUE(rules::same_name_sound(b, a)) << b << " " << a;
  }
  const std::pair<const char*, const char*> different[] = {
      {"holly", "holly"}, {"katy", "kate"},  {"amy", "ami"},     {"steven", "stephan"},
      {"tom", "tim"},     {"jay", "jai"},    {"molly", "hollie"}, {"peter", "pete"},
  };
  for (const auto& [a, b] : different) EXPECT_FALSE(rules::same_name_sound(a, b)) << a << " " << b;
}

const std::string context =
    R"({"staff":["Sara Khan","Sara Lopez","Mary-Lou Fischer","René Dubois","Priya Patel",)"
    R"("Ben Ito","Benedikt Nowak","Jon Lee","Joan Reyes","Chloé Martin","Chloe Baker"],)"
    R"("locations":["Harbour Yard","North Wing","South Wing","Main","Reception"],)"
    R"("serviceTypes":["Cook","Garden","Reception","Night Support","Kitchen Porter",)"
    R"("Cleaning"]})";

struct near_row {
  const char* text;
  mention_kind kind;
  int entry;          // -1: a person named but not resolvable; -2: no mention of that kind
  const char* taken;  // the words the mention covers, as written ("" when none)
};

std::string covered(const probe& p, const rules::mention& m) {
  const auto begin = p.tokens[m.first].begin;
  return p.request.substr(begin, p.tokens[m.last - 1].end - begin);
}

void expect_rows(std::span<const near_row> rows) {
  for (const auto& r : rows) {
    const probe p(r.text, context);
    const auto m = p.first(r.kind);
    if (r.entry == -2) {
      EXPECT_FALSE(m) << r.text << ": took " << (m ? covered(p, *m) : "");
      continue;
    }
    ASSERT_TRUE(m) << r.text;
    EXPECT_EQ(m->entry, r.entry) << r.text;
    EXPECT_EQ(covered(p, *m), r.taken) << r.text;
  }
}

TEST(near_names, read_each_kind_of_loose_name) {
  const near_row rows[] = {
      // A first name with the surname's initial.
      {"Sara K Monday 9-5", mention_kind::staff, 0, "Sara K"},
      {"sara l. monday 9-5", mention_kind::staff, 1, "sara l."},
      {"Sara Kh Monday 9-5", mention_kind::staff, 0, "Sara Kh"},
      // Spacing, hyphen and accent variants, of the whole name or a part.
      {"Marylou Monday 9-5", mention_kind::staff, 2, "Marylou"},
      {"mary lou fischer Monday 9-5", mention_kind::staff, 2, "mary lou fischer"},
      {"Rene Monday 9-5", mention_kind::staff, 3, "Rene"},
      {"rene dubois Monday 9-5", mention_kind::staff, 3, "rene dubois"},
      {"DUBOIS Monday", mention_kind::staff, 3, "DUBOIS"},
      {"northwing", mention_kind::location, 1, "northwing"},
      // Other forms of a service.
      {"Jon cooks Monday 9-5", mention_kind::service, 0, "cooks"},
      {"Jon gardener Monday 9-5", mention_kind::service, 1, "gardener"},
      {"Jon cleaners Monday 9-5", mention_kind::service, 5, "cleaners"},
      {"gardening Monday 9-5", mention_kind::service, 1, "gardening"},
      {"kitchen porters shift Friday", mention_kind::service, 4, "kitchen porters shift"},
      // A service by its initials.
      {"Jon KP Friday 7-3", mention_kind::service, 4, "KP"},
      // Misspellings within the allowance.
      {"Priay Monday 9-5", mention_kind::staff, 4, "Priay"},
      {"Jon on night suport Friday", mention_kind::service, 3, "night suport"},
      {"Jon kitchen portr Friday", mention_kind::service, 4, "kitchen portr"},
      // Part of a place.
      {"Jon at the yard Monday", mention_kind::location, 0, "at the yard"},
      {"Jon the yard Monday", mention_kind::location, 0, "the yard"},
      {"Jon at harbor yard Monday", mention_kind::location, 0, "at harbor yard"},
      {"Jon in the harbour Monday", mention_kind::location, 0, "in the harbour"},
      {"Jon the harbour Monday", mention_kind::location, 0, "the harbour"},
      {"Jon harbour tues 9-5", mention_kind::location, 0, "harbour"},
      {"Jon main Monday", mention_kind::location, 3, "main"},
  };
  expect_rows(rows);
}

TEST(near_names, read_given_names_particles_and_job_titles) {
  const std::string listed =
      R"({"staff":["Rosa María Delgado","Rosa Lopez","Carmen de la Cruz",)"
      R"("Katarzyna Nowak-Kowalska","Fatima Zahra Benali"],)"
      R"("serviceTypes":["Waiting Staff","Kitchen Porter","Line Cook","Deep Clean",)"
      R"("Office Clean","Window Cleaning"],"locations":["Canal St"]})";
  const near_row rows[] = {
      // Two given names, a surname with particles, a double surname unhyphenated.
      {"Rosa Maria sat 9-5", mention_kind::staff, 0, "Rosa Maria"},
      {"Rosa sat 9-5", mention_kind::staff, -1, "Rosa"},
      {"Fatima Zahra sat 9-5", mention_kind::staff, 4, "Fatima Zahra"},
      {"de la Cruz sat 9-5", mention_kind::staff, 2, "de la Cruz"},
      {"Nowak Kowalska sat 9-5", mention_kind::staff, 3, "Nowak Kowalska"},
      // The job for the work, another form of one of the service's words.
      {"Jo waitress sat 6-11", mention_kind::service, 0, "waitress"},
      {"Jo waiter sat 6-11", mention_kind::service, 0, "waiter"},
      {"Jo cooking sat 9-5", mention_kind::service, 2, "cooking"},
      // A word written as listed outweighs other forms ("Deep Clean").
      {"Jo cleaning sat 9-5", mention_kind::service, 5, "cleaning"},
      {"Jo wait sat 9-5", mention_kind::service, -2, ""},
      // Initials in any case, before a place's words.
      {"Jo KP canal st sun", mention_kind::service, 1, "KP"},
      {"Jo kp Canal St sun", mention_kind::service, 1, "kp"},
  };
  for (const auto& r : rows) {
    const probe p(r.text, listed);
    const auto m = p.first(r.kind);
    if (r.entry == -2) {
      EXPECT_FALSE(m) << r.text << ": took " << (m ? covered(p, *m) : "");
      continue;
    }
    ASSERT_TRUE(m) << r.text;
    EXPECT_EQ(m->entry, r.entry) << r.text;
    EXPECT_EQ(covered(p, *m), r.taken) << r.text;
  }
}

TEST(near_names, refuse_ties_and_weak_readings) {
  const near_row rows[] = {
      // Two places or people fit equally well: nobody is picked.
      {"Jon at the wing Monday", mention_kind::location, -2, ""},
      // Written exactly as one name's part: that name, though another is near.
      {"Chloe Monday 9-5", mention_kind::staff, 10, "Chloe"},
      {"Chloé Monday 9-5", mention_kind::staff, 9, "Chloé"},
      {"chloe martin Monday", mention_kind::staff, 9, "chloe martin"},
      // "Reception" is both a place and a service: one name, read as the service.
      {"recepton Monday 9-5", mention_kind::service, 2, "recepton"},
      // Without a preposition a place must stand as a name: not after an
      // article, not before an ordinary lower-case word.
      {"Jon the main entrance Monday", mention_kind::location, -2, ""},
      {"Jon Monday, sweep the yard gate", mention_kind::location, -2, ""},
      {"Jon harbour gate Monday", mention_kind::location, -2, ""},
      // Short names are never fuzzed.
      {"Jom Monday 9-5", mention_kind::staff, -1, "Jom"},
      {"Ban Monday 9-5", mention_kind::staff, -1, "Ban"},
      {"Bem Monday 9-5", mention_kind::staff, -1, "Bem"},
      {"Jo Monday 9-5", mention_kind::staff, -1, "Jo"},
      // The first letter is never the misspelt one.
      {"Briya Monday 9-5", mention_kind::staff, -1, "Briya"},
      // An initial that is no listed surname's is someone else.
      {"Sara M Monday 9-5", mention_kind::staff, -1, "Sara"},
      {"Sara Kx Monday 9-5", mention_kind::staff, -1, "Sara"},
      // A bare verb is not another form of a service ("deep clean").
      {"Jon deep clean Monday", mention_kind::service, -2, ""},
      // Two misspellings of a five-letter name are too far.
      {"pryja monday", mention_kind::staff, -2, ""},
  };
  expect_rows(rows);
}

// Names for slips in short names, word forms with a doubled consonant and
// places typed by their start.
const std::string slips_context =
    R"({"staff":["Hana Sato","Lena Vogel","Lina Haddad","Matthew Reid","Philip Okoro",)"
    R"("Dave Cole"],"locations":["Quayside","Marina Point","Parkside","Parkway","Main"],)"
    R"("serviceTypes":["Patrol","Lifeguard","Cook","Clean"]})";

void expect_slip_rows(std::span<const near_row> rows) {
  for (const auto& r : rows) {
    const probe p(r.text, slips_context);
    const auto m = p.first(r.kind);
    if (r.entry == -2) {
      EXPECT_FALSE(m) << r.text << ": took " << (m ? covered(p, *m) : "");
      continue;
    }
    ASSERT_TRUE(m) << r.text;
    EXPECT_EQ(m->entry, r.entry) << r.text;
    EXPECT_EQ(covered(p, *m), r.taken) << r.text;
  }
}

TEST(near_names, read_slips_forms_and_starts_of_names) {
  const near_row rows[] = {
      // A letter typed twice or once in a name of four letters or more.
      {"Hanna Monday 9-5", mention_kind::staff, 0, "Hanna"},
      {"hanna monday 9-5", mention_kind::staff, 0, "hanna"},
      {"Leena Monday 9-5", mention_kind::staff, 1, "Leena"},
      {"Mathew Monday 9-5", mention_kind::staff, 3, "Mathew"},
      {"Phillip Monday 9-5", mention_kind::staff, 4, "Phillip"},
      // Another slip in a four-letter name, capitalised inside the sentence.
      {"cover for Dava Monday 9-5", mention_kind::staff, 5, "Dava"},
      // Service words with a doubled consonant or an ending.
      {"Jon patrolling Monday 9-5", mention_kind::service, 0, "patrolling"},
      {"Jon lifeguarding Monday 9-5", mention_kind::service, 1, "lifeguarding"},
      {"Jon cooking Monday 9-5", mention_kind::service, 2, "cooking"},
      {"Jon cleaning Monday 9-5", mention_kind::service, 3, "cleaning"},
      // The start of a one-word place, or the first word of a longer one.
      {"Jon the quay Monday", mention_kind::location, 0, "the quay"},
      {"Jon at the quay Monday", mention_kind::location, 0, "at the quay"},
      {"Jon the marina Monday", mention_kind::location, 1, "the marina"},
  };
  expect_slip_rows(rows);
}

TEST(near_names, slips_and_starts_never_pick_between_names) {
  const near_row rows[] = {
      // "Lyna" is one slip from both Lena and Lina.
      {"Lyna Monday 9-5", mention_kind::staff, -1, "Lyna"},
      // Lower case and a slip other than a doubled letter: no name.
      {"dava monday 9-5", mention_kind::staff, -2, ""},
      // A capital that opens the sentence says nothing.
      {"Dava Monday 9-5", mention_kind::staff, -1, "Dava"},
      // Two places start with "park"; three letters are too few.
      {"Jon the park Monday", mention_kind::location, -2, ""},
      {"Jon the qua Monday", mention_kind::location, -2, ""},
      // Without "the", "at" or "in", or before an ordinary word, no start.
      {"Jon quay Monday", mention_kind::location, -2, ""},
      {"Jon the quay steps Monday", mention_kind::location, -2, ""},
      {"Jon the marina bar Monday", mention_kind::location, -2, ""},
  };
  expect_slip_rows(rows);
}

TEST(near_names, read_name_sounds_and_longer_runs_of_a_place) {
  const std::string listed =
      R"({"staff":["Holly Tanaka","Stephen Okafor","Katie Nwosu","Katy Moreno"],)"
      R"("locations":["Fernhill Tennis Centre","Fernhill Pool"],"serviceTypes":["Lifeguard"]})";
  const near_row rows[] = {
      // Another spelling of a first name's sound: the one person it fits.
      {"Hollie lifeguard Monday 9-5", mention_kind::staff, 0, "Hollie"},
      {"Steven lifeguard Monday 9-5", mention_kind::staff, 1, "Steven"},
      // Katey sounds like both Katie and Katy: nobody is picked.
      {"Katey lifeguard Monday 9-5", mention_kind::staff, -2, ""},
      // The first two words of one place beat the first word of two.
      {"Jo Fernhill Tennis Monday 9-5", mention_kind::location, 0, "Fernhill Tennis"},
      {"Jo Fernhill Monday 9-5", mention_kind::location, -2, ""},
  };
  for (const auto& r : rows) {
    const probe p(r.text, listed);
    const auto m = p.first(r.kind);
    if (r.entry == -2) {
      EXPECT_FALSE(m) << r.text << ": took " << (m ? covered(p, *m) : "");
      continue;
    }
    ASSERT_TRUE(m) << r.text;
    EXPECT_EQ(m->entry, r.entry) << r.text;
    EXPECT_EQ(covered(p, *m), r.taken) << r.text;
  }
}

TEST(near_names, tied_people_are_named_but_not_resolved) {
  // "Sara" alone is two people, also when written loosely.
  const near_row rows[] = {
      {"SARA Monday 9-5", mention_kind::staff, -1, "SARA"},
      {"Sará Monday 9-5", mention_kind::staff, -1, "Sará"},
  };
  expect_rows(rows);
}

TEST(near_names, words_read_as_names_leave_no_notes) {
  struct row {
    const char* request;
    const char* staff;
    const char* location;
    const char* service;
    const char* notes;
  };
  const row rows[] = {
      {"Sara K at the yard tomorrow 9-5", "Sara Khan", "Harbour Yard", "", ""},
      {"marylou recepton tomorrow 9-5 bring the keys", "Mary-Lou Fischer", "", "Reception",
       "bring the keys"},
      {"Rene gardening tomorrow 9-5", "René Dubois", "", "Garden", ""},
      {"Jon kitchen portr tomorrow 7-3", "Jon Lee", "", "Kitchen Porter", ""},
  };
  for (const auto& r : rows) {
    const rules::engine_input input{r.request, context, testing_probe::wednesday};
    const auto schedule = rules::parse_schedule(input);
    ASSERT_EQ(schedule.shifts.size(), 1u) << r.request;
    const auto& draft = schedule.shifts[0];
    EXPECT_EQ(draft.staff_name.value_or(""), r.staff) << r.request;
    EXPECT_EQ(draft.location_name.value_or(""), r.location) << r.request;
    EXPECT_EQ(draft.service_type_name.value_or(""), r.service) << r.request;
    EXPECT_EQ(draft.notes.value_or(""), r.notes) << r.request;
  }
}

TEST(near_names, chatter_still_gives_no_draft) {
  const char* rows[] = {"thx sara", "cheers rene, see you at the yard", "morning marylou!",
                        "recepton", "lol ok", "the cooks were great", "sara k?"};
  for (const char* text : rows) {
    const rules::engine_input input{text, context, testing_probe::wednesday};
    EXPECT_TRUE(rules::parse_schedule(input).shifts.empty()) << text;
  }
}

}  // namespace
}  // namespace ai_shift_parser
