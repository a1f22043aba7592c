// Output set-up at the start of a flow run.
#pragma once

namespace hov {

struct Model;

// Writes the legacy ASCII model files of the project (when m.out.lwrtascii).
void WRITE_ASCII_INPUT(Model& m);
// Names and prepares the observation-cell files (when m.out.lobscells); on a
// cold start it creates each with its header line.
void OBS_FILES_SETUP(Model& m);

}  // namespace hov
