/*
 * Tests parse_nominatim_reply, which turns a geocoder's JSON list into at most the given number of
 * places. It splits display_name at the first comma into a label and a context, keeps the whole
 * name as the address, and drops entries it cannot use. Only a body that is not a JSON list
 * refuses the whole reply.
 */
#include <gtest/gtest.h>

#include "geocode/nominatim_reply.hpp"

namespace tandor {
namespace {

TEST(NominatimReply, SplitsTheDisplayNameIntoLabelAndContext) {
  // The second place gives its coordinates as JSON numbers and pads its name with spaces, which
  // both label and address lose.
  const auto r = parse_nominatim_reply(
      R"([{"lat":"51.5073219","lon":"-0.1276474","display_name":"London, Greater London, England, United Kingdom"},
          {"lat":40.7,"lon":-74,"display_name":"  Brooklyn  "}])",
      5);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->size(), 2u);
  EXPECT_EQ((*r)[0].label, "London");
  EXPECT_EQ((*r)[0].context, "Greater London, England, United Kingdom");
  EXPECT_EQ((*r)[0].address, "London, Greater London, England, United Kingdom");
  EXPECT_DOUBLE_EQ((*r)[0].latitude, 51.5073219);
  EXPECT_DOUBLE_EQ((*r)[0].longitude, -0.1276474);
  // Numbers are read as well as texts; a name without commas has no context.
  EXPECT_EQ((*r)[1].label, "Brooklyn");
  EXPECT_EQ((*r)[1].context, "");
  EXPECT_EQ((*r)[1].address, "Brooklyn");
  EXPECT_DOUBLE_EQ((*r)[1].longitude, -74);
}

TEST(NominatimReply, SkipsPlacesWithoutANameOrUsableCoordinates) {
  // Each entry except the last breaks one rule: a missing or blank name, a name that is not text,
  // a coordinate with junk, empty or null, a latitude beyond 90, a longitude beyond 180, or an
  // entry that is not an object.
  const auto r = parse_nominatim_reply(R"([
      {"lat":"1","lon":"2"},
      {"lat":"1","lon":"2","display_name":"   "},
      {"lat":"1.5x","lon":"2","display_name":"Trailing junk"},
      {"lat":"","lon":"2","display_name":"Empty latitude"},
      {"lat":"91","lon":"2","display_name":"Beyond the pole"},
      {"lat":"1","lon":"-180.5","display_name":"Beyond the date line"},
      {"lat":null,"lon":"2","display_name":"Null latitude"},
      {"lat":"1","lon":"2","display_name":17},
      "not a place",
      {"lat":"-90","lon":"180","display_name":"Corner, Earth"}
    ])",
                                       10);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->size(), 1u);
  // The bounds are inclusive, so -90 and 180 are kept.
  EXPECT_EQ((*r)[0].label, "Corner");
}

TEST(NominatimReply, KeepsToTheLimit) {
  const auto r = parse_nominatim_reply(
      R"([{"lat":"1","lon":"1","display_name":"A"},{"lat":"2","lon":"2","display_name":"B"},
          {"lat":"3","lon":"3","display_name":"C"}])",
      2);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->size(), 2u);
  EXPECT_EQ((*r)[1].label, "B");
}

TEST(NominatimReply, RefusesBodiesThatAreNotAListOfPlaces) {
  for (const char* body : {"", "not json", "{\"error\":\"Unable to geocode\"}", "[1,", "null"}) {
    EXPECT_FALSE(parse_nominatim_reply(body, 5)) << body;
  }
  // An empty list is a valid reply with no places, unlike the bodies refused above.
  const auto empty = parse_nominatim_reply("[]", 5);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace tandor
