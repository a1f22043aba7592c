// Telescoping grid: a Cartesian grid in which a cell may border two cells of half
// its size on a side, read from its text file (".tel").
//
// File layout (items separated by blanks or commas; blank lines are passed over;
// items after the last one a line needs are ignored):
//   line 1        header, skipped
//   line 2        three numbers (not used), then N, the number of cell records
//   N records     id (integer, not used: a record is known by its position 1..N),
//                 x, y (cell centre in the local grid frame, m), dx, dy (m),
//                 eight neighbour slots (0 or a record number 1..N, see
//                 cell_numbering.h), depth (m, positive down; -999 = inactive)
#pragma once

#include <string>
#include <vector>

#include "core/cell_numbering.h"

namespace hov {

struct Model;

// Reads the telescoping grid m.run.telfile and numbers its cells (number_cells):
// fills m.grid and m.flow.zb; icell and jcell stay 0 and cmann is left to the
// friction set-up. Stops the run, naming the file and the record, when the file
// cannot be opened or read, when it holds fewer than N records, when a neighbour
// slot is not 0 or a record number 1..N, or when a cell would get more than six
// faces ("ERROR reading telescoping file"); and at the first active cell without
// an active neighbour on any of its faces ("ERROR: Invalid ocean cell at id=",
// its record number, and its global coordinates).
void READ_TELGRID(Model& m);

// The records of a telescoping grid file, checked as READ_TELGRID describes;
// line_of(k) is the line of the file that holds record k.
GridRecords read_tel_records(Model& m, const std::string& path, Array1<long>& line_of);

}  // namespace hov
