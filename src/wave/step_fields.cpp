#include "wave/step_fields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <string>

#include "platform/io.h"
#include "platform/paths.h"
#include "platform/records.h"
#include "wave/grid_orientation.h"
#include "wave/sim_file.h"
#include "wave/state.h"
#include "wave/wave_messages.h"

namespace hov {
namespace {

// The file-orientation counts of the pass's grid.
void file_counts(const WaveState& w, int& nif, int& njf) {
  const bool swapped = w.imod == 1 || w.imod == 3;
  nif = swapped ? w.nj : w.ni;
  njf = swapped ? w.ni : w.nj;
}

// A row buffer of n values (kept in the state; it only grows).
std::span<double> row_buffer(WaveState& w, int n) {
  if (w.readbuf.size() < static_cast<std::size_t>(n)) w.readbuf.resize(static_cast<std::size_t>(n));
  return std::span<double>(w.readbuf.data(), static_cast<std::size_t>(n));
}

// The components (a, b) of the file's frame in the frame of a grid turned by imod.
void turn_components(int imod, float a, float b, float& u, float& v) {
  switch (imod) {
    case 1: u = b; v = -a; break;
    case 2: u = -a; v = -b; break;
    case 3: u = -b; v = a; break;
    default: u = a; v = b;
  }
}

// Reads the rows of a scalar field (top row first, one value per cell) into the turned
// cells of f. False when a row cannot be read.
bool read_scalar_rows(WaveState& w, RecordReader& in, Array2<float>& f) {
  int nif = 0, njf = 0;
  file_counts(w, nif, njf);
  const std::span<double> row = row_buffer(w, nif);
  for (int r = 1; r <= njf; ++r) {
    if (!in.read_reals(row).ok()) return false;
    const int y = njf + 1 - r;
    for (int x = 1; x <= nif; ++x) {
      const WaveCellIndex c = wave_turned_cell(w.imod, w.ni, w.nj, x, y);
      f(c.i, c.j) = static_cast<float>(row[static_cast<std::size_t>(x - 1)]);
    }
  }
  return true;
}

// Reads the rows of a vector field (top row first, a pair per cell) into the turned cells
// of u, v with the components turned. False when a row cannot be read.
bool read_vector_rows(WaveState& w, RecordReader& in, Array2<float>& u, Array2<float>& v) {
  int nif = 0, njf = 0;
  file_counts(w, nif, njf);
  const std::span<double> row = row_buffer(w, 2 * nif);
  for (int r = 1; r <= njf; ++r) {
    if (!in.read_reals(row).ok()) return false;
    const int y = njf + 1 - r;
    for (int x = 1; x <= nif; ++x) {
      const WaveCellIndex c = wave_turned_cell(w.imod, w.ni, w.nj, x, y);
      const float a = static_cast<float>(row[static_cast<std::size_t>(2 * x - 2)]);
      const float b = static_cast<float>(row[static_cast<std::size_t>(2 * x - 1)]);
      turn_components(w.imod, a, b, u(c.i, c.j), v(c.i, c.j));
    }
  }
  return true;
}

// Pass 2 of a two-pass step: the first pass's field turned by 180 degrees over the grid,
// (i, j) takes (ni + 1 - i, nj + 1 - j), components negated.
void half_turn(Array2<float>& f, int ni, int nj) {
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i) {
      const int i2 = ni + 1 - i, j2 = nj + 1 - j;
      if (j < j2 || (j == j2 && i < i2)) std::swap(f(i, j), f(i2, j2));
    }
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i) f(i, j) = -f(i, j);
}

[[noreturn]] void read_stop(WaveModel& m, const char* what, const RecordReader& in) {
  wave_stop(m,
            {" ERROR: Could not read the " + std::string(what) + " file " + in.name() + " (record " +
             std::to_string(in.record_number()) + ")"},
            in.name(), in.record_number());
}

// A field file named by the ".sim" file (or its default name); the stop says which.
std::unique_ptr<RecordReader> open_field(WaveModel& m, std::string WaveFileNames::*file, const char* what) {
  const std::string& name = m.wave.names.*file;
  auto in = std::make_unique<RecordReader>(native_path(name));
  if (!in->ok())
    wave_stop(m,
              {" ERROR: Could not open the " + std::string(what) + " file " + name +
               wave_name_source(m.wave.names, file)},
              name);
  return in;
}

// The current of the current file for this step (see wave_current_field).
void read_current_file(WaveModel& m) {
  WaveState& w = m.wave;
  const std::string& name = w.names.curfile;
  if (w.itms == 1 || w.icur >= 2 || !w.curin) {
    w.curin = open_field(m, &WaveFileNames::curfile, "current");
    std::array<long long, 2> head{};
    if (!w.curin->read_integers(head).ok()) read_stop(m, "current", *w.curin);
    w.ncx = static_cast<int>(head[0]);
    w.ncy = static_cast<int>(head[1]);
  }
  RecordReader& in = *w.curin;
  int nif = 0, njf = 0;
  file_counts(w, nif, njf);
  if (w.ncx != nif || w.ncy != njf)
    wave_stop(m,
              {" current field size does not match depth grid size",
               " ERROR: The current file " + name + " gives " + std::to_string(w.ncx) + " x " +
                   std::to_string(w.ncy) + " cells, the depth grid " + std::to_string(nif) + " x " +
                   std::to_string(njf)},
              name, 1);
  std::array<long long, 1> index{};
  if (!in.read_integers(index).ok()) read_stop(m, "current", in);
  m.io.con.say("Current Index = " + free_num(index[0]));
  m.io.con.line(" ");
  if (!read_vector_rows(w, in, w.ucur, w.vcur)) read_stop(m, "current", in);

  // The next field's index record is looked at and stepped back over.
  const ListRead next = in.read_integers(index);
  if (next.status == ListStatus::end_of_input) {
    w.curin.reset();
    w.icur = 3;
  } else if (!next.ok()) {
    wave_stop(m,
              {"Current Input Index Error",
               " ERROR: The current file " + name + " (record " + std::to_string(in.record_number()) +
                   ") holds no field index"},
              name, in.record_number());
  } else {
    in.back_one_record();
  }
  if (w.icur >= 2) w.curin.reset();  // every later step opens the file at record 1
}

}  // namespace

// Friction per cell: cf = max(cf, 0.001); with ibf >= 3 (Manning type) cf = cf^2 / max(h, 0.3)^(1/3).
void wave_friction_mud(WaveModel& m) {
  WaveState& w = m.wave;
  const int ni = w.ni, nj = w.nj;
  m.io.con.line(" ");
  bool from_file = false;
  if (w.ibf != 0 && w.lfric) {
    RecordReader in(native_path(w.names.fricfile));
    from_file = in.ok() && in.next_record() && read_scalar_rows(w, in, w.fricw);
    if (!from_file) m.io.con.line(" *** Error reading friction field data ***");
  }
  if (!from_file) {
    m.io.con.say("Use friction coef= " + free_num(w.bf));
    m.io.con.line(" ");
    if (w.hsin * w.bf > 0.05f && w.ibf == 1) w.ibf = 3;
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i) w.fricw(i, j) = w.bf;
  }
  float fmax = 0.0f;
  const float third = 0.333333f;
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i) {
      float cf = std::max(w.fricw(i, j), 0.001f);
      if (w.ibf >= 3) cf = cf * cf / std::pow(std::max(w.dwt(i, j), 0.3f), third);
      w.fricw(i, j) = cf;
      fmax = std::max(fmax, cf);
    }
  w.fmax = fmax;

  if (w.lmud && w.imud == 0) {
    auto in = open_field(m, &WaveFileNames::mudfile, "mud");
    if (!in->next_record() || !read_scalar_rows(w, *in, w.mudw)) read_stop(m, "mud", *in);
  }
}

void wave_current_field(WaveModel& m) {
  WaveState& w = m.wave;
  const int ni = w.ni, nj = w.nj;
  if (steered(m)) {
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i) {
        const WaveCellIndex c = wave_file_cell(w.imod, ni, nj, i, j);
        float u = w.uin(c.i, c.j), v = w.vin(c.i, c.j);
        if (u < -900.0f) u = 0.0f;
        if (v < -900.0f) v = 0.0f;
        turn_components(w.imod, u, v, w.ucur(i, j), w.vcur(i, j));
      }
    return;
  }
  if (w.icur < 1) return;
  if (w.ipass == 2) {
    half_turn(w.ucur, ni, nj);
    half_turn(w.vcur, ni, nj);
  } else {
    read_current_file(m);
  }

  // Lateral edges: a first (last) row as deep as its neighbour takes the neighbour's
  // across-current.
  if (nj >= 2)
    for (int i = 1; i <= ni; ++i) {
      if (std::fabs(w.dwt(i, 1) - w.dwt(i, 2)) < 0.01f && std::fabs(w.vcur(i, 1) - w.vcur(i, 2)) > 0.01f)
        w.vcur(i, 1) = w.vcur(i, 2);
      if (std::fabs(w.dwt(i, nj) - w.dwt(i, nj - 1)) < 0.01f &&
          std::fabs(w.vcur(i, nj) - w.vcur(i, nj - 1)) > 0.01f)
        w.vcur(i, nj) = w.vcur(i, nj - 1);
    }
  // Dominant cross current on a rough bed.
  if (w.hsin >= 0.002f && w.imod == 0 && w.fmax >= 0.01f)
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i)
        if (std::fabs(w.vcur(i, j)) > std::fabs(w.ucur(i, j))) w.ucur(i, j) = -std::fabs(w.vcur(i, j));
}

// Corner (i, j) = mean of the cells (i-1, j-1), (i, j-1), (i-1, j), (i, j) in the grid.
void wave_corner_current(WaveModel& m) {
  WaveState& w = m.wave;
  if (!steered(m) && w.icur < 1) return;
  const int ni = w.ni, nj = w.nj;
  for (int j = 1; j <= nj + 1; ++j)
    for (int i = 1; i <= ni + 1; ++i) {
      float su = 0.0f, sv = 0.0f;
      int n = 0;
      for (int jj = std::max(1, j - 1); jj <= std::min(nj, j); ++jj)
        for (int ii = std::max(1, i - 1); ii <= std::min(ni, i); ++ii) {
          su += w.ucur(ii, jj);
          sv += w.vcur(ii, jj);
          ++n;
        }
      w.ucurn(i, j) = n > 0 ? su / static_cast<float>(n) : 0.0f;
      w.vcurn(i, j) = n > 0 ? sv / static_cast<float>(n) : 0.0f;
    }
}

// Where Q / s^2 < 20 (Q = Hs fp^2, s = max(0.02, -dh/dx)) and the across-current dominates:
// u = -|v| in the cell and at its corner.
void wave_current_slope(WaveModel& m) {
  WaveState& w = m.wave;
  if (!(w.hsin >= 0.001f && w.imod == 0 && w.icur >= 1 && w.fmax < 0.005f)) return;
  const float q = w.hsin * w.fpk * w.fpk;
  for (int j = 1; j <= w.nj; ++j)
    for (int i = 1; i <= w.ni - 1; ++i) {
      const float s = std::max(0.02f, (w.dwt(i, j) - w.dwt(i + 1, j)) / w.dxm(i));
      if (q / (s * s) < 20.0f && std::fabs(w.vcur(i, j)) > std::fabs(w.ucur(i, j))) {
        w.ucur(i, j) = -std::fabs(w.vcur(i, j));
        w.ucurn(i, j) = -std::fabs(w.vcurn(i, j));
      }
    }
}

void wave_wind_field(WaveModel& m) {
  WaveState& w = m.wave;
  if (w.iwindf != 1) {
    w.windin.reset();
    return;
  }
  const int ni = w.ni, nj = w.nj;
  if (w.ipass == 2) {
    half_turn(w.uwnd, ni, nj);
    half_turn(w.vwnd, ni, nj);
  } else {
    RecordReader& in = *w.windin;
    std::array<long long, 1> index{};
    // The wind records of earlier cycles and of the steps a continued run made (once, at
    // the first step after the set-up), then the step's own.
    const int skip = w.itms == w.itms0 + 1 ? std::max(0, w.ncycwind) + w.itms0 : 0;
    for (int k = 0; k <= skip; ++k) {
      if (!in.read_integers(index).ok()) read_stop(m, "wind", in);
      m.io.con.say("Wind Index = " + free_num(index[0]));
      if (!read_vector_rows(w, in, w.uwnd, w.vwnd)) read_stop(m, "wind", in);
    }
    m.io.con.line(" ");
  }
  double sum = 0.0;
  float wmax = 0.0f;
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i) {
      const float s = std::sqrt(w.uwnd(i, j) * w.uwnd(i, j) + w.vwnd(i, j) * w.vwnd(i, j));
      sum += s;
      wmax = std::max(wmax, s);
    }
  if (w.wspd == 1.0f) w.wspd = static_cast<float>((1.0 + sum) / (2.0 * ni * nj));
  m.io.con.say("max wind (m/sec)= " + free_num(wmax));
  m.io.con.line(" ");
}

}  // namespace hov
