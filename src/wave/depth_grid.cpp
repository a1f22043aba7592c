/*
 * Sets up the wave grid from a depth file: its size, cell widths and depths, with the first water
 * level added where a level file is used. The header is checked first, because its counts size the
 * arrays that the later reads fill. The depths are then clipped and saved without the level, the
 * level is added, and the run stops if no cell is left with water. The cell widths come last,
 * since their optional lists follow the depths in the same file. An unusable header, depth or
 * width stops the run, while an incomplete level file or width list gives a warning and a simpler
 * default.
 */
#include "wave/depth_grid.h"

#include <algorithm>
#include <array>
#include <memory>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/io.h"
#include "platform/paths.h"
#include "platform/records.h"
#include "wave/state.h"
#include "wave/wave_march.h"
#include "wave/wave_messages.h"

namespace hov {
namespace {

// The deepest trench is about 11 km deep: a depth beyond 20 km is no sea's.
constexpr double kMaxWaveDepth = 20000.0;

// The march takes a cell of less water than this for dry.
constexpr float kDryWaveDepth = 0.01f;

// A cell size must be a positive number that a 32-bit real holds.
bool usable_size(double v) { return v > 0.0 && std::isfinite(static_cast<float>(v)); }

// Missing levels are marked by a magnitude of 900 or more.
bool missing_level(float v) { return std::fabs(v) >= 900.0f; }

// Reads the title and the first level block of the water-level file into wsetup;
// false (with the record where it failed) when any read fails.
bool read_first_levels(WaveState& w, RecordReader& eta) {
  if (!eta.next_record()) return false;  // title, ignored
  std::array<long long, 1> index{};
  // This integer is read only to move past it to the levels; its value is not used.
  if (!eta.read_integers(index).ok()) return false;
  std::vector<double> row(static_cast<std::size_t>(w.ni));
  for (int j = w.nj; j >= 1; --j) {
    const ListRead r = eta.read_reals(row);
    // Values are stored before the read is checked, so a short row leaves part of the block in
    // wsetup; the caller sets the field back to 0 on failure.
    for (std::ptrdiff_t i = 1; i <= r.count; ++i) w.wsetup(i, j) = static_cast<float>(row[static_cast<std::size_t>(i - 1)]);
    if (!r.ok()) return false;
  }
  return true;
}

// Stops the run when no cell of the grid holds water (its depth, with the first
// water level of a run without the flow model, at most the march's dry depth):
// no wave can cross the grid.
void require_water(WaveModel& m, const std::string& file) {
  const WaveState& w = m.wave;
  float deepest = -std::numeric_limits<float>::infinity();
  for (int j = 1; j <= w.nj; ++j)
    for (int i = 1; i <= w.ni; ++i) deepest = std::max(deepest, w.depw(i, j));
  // A greatest depth of exactly 0.01 m still counts as dry.
  if (deepest > kDryWaveDepth) return;
  fatal(m.io,
        "ERROR: Every cell of the depth file " + file + " is land: the greatest depth is " + free_num(deepest) +
            " m, and a wave cell needs more than " + free_num(kDryWaveDepth) + " m of water, so no wave can cross "
            "the grid",
        file);
}

}  // namespace

// The first and last rows are never averaged, having a neighbour on one side only. Levels 1.0,
// missing, 2.0 give 1.5 in the middle, but of 1.0, missing, missing, 2.0 both gaps become 0, as
// neither has two present neighbours.
void wave_fill_level_gaps(Array2<float>& level, int ni, int nj) {
  for (int i = 1; i <= ni; ++i)
    for (int j = 2; j <= nj - 1; ++j)
      if (missing_level(level(i, j)) && !missing_level(level(i, j - 1)) && !missing_level(level(i, j + 1)))
        level(i, j) = 0.5f * (level(i, j - 1) + level(i, j + 1));
  // This pass must come second: a 0 set earlier would pass for a present level and enter the
  // means.
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i)
      if (missing_level(level(i, j))) level(i, j) = 0.0f;
}

void WAVE_ALLOCATE(WaveModel& m, int ni, int nj) {
  WaveState& w = m.wave;
  // dxm and dym take the larger count because they are indexed along the turned grid, where rows
  // and columns can change places.
  const int nmax = std::max(ni, nj);
  w.dxa.assign(ni);
  w.dya.assign(nj);
  w.dxm.assign(nmax);
  w.dym.assign(nmax);
  for (Array2<float>* f : {&w.depw, &w.depin, &w.etain, &w.uin, &w.vin, &w.wsetup, &w.dwt, &w.frfl, &w.brfl,
                           &w.fricw, &w.mudw, &w.ucur, &w.vcur, &w.uwnd, &w.vwnd, &w.wheight, &w.wdirec, &w.qwork,
                           &w.wdiss, &w.rsgx, &w.rsgy, &w.hsave, &w.tsave, &w.dsave, &w.hswell, &w.tswell, &w.dswell,
                           &w.hsea, &w.tsea, &w.dsea, &w.turnwork, &w.depwork})
    f->assign(ni, nj, 0.0f);
  w.wperiod.assign(ni, nj, 1.0f);
  w.kcell.assign(ni, nj, 1);
  w.ibr.assign(ni, nj, 0);
  wave_solver_allocate(m, ni, nj);
}

void WAVE_DEPTH_GRID(WaveModel& m, RecordReader& dep) {
  WaveState& w = m.wave;
  const std::string& file = dep.name();

  // Header: ni, nj, dx and optionally dy.
  if (!dep.next_record())
    fatal(m.io, "ERROR: The depth file " + file + " has no header record", file, 1);
  // Only the first 150 characters of the header are searched for values.
  const std::string head = dep.record().substr(0, std::min<std::size_t>(150, dep.record().size()));
  const auto items = split_items(head);
  const auto oni = items.size() > 0 ? parse_integer(items[0]) : std::nullopt;
  const auto onj = items.size() > 1 ? parse_integer(items[1]) : std::nullopt;
  const auto odx = items.size() > 2 ? parse_real(items[2]) : std::nullopt;
  if (!oni || !onj || !odx)
    fatal(m.io, "ERROR: Could not read ni, nj and dx from the header of the depth file " + file, file, 1);
  const long long ni = oni.value_or(0), nj = onj.value_or(0);
  const double dx = odx.value_or(0.0);
  double dy = 0.0;
  // A missing or unreadable fourth item leaves dy at 0, which gives square cells of width dx.
  if (items.size() > 3) {
    if (const auto v = parse_real(items[3])) dy = *v;
  }
  auto bad_size = [&](const std::string& what, double v, long record) {
    fatal(m.io,
          "ERROR: The cell size " + what + " = " + free_num(v) + " on record " + std::to_string(record) +
              " of the depth file " + file + " must be a positive number of metres",
          file, record);
  };
  if (!usable_size(dx)) bad_size("dx", dx, 1);
  // 0 and 999 are codes here, not sizes: 0 keeps the cells square and 999 announces width lists
  // after the depths.
  if (dy != 0.0 && dy != 999.0 && !usable_size(dy)) bad_size("dy", dy, 1);
  // The counts are compared as 64-bit values, before the narrowing to int below, so a huge number
  // cannot wrap into the accepted range.
  if (ni > kMaxWaveGrid || nj > kMaxWaveGrid) {
    const std::string stars(52, '*');
    wave_stop(m,
              {stars, "This version of HOV-Wave is statically dimensioned", "and has a limit of NI = 2500, NJ = 2500",
               "in the near future a dynamically dimensioned version", "will become available. ", stars,
               " ERROR: The depth file " + file + " gives NI = " + std::to_string(ni) + ", NJ = " +
                   std::to_string(nj) + "; the limit is 2500 each way"},
              file, 1);
  }
  if (ni < 1 || nj < 1)
    fatal(m.io,
          "ERROR: The depth file " + file + " gives NI = " + std::to_string(ni) + ", NJ = " + std::to_string(nj) +
              "; each must be from 1 to 2500",
          file, 1);
  w.ni = static_cast<int>(ni);
  w.nj = static_cast<int>(nj);
  w.dxw = static_cast<float>(dx);
  WAVE_ALLOCATE(m, w.ni, w.nj);
  // (The field file's first record ni, nj, dx is written where the output files are opened.)

  // Depths, top row first.
  w.dmax = 0.0f;
  w.dmax1 = 0.0f;
  w.dmin = 10000.0f;
  w.dmin1 = 10000.0f;
  std::vector<double> row(static_cast<std::size_t>(w.ni));
  for (int j = w.nj; j >= 1; --j) {
    const ListRead r = dep.read_reals(row);
    if (!r.ok())
      fatal(m.io,
            "ERROR: Could not read depth row j = " + std::to_string(j) + " of the depth file " + file + " (record " +
                std::to_string(dep.record_number()) + ")",
            file, dep.record_number());
    // The whole row is checked in double before any of it enters the grid or the statistics.
    for (int i = 1; i <= w.ni; ++i) {
      const double d = row[static_cast<std::size_t>(i - 1)];
      if (d > kMaxWaveDepth)
        fatal(m.io,
              "ERROR: The depth " + free_num(d) + " m of cell (" + std::to_string(i) + ", " + std::to_string(j) +
                  ") in the depth file " + file + " (row read up to record " + std::to_string(dep.record_number()) +
                  ") is deeper than any sea: at most " + free_num(kMaxWaveDepth) + " m",
              file, dep.record_number());
    }
    // dmax1 and dmin1 follow the first column only and use the value before clipping: a depth of
    // -50 there gives dmin1 = -50, while dmin sees -20.
    const float d1 = static_cast<float>(row[0]);
    w.dmax1 = std::max(w.dmax1, d1);
    w.dmin1 = std::min(w.dmin1, d1);
    for (int i = 1; i <= w.ni; ++i) {
      float d = static_cast<float>(row[static_cast<std::size_t>(i - 1)]);
      if (d < -20.0f) d = -20.0f;
      // With iwet 1 every cell under 0.01 m ends at -10, also one just clipped: -50 becomes -20,
      // then -10.
      if (w.iwet == 1 && d < 0.01f) d = -10.0f;
      w.depw(i, j) = d;
      w.dmax = std::max(w.dmax, d);
      w.dmin = std::min(w.dmin, d);
    }
  }
  // These limits rest on the depths without the water level. A dmax of exactly 3 m takes the
  // smaller hcalm, and a dmax1 of 10 m gives hbmax = 7.8 m.
  w.hcalm = w.dmax > 3.0f ? 0.05f : 0.001f;
  w.hbmax = 0.78f * w.dmax1;
  // Copied before the level is added, so depin keeps the clipped still-water depths.
  w.depin = w.depw;

  // Water level of the first step (in run mode 3 the level comes from the steering).
  w.leta = false;
  w.etaunit.reset();
  // Without a level file the levels keep the 0 of their allocation, and no warning is given.
  if (!steered(m) && file_exists(native_path(w.names.etafile))) {
    auto eta = std::make_unique<RecordReader>(native_path(w.names.etafile));
    if (eta->ok() && read_first_levels(w, *eta)) {
      // The gaps must be filled before the sum below, or a marker such as 999 would be added to
      // the depth.
      wave_fill_level_gaps(w.wsetup, w.ni, w.nj);
      for (int j = 1; j <= w.nj; ++j)
        for (int i = 1; i <= w.ni; ++i) w.depw(i, j) += w.wsetup(i, j);
      w.leta = true;
      // Handing over the reader keeps its position after the first block, where the later steps
      // read on.
      w.etaunit = std::move(eta);
    } else {
      // Clears the rows stored before the failure; depw needs no repair, as levels are added only
      // after a complete read.
      w.wsetup.fill(0.0f);
      wave_say(m, "WARNING: The water-level file " + w.names.etafile + " could not be read completely (record " +
                      std::to_string(eta->record_number()) + "); the water level is 0 everywhere");
    }
  }
  w.etain = w.wsetup;
  // Tested with the level included: a cell at -0.5 m under a level of 1 m counts as 0.5 m of
  // water.
  require_water(m, file);

  // Cell widths.
  w.dxa.fill(w.dxw);
  // Square cells are the default that remains when dy is 0 or the width lists cannot be read.
  w.dya.fill(w.dxw);
  if (dy == 999.0) {
    wave_console(m, "");
    std::vector<double> dxs(static_cast<std::size_t>(w.ni)), dys(static_cast<std::size_t>(w.nj));
    // Each list's widths are checked where the list ends (the record named).
    auto widths = [&](std::vector<double>& v, const char* name) {
      // A short list returns false and leads to square cells, whereas a complete list with an
      // unusable width stops the run.
      if (!dep.read_reals(v).ok()) return false;
      for (std::size_t k = 0; k < v.size(); ++k)
        if (!usable_size(v[k])) bad_size(std::string(name) + "(" + std::to_string(k + 1) + ")", v[k], dep.record_number());
      return true;
    };
    // The column widths must be read first, as they come first in the file. Both lists wait in
    // local vectors, so a failure in the second leaves dxa and dya square.
    if (widths(dxs, "dx") && widths(dys, "dy")) {
      for (int i = 1; i <= w.ni; ++i) w.dxa(i) = static_cast<float>(dxs[static_cast<std::size_t>(i - 1)]);
      for (int j = 1; j <= w.nj; ++j) w.dya(j) = static_cast<float>(dys[static_cast<std::size_t>(j - 1)]);
      m.io.con.say("*** Variable dx and dy arrays ***");
      if (steered(m)) m.io.diag.append({std::string_view(""), std::string_view(" *** Variable dx and dy arrays ***")});
    } else {
      m.io.con.line("*** Incomplete dx & dy arrays ***");
      m.io.con.line("  So switch to square cell grid");
      m.io.say_both("WARNING: The depth file " + file + " gives dy = 999, but its " + std::to_string(w.ni) +
                    " column widths and " + std::to_string(w.nj) +
                    " row widths after the depths could not be read (record " + std::to_string(dep.record_number()) +
                    "): the cells are square, dx = dy = " + free_num(w.dxw) + " m");
    }
  } else if (dy != 0.0) {
    w.dya.fill(static_cast<float>(dy));
    wave_line(m, "");
    wave_say(m, "Constant dx= " + free_num(w.dxw));
    wave_say(m, "Constant dy= " + free_num(static_cast<float>(dy)));
  }
}

}  // namespace hov
