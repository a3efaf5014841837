// Instants written straight into a reply, for the range lists that write two
// or three per row: the same text as format_instant ("2026-03-02T14:00:00.000Z")
// without going through a stream.
#pragma once

#include <string>

#include "time/instant.hpp"

namespace tandor::scheduling {

inline void append_instant(std::string& out, long long ms) {
  // Years 1970 to 9999 here; anything else (never stored by the service) goes
  // the slow way.
  constexpr long long kDay = 86'400'000;
  constexpr long long kYear10000 = 253'402'300'800'000;
  if (ms < 0 || ms >= kYear10000) {
    out.append(format_instant(ms));
    return;
  }
  const long long day = ms / kDay;
  long long rest = ms % kDay;
  // Civil date of a day count (days since 1970-01-01), proleptic Gregorian.
  const long long z = day + 719'468;
  const long long era = z / 146'097;
  const long long doe = z - era * 146'097;
  const long long yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  const int milli = static_cast<int>(rest % 1000);
  rest /= 1000;
  const int sec = static_cast<int>(rest % 60);
  rest /= 60;
  const int min = static_cast<int>(rest % 60);
  const int hour = static_cast<int>(rest / 60);

  char b[24];
  auto two = [&b](int at, int v) {
    b[at] = static_cast<char>('0' + v / 10);
    b[at + 1] = static_cast<char>('0' + v % 10);
  };
  two(0, y / 100);
  two(2, y % 100);
  b[4] = '-';
  two(5, m);
  b[7] = '-';
  two(8, d);
  b[10] = 'T';
  two(11, hour);
  b[13] = ':';
  two(14, min);
  b[16] = ':';
  two(17, sec);
  b[19] = '.';
  b[20] = static_cast<char>('0' + milli / 100);
  two(21, milli % 100);
  b[23] = 'Z';
  out.append(b, sizeof b);
}

}  // namespace tandor::scheduling
