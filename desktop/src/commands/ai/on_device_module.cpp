/*
 * Wraps the linked module's C entry points as a ModelModule: each parse lambda passes the request
 * and context as pointer-and-length pairs, takes ownership of the returned ai_text, and copies it
 * into a std::string before releasing it.
 */
#include "commands/ai/on_device_module.hpp"

#include <ai_shift_parser.h>

namespace tandor::desktop::ai {

namespace {

// One answer of the module, released with ai_text_free whatever happens.
class OwnedAiText {
 public:
  explicit OwnedAiText(ai_text text) : text_(text) {}
  ~OwnedAiText() { ai_text_free(text_); }
  // Copying is deleted so each answer is freed exactly once.
  OwnedAiText(const OwnedAiText&) = delete;
  OwnedAiText& operator=(const OwnedAiText&) = delete;

  std::string str() const {
    // A null data pointer reads as the empty text, which ModelModule callers take as no answer.
    return text_.data == nullptr ? std::string() : std::string(text_.data, text_.len);
  }

 private:
  ai_text text_;
};

using ParseEntryPoint = ai_text (*)(const char*, size_t, const char*, size_t);

std::string call(ParseEntryPoint entry, const std::string& request, const std::string& context) {
  const OwnedAiText answer(entry(request.data(), request.size(), context.data(), context.size()));
  return answer.str();
}

}  // namespace

ModelModule on_device_module() {
  return ModelModule{
      .is_available = [] { return ai_is_available(); },
      .parse_shift =
          [](const std::string& request, const std::string& context) {
            return call(parse_shift_nl, request, context);
          },
      .parse_schedule =
          [](const std::string& request, const std::string& context) {
            return call(parse_schedule_nl, request, context);
          },
  };
}

}  // namespace tandor::desktop::ai
