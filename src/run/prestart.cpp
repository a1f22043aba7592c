#include "run/prestart.h"

#include "run/run_reports.h"

namespace hov {

// Placeholder: replaced when the flow start-up sequence is built. Of the
// sequence it only stamps the start, so that the end-of-run report measures the
// run from here.
void PRESTART(Model& m) { START_STAMP(m); }

}  // namespace hov
