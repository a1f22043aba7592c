#include "wave/setup_level.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "platform/format.h"
#include "platform/io.h"
#include "platform/paths.h"
#include "platform/records.h"
#include "wave/grid_orientation.h"
#include "wave/output_format.h"
#include "wave/state.h"
#include "wave/wave_messages.h"
#include "wave/wave_outputs.h"
#include "wave/wave_step_output.h"

namespace hov {
namespace {

// The structure depths and the run-up and mound levels over depcopy (fni x fnj).
void lay_listed_depths(WaveState& w, int fni, int fnj) {
  auto inside = [&](int i, int j) { return i >= 1 && i <= fni && j >= 1 && j <= fnj; };
  for (int k = 1; k <= w.nstr1; ++k)
    if (const WaveListCell& c = w.struclist(k); inside(c.i, c.j)) w.depcopy(c.i, c.j) = c.value;
  for (int k = 1; k <= w.nrunup; ++k)
    if (const WaveListCell& c = w.runuplist(k); inside(c.i, c.j)) w.depcopy(c.i, c.j) = -c.value;
  for (int k = 1; k <= w.nstr45; ++k)
    if (const WaveListCell& c = w.moundlist(k); inside(c.i, c.j)) w.depcopy(c.i, c.j) = -c.value;
}

// The still-water depths of the depth file again (rows from the top), or, when the
// steering hands a moving bed in depin, those depths; the structure depths and the
// run-up and mound levels laid over them.
void depth_copy(WaveModel& m) {
  WaveState& w = m.wave;
  if (w.depin_moving && steered(m)) {
    const int fni = wave_file_ni(w), fnj = wave_file_nj(w);
    if (w.depcopy.size() != static_cast<std::ptrdiff_t>(fni) * fnj) w.depcopy.assign(fni, fnj, 0.0f);
    w.depcopy.reshape(fni, fnj);
    for (int fj = 1; fj <= fnj; ++fj)
      for (int fi = 1; fi <= fni; ++fi) w.depcopy(fi, fj) = w.depin(fi, fj);
    lay_listed_depths(w, fni, fnj);
    return;
  }
  const std::string& name = w.names.depfile;
  RecordReader in(native_path(name));
  if (!in.ok() || !in.next_record()) wave_stop(m, {" ERROR: Could not read the depth file " + name}, name);
  in.reread();
  const auto ni = in.next_integer(), nj = in.next_integer();
  if (!ni || !nj || *ni != wave_file_ni(w) || *nj != wave_file_nj(w))
    wave_stop(m, {" ERROR: The header of the depth file " + name + " no longer fits the wave grid"}, name, 1);
  const int fni = static_cast<int>(*ni), fnj = static_cast<int>(*nj);
  if (w.depcopy.size() != static_cast<std::ptrdiff_t>(fni) * fnj) w.depcopy.assign(fni, fnj, 0.0f);
  w.depcopy.reshape(fni, fnj);
  std::vector<double> row(static_cast<std::size_t>(fni));
  for (int fj = fnj; fj >= 1; --fj) {
    if (!in.read_reals(row).ok())
      wave_stop(m, {" ERROR: Could not read the depths of row " + std::to_string(fj) + " of " + name}, name,
                in.record_number());
    for (int fi = 1; fi <= fni; ++fi) w.depcopy(fi, fj) = static_cast<float>(row[static_cast<std::size_t>(fi - 1)]);
  }
  lay_listed_depths(w, fni, fnj);
}

// Writes one block of "setup.dat": columns nim..1, each a record of rows njm..1.
template <class Text>
void write_exchange_block(const WaveState& w, std::ostream& out, Text text) {
  for (int i = w.nim; i >= 1; --i)
    write_wrapped(out, w.njm, 16, [&](int k) { return text(i, w.njm + 1 - k); });
}

// Reads one block of "setup.dat" into xchg: for i = 1..nim a record of njm values.
void read_exchange_block(WaveModel& m, RecordReader& in, const std::string& name) {
  WaveState& w = m.wave;
  std::vector<double> vals(static_cast<std::size_t>(w.njm));
  for (int i = 1; i <= w.nim; ++i) {
    if (!in.read_reals(vals).ok())
      wave_stop(m, {" ERROR: Could not read the pass exchange file " + name}, name, in.record_number());
    for (int j = 1; j <= w.njm; ++j) w.xchg(i, j) = static_cast<float>(vals[static_cast<std::size_t>(j - 1)]);
  }
}

}  // namespace

// Without set-up: L = wsetup + H/2 + wlev.
// With set-up, per cell (rows outer), s = wsetup, H = wheight, dc = max(D, -20):
//   shallow start  s = H/2 (and dwt = s) when s = 0, H > 0.001, hsin > dwt
//   T = H/2 + s; T = 0 when s = 0 and H < hsin/4; run-up limiter T = max(3 s, T)
//   dry test       s = dwt - wlev - dc when wlev + s + dc < 0 and dwt > 0
//   L = T (T < 1e-7 or irunup 2), else wsetup = s + wlev and L = T + wlev
void wave_setup_level(WaveModel& m) {
  WaveState& w = m.wave;
  const int nim = w.nim, njm = w.njm;
  Array2<float>& L = w.wlevel;
  L.fill(0.0f);
  if (w.irs < 2) {
    const float lev = w.irunup == 2 ? 0.0f : w.wlev;
    for (int j = 1; j <= njm; ++j)
      for (int i = 1; i <= nim; ++i) L(i, j) = w.wsetup(i, j) + 0.5f * w.wheight(i, j) + lev;
    return;
  }

  if (w.ipass != 1 && w.ixmdf == 0 && w.setupout.is_open())
    w.setupout << free_record({free_num(wave_cycle_label(w))}) << '\n';
  const std::string xname = wave_work_name(m, "setup.dat");
  std::ofstream xout;
  std::unique_ptr<RecordReader> xin;
  if (w.ipass == 1) {
    xout.open(native_path(xname), std::ios::trunc);
    if (!xout) wave_stop(m, {" ERROR: Could not write the pass exchange file " + xname}, xname);
    xout << free_record({free_num(wave_cycle_label(w))}) << '\n';
  } else if (w.ipass == 2) {
    xin = std::make_unique<RecordReader>(native_path(xname));
    std::array<long long, 1> label{};
    if (!xin->ok() || !xin->read_integers(label).ok())
      wave_stop(m, {" ERROR: Could not read the pass exchange file " + xname}, xname, xin->record_number());
    w.istamp = static_cast<int>(label[0]);
  }

  depth_copy(m);
  for (int j = 1; j <= njm; ++j)
    for (int i = 1; i <= nim; ++i) {
      const WaveCellIndex fc = wave_file_cell(w.imod, nim, njm, i, j);
      const float dc = std::max(w.depcopy(fc.i, fc.j), -20.0f);
      float s = w.wsetup(i, j);
      const float h = w.wheight(i, j);
      if (s == 0.0f && h > 0.001f && w.hsin > w.dwt(i, j)) {
        s = 0.5f * h;
        w.wsetup(i, j) = s;
        w.dwt(i, j) = s;
      }
      float t = 0.5f * h + s;
      if (s == 0.0f && h < 0.25f * w.hsin) t = 0.0f;
      if (s > 0.01f && i > 1 && i < nim) {
        if (j == 1 || (j == njm && njm > 1)) {
          const int jn = j == 1 ? j + 1 : j - 1;  // the row inside the grid
          const bool wet_around = jn >= 1 && jn <= njm && w.wsetup(i + 1, j) >= 0.01f &&
                                  w.wsetup(i - 1, j) >= 0.01f && w.wsetup(i, jn) >= 0.01f;
          if (!(w.kcell(i + 1, j) == 2 || wet_around)) t = std::max(3.0f * s, t);
        } else {
          t = h <= 1.0e-5f ? 0.0f : std::max(3.0f * s, t);
        }
      }
      if (w.wlev + s + dc < 0.0f && w.dwt(i, j) > 0.0f) {
        s = w.dwt(i, j) - w.wlev - dc;
        w.wsetup(i, j) = s;
      }
      if (t < 1.0e-7f || w.irunup == 2) {
        L(i, j) = t;
        w.wsetup(i, j) = s;
      } else {
        w.wsetup(i, j) = s + w.wlev;
        L(i, j) = t + w.wlev;
      }
    }

  if (w.ipass == 1) {
    write_exchange_block(w, xout, [&](int i, int j) { return fw::F(w.wsetup(i, j), 7, 3); });
    write_exchange_block(w, xout, [&](int i, int j) { return fw::F(L(i, j), 9, 4); });
    write_exchange_block(w, xout, [&](int i, int j) { return f_point0(static_cast<float>(w.ibr(i, j)), 6); });
    xout.close();
    if (!xout) wave_stop(m, {" ERROR: Could not write the pass exchange file " + xname}, xname);
  } else if (w.ipass == 2) {
    read_exchange_block(m, *xin, xname);
    for (int j = 1; j <= njm; ++j)
      for (int i = 1; i <= nim; ++i) w.wsetup(i, j) = std::max(w.xchg(i, j), w.wsetup(i, j));
    read_exchange_block(m, *xin, xname);
    for (int j = 1; j <= njm; ++j)
      for (int i = 1; i <= nim; ++i) L(i, j) = std::max(w.xchg(i, j), L(i, j));
    read_exchange_block(m, *xin, xname);
    for (int j = 1; j <= njm; ++j)
      for (int i = 1; i <= nim; ++i)
        if (static_cast<float>(w.ibr(i, j)) < w.xchg(i, j)) w.ibr(i, j) = 1;
  }
}

}  // namespace hov
