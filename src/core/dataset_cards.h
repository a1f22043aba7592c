// Dataset cards: a data file and the path of a dataset inside it.
#pragma once

#include <string>

namespace hov {

struct Model;

// Reads the dataset card on the current line of the card file: the card word,
// a file name and a dataset path. A bare file name lies in the card file's
// folder, a name with a folder is used as given. When that file exists, `file`
// is it and `path` the card's second value (an input error when it is missing).
// Otherwise the first value names a dataset path inside the grid file: `file`
// is m.run.gridfile and `path` that first value. Nothing is reported here; a
// path that names nothing shows when the dataset is read. The file is added to
// m.run.inputfiles, the run's inputs that are never deleted.
void READ_DATASET_CARD(Model& m, std::string& file, std::string& path);

}  // namespace hov
