/*
 * Applies the shift operation policy cutoffs: inside_cutoff decides whether now falls within the
 * cutoff before a shift's start, and require_outside_cutoff turns a hit into a 403 naming the
 * gate.
 */
#include "modules/scheduling/cutoffs.hpp"

#include <string>

#include "http/api_error.hpp"

namespace tandor::scheduling {

bool inside_cutoff(int cutoff_minutes, EpochMs start, EpochMs now) {
  // Zero or negative cutoffs never block.
  if (cutoff_minutes <= 0) return false;
  // Widened to EpochMs before multiplying so large cutoffs don't overflow int; a 30-minute cutoff
  // on a 14:00 start blocks from 13:30 on, including after the start.
  return now >= start - static_cast<EpochMs>(cutoff_minutes) * 60'000;
}

void require_outside_cutoff(Gate gate, int cutoff_minutes, EpochMs start, EpochMs now) {
  if (!inside_cutoff(cutoff_minutes, start, now)) return;
  // A cutoff of 1 reads "1 minute", 90 reads "90 minutes".
  const auto window = std::to_string(cutoff_minutes) + (cutoff_minutes == 1 ? " minute" : " minutes");
  switch (gate) {
    case Gate::edit:
      throw forbidden("Shifts can't be edited within " + window +
                      " of their start (shift operation policy).");
    case Gate::cancel:
      throw forbidden("Shifts can't be cancelled or deleted within " + window +
                      " of their start (shift operation policy).");
    case Gate::reassign:
      throw forbidden("Staff can't be changed on a shift within " + window +
                      " of its start (shift operation policy).");
  }
}

}  // namespace tandor::scheduling
