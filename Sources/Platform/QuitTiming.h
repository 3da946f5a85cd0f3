#pragma once

namespace quorlen {

// The way out, step by step, as timed lines in the "quorlen.timing" category: each step is
// logged with the milliseconds since quitting began, so a run with that category on shows what
// a quit waits for. Nothing is logged (or timed) while the category is off.
namespace QuitTiming {

// Quitting begins now (once; later calls change nothing).
void begin();
// `step` is reached now. Before `begin` it is not logged.
void reached(const char* step);

}  // namespace QuitTiming

}  // namespace quorlen
