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

// After the run header: a card file that gives both a ".sim" file (or a run with one
// on the command line) and wave dataset cards runs one of the two coupled modes, and
// the cards of the other are not used: a warning names them with their lines. Run
// mode 3 (the ".sim" file on the command line, or HOV-WAVE_SIM_FILE after the
// dataset cards) leaves the wave dataset cards unused; run mode 4 (a dataset card
// after HOV-WAVE_SIM_FILE) leaves HOV-WAVE_SIM_FILE and the steering cards of run
// mode 3 unused. Reads m.run (irunmode, cardfile, wavsimfile, the card lines noted by
// the pre-scan); writes only the warning.
void warn_unused_coupling_cards(Model& m);

}  // namespace hov
