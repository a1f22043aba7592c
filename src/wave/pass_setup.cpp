/*
 * Prepares the WaveState for a pass over the grid. The reset returns masks, factors and bins in
 * use to their defaults, the step depth combines bed depth and water level in the file's
 * orientation, and the pass fields run the preparing routines in a fixed order that ends with the
 * march's starting values. The last function turns the stored swell and sea fields by 180 degrees.
 * All of them work on shared state, including scratch arrays such as turnwork, whose contents do
 * not outlast a call.
 */
#include "wave/pass_setup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "platform/io.h"
#include "platform/paths.h"
#include "platform/records.h"
#include "wave/cell_kinds.h"
#include "wave/depth_grid.h"
#include "wave/depth_preparation.h"
#include "wave/frequency_regrouping.h"
#include "wave/march_setup.h"
#include "wave/reflection_cells.h"
#include "wave/state.h"
#include "wave/step_fields.h"
#include "wave/wave_messages.h"

namespace hov {

void wave_pass_reset(WaveModel& m) {
  WaveState& w = m.wave;
  w.kcell.fill(1);
  w.ibr.fill(0);
  w.wdiss.fill(0.0f);
  w.spec.fill(0.0f);
  w.rowfac.fill(1.0f);
  w.rowshift.fill(0.0f);
  w.e1d.fill(0.0f);
  w.wspread.fill(0.0f);
  w.mudw.fill(0.0f);
  w.dcolmin.fill(999.0f);
  w.bmflag.fill(0);
  for (Array2<float>* f : {&w.sxx, &w.syy, &w.sxy, &w.dsxxdx, &w.dsxydx, &w.dsxydy, &w.dsyydy}) f->fill(0.0f);
  w.crunup.fill(1.0f);
  w.icstr = 10000;
  w.iprpw = w.iprp;
  w.jd1 = 1;
  w.ifast = 0;
  w.wdir_rad = false;
  // These fields are cleared on the first pass only, so a later pass still finds what the earlier
  // one left in them.
  if (w.ipass <= 1) {
    for (Array2<float>* f : {&w.ucur, &w.vcur, &w.uwnd, &w.vwnd, &w.hswell, &w.tswell, &w.dswell, &w.hsea, &w.tsea,
                             &w.dsea, &w.rsgx, &w.rsgy})
      f->fill(0.0f);
  }
  m.io.con.line(" ");
  m.io.con.line(" inside time loop, itms = " + free_num(w.itms));
  if (steered(m)) m.io.diag.say("inside time loop, itms = " + free_num(w.itms));
  m.io.con.line(" ");
  // Bin counts and frequencies start again from the full set, undoing any narrowing by the
  // previous pass. With 35 directions kmid is 18.
  w.nfw = w.nfreq;
  w.jd2 = w.ndir;
  w.freqw = w.freq;
  w.kmid = (w.ndir + 1) / 2;
}

namespace {

// The next level block of the water-level file with the depths of the depth file read
// again: row j = nj .. 1, the ni depths of row j, then the ni levels of row j. The
// block lands in depw and wsetup only when it was read completely.
void read_level_block(WaveModel& m) {
  // The depth file is read afresh for each block, so the new level is added to the bare bed and
  // not to a depth that already holds an older level. Trouble with the depth file is fatal, while
  // a level file that ends leaves the previous step's values in force.
  WaveState& w = m.wave;
  RecordReader& eta = *w.etaunit;
  std::array<long long, 1> index{};
  if (!eta.read_integers(index).ok()) return;  // the file has ended: the step keeps depth and level

  const std::string& depfile = w.names.depfile;
  RecordReader dep(native_path(depfile));
  if (!dep.ok()) fatal(m.io, "ERROR: Could not open the wave depth file " + depfile, depfile);
  if (!dep.next_record()) fatal(m.io, "ERROR: The depth file " + depfile + " has no header record", depfile, 1);
  // Both grids are gathered in scratch, which is what lets the early return below leave depw and
  // wsetup untouched.
  Array2<float>& depth = w.depwork;
  Array2<float>& level = w.turnwork;
  depth.reshape(w.ni, w.nj);
  level.reshape(w.ni, w.nj);
  std::vector<double>& row = w.readbuf;
  // The buffer is never sized below kMaxWaveBins squared, even for a small ni; the span then
  // limits each read to ni values.
  row.resize(static_cast<std::size_t>(std::max(w.ni, kMaxWaveBins * kMaxWaveBins)));
  std::span<double> values(row.data(), static_cast<std::size_t>(w.ni));
  for (int j = w.nj; j >= 1; --j) {
    if (!dep.read_reals(values).ok())
      fatal(m.io,
            "ERROR: Could not read depth row j = " + std::to_string(j) + " of the depth file " + depfile +
                " (record " + std::to_string(dep.record_number()) + ")",
            depfile, dep.record_number());
    for (int i = 1; i <= w.ni; ++i) {
      float d = static_cast<float>(values[static_cast<std::size_t>(i - 1)]);
      // The order matters: -35 is first raised to -20 and, with iwet = 1, ends as -10, as does a
      // thin 0.005.
      if (d < -20.0f) d = -20.0f;
      if (w.iwet == 1 && d < 0.01f) d = -10.0f;
      depth(i, j) = d;
    }
    if (!eta.read_reals(values).ok()) {
      wave_say(m, "WARNING: The water-level file " + eta.name() + " could not be read completely (record " +
                      std::to_string(eta.record_number()) + "); the depth and level of the previous step are kept");
      return;
    }
    for (int i = 1; i <= w.ni; ++i) level(i, j) = static_cast<float>(values[static_cast<std::size_t>(i - 1)]);
  }
  // Gaps are filled before the levels are added, so that no gap value reaches depw.
  wave_fill_level_gaps(level, w.ni, w.nj);
  for (int j = 1; j <= w.nj; ++j)
    for (int i = 1; i <= w.ni; ++i) {
      w.wsetup(i, j) = level(i, j);
      w.depw(i, j) = depth(i, j) + level(i, j);
    }
}

}  // namespace

// A second pass of the same step keeps the depth of the first. In a steered run the depth is
// rebuilt from depin each time, so levels do not add up over the steps; otherwise the first step
// keeps the depth it already has.
void wave_step_depth(WaveModel& m) {
  WaveState& w = m.wave;
  if (w.ipass == 2) return;
  w.wsetup.reshape(w.ni, w.nj);  // the file orientation (the march views it turned)
  if (steered(m)) {
    for (int j = 1; j <= w.nj; ++j)
      for (int i = 1; i <= w.ni; ++i) {
        float level = w.etain(i, j);
        // Levels below -900 mark cells without a value and count as still water.
        if (level < -900.0f) level = 0.0f;
        w.wsetup(i, j) = level;
        w.depw(i, j) = w.depin(i, j) + level;
      }
    return;
  }
  if (w.itms < 2) return;
  if (!w.leta) {
    w.wsetup.fill(0.0f);
    return;
  }
  if (w.etaunit) read_level_block(m);
}

// The order is part of the contract: wave_march_setup picks kfpk from freqw and nfw and sizes the
// march from nip1 and njp1, so these must be final before it runs.
void wave_pass_fields(WaveModel& m, int& kdeep) {
  wave_friction_mud(m);
  wave_current_field(m);
  wave_wind_field(m);
  wave_depth_preparation(m);
  kdeep = wave_cell_kinds(m);
  wave_reflection_cells(m);
  wave_corner_current(m);
  wave_frequency_regroup(m);
  wave_march_setup(m);
}

void wave_turn_combined_fields(WaveModel& m) {
  WaveState& w = m.wave;
  Array2<float>& scratch = w.turnwork;
  for (Array2<float>* f : {&w.hswell, &w.tswell, &w.dswell, &w.hsea, &w.tsea, &w.dsea}) {
    // The copy is needed because each cell is filled from the opposite end of the grid; in place,
    // the second half would read cells already overwritten. With nim = 10, column 1 takes column
    // 10.
    scratch = *f;
    for (int j = 1; j <= w.njm; ++j)
      for (int i = 1; i <= w.nim; ++i) (*f)(i, j) = scratch(w.nip1 - i, w.njp1 - j);
  }
}

}  // namespace hov
