// The program's start-up: builds the release configuration (identity, window,
// the embedded UI, the compiled settings) and runs the host. Returns only by
// ending the process.
#pragma once

namespace tandor::desktop {

[[noreturn]] void run();

}  // namespace tandor::desktop
