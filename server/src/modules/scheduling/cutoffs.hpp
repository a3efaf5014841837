// The organisation's shift operation policy gates: edits, cancellations and
// staff changes are refused from `cutoff` minutes before a shift's start on
// (0 turns a gate off). A refusal is a 403 whose sentence the schedule shows.
#pragma once

#include "time/clock.hpp"

namespace tandor::scheduling {

enum class Gate { edit, cancel, reassign };

// True when the gate blocks a change to a shift starting at `start` now.
bool inside_cutoff(int cutoff_minutes, EpochMs start, EpochMs now);

// Throws the 403 for `gate` when inside_cutoff.
void require_outside_cutoff(Gate gate, int cutoff_minutes, EpochMs start, EpochMs now);

}  // namespace tandor::scheduling
