// The start-up dialogue: what a run does.
#pragma once

#include <string>
#include <vector>

namespace hov {

struct Model;

// Takes up to four command-line arguments (`args`, the program name not
// included) or asks for them at the console: the card file and/or the wave
// model's ".sim" file, the steering interval in hours, the flow-to-wave
// water-level method. Checks that the named files exist, pre-scans the card file
// for the steering cards, fixes the run mode, the steering interval and the
// method, and names the diagnostics file (m.run.diagfile and m.io.diag).
// Writes m.run (irunmode, flowon, waveon, lcardin, cardfile, flowpath, projname,
// wavsimfile, simdir, dtsteer, iwsemeth, diagfile, iline) and, through the
// steering cards, m.steer. A missing or unrecognised file, a ".flp" name, two
// names of one kind, an unreadable number or a console at end of input stops
// the run.
void STARTUP(Model& m, const std::vector<std::string>& args);

}  // namespace hov
