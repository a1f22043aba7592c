// The ".sim" file and the wave model's file names.
#pragma once

#include <string>
#include <string_view>

namespace hov {

struct WaveModel;
struct WaveFileNames;

// The ".sim" file of a stand-alone run: the one the start-up took from the command
// line or the prompt (m.wave.call simdir + wavsimfile), or "none" without one. A
// named file that does not exist gives "none" and the line
// !ERROR - Simulation file "name" not found, use defaults.
// Reads m.wave.call; writes the console.
std::string GET_SIM_ARG(WaveModel& m);

// Sets the nineteen file names of m.wave.names to their defaults and, unless simname
// begins with "none", reads the ".sim" file: the grid's placement (xorig, yorig,
// azimuth, azsin, azcos) from its header and the names of its key lines, then places
// every name that key lines can set in the ".sim" folder and builds xmdfname.
// A file that cannot be opened, a header whose fields do not parse in their columns
// (model field 1-10, the three numbers 11-90) and a name whose base name is empty, "."
// or "..", stop the run naming file and line; a header with fewer than three numbers
// warns and keeps the defaults. Reads and writes m.wave; writes the console.
void READ_SIM_FILE(WaveModel& m, const std::string& simname);

// Where a name of the key table came from, for the message of a file that cannot be
// opened: " (named on line L of S)" when a key line of the ".sim" file S set it, or
// ": the default name, since S ..." saying why no key line did (S is empty, its
// header could not be read, or it has no such key line); empty when no ".sim" file
// was read.
std::string wave_name_source(const WaveFileNames& n, std::string WaveFileNames::*name);

// Run mode 3: reads the ".sim" file the card file names (m.wave.call
// simdir + wavsimfile), places "selhts.out" and "setup.wav" in its folder and names the
// data file after the ".sim" file ("bay.sim" gives "bay_out.h5"). Returns the ".sim"
// name. Reads m.wave.call; writes m.wave.
std::string STEER_WAVE_NAMES(WaveModel& m);

// The path routines of the wave model's file names (nothing in a run calls them).
// "/" and "\" both separate folders; texts keep their full length.
//
// True when a file of that name (trailing blanks left off) exists.
bool FILE_EXISTS(std::string_view name);
// out = the path up to and including its last folder separator (the rest blank, so
// left off); empty when it has none.
void PATH_FOLDER(std::string_view path, std::string& out);
// The path becomes its text after its last folder separator up to its last
// non-blank character; without a separator, its text from the first character that
// is neither blank nor tab to its last non-blank character.
void PATH_BASENAME(std::string& path);
// second = first without trailing blanks followed by second without its leading
// blanks (never cut).
void PATH_APPEND(std::string_view first, std::string& second);

}  // namespace hov
