#include "wave/wave_step_output.h"

#include <cmath>

#include "platform/format.h"
#include "platform/io.h"
#include "wave/cell_spectra_output.h"
#include "wave/grid_orientation.h"
#include "wave/output_format.h"
#include "wave/point_values.h"
#include "wave/setup_level.h"
#include "wave/state.h"
#include "wave/wave_messages.h"
#include "wave/wave_outputs.h"

namespace hov {

int wave_file_ni(const WaveState& w) { return (w.imod == 1 || w.imod == 3) ? w.njm : w.nim; }
int wave_file_nj(const WaveState& w) { return (w.imod == 1 || w.imod == 3) ? w.nim : w.njm; }

long long wave_cycle_label(const WaveState& w) {
  return (w.isteer == 1 && w.istamp < 10000) ? w.ncycsw : w.istamp;
}

float wave_written_direction(const WaveState& w, float d) { return (w.iview == 0 && d < -99.9f) ? -99.9f : d; }

namespace {

// The work fields of the outputs, sized to the grid once and viewed in the step's
// orientation.
void output_work(WaveState& w) {
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(w.nim) * w.njm;
  for (Array2<float>* f : {&w.wlevel, &w.xchg}) {
    if (f->size() != n) f->assign(w.nim, w.njm, 0.0f);
    f->reshape(w.nim, w.njm);
    f->fill(0.0f);
  }
  const int nmax = std::max(w.nim, w.njm);
  if (w.xcen.size() < nmax) {
    w.xcen.assign(nmax, 0.0f);
    w.ycen.assign(nmax, 0.0f);
  }
}

// Visits the cells of a field block in the output orientation: NJ records from the
// depth file's top row down, each of the NI cells of that row from I = 1; cell(i, j, I)
// gets the step cell of each, end_record() is called after each record.
template <class Cell, class End>
void field_block(const WaveState& w, Cell cell, End end_record) {
  const int ni = wave_file_ni(w), nj = wave_file_nj(w);
  for (int fj = nj; fj >= 1; --fj) {
    for (int fi = 1; fi <= ni; ++fi) {
      const WaveCellIndex c = wave_turned_cell(w.imod, w.nim, w.njm, fi, fj);
      cell(c.i, c.j, fi);
    }
    end_record();
  }
}

// A block of one value per cell, 16 to a line per record.
template <class Value>
void write_block16(const WaveState& w, std::ostream& out, Value text) {
  const int ni = wave_file_ni(w);
  field_block(
      w,
      [&](int i, int j, int fi) {
        out << text(i, j);
        if (fi % 16 == 0 && fi != ni) out << '\n';
      },
      [&] { out << '\n'; });
}

// A block of free-format records (all values of a row in one record).
template <class Value>
void write_block_free(const WaveState& w, std::ostream& out, Value text) {
  field_block(
      w, [&](int i, int j, int) { out << text(i, j); }, [&] { out << '\n'; });
}

void write_label(std::ostream& out, long long stamp) { out << "  " << stamp_field(stamp, 8) << '\n'; }

// "block.dat" cells that fall in the step's column 1 get no wave.
void blocked_boundary_cells(WaveState& w) {
  for (const WaveCellIndex& c : w.blocklist)
    if (c.i == 1 && c.j >= 1 && c.j <= w.njm) w.wheight(1, c.j) = 0.0f;
}

// Fx, Fy of the wave forcing in the depth file's axes.
std::pair<float, float> forcing_in_file_axes(const WaveState& w, int i, int j) {
  const float x = w.rsgx(i, j), y = w.rsgy(i, j);
  switch (w.imod) {
    case 1: return {-y, x};
    case 2: return {-x, -y};
    case 3: return {y, -x};
    default: return {x, y};
  }
}

// The breaking file's dissipation block and the radiation-stress file.
void breaking_and_stress_files(WaveModel& m) {
  WaveState& w = m.wave;
  if (w.ibk >= 2 && w.ixmdf == 0 && w.brkout.is_open()) {
    write_label(w.brkout, w.istamp);
    write_block_free(w, w.brkout, [&](int i, int j) { return " " + free_num(w.wdiss(i, j)); });
  }
  if (w.irs > 0 && w.ixmdf == 0 && w.radsout.is_open()) {
    write_label(w.radsout, w.istamp);
    write_block_free(w, w.radsout, [&](int i, int j) {
      const auto [fx, fy] = forcing_in_file_axes(w, i, j);
      return " " + free_num(fx) + " " + free_num(fy);
    });
    w.radsout.flush();
  }
  if (w.brkout.is_open()) w.brkout.flush();
}

// Directions into the depth file's frame: 90 imod degrees added (to the swell and sea
// directions too with iwet -1 or -3).
void directions_to_file_frame(WaveState& w) {
  if (w.imod == 0) return;
  const float turn = 90.0f * static_cast<float>(w.imod);
  const bool parts = w.iwet == -1 || w.iwet == -3;
  for (int j = 1; j <= w.njm; ++j)
    for (int i = 1; i <= w.nim; ++i) {
      w.wdirec(i, j) += turn;
      if (parts) {
        w.dswell(i, j) += turn;
        w.dsea(i, j) += turn;
      }
    }
}

// The wave field, total, swell, sea and set-up field files of the step.
void field_files(WaveModel& m) {
  WaveState& w = m.wave;
  if (w.ibk == 1 && w.ixmdf < 1 && w.brkout.is_open()) {
    write_label(w.brkout, w.istamp);
    write_block16(w, w.brkout, [&](int i, int j) { return fw::I(w.ibr(i, j), 5); });
  }
  const bool total = w.iwet < 0 && w.iwet != -1 && w.totalout.is_open();
  const bool swell = w.iwet < 0 && w.iwet != -2 && w.swellout.is_open();
  const bool sea = w.iwet < 0 && w.iwet != -2 && w.seaout.is_open();
  const bool setup = w.irs >= 2 && w.setupout.is_open();
  const bool wavfld = w.wavfldout.is_open();

  // Labels.
  if (wavfld) w.wavfldout << free_record({free_num(static_cast<long long>(w.istamp))}) << '\n';
  const std::string label = free_record({free_num(wave_cycle_label(w))}) + "\n";
  if (total) w.totalout << label;
  if (swell) w.swellout << label;
  if (sea) w.seaout << label;

  auto block = [&](bool on, std::ofstream& out, auto text) {
    if (on) write_block16(w, out, text);
  };
  auto f = [](float v, int wd, int d) { return fw::F(v, wd, d); };
  // Heights.
  block(wavfld, w.wavfldout, [&](int i, int j) { return f(w.wheight(i, j), 7, 3); });
  block(total, w.totalout, [&](int i, int j) { return f(w.wheight(i, j), 7, 3); });
  block(swell, w.swellout, [&](int i, int j) { return f(w.hswell(i, j), 7, 3); });
  block(sea, w.seaout, [&](int i, int j) { return f(w.hsea(i, j), 7, 3); });
  block(setup, w.setupout, [&](int i, int j) { return f(w.wsetup(i, j), 7, 3); });
  // Periods.
  const bool deep = w.dmax >= 1.0f;
  block(wavfld, w.wavfldout,
        [&](int i, int j) { return deep ? f(w.wperiod(i, j), 5, 1) : f(w.wperiod(i, j), 7, 3); });
  block(total, w.totalout, [&](int i, int j) { return f(w.wperiod(i, j), 5, 1); });
  block(swell, w.swellout, [&](int i, int j) { return f(w.tswell(i, j), 5, 1); });
  block(sea, w.seaout, [&](int i, int j) { return f(w.tsea(i, j), 5, 1); });
  block(setup, w.setupout, [&](int i, int j) { return f(w.wlevel(i, j), 9, 4); });
  // Directions (already in the depth file's frame).
  auto dir = [&](float d) { return f(wave_written_direction(w, d), 6, 1); };
  block(wavfld, w.wavfldout, [&](int i, int j) { return dir(w.wdirec(i, j)); });
  block(total, w.totalout, [&](int i, int j) { return dir(w.wdirec(i, j)); });
  block(swell, w.swellout, [&](int i, int j) { return dir(w.dswell(i, j)); });
  block(sea, w.seaout, [&](int i, int j) { return dir(w.dsea(i, j)); });
  block(setup, w.setupout, [&](int i, int j) {
    const float d = wave_written_direction(w, w.wdirec(i, j));
    return f_point0(w.wsetup(i, j) < 0.0f ? d - 180.0f : d, 6);
  });
  for (std::ofstream* out : {&w.wavfldout, &w.totalout, &w.swellout, &w.seaout, &w.setupout, &w.brkout})
    if (out->is_open()) out->flush();
}

}  // namespace

// Final fields, row by row (q = qwork):
//   one pass:   H = sqrt(q^2 + hsave^2); with reflection D = atan2(q sin D + hs sin Ds, q cos D + hs cos Ds)
//   pass 2:     H = sqrt(q^2 + H1^2), D = atan2(q^2 sin D + H1^2 sin(D1 + pi), ...),
//               T = (T q^2 + T1 H1^2) / (q^2 + 1e-10 + H1^2), (H1, T1, D1) at (nip1 - i, njp1 - j)
void wave_final_fields(WaveModel& m) {
  WaveState& w = m.wave;
  const float rad = w.deg2radw;
  for (int j = 1; j <= w.njm; ++j)
    for (int i = 1; i <= w.nim; ++i) {
      const float q = w.qwork(i, j);
      if (w.lbrefl == 1) {
        const float th = w.wdirec(i, j) * rad, ths = w.dsave(i, j) * rad, hs = w.hsave(i, j);
        w.wdirec(i, j) =
            std::atan2(q * std::sin(th) + hs * std::sin(ths), q * std::cos(th) + hs * std::cos(ths)) / rad;
      }
      if (w.iview == 0) {
        w.wheight(i, j) = std::sqrt(q * q + w.hsave(i, j) * w.hsave(i, j));
      } else if (w.ipass == 2) {
        const int a = w.nip1 - i, b = w.njp1 - j;
        const float h1 = w.hsave(a, b), t1 = w.tsave(a, b), d1 = w.dsave(a, b);
        const float q2 = q * q, h2 = h1 * h1;
        w.wheight(i, j) = std::sqrt(q2 + h2);
        const float th = w.wdirec(i, j) * rad;
        w.wdirec(i, j) = std::atan2(q2 * std::sin(th) + h2 * std::sin(d1 + w.piw),
                                    q2 * std::cos(th) + h2 * std::cos(d1 + w.piw)) /
                         rad;
        w.wperiod(i, j) = (w.wperiod(i, j) * q2 + t1 * h2) / (q2 + 1.0e-10f + h2);
      } else {
        w.wheight(i, j) = q;
      }
    }
}

void wave_lateral_fill(WaveModel& m) {
  WaveState& w = m.wave;
  if (!(w.icur <= 0 && w.wdir == 0.0f && w.lbrefl == 0 && w.lblock == 0 && w.nstr1 == 0)) return;
  const int mid = w.njm / 2;
  if (mid < 1) return;
  for (int i = 1; i <= w.nim - 1; ++i) {
    if (w.nonuni2(i) == 1) break;
    const bool stress = w.irs > 0 && !(i + 2 <= w.nim && w.nonuni3(i) == 1);
    for (int j = 1; j <= w.njm; ++j) {
      if (j == mid) continue;
      w.wheight(i, j) = w.wheight(i, mid);
      w.wperiod(i, j) = w.wperiod(i, mid);
      w.wdirec(i, j) = w.wdirec(i, mid);
      if (w.ibk == 1) w.ibr(i, j) = w.ibr(i, mid);
      if (w.ibk >= 2) w.wdiss(i, j) = w.wdiss(i, mid);
      if (stress) {
        w.rsgx(i, j) = w.rsgx(i, mid);
        w.rsgy(i, j) = w.rsgy(i, mid);
      }
    }
  }
}

void WAVE_STEP_OUTPUT(WaveModel& m) {
  WaveState& w = m.wave;
  if (w.nim < 1 || w.njm < 1) return;
  output_work(w);
  wave_final_fields(m);
  if (w.lblock == 1) blocked_boundary_cells(w);
  if (w.imod == 0) wave_point_values(m);
  wave_lateral_fill(m);
  if (w.ipass != 1) breaking_and_stress_files(m);
  wave_setup_level(m);
  if (w.ipass == 1) return;
  directions_to_file_frame(w);
  if (w.ixmdf <= 0) field_files(m);
  wave_cell_spectra_output(m);
}

}  // namespace hov
