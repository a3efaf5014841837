/*
 * Table-driven tests of the rules engine, run against small JSON contexts that list locations,
 * service types and staff. Name recognition is checked through the probe, which reports the first
 * mention of a kind and its index in the listed array. Whole requests go through
 * rules::parse_schedule, and the tests assert on the drafted shifts: their count, resolved names,
 * dates, recurrence rules and leftover notes. Every request is read against
 * testing_probe::wednesday, so relative words such as "tomorrow" and weekday names resolve to
 * fixed dates.
 */
#include <gtest/gtest.h>

#include "engine_probe.hpp"
#include "rules/rules_engine.hpp"

namespace ai_shift_parser {
namespace {

using rules::mention_kind;
using testing_probe::probe;

// The shared context has deliberate traps. "Jane Smith" is listed twice (indices 0 and 7), "Paris"
// is both a location and a staff surname, "Monday" is a surname, and "Sam" begins two staff names.
// Non-ASCII letters ("Zoë Brontë") and an apostrophe ("Tom O'Brien") test normalisation.
const std::string context =
    R"({"locations":["Downtown","North Wing","Main","Paris"],)"
    R"("serviceTypes":["Cleaning","Sleep-in","Personal Care"],)"
    R"("staff":["Jane Smith","Sam Lee","Sam Paris","Alex Monday","Zoë Brontë","Will Turner",)"
    R"("Tom O'Brien","Jane Smith"]})";

// Expected entries are indexes into the context's staff array. The duplicated "Jane Smith" must
// resolve to index 0, never 7, so the first listing wins. "Sam" is -1 because it fits both Sam Lee
// and Sam Paris. A lone surname or first name resolves only when it picks out one person.
TEST(name_recogniser, finds_staff_as_listed) {
  struct row {
    const char* text;
    // A mention with entry -1 must still exist; only -2 expects no mention at all.
    int entry;  // -1: named but not resolvable; -2: no staff mention
  };
  // The case pairs show what is matched loosely: letter case, a possessive "'s", accents ("Bronte"
  // finds "Brontë"), and a curly apostrophe for a straight one. Capital "Will" is a name while
  // lower-case "will" is not. "Bob" alone is no mention, but "Bob tomorrow" and "Bob's" count as
  // an unlisted person.
  const row rows[] = {
      {"Jane Smith", 0},
      {"jane smith", 0},
      {"JANE SMITH's shift", 0},
      {"Smith", 0},
      {"Jane", 0},
      {"Jane's", 0},
      {"Sam", -1},
      {"Sam Lee", 1},
      {"Lee", 1},
      {"Sam Paris", 2},
      {"Alex Monday", 3},
      {"Alex", 3},
      {"zoë", 4},
      {"ZOË BRONTË", 4},
      {"Brontë", 4},
      {"Bronte", 4},
      {"Will", 5},
      {"will", -2},
      {"O'Brien", 6},
      {"o’brien", 6},
      {"Bob", -2},
      {"Bob tomorrow", -1},
      {"Bob's", -1},
      {"Jane Doe", -1},
  };
  // A fresh probe is built per row, so no recogniser state carries from one request to the next.
  for (const auto& r : rows) {
    const probe p(r.text, context);
    const auto m = p.first(mention_kind::staff);
    // For -2 only absence is checked, and the loop moves on before the entry is read.
    if (r.entry == -2) {
      EXPECT_FALSE(m) << r.text;
      continue;
    }
    // ASSERT_TRUE returns from the whole test on failure, so a missing mention hides the rows
    // after it; each message carries the row's text to show which one stopped.
    ASSERT_TRUE(m) << r.text;
    EXPECT_EQ(m->entry, r.entry) << r.text;
  }
}

// Location and service mentions are checked by kind. Matching ignores case and tolerates "@" with
// or without a space. Multi-word names are found inside longer text ("in the North Wing").
TEST(name_recogniser, finds_places_and_services) {
  struct row {
    const char* text;
    mention_kind kind;
    // Entries index the context's locations or serviceTypes array, whichever the row's kind
    // selects.
    int entry;  // -2: none of that kind
  };
  // "Main" counts as a place when capitalised or after "at", but not in "the main entrance".
  // "Paris" after "at" is location 3 even though it is also a surname. "Monday" gives no staff
  // mention, so the surname of Alex Monday alone is not a person. "sleep in" without the hyphen
  // still matches "Sleep-in". "gardening" matches no listed service.
  const row rows[] = {
      {"at Downtown", mention_kind::location, 0},
      {"@ Downtown", mention_kind::location, 0},
      {"@downtown", mention_kind::location, 0},
      {"in the North Wing", mention_kind::location, 1},
      {"north wing", mention_kind::location, 1},
      {"at main", mention_kind::location, 2},
      {"Main", mention_kind::location, 2},
      {"the main entrance", mention_kind::location, -2},
      {"at Paris", mention_kind::location, 3},
      {"Monday", mention_kind::staff, -2},
      {"for Cleaning", mention_kind::service, 0},
      {"cleaning shift", mention_kind::service, 0},
      {"a sleep-in", mention_kind::service, 1},
      {"a sleep in", mention_kind::service, 1},
      {"personal care visit", mention_kind::service, 2},
      {"for gardening", mention_kind::service, -2},
  };
  // The probe is a temporary here, so the returned mention must be usable after the probe that
  // produced it is gone.
  for (const auto& r : rows) {
    const auto m = probe(r.text, context).first(r.kind);
    if (r.entry == -2) {
      EXPECT_FALSE(m) << r.text;
    } else {
      ASSERT_TRUE(m) << r.text;
      EXPECT_EQ(m->entry, r.entry) << r.text;
    }
  }
}

// Lower-case input still yields the staff name spelled as listed. The duplicate listing must not
// split the request into two shifts.
TEST(rules_engine, duplicate_names_write_the_listed_text) {
  const rules::engine_input input{"jane smith tomorrow 9-5", context, testing_probe::wednesday};
  const auto schedule = rules::parse_schedule(input);
  ASSERT_EQ(schedule.shifts.size(), 1u);
  EXPECT_EQ(schedule.shifts[0].staff_name, "Jane Smith");
}

// Notes keep what the booking words leave over. Rows cover a comma, a dash, brackets, a "notes:"
// label, a joining "and" and a prefix before the booking ("Urgent"). Polite framing such as
// "Please put … thanks" or "Can you book … please" gives no note.
TEST(notes, keep_the_leftover_free_text) {
  struct row {
    const char* request;
    // value_or("") below folds a missing note and an empty one together, so "" accepts either.
    const char* notes;  // "" for none
  };
  // In the last row the padding around the request is trimmed, but the double spaces inside "take
  // the  van" are kept, so only the outer edges of a note are trimmed.
  const row rows[] = {
      {"Jane tomorrow 9-5, bring the keys", "bring the keys"},
      {"Please put Jane on tomorrow 9-5 thanks", ""},
      {"Can you book Jane for tomorrow 9-5 please", ""},
      {"Jane tomorrow 9-5 - gate code 4821", "gate code 4821"},
      {"Jane tomorrow 9-5 (keys under the mat, Sam has spares)", "keys under the mat, Sam has spares"},
      {"Jane tomorrow 9-5 notes: arrive 10 minutes early", "arrive 10 minutes early"},
      {"Jane night shift tomorrow 10pm-6am", ""},
      {"Jane tomorrow 9-5 and lock up afterwards", "lock up afterwards"},
      {"Urgent: Jane tomorrow 9-5", "Urgent"},
      {"  Jane   tomorrow 9-5   take  the  van  ", "take  the  van"},
  };
  // Each request must give exactly one shift before its note is compared; the count is asserted
  // first because shifts[0] would be out of range otherwise.
  for (const auto& r : rows) {
    const rules::engine_input input{r.request, context, testing_probe::wednesday};
    const auto schedule = rules::parse_schedule(input);
    ASSERT_EQ(schedule.shifts.size(), 1u) << r.request;
    EXPECT_EQ(schedule.shifts[0].notes.value_or(""), r.notes) << r.request;
  }
}

// A leftover is a note only when it reads as an instruction. Sign-offs, hedges ("ish", "if poss"),
// day parts and shift kinds ("supper", "close", "breakfast set-up"), unlisted or misspelt places
// and lone nouns ("keys") are dropped. A sign-off after an instruction is cut from its end ("take
// the van thx" keeps "take the van").
TEST(notes, carry_only_instructions) {
  struct row {
    const char* request;
    const char* notes;  // "" for none
  };
  // "feed Max" keeps a capitalised word that names no one, so a leading verb is enough to make a
  // note. "7-7 days" and "for 6 services" hold numbers that are not times or notes.
  const row rows[] = {
      {"Jane 2moro 9-5 thx", ""},
      {"Jane tomorrow 9-5 cheers", ""},
      {"Jane tomorrow 9-5 asap pls", ""},
      {"Jane tomorrow 9-5 ish", ""},
      {"Jane tomorrow 9-5 until further notice", ""},
      {"Jane tomorrow 4-9 supper", ""},
      {"Jane tomorrow 9-6 close", ""},
      {"Jane tomorrow 5:45-1:45 breakfast set-up", ""},
      {"Jane tomorrow 9-5 Dowtown", ""},
      {"Jane tomorrow 9-5 at Zanzibar", ""},
      {"Jane tomorrow 9-5 keys", ""},
      {"Jane tomorrow 9-5 take the van thx", "take the van"},
      {"Jane tomorrow 9-5 bring the keys cheers", "bring the keys"},
      {"Jane tomorrow 9-5 water the plants", "water the plants"},
      {"Jane tomorrow 9-5 feed Max", "feed Max"},
      {"Jane tomorrow 5-10 dinner service", ""},
      // Sign-offs, after the booking or after an instruction.
      {"Jane tomorrow 9-5 ta v much", ""},
      {"Jane tomorrow 9-5 thanks v much", ""},
      {"Jane tomorrow 9-5 cheers bud", ""},
      {"Jane tomorrow 9-5 cheers mate", ""},
      {"Jane tomorrow 9-5 thx hun", ""},
      {"Jane tomorrow 9-5 pls and ty", ""},
      {"Jane tomorrow 9-5 much appreciated", ""},
      {"Jane tomorrow 9-5 as a one off", ""},
      {"Jane tomorrow 9-5 if poss", ""},
      {"Jane tomorrow 8-2, challenge 25 on the door thx", "challenge 25 on the door"},
      {"Jane tomorrow 4-11, prep 20 covers for the 7pm booking",
       "prep 20 covers for the 7pm booking"},
      {"Jane tomorrow 9-5 - mop the stairwell cheers mate", "mop the stairwell"},
      {"Jane tomorrow 6-2 prep", ""},
      {"Jane tomorrow 7-7 days thanks", ""},
      {"Jane mon 9-5 for 6 services", ""},
      // A lone time inside an instruction stays in it and makes no shift.
      {"Jane tomorrow 9-5, hand over to nights at 9 thx", "hand over to nights at 9"},
      {"Jane tomorrow 9-5 Downtown, break at 1", "break at 1"},
      // So does a service or place named inside an instruction.
      {"Jane tomorrow 9-5, restock the cleaning cupboard", "restock the cleaning cupboard"},
      {"Jane tomorrow 9-5, lock the downtown gate", "lock the downtown gate"},
      {"Jane tomorrow 9-5, collect the keys from downtown", "collect the keys from downtown"},
      {"Jane tomorrow 9-5, hand the float to the North Wing", "hand the float to the North Wing"},
      // A filler verb that opens an instruction stays in it.
      {"Jane tomorrow 9-5, do the stock count before close", "do the stock count before close"},
      {"Jane tomorrow 9-5 and get the van back", "get the van back"},
      {"Can you do Jane tomorrow 9-5", ""},
      // A fragment cut off by a comma is no part of the instruction.
      {"Jane tomorrow 7-7 days, check the fire doors", "check the fire doors"},
      {"Jane tomorrow 9-5, check the fire doors, thx", "check the fire doors"},
      // A day part with the kind of shift describes it.
      {"Jane tomorrow 4-9 supper service", ""},
      {"Jane tomorrow 6-9 evening class", ""},
      {"Jane tomorrow 11-3 lunch cover", ""},
      {"Jane tomorrow 10-6 early doors", ""},
      {"Jane tomorrow 7-3 breakfast shift", ""},
      {"Jane tomorrow 9-5, lock the doors", "lock the doors"},
      // The instruction stays whole: its article, a noun after an article,
      // and the times inside it, after a comma or a dash.
      {"Jane tomorrow 9-5, the keys are under the mat", "the keys are under the mat"},
      {"Jane tomorrow 9-5 - a new starter is shadowing", "a new starter is shadowing"},
      {"Jane tomorrow 9-5, log every fault in the book", "log every fault in the book"},
      {"Jane tomorrow 9-5, pin it on the rota", "pin it on the rota"},
      {"Jane tomorrow 4-11 - start the stock at 5", "start the stock at 5"},
      {"Jane tomorrow 9-5, check the freezer temps at 2am and 5am",
       "check the freezer temps at 2am and 5am"},
      {"Jane tomorrow 9-5, hand the keys to Sam Lee at 5", "hand the keys to Sam Lee at 5"},
      {"Jane tomorrow 9-5, the key safe is round the back", "the key safe is round the back"},
      {"Jane tomorrow 9-5, the lift is broken so use the stairs",
       "the lift is broken so use the stairs"},
      {"Jane tomorrow 9-5 at the", ""},
      {"Jane tomorrow 9-5 nice one", ""},
      {"Jane tomorrow 9-5 ta muchly", ""},
      {"Jane tomorrow 9-5 you're a star", ""},
      {"Jane tomorrow 9-5 legend", ""},
      {"Jane tomorrow 9-5, great job last week", ""},
      {"Jane tomorrow 9-5 bedtime round", ""},
      {"Jane tomorrow 9-5, set up the private room", "set up the private room"},
      {"Jane tomorrow 9-5, use the same key as before", "use the same key as before"},
  };
  // Same checks as the previous test: exactly one shift, then its note or "" when none is
  // expected.
  for (const auto& r : rows) {
    const rules::engine_input input{r.request, context, testing_probe::wednesday};
    const auto schedule = rules::parse_schedule(input);
    ASSERT_EQ(schedule.shifts.size(), 1u) << r.request;
    EXPECT_EQ(schedule.shifts[0].notes.value_or(""), r.notes) << r.request;
  }
}

// A service or place word inside an instruction must not set the shift's service or location. The
// last two rows put ordinary words before "wing", which is a word of the listed "North Wing". A
// lone "at 2" inside the note must not add a second shift.
TEST(notes, names_inside_an_instruction_are_not_the_shifts) {
  const char* rows[] = {"Jane tomorrow 9-5, restock the cleaning cupboard",
                        "Jane tomorrow 9-5, lock the downtown gate",
                        "Jane tomorrow 9-5, collect the keys from downtown",
                        "Jane tomorrow 9-5, take the sheets to cleaning",
                        "Jane tomorrow 9-5, lock the downtown gate at 2",
                        "Jane tomorrow 9-5, check the north wing every 2 hours",
                        // Ordinary words before a word of a listed name.
                        "Jane tomorrow 9-5, walk the back wing every hour",
                        "Jane tomorrow 9-5, check the old north wing every 2 hrs"};
  for (const char* text : rows) {
    const rules::engine_input input{text, context, testing_probe::wednesday};
    const auto schedule = rules::parse_schedule(input);
    ASSERT_EQ(schedule.shifts.size(), 1u) << text;
    EXPECT_FALSE(schedule.shifts[0].service_type_name) << text;
    EXPECT_FALSE(schedule.shifts[0].location_name) << text;
  }
}

// "the same", "same hours", "ditto", "as above": the second person takes the
// first clause's hours, place and service on a day of their own, with no note.
TEST(clauses, back_references_copy_the_clause_before) {
  // Every row gives the second person the first clause's service, place and hours on a different
  // day, with the back-reference words kept out of the note. "Tom" resolves to the listed "Tom
  // O'Brien" by first name. The last row splits clauses on a full stop rather than a comma.
  const char* rows[] = {"Jane cleaning Downtown mon 9-11, Tom the same on tue",
                        "Jane cleaning Downtown mon 9-11, Tom same hours tue",
                        "Jane cleaning Downtown mon 9-11, Tom same times tue",
                        "Jane cleaning Downtown mon 9-11, Tom same again tue",
                        "Jane cleaning Downtown mon 9-11, Tom ditto tue",
                        "Jane cleaning Downtown mon 9-11. Tom tue as above"};
  for (const char* text : rows) {
    const rules::engine_input input{text, context, testing_probe::wednesday};
    const auto schedule = rules::parse_schedule(input);
    ASSERT_EQ(schedule.shifts.size(), 2u) << text;
    const auto& second = schedule.shifts[1];
    EXPECT_EQ(second.staff_name.value_or(""), "Tom O'Brien") << text;
    EXPECT_EQ(second.location_name.value_or(""), "Downtown") << text;
    EXPECT_EQ(second.service_type_name.value_or(""), "Cleaning") << text;
    EXPECT_EQ(second.start_time.value_or(""), "09:00") << text;
    EXPECT_EQ(second.end_time.value_or(""), "11:00") << text;
    EXPECT_NE(second.date, schedule.shifts[0].date) << text;
    EXPECT_FALSE(second.notes) << text;
  }
}

// "…9-5, patrol the car park at 2am": a word of a service opening an
// instruction, once the shift has its own service, is the instruction's verb.
TEST(notes, a_service_word_opening_an_instruction_is_its_verb) {
  // A context with no locations key. Checking "patrol" here shows that a service word ("Mobile
  // Patrol") can be an instruction's verb.
  const std::string guards =
      R"({"staff":["Kofi Mensah"],)"
      R"("serviceTypes":["CCTV Operator","Mobile Patrol","Car Park Attendant"]})";
  // drafts is the exact shift count expected; notes is checked on the first draft only.
  struct row {
    const char* request;
    std::size_t drafts;
    const char* notes;
  };
  // The three rows decide the same word three ways. After a shift that already has its service,
  // "patrol" opens a note. With no service yet it books one and leaves no note. After a repeated
  // person, a day and a time, it starts a second shift.
  const row rows[] = {
      {"Kofi cctv operator fri 8pm-8am, patrol the car park at 2am", 1,
       "patrol the car park at 2am"},
      // No service yet: the word books the service.
      {"Kofi fri 8pm-8am, patrol", 1, ""},
      // Another person's shift, not an instruction.
      {"Kofi cctv operator fri 8pm-8am, Kofi patrol sat 10pm-6am", 2, ""},
  };
  for (const auto& r : rows) {
    const rules::engine_input input{r.request, guards, testing_probe::wednesday};
    const auto schedule = rules::parse_schedule(input);
    ASSERT_EQ(schedule.shifts.size(), r.drafts) << r.request;
    // Only the first draft's note is compared, so the second row of the third case is checked by
    // count alone.
    EXPECT_EQ(schedule.shifts[0].notes.value_or(""), r.notes) << r.request;
  }
}

// Unlisted people named beside listed ones get their own drafts. The draft order follows the order
// of mention, whether the unlisted person comes first, in the middle or last.
TEST(name_recogniser, books_unlisted_people_beside_listed_ones) {
  const std::string people =
      R"({"staff":["Giulia Romano","Kofi Mensah"],"serviceTypes":["Bartender"],)"
      R"("locations":["Old Market","Lakeside Pool","Lakeside Gym"]})";
  struct row {
    const char* request;
    // The index into this vector matches the draft index, so the expected order of names is the
    // order in the request.
    std::vector<std::string> staff;  // per draft; "" for a person the context does not list
  };
  // Rows with one expected name show what is not a person. "co" and "others" give no draft. "fri
  // and sat" gives two drafts for the same person, one per day. Meals and food after "and" ("lunch
  // and dinner", "bread and butter") and the place word "Lakeside" add no one.
  const row rows[] = {
      {"Giulia and Marco bartender sat 7-1", {"Giulia Romano", ""}},
      {"Giulia and marco bartender sat 7-1", {"Giulia Romano", ""}},
      {"Giulia and Marco Rossi sat 9-5", {"Giulia Romano", ""}},
      {"Giulia, Kofi and Pavel Old Market sat 9-5", {"Giulia Romano", "Kofi Mensah", ""}},
      {"Giulia, Pavel and Kofi Old Market sat 9-5", {"Giulia Romano", "", "Kofi Mensah"}},
      {"Pavel and Kofi Old Market sat 9-5", {"", "Kofi Mensah"}},
      // Not people: more people without a name, days, meals, food, places.
      {"Giulia and co sat 9-5", {"Giulia Romano"}},
      {"Giulia and others sat 9-5", {"Giulia Romano"}},
      {"Giulia fri and sat 9-5", {"Giulia Romano", "Giulia Romano"}},
      {"Giulia lunch and dinner sat 12-10", {"Giulia Romano"}},
      {"Giulia and Kofi lunch and dinner sat 12-10", {"Giulia Romano", "Kofi Mensah"}},
      {"Giulia sat 9-1, make the bread and butter pudding", {"Giulia Romano"}},
      {"Giulia sat 9-1, set out tea and coffee", {"Giulia Romano"}},
      {"Giulia and Lakeside sat 9-5", {"Giulia Romano"}},
      {"Giulia Lakeside sat 9-5", {"Giulia Romano"}},
  };
  // The draft count is asserted first so the per-draft loop cannot run past the end of shifts.
  for (const auto& r : rows) {
    const rules::engine_input input{r.request, people, testing_probe::wednesday};
    const auto schedule = rules::parse_schedule(input);
    ASSERT_EQ(schedule.shifts.size(), r.staff.size()) << r.request;
    for (std::size_t k = 0; k < r.staff.size(); ++k) {
      EXPECT_EQ(schedule.shifts[k].staff_name.value_or(""), r.staff[k]) << r.request;
      // A place that fits two listed places is left out, never guessed.
      EXPECT_NE(schedule.shifts[k].location_name.value_or(""), "Lakeside Pool") << r.request;
    }
  }
}

// Each row must give no schedule shifts, and parse_shift must return a default-built draft. Both
// entry points are checked, so neither may book on a question, a removal, an absence, a remark, a
// swap or a past event, even with a listed name, a day and a time.
TEST(intent, questions_and_removals_give_no_drafts) {
  const char* rows[] = {"what's on tomorrow?", "Who is working Monday 9-5?", "is Sam on tomorrow",
                        "hey, can you show me Friday", "cancel Jane tomorrow 9-5",
                        "Sam is off tomorrow", "Jane off Friday", "Tom is on leave Monday",
                        "Sam called in sick today", "remove Jane from Monday 9-5",
                        // Comments on a day, with no time to work.
                        "the cleaners were great today", "the Cleaning was great today",
                        "Jane was brilliant on Monday", "Downtown tomorrow, the team were busy",
                        // News about a listed person or place.
                        "Jane handed in her notice today", "Tom's leaving end of month",
                        "Downtown is closed sat for the inspection",
                        "can Jane swap her cleaning on fri with someone?",
                        "Sam swapped his sat sleep-in with Tom",
                        "North Wing has no heating till thu",
                        "Jane is training the new starter on sat",
                        // The same with a time: said right after the person or place.
                        "Jane was brilliant on cleaning sat 9-5", "Downtown closes at 6 on sun",
                        "Sam clocked out at 6 this morning", "Jane can't do sat 9-5",
                        "North Wing has no power till 3pm", "can Jane swap her fri 9-5 with Sam?",
                        // A person the context does not list, the same way.
                        "Bob was great on cleaning sat 9-5", "Bob Jones can't do sat 9-5",
                        // Praise and thanks for work done, with a day.
                        "Jane said the client really enjoyed her visit on fri",
                        "Sam's risotto went down a storm sat night",
                        "the clients loved Jane on sat", "well done Sam on the door fri night",
                        "thanks to Jane for covering Downtown on mon",
                        "great job on the cleaning tues Jane",
                        // Questions opening with an auxiliary, and past events.
                        "has Jane got the van keys for sat?", "have Sam and Tom swapped fri?",
                        "did Jane lock up fri?", "was Sam in on sun?", "is Tom still off mon?",
                        "Jane left her lanyard at Downtown on thurs", "Sam forgot his badge tues",
                        "Tom dropped the keys off sat", "Jane locked up Downtown fri 10pm",
                        "Sam left early sat, can someone check the till"};
  // Comparing against parsed_shift_draft{} needs the draft type to support ==, and it requires
  // every field to be left at its default.
  for (const char* text : rows) {
    const rules::engine_input input{text, context, testing_probe::wednesday};
    EXPECT_TRUE(rules::parse_schedule(input).shifts.empty()) << text;
    EXPECT_EQ(rules::parse_shift(input), parsed_shift_draft{}) << text;
  }
  // A question that asks for a booking still books once, so a question mark alone does not block a
  // draft.
  const rules::engine_input asked{"Can you put Jane on tomorrow 9-5?", context,
                                  testing_probe::wednesday};
  EXPECT_EQ(rules::parse_schedule(asked).shifts.size(), 1u);
  // A comment beside a booking with a time leaves the booking.
  const rules::engine_input remarked{"Jane tomorrow 9-5, last week was great", context,
                                     testing_probe::wednesday};
  // A remark after a comma does not cancel a booking that has its own time.
  EXPECT_EQ(rules::parse_schedule(remarked).shifts.size(), 1u);
}

// Sentences with "is", "will", praise, an opening "have" with no question mark, or past forms
// ("booked", "rostered") still book. "Sam not tomorrow, Jane 9-5" is expected to give two drafts.
TEST(intent, sentences_that_assign_work_still_book) {
  struct row {
    const char* request;
    std::size_t drafts;
  };
  const row rows[] = {
      {"Can you do Jane tomorrow 9-5", 1},
      {"Jane is in tomorrow 9-5", 1},
      {"Jane is on cleaning sat", 1},
      {"Jane is working Downtown sat 9-5", 1},
      {"Sam not tomorrow, Jane 9-5", 2},
      {"Jane will work tomorrow 9-5", 1},
      {"Jane cleaning sat 9-5, swap keys with the night staff at 5", 1},
      {"Jane tomorrow 9-5, no shoes on the new carpet", 1},
      {"well done Jane, cleaning sat 9-5 again", 1},
      // An opening "have" without a question mark, and past forms that book.
      {"have Jane on cleaning sat 9-5", 1},
      {"Jane booked for cleaning fri 9-5", 1},
      {"Jane rostered sat 9-5 at Downtown", 1},
      {"Jane cleaning mon 9-5, leave the left door open", 1},
  };
  for (const auto& r : rows) {
    const rules::engine_input input{r.request, context, testing_probe::wednesday};
    EXPECT_EQ(rules::parse_schedule(input).shifts.size(), r.drafts) << r.request;
  }
}

// Slips in day words, through the whole engine: the words are read before
// the recognisers run.
TEST(day_word_slips, read_as_the_day_only_where_a_day_stands) {
  // "Fridah" is one letter from a day word, and listing her checks that a listed name wins over
  // slip correction.
  const std::string listed =
      R"({"staff":["Jane Smith","Fridah Otieno"],"locations":[],"serviceTypes":[]})";
  struct row {
    const char* request;
    // Expected dates follow testing_probe::wednesday: "tomorroe" is the day after it, "satrday"
    // three days after and "tusday" six days after.
    const char* date;   // first draft's date, "" for none
    // Recurring requests ("weekdys", "every wednsdays") expect an RRULE string and no date, so a
    // draft carries one or the other.
    const char* rrule;  // first draft's rule, "" for none
    const char* notes;
    std::size_t drafts;
  };
  // "sundaes" and "sundae" stay as written inside notes: one is counted, the other stands beside
  // no time, so neither is read as Sunday.
  const row rows[] = {
      {"Jane satrday 9-5", "2026-12-19", "", "", 1},
      {"Jane tusday 9-5", "2026-12-22", "", "", 1},
      {"Jane sundya 9-5", "2026-12-20", "", "", 1},
      {"Jane tomorroe 9-5", "2026-12-17", "", "", 1},
      {"Jane weekdys 9-5", "", "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", "", 1},
      {"Jane 9-5 weekdayz", "", "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", "", 1},
      {"Jane every wednsdays 9-5", "", "FREQ=WEEKLY;BYDAY=WE", "", 1},
      // Ordinary words stay themselves: counted, or beside no time.
      {"Jane sat 9-5, make 40 sundaes", "2026-12-19", "", "make 40 sundaes", 1},
      {"Jane sat 9-5, restock the sundae bar", "2026-12-19", "", "restock the sundae bar", 1},
      // A listed name is never a day.
      {"Jane and fridah tomorrow 9-5", "2026-12-17", "", "", 2},
  };
  for (const auto& r : rows) {
    const rules::engine_input input{r.request, listed, testing_probe::wednesday};
    const auto schedule = rules::parse_schedule(input);
    ASSERT_EQ(schedule.shifts.size(), r.drafts) << r.request;
    // Reading shifts[0] is in range because every row expects at least one draft and the count was
    // asserted just before.
    const auto& first = schedule.shifts[0];
    EXPECT_EQ(first.date.value_or(""), r.date) << r.request;
    EXPECT_EQ(first.rrule.value_or(""), r.rrule) << r.request;
    EXPECT_EQ(first.notes.value_or(""), r.notes) << r.request;
  }
  // A second parse of the Fridah row checks the second draft's name, which the loop above never
  // inspects.
  const rules::engine_input both{"Jane and fridah tomorrow 9-5", listed, testing_probe::wednesday};
  EXPECT_EQ(rules::parse_schedule(both).shifts[1].staff_name.value_or(""), "Fridah Otieno");
}

// A lone time becomes another shift, not part of a note, when a person, a day or a place goes with
// it. This is the counterpart of the "break at 1" and "hand over to nights at 9" rows, which stay
// in the note.
TEST(rules_engine, a_lone_time_after_a_person_is_another_shift) {
  // Not an instruction: a person, a day or a place goes with the lone time.
  struct row {
    const char* request;
    std::size_t shifts;
  };
  const row rows[] = {
      {"Jane tomorrow 9-5, Sam at 10", 2},
      {"Jane tomorrow 9-5 and Sam from 10", 2},
      {"Jane 9-5 Monday, then from 10 on Tuesday", 2},
  };
  // Only the shift count is checked; who works and when in each draft is not compared here.
  for (const auto& r : rows) {
    const rules::engine_input input{r.request, context, testing_probe::wednesday};
    EXPECT_EQ(rules::parse_schedule(input).shifts.size(), r.shifts) << r.request;
  }
}

}  // namespace
}  // namespace ai_shift_parser
