#include "output/hot_start.h"

#include "model.h"
#include "platform/format.h"

namespace hov {

// Reads: coldstart, lhotstart, lhstime, hstime, lhsinterval, hsinterval.
// Writes: the console and the diagnostics file.
void HOTSTART_SUMMARY(Model& m) {
  const OutputState& o = m.out;
  m.io.line_both("");
  m.io.line_both(o.coldstart ? "Cold Start" : "Hot Start");
  if (!o.lhotstart) return;
  m.io.line_both("  Writing Hot Start File");
  if (o.lhstime) m.io.line_both("    Hot Start Output Time: " + fw::F(o.hstime, 8, 2));
  if (o.lhsinterval) m.io.line_both("    Hot Start Recurring Interval: " + fw::F(o.hsinterval, 8, 2));
}

// Placeholders: each is replaced when the output subsystem's hot start is built.
void READ_HOTSTART(Model& /*m*/) {}
void HOTSTART_INIT(Model& /*m*/) {}

}  // namespace hov
