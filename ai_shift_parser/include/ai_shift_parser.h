/* The request parser's C entry points.
 *
 * A planner's plain-language request plus the organisation's names-only
 * context ({"locations":[...],"serviceTypes":[...],"staff":[...]}) becomes a
 * JSON answer: one ParsedShiftDraft object (shift entry points) or a
 * ParsedSchedule object {"shifts":[...]} (schedule entry points).
 *
 * Texts: every input is UTF-8 passed as pointer and length (borrowed for the
 * call only; a null pointer with length 0 is the empty text). Every answer is
 * an `ai_text` the caller owns and must release with `ai_text_free`; its
 * `data` is NUL-terminated and `len` excludes the NUL. An empty answer
 * (len 0) means "no answer": invalid UTF-8 in the request or the context, an
 * invalid explicit date, or an internal failure. A request that holds no shift
 * is not a failure: it answers {"shifts":[]} or {}.
 *
 * Threads: every entry point is reentrant; calls share nothing.
 * Dates: the plain parse entry points resolve relative dates against today's
 * date in the device's local time zone; the `_on_date` variants take that
 * date explicitly as "yyyy-MM-dd".
 */
#ifndef AI_SHIFT_PARSER_H
#define AI_SHIFT_PARSER_H

#include <stdbool.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ai_text {
  char* data;
  size_t len;
} ai_text;

/* True whenever the module is loaded: the rules backend needs no model. */
bool ai_is_available(void);

ai_text parse_shift_nl(const char* request, size_t request_len, const char* context,
                       size_t context_len);
ai_text parse_schedule_nl(const char* request, size_t request_len, const char* context,
                          size_t context_len);

/* As above with "today" given as "yyyy-MM-dd" instead of the device's date. */
ai_text parse_shift_nl_on_date(const char* today, size_t today_len, const char* request,
                               size_t request_len, const char* context, size_t context_len);
ai_text parse_schedule_nl_on_date(const char* today, size_t today_len, const char* request,
                                  size_t request_len, const char* context, size_t context_len);

/* Releases an answer; safe on an answer whose data is NULL. */
void ai_text_free(ai_text text);

#ifdef __cplusplus
}
#endif

#endif
