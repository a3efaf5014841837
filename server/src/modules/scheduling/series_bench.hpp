// tandor-server bench-series (hidden): how fast series become shift rows,
// beside a raw bulk INSERT of the same rows into the same database. Adds its
// own organisation with `series` weekly series and prints figures; it never
// fails because the machine is slow. bench/series_generation.sh runs it.
#pragma once

#include "db/database.hpp"

namespace tandor::scheduling {

struct SeriesBenchOptions {
  int series = 1000;
  int rounds = 2;  // each figure is the best of this many runs
};

void run_series_bench(Database& db, const SeriesBenchOptions& options);

}  // namespace tandor::scheduling
