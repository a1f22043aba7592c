#include "salinity/salinity_setup.h"

#include "model.h"
#include "platform/format.h"

namespace hov {

// Placeholder: replaced when the salinity initial condition is built.
void SAL_INIT(Model& /*m*/) {}

// Reads: lsalinity, salictype, salic, salicfile, salicpath, salscatfile.
// Writes: the console and the diagnostics file.
void SAL_SUMMARY(Model& m) {
  const SalinityState& s = m.sal;
  m.io.line_both("");
  if (!s.lsalinity) {
    m.io.line_both("Salinity Transport:     OFF");
    return;
  }
  m.io.line_both("Salinity Transport:     ON");
  if (s.salictype == kSalicConstant) {
    m.io.line_both("  Initial Salinity:      " + fw::F(s.salic, 13, 3));
  } else if (s.salictype == kSalicDataset) {
    m.io.line_both("  Initial Condition File:      " + s.salicfile);
    m.io.line_both("  Initial Condition Dataset:   " + s.salicpath);
  } else {
    m.io.line_both("  Initial Condition Scatterset:  " + s.salscatfile);
  }
}

}  // namespace hov
