// A wave pass prepared in memory as the wave model's pass preparation leaves it for the
// march: grid and total depth in the march orientation (imod 0), cell kinds and the
// deep-column count, corner depths, column minima, direction and frequency bins, the
// step spectrum scaled to energy per bin, input height, peak direction and period, and
// the per-row start values. No frequency regrouping: the bins given are the bins used.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace hov {
struct WaveModel;
}

namespace hov::test {

struct WavePassSpec {
  int ni = 10, nj = 5;          // columns (march direction) and rows
  float dx = 5.0f, dy = 5.0f;   // cell sizes, m (dx is also the header's dxw)
  std::function<float(int, int)> depth = [](int, int) { return 10.0f; };  // total depth of cell (i, j), m
  std::vector<std::pair<int, int>> blocked;  // blocked cells (i, j): dried, then kind -1
  int ndir = 35;                              // direction bins of 180/(ndir + 1) degrees
  std::vector<float> freqs = {0.1f};          // frequencies in use, Hz
  // Energy density (m2 / (Hz rad)) at frequency f and bin direction theta (radians).
  std::function<float(float, float)> density = [](float, float) { return 1.0f; };
  float target_hs = 0.0f;  // > 0: the spectrum is scaled to this input height
  float wspd = 0.0f, akap = 1.0f;
  int iproc = 1;  // the wave model's threads (also set as the team's count)
};

// Sets up m.wave for one pass as described (allocating it to the grid) and returns the
// deep-column count the march receives.
int prepare_wave_pass(WaveModel& m, const WavePassSpec& s);

// JONSWAP frequency spectrum of height hs (m) and peak period tp (s), peak factor gamma,
// with cos^(2 spread) directional spreading about theta0 (radians); not normalised (use
// target_hs).
std::function<float(float, float)> jonswap_density(float tp, float gamma, float spread, float theta0);

}  // namespace hov::test
