/*
 * Classifies the cells of the turned grid before a wave pass. An optional list of blocked cells is
 * read first and dries those cells in the depth array, so that the kinds, which are all derived
 * from depth, see them as land. Edge rows, dry cells, shoreline cells and blocked marks are then
 * written in that order, each step overwriting kinds set earlier. The deep-water search comes last
 * because it reads the finished kinds.
 */
#include "wave/cell_kinds.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/io.h"
#include "platform/paths.h"
#include "platform/records.h"
#include "wave/grid_orientation.h"
#include "wave/state.h"
#include "wave/wave_messages.h"

namespace hov {
namespace {

// Reads "block.dat" into m.wave.blocklist (cells of the turned grid).
void read_block_file(WaveModel& m, const std::string& name) {
  WaveState& w = m.wave;
  RecordReader in(native_path(name));
  const auto stop = [&](const std::string& why) {
    fatal(m.io, "ERROR: " + why + " on record " + std::to_string(in.record_number()) + " of " + name, name,
          in.record_number());
  };
  if (!in.ok()) fatal(m.io, "ERROR: Could not open the blocked-cell file " + name, name);
  std::array<long long, 1> n{};
  if (!in.read_integers(n).ok()) stop("Could not read the number of blocked cells");
  if (n[0] < 0) stop("The number of blocked cells is negative");
  // The file grid is the turned grid with its counts exchanged back for imod 1 and 3.
  const bool swapped = w.imod == 1 || w.imod == 3;
  const int nif = swapped ? w.nj : w.ni, njf = swapped ? w.ni : w.nj;
  w.blocklist.clear();
  for (long long k = 1; k <= n[0]; ++k) {
    std::array<long long, 2> c{};
    if (!in.read_integers(c).ok()) stop("Could not read blocked cell " + std::to_string(k));
    if (c[0] < 1 || c[0] > nif || c[1] < 1 || c[1] > njf)
      stop("Blocked cell (" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ") lies outside the " +
           std::to_string(nif) + " x " + std::to_string(njf) + " wave grid");
    // The range check above is made on the file's own indices, before this mapping, so the stored
    // cells can index the turned arrays directly.
    w.blocklist.push_back(wave_turned_cell(w.imod, w.ni, w.nj, static_cast<int>(c[0]), static_cast<int>(c[1])));
  }
}

}  // namespace

int wave_cell_kinds(WaveModel& m) {
  WaveState& w = m.wave;
  const int ni = w.ni, nj = w.nj;
  Array2<float>& d = w.dwt;
  Array2<int>& k = w.kcell;

  // Blocked cells: dried, except in the seaward column.
  w.lblock = 0;
  const std::string blockfile = w.workdir + "block.dat";
  if (file_exists(native_path(blockfile))) {
    w.lblock = 1;
    m.io.con.line(" *** block.dat FILE FOUND ***");
    m.io.con.line("     Read block cell file");
    m.io.con.line(" ");
    read_block_file(m, blockfile);
    for (const WaveCellIndex& c : w.blocklist)
      if (c.i != 1) d(c.i, c.j) = 0.0f;
  }

  // Inner wet cells without a dry neighbour are not written by any step here, so they keep the
  // value kcell held on entry.
  for (int i = 1; i <= ni; ++i) {
    k(i, 1) = 2;
    k(i, nj) = 2;
  }
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i)
      if (d(i, j) <= 0.0f) k(i, j) = 0;

  // Shoreline kinds of the wet inner cells (a later rule overwrites an earlier one).
  for (int j = 2; j <= nj - 1; ++j)
    for (int i = 2; i <= ni - 1; ++i) {
      if (d(i, j) <= 0.0f) continue;
      // With dry cells on both sides the later test wins and the kind is 5; with a dry rear cell
      // as well it ends as 7.
      if (d(i, j - 1) <= 0.0f) k(i, j) = 4;
      if (d(i, j + 1) <= 0.0f) k(i, j) = 5;
      if (d(i - 1, j) <= 0.0f) {
        k(i, j) = 8;
        if (d(i, j - 1) <= 0.0f) k(i, j) = 6;
        if (d(i, j + 1) <= 0.0f) k(i, j) = 7;
      }
    }
  for (int i = 2; i <= ni; ++i) {
    if (d(i, 1) > 0.0f && d(i - 1, 1) <= 0.0f) k(i, 1) = 9;
    if (d(i, nj) > 0.0f && d(i - 1, nj) <= 0.0f) k(i, nj) = 9;
  }

  // The list is cleared only when a file is read, so lblock keeps cells left from an earlier pass
  // from being marked. A neighbour that became 4 or 5 beside a blocked cell goes back to 2; kinds
  // 6, 7 and 8 stay.
  for (const WaveCellIndex& c : w.blocklist) {
    if (w.lblock == 0) break;
    k(c.i, c.j) = -1;
    if (c.j + 1 <= nj && k(c.i, c.j + 1) == 4) k(c.i, c.j + 1) = 2;
    if (c.j - 1 >= 1 && k(c.i, c.j - 1) == 5) k(c.i, c.j - 1) = 2;
  }

  // Deep-water column.
  int kdeep = 1;
  if (w.dmin1 > 1.0f) {
    for (int i = 2; i <= ni; ++i) {
      bool deep = true;
      // A dried blocked cell has no depth but carries -1, so it does not end the run.
      for (int j = 2; j <= nj - 1 && deep; ++j) deep = std::abs(k(i, j)) == 1 || d(i, j) >= 5.0f;
      if (!deep) break;
      kdeep = i;
    }
  }
  return kdeep;
}

}  // namespace hov
