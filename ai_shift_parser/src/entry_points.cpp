// The C entry points: convert the texts, ask the backend (which builds the
// instructions and prompt if it needs them), and hand back an owned copy of
// its answer.
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "ai_shift_parser.h"
#include "rules/context_cache.hpp"
#include "rules_backend.hpp"
#include "utf8.hpp"

namespace ai_shift_parser {

namespace {

// A null pointer gives the empty view whatever length comes with it, so (NULL, 5) is read as empty
// and no memory is touched.
std::string_view view_of(const char* data, std::size_t len) {
  if (data == nullptr) return {};
  return {data, len};
}

ai_text owned_copy(std::string_view answer) {
  // malloc/free: the buffer crosses the C boundary and comes back to ai_text_free.
  char* data = static_cast<char*>(std::malloc(answer.size() + 1));
  // One extra byte holds the NUL the header promises. If the allocation fails, the answer is
  // {nullptr, 0}, which ai_text_free accepts.
  if (data == nullptr) return {nullptr, 0};
  // Skipping the copy for an empty answer keeps a possibly null view pointer out of memcpy.
  if (!answer.empty()) std::memcpy(data, answer.data(), answer.size());
  data[answer.size()] = '\0';
  return {data, answer.size()};
}

ai_text parse(answer_schema schema, std::optional<civil_date> today, std::string_view request,
              std::string_view context) {
  try {
    // A context the cache holds was checked when it was indexed.
    if (!today || !is_valid_utf8(request) ||
        !(rules::holds_valid_context(context) || is_valid_utf8(context))) {
      // Three cases end here: an unparsable or missing today, a request that is not UTF-8, or a
      // context that is neither held valid by the cache nor valid UTF-8. Each still returns a real
      // NUL-terminated buffer of length 0.
      return owned_copy({});
    }
    // A new backend is built for each call, so concurrent calls share no backend object.
    const rules_backend backend;
    if (!backend.is_available()) return owned_copy({});
    // The date order is created unread: the environment is only consulted if the backend actually
    // asks for the order of a numeric date.
    const generation_request generation{schema, *today, numeric_date_order::from_environment(),
                                        context, request};
    return owned_copy(backend.generate(generation));
  } catch (...) {
    // Any exception, allocation failure included, becomes the empty answer, so nothing is thrown
    // across the C boundary.
    return owned_copy({});
  }
}

std::optional<civil_date> explicit_today(const char* today, std::size_t today_len) {
  // A wrong length, a bad separator or an impossible date gives nullopt here, and parse turns that
  // into the empty answer.
  return parse_iso_date(view_of(today, today_len));
}

}  // namespace

}  // namespace ai_shift_parser

using namespace ai_shift_parser;

extern "C" {

bool ai_is_available(void) { return rules_backend{}.is_available(); }

ai_text parse_shift_nl(const char* request, size_t request_len, const char* context,
                       size_t context_len) {
  // The plain variants read the device's date again on every call, so the same request can resolve
  // differently either side of local midnight.
  return parse(answer_schema::shift_draft, local_today(), view_of(request, request_len),
               view_of(context, context_len));
}

ai_text parse_schedule_nl(const char* request, size_t request_len, const char* context,
                          size_t context_len) {
  return parse(answer_schema::schedule, local_today(), view_of(request, request_len),
               view_of(context, context_len));
}

ai_text parse_shift_nl_on_date(const char* today, size_t today_len, const char* request,
                               size_t request_len, const char* context, size_t context_len) {
  return parse(answer_schema::shift_draft, explicit_today(today, today_len),
               view_of(request, request_len), view_of(context, context_len));
}

ai_text parse_schedule_nl_on_date(const char* today, size_t today_len, const char* request,
                                  size_t request_len, const char* context, size_t context_len) {
  return parse(answer_schema::schedule, explicit_today(today, today_len),
               view_of(request, request_len), view_of(context, context_len));
}

// free on a null pointer does nothing, which is why the {nullptr, 0} answer from a failed
// allocation can be released too.
void ai_text_free(ai_text text) { std::free(text.data); }

}  // extern "C"
