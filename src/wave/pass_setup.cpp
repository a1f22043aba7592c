#include "wave/pass_setup.h"

#include "model.h"
#include "wave/wave_messages.h"

namespace hov {

void wave_pass_reset(Model& m) {
  WaveState& w = m.wave;
  w.kcell.fill(1);
  w.ibr.fill(0);
  w.wdiss.fill(0.0f);
  w.spec.fill(0.0f);
  w.iprpw = w.iprp;
  w.jd1 = 1;
  w.ifast = 0;
  if (w.ipass <= 1) {
    for (Array2<float>* f : {&w.ucur, &w.vcur, &w.uwnd, &w.vwnd, &w.hswell, &w.tswell, &w.dswell, &w.hsea, &w.tsea,
                             &w.dsea, &w.rsgx, &w.rsgy})
      f->fill(0.0f);
  }
  m.io.con.line(" ");
  m.io.con.line(" inside time loop, itms = " + free_num(w.itms));
  if (steered(m)) m.io.diag.say("inside time loop, itms = " + free_num(w.itms));
  m.io.con.line(" ");
  w.nfw = w.nfreq;
  w.jd2 = w.ndir;
  w.freqw = w.freq;
}

void wave_step_depth(Model& m) {
  WaveState& w = m.wave;
  if (w.ipass == 2) return;
  if (steered(m)) {
    for (int j = 1; j <= w.nj; ++j)
      for (int i = 1; i <= w.ni; ++i) {
        float level = w.etain(i, j);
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
  // Placeholder: the next block of the water-level file is read by the wave model's
  // pass preparation; until then the step keeps the current depth and level.
}

// Placeholder: replaced by the wave model's pass preparation (bins, input energy, calm
// test) and the wave solver options (fast mode, nested spectra).
bool wave_pass_spectrum(Model& /*m*/) { return false; }

// Placeholder: replaced by the wave model's pass preparation (grid orientation); until
// then every pass runs on the grid as read.
void wave_pass_orientation(Model& m) {
  WaveState& w = m.wave;
  w.imod = 0;
  w.nim = w.ni;
  w.njm = w.nj;
  w.nip1 = w.nim + 1;
  w.njp1 = w.njm + 1;
  for (int i = 1; i <= w.ni; ++i) w.dxm(i) = w.dxa(i);
  for (int j = 1; j <= w.nj; ++j) w.dym(j) = w.dya(j);
}

// Placeholder: replaced by the wave model's pass preparation and the wave solver
// (per-step fields, cell kinds, reflection cells, regrouping, march set-up values).
void wave_pass_fields(Model& /*m*/, int& kdeep) { kdeep = 1; }

void wave_turn_combined_fields(Model& m) {
  WaveState& w = m.wave;
  Array2<float>& scratch = w.turnwork;
  for (Array2<float>* f : {&w.hswell, &w.tswell, &w.dswell, &w.hsea, &w.tsea, &w.dsea}) {
    scratch = *f;
    for (int j = 1; j <= w.njm; ++j)
      for (int i = 1; i <= w.nim; ++i) (*f)(i, j) = scratch(w.nip1 - i, w.njp1 - j);
  }
}

}  // namespace hov
