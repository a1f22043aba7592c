// Output set-up at the start of a flow run.
#pragma once

namespace hov {

struct Model;

// Writes the legacy ASCII model files of the project (when m.out.lwrtascii).
void WRITE_ASCII_INPUT(Model& m);
// Completes the output groups' time lists after the cards, skips output times
// already passed, and puts the flow folder in front of each group's file name.
void OUTPUT_LISTS_SETUP(Model& m);
// Names and prepares the observation-cell files (when m.out.lobscells); on a
// cold start it creates each with its header line.
void OBS_FILES_SETUP(Model& m);
// The SUPER index file and scatter point file of the cells (when m.out.lsuper).
void WRITE_SUPER_FILE(Model& m);
void WRITE_SUPER_XY(Model& m);

}  // namespace hov
