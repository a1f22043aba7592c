// Removal of the output files of an earlier run at a cold start, and the run's
// own input files, which are never deleted or overwritten.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "output/run_inputs.h"

namespace hov {

struct Model;

// After the card file, while hot-start output is on: a hot-start output file
// (m.out.hsfile) that names one of the run's input files, existing or not yet,
// stops the run with an input error.
void refuse_hot_start_over_input(Model& m);

// Deletes a file; true when it is gone afterwards, else `why` tells the cause.
using FileRemover = bool (*)(std::string_view name, std::string& why);

// Removes the output files of an earlier run, in this order: the solution file,
// the file of every active output group, and, with several grain sizes, the
// sediment and bed files. A file that does not exist is passed over; a file that
// is one of the run's inputs is never deleted (a warning on the console and in
// the diagnostics file says so); each deletion is logged in the diagnostics
// file. When a deletion fails: an empty line, "ERROR: Could not delete the old
// output file <name>: <cause>" and an empty line (console and diagnostics file), " Press
// <RETURN> to continue" and a wait (at once when standard input is not a
// terminal), then the run stops with a non-zero exit status.
// Reads m.run (solfile, sedfile, bedfile and the inputs), m.out.outgroup,
// m.sed.singlesize.
void remove_old_output(Model& m, FileRemover remove = nullptr);

}  // namespace hov
