/*
 * Pins down the text sent to the model and the JSON shape of the answers: the base instructions,
 * the shift and schedule variants with the context appended, the prompt line, the schema's
 * property names and descriptions, and how drafts and schedules encode. Exact strings and
 * character counts make any change in wording fail a comparison. The encoding tests show that a
 * property without a value is left out rather than written as null.
 */
#include <gtest/gtest.h>

#include "instructions.hpp"
#include "schema.hpp"

namespace ai_shift_parser {
namespace {

// Kept as a separate copy from base_instructions, so a change to either one fails the comparison.
const std::string base =
    "You convert a workforce scheduling request into structured fields.\n"
    "Only use staff, location, and service-type names that appear in the context JSON below; if "
    "there is no clear match, leave that field null. Never invent names. Use the current date "
    "provided in the prompt to resolve relative dates like \"tomorrow\" or \"next Monday\".";

TEST(instructions, base_text_is_verbatim) {
  EXPECT_EQ(base_instructions, base);
  // The count fixes the 329 that the later size arithmetic relies on.
  EXPECT_EQ(base_instructions.size(), 329u);
}

// 339 is the base's 329 characters plus the 10 of "\nContext: ", after which the context is
// appended unchanged.
TEST(instructions, shift_instructions_put_339_characters_before_the_context) {
  const std::string context = R"({"locations":[],"serviceTypes":[],"staff":["Jane Smith"]})";
  const std::string text = shift_instructions(context);
  EXPECT_EQ(text, base + "\nContext: " + context);
  EXPECT_EQ(text.size() - context.size(), 339u);
}

// With an empty context the result is exactly 329 + 172 = 501 characters, so nothing else is added
// around the suffix.
TEST(instructions, schedule_instructions_add_172_characters_then_the_context) {
  const std::string suffix =
      "\nBreak the request into one entry per distinct shift or recurring series. A request "
      "mentioning several people, days, or locations should produce multiple entries.\n"
      "Context: ";
  EXPECT_EQ(schedule_instructions_suffix, suffix);
  EXPECT_EQ(suffix.size(), 172u);
  const std::string context = R"({"locations":["Downtown"],"serviceTypes":[],"staff":[]})";
  EXPECT_EQ(schedule_instructions(context), base + suffix + context);
  EXPECT_EQ(schedule_instructions("").size(), 329u + 172u);
}

// The request is not trimmed: its two leading spaces follow "Request: " and its trailing space
// ends the prompt.
TEST(instructions, prompt_names_today_then_the_request_as_received) {
  EXPECT_EQ(prompt_text("2026-12-14", "  Jane 9-5 "), "Today is 2026-12-14. Request:   Jane 9-5 ");
}

TEST(schema, descriptions_are_verbatim_and_in_property_order) {
  const std::pair<const char*, const char*> expected[] = {
      {"staffName", "Staff member full name, exactly as listed in the context, or null"},
      {"locationName", "Location name, exactly as listed in the context, or null"},
      {"serviceTypeName", "Service type name, exactly as listed in the context, or null"},
      {"startTime", "Start time in 24-hour HH:mm, e.g. 09:00, or null"},
      {"endTime", "End time in 24-hour HH:mm, e.g. 17:00, or null"},
      {"rrule", "RFC 5545 RRULE string if the request is recurring, otherwise null"},
      {"date", "Single date YYYY-MM-DD if the request is NOT recurring, otherwise null"},
      {"notes", "Any free-text notes, or null"},
  };
  // Stopping on a size mismatch keeps the loop from indexing past either array. Properties are
  // compared by position, so their order is part of what is checked.
  ASSERT_EQ(shift_draft_properties.size(), std::size(expected));
  for (std::size_t i = 0; i < shift_draft_properties.size(); ++i) {
    EXPECT_EQ(shift_draft_properties[i].name, expected[i].first);
    EXPECT_EQ(shift_draft_properties[i].description, expected[i].second);
  }
  EXPECT_EQ(schedule_shifts_property.name, "shifts");
  EXPECT_EQ(schedule_shifts_property.description,
            "One entry per distinct shift or recurring series in the request");
  EXPECT_EQ(shift_draft_type_name, "ParsedShiftDraft");
  EXPECT_EQ(schedule_type_name, "ParsedSchedule");
}

TEST(schema, encoding_leaves_absent_properties_out) {
  struct row {
    parsed_shift_draft draft;
    const char* json;
  };
  const row rows[] = {
      {{}, "{}"},
      {{.start_time = "09:00", .notes = "bring keys"}, R"({"startTime":"09:00","notes":"bring keys"})"},
      {{"Jane Smith", "Downtown", "Cleaning", "09:00", "17:00", "FREQ=DAILY", "2026-12-14", "n"},
       R"({"staffName":"Jane Smith","locationName":"Downtown","serviceTypeName":"Cleaning",)"
       R"("startTime":"09:00","endTime":"17:00","rrule":"FREQ=DAILY","date":"2026-12-14","notes":"n"})"},
      {{.notes = "say \"hi\"\\\n\t\x01 Zoë"}, R"({"notes":"say \"hi\"\\\n\t\u0001 Zoë"})"},
  };
  for (const auto& r : rows) EXPECT_EQ(to_json(r.draft), r.json);
}

TEST(schema, schedule_encodes_as_an_object_with_shifts) {
  // An empty schedule still writes its "shifts" array, and an empty draft inside it encodes as {}.
  EXPECT_EQ(to_json(parsed_schedule{}), R"({"shifts":[]})");
  parsed_schedule two{{parsed_shift_draft{.date = "2026-12-14"}, parsed_shift_draft{}}};
  EXPECT_EQ(to_json(two), R"({"shifts":[{"date":"2026-12-14"},{}]})");
}

}  // namespace
}  // namespace ai_shift_parser
