// The wave model's single entry.
#pragma once

namespace hov {

struct Model;

// The wave model. In run mode 1 it reads its ".sim" file and input files and runs
// every input spectrum; in run mode 3 each call runs the next input spectrum.
// Its messages go to the console and the diagnostics file (m.io).
void HOV_WAVE(Model& m);

}  // namespace hov
