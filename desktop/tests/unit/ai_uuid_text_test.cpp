/*
 * Pins down canonical_uuid: it accepts a UUID written with hyphens, as 32 bare hex digits, in
 * braces, or after a urn:uuid: prefix, in any letter case. It returns the lower-case hyphenated
 * form, and any other text gives nullopt.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "commands/ai/uuid_text.hpp"

namespace tandor::desktop::ai {
namespace {

constexpr const char* canonical = "0f8fad5b-d9cb-469f-a165-70867728950e";

// The URN:UUID: line shows that the prefix is matched without case too, not only the hex digits.
TEST(AiUuidText, AcceptsTheFourFormsInEitherCase) {
  for (const char* text : {
           "0f8fad5b-d9cb-469f-a165-70867728950e",
           "0F8FAD5B-D9CB-469F-A165-70867728950E",
           "0f8fad5bd9cb469fa16570867728950e",
           "0F8FAD5BD9CB469FA16570867728950E",
           "{0f8fad5b-d9cb-469f-a165-70867728950e}",
           "{0F8FAD5B-d9cb-469F-A165-70867728950e}",
           "urn:uuid:0f8fad5b-d9cb-469f-a165-70867728950e",
           "urn:uuid:0F8FAD5B-D9CB-469F-A165-70867728950E",
           "URN:UUID:0f8fad5b-d9cb-469f-a165-70867728950e",
       })
    EXPECT_EQ(canonical_uuid(text), std::optional<std::string>(canonical)) << text;
}

// Braces and the urn prefix require the hyphenated body, surrounding white space is not trimmed,
// and a hyphen counts only in its fixed positions.
TEST(AiUuidText, RefusesEverythingElse) {
  // Each entry differs from an accepted form by one detail, so a refusal points at that detail
  // alone.
  for (const char* text : {
           "",
           "42",
           "0f8fad5b-d9cb-469f-a165-70867728950",     // one digit short
           "0f8fad5b-d9cb-469f-a165-70867728950e0",   // one digit long
           "0f8fad5bd9cb469fa16570867728950",         // 31 digits
           "0f8fad5b-d9cb-469f-a165-70867728950g",    // not hex
           "0f8fad5bd9cb469fa16570867728950g",        // not hex, simple form
           "0f8fad5bd-9cb-469f-a165-70867728950e",    // hyphen moved
           "0f8fad5b-d9cb-469f-a16570867728950e-",    // hyphen moved to the end
           "0f8fad5b_d9cb_469f_a165_70867728950e",    // wrong separator
           "{0f8fad5bd9cb469fa16570867728950e}",      // braces need the hyphens
           "(0f8fad5b-d9cb-469f-a165-70867728950e)",  // other brackets
           "{0f8fad5b-d9cb-469f-a165-70867728950e",   // unclosed brace
           "urn:uuid:0f8fad5bd9cb469fa16570867728950e",
           "uuid:0f8fad5b-d9cb-469f-a165-70867728950e",
           "urn:guid:0f8fad5b-d9cb-469f-a165-70867728950e",
           " 0f8fad5b-d9cb-469f-a165-70867728950e",
           "0f8fad5b-d9cb-469f-a165-70867728950e ",
           "+f8fad5b-d9cb-469f-a165-70867728950e",
       })
    EXPECT_EQ(canonical_uuid(text), std::nullopt) << text;
}

}  // namespace
}  // namespace tandor::desktop::ai
