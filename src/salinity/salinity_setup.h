// Salinity set-up at the start of a flow run.
#pragma once

namespace hov {

struct Model;

// Initial salinity field and salinity boundary series (called when the run reads
// a card file and m.sal.lsalinity).
void SAL_INIT(Model& m);
// Prints the salinity settings to the console and the diagnostics file: an
// empty line, "Salinity Transport:" ON or OFF and, when on, the initial
// condition (the constant in F13.3, the dataset's file and path, or the
// measurement-point file, names in full).
void SAL_SUMMARY(Model& m);

}  // namespace hov
