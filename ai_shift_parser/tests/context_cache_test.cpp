// The kept context indexes: the same text gives the same index, any other
// text its own, through the internal lookup and through the C entry points
// that a host calls with a context every time.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ai_shift_parser.h"
#include "rules/context_cache.hpp"

namespace ai_shift_parser {
namespace {

using names = std::vector<std::string_view>;

std::string staff_context(std::string_view staff) {
  return std::string(R"({"staff":[")") + std::string(staff) + R"("]})";
}

// The staff name of the first draft the request gives, "" when none.
std::string staff_of(std::string_view request, std::string_view context) {
  const std::string_view today = "2026-12-16";
  const ai_text answer = parse_schedule_nl_on_date(today.data(), today.size(), request.data(),
                                                   request.size(), context.data(), context.size());
  const auto json = nlohmann::json::parse(std::string(answer.data, answer.len));
  ai_text_free(answer);
  const auto& shifts = json.at("shifts");
  if (shifts.empty()) return "";
  return shifts[0].value("staffName", "");
}

TEST(context_cache, the_same_text_shares_one_index) {
  const std::string context = staff_context("Jane Smith");
  const auto first = rules::shared_name_index(context);
  // An equal text in another buffer: the key is the text, not its address.
  const std::string copy = context;
  const auto second = rules::shared_name_index(copy);
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(second->staff.names, (names{"Jane Smith"}));
}

TEST(context_cache, a_changed_text_is_never_answered_from_a_kept_index) {
  // Each pair: a context, then one that differs from it by a little.
  struct row {
    std::string before;
    std::string after;
    names staff_after;
  };
  const row rows[] = {
      // Same length, one byte apart, at the end of the name or inside it.
      {staff_context("Jane Smith"), staff_context("Jane Smyth"), {"Jane Smyth"}},
      {staff_context("Jane Smith"), staff_context("Jane smith"), {"Jane smith"}},
      // A prefix of the kept text, and the kept text with more after it.
      {R"({"staff":["Ann","Bob"]})", R"({"staff":["Ann"]})", {"Ann"}},
      {R"({"staff":["Ann"]})", R"({"staff":["Ann"]} )", {"Ann"}},
      // Valid after invalid, and invalid after valid.
      {R"({"staff":["Ann"]} trailing)", R"({"staff":["Ann"]})", {"Ann"}},
      {R"({"staff":["Ann"]})", R"({"staff":["Ann"]} trailing)", {}},
  };
  for (const auto& r : rows) {
    const auto before = rules::shared_name_index(r.before);
    const auto after = rules::shared_name_index(r.after);
    EXPECT_NE(before.get(), after.get()) << r.after;
    EXPECT_EQ(after->staff.names, r.staff_after) << r.after;
  }
}

TEST(context_cache, each_call_reads_the_context_it_is_given) {
  const std::string smith = staff_context("Jane Smith");
  const std::string doe = staff_context("Jane Doe");
  const char* request = "Jane tomorrow 9-5";
  EXPECT_EQ(staff_of(request, smith), "Jane Smith");
  EXPECT_EQ(staff_of(request, doe), "Jane Doe");
  EXPECT_EQ(staff_of(request, smith), "Jane Smith");
  EXPECT_EQ(staff_of(request, "{}"), "");
  EXPECT_EQ(staff_of(request, doe), "Jane Doe");
}

TEST(context_cache, more_contexts_than_it_keeps_still_read_right) {
  std::vector<std::string> contexts;
  for (std::size_t k = 0; k < rules::cached_contexts + 3; ++k) {
    contexts.push_back(staff_context("Jane Smith" + std::to_string(k)));
  }
  // Twice round, so every context is dropped and read again.
  for (int round = 0; round < 2; ++round) {
    for (std::size_t k = 0; k < contexts.size(); ++k) {
      EXPECT_EQ(staff_of("Jane tomorrow 9-5", contexts[k]), "Jane Smith" + std::to_string(k));
    }
  }
}

TEST(context_cache, an_index_in_use_outlives_its_place_in_the_cache) {
  const auto held = rules::shared_name_index(R"({"staff":["Zo\u00eb Held"]})");
  for (std::size_t k = 0; k < rules::cached_contexts * 2; ++k) {
    rules::shared_name_index(staff_context("Other " + std::to_string(k)));
  }
  EXPECT_EQ(held->staff.names, (names{"Zoë Held"}));
  EXPECT_EQ(held->loose_parts, (names{"zoe", "held"}));
}

TEST(context_cache, holds_as_valid_only_kept_texts_that_are_valid_utf8) {
  const std::string valid = staff_context("Ren\u00e9 Held");
  const std::string invalid = staff_context("Ren\xC3 Held");  // a cut two-byte letter
  const std::string never_kept = staff_context("Never Kept");
  rules::shared_name_index(valid);
  rules::shared_name_index(invalid);
  struct row {
    std::string_view text;
    bool held;
  };
  const row rows[] = {
      {valid, true},
      {invalid, false},
      {never_kept, false},
      {std::string_view(valid).substr(0, valid.size() - 1), false},
  };
  for (const auto& r : rows) EXPECT_EQ(rules::holds_valid_context(r.text), r.held) << r.text;
  // Kept or not, a context that is not UTF-8 gets the empty answer.
  const std::string_view today = "2026-12-16";
  const std::string_view request = "Rene tomorrow 9-5";
  for (int call = 0; call < 2; ++call) {
    const ai_text answer = parse_schedule_nl_on_date(today.data(), today.size(), request.data(),
                                                     request.size(), invalid.data(), invalid.size());
    EXPECT_EQ(std::string_view(answer.data, answer.len), "") << call;
    ai_text_free(answer);
  }
}

TEST(context_cache, a_context_too_long_to_keep_is_read_for_its_call) {
  const std::string context = R"({"staff":["Jane Smith"])" +
                              std::string(rules::max_cached_context_bytes, ' ') + "}";
  const auto first = rules::shared_name_index(context);
  const auto second = rules::shared_name_index(context);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(second->staff.names, (names{"Jane Smith"}));
  EXPECT_EQ(staff_of("Jane tomorrow 9-5", context), "Jane Smith");
}

TEST(context_cache, callers_on_several_threads_each_get_their_own_context) {
  // More contexts than are kept, so threads also drop and rebuild them while
  // others read.
  std::vector<std::string> contexts;
  for (std::size_t k = 0; k < rules::cached_contexts + 4; ++k) {
    contexts.push_back(staff_context("Jane Smith" + std::to_string(k)));
  }
  constexpr int threads = 4;
  constexpr int calls = 150;
  std::vector<int> wrong(threads, 0);
  std::vector<std::thread> workers;
  for (int w = 0; w < threads; ++w) {
    workers.emplace_back([&, w] {
      for (int c = 0; c < calls; ++c) {
        const std::size_t k = static_cast<std::size_t>(w * 7 + c) % contexts.size();
        if (staff_of("Jane tomorrow 9-5", contexts[k]) != "Jane Smith" + std::to_string(k)) {
          ++wrong[static_cast<std::size_t>(w)];
        }
      }
    });
  }
  for (auto& worker : workers) worker.join();
  for (int w = 0; w < threads; ++w) EXPECT_EQ(wrong[static_cast<std::size_t>(w)], 0) << w;
}

}  // namespace
}  // namespace ai_shift_parser
