/*
 * Turns two stored wave levels into the forcing the flow reads. The levels are blended at the
 * model clock into the current fields, which the forcing step then limits by depth, ramps and
 * turns into wave length, orbital velocity and Stokes velocities. Everything works in place on
 * m.flow.waves, so wave_forcing_allocate has to come first. Ramping multiplies the current fields,
 * so each ramped step needs freshly blended or copied values.
 */
#include "core/wave_levels.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model.h"

namespace hov {

namespace {

constexpr int kLevelFields = 8;

// The result holds references, so writing through it changes m.flow.waves itself. The members are
// filled by position and the fields share one type, so a swapped pair would still compile.
WaveLevel level_of(WaveForcing& wf, int level) {
  HOV_VERIFY(level == 1 || level == 2, "a wave forcing level is 1 or 2");
  if (level == 1)
    return {wf.tswave1,   wf.waveh1, wf.wavet1,  wf.wavestrx1, wf.wavestry1,
            wf.wavediss1, wf.wbrk1,  wf.wunitx1, wf.wunity1};
  return {wf.tswave2, wf.waveh2, wf.wavet2, wf.wavestrx2, wf.wavestry2, wf.wavediss2, wf.wbrk2, wf.wunitx2, wf.wunity2};
}

// The eight current fields, in the order of WaveLevel::fields.
std::array<Array1<float>*, kLevelFields> current_fields(WaveForcing& wf) {
  // The time blend pairs these with the level fields by index; a change of order here must be made
  // in WaveLevel::fields too.
  return {&wf.waveh, &wf.wavet, &wf.wavestrx, &wf.wavestry, &wf.wavediss, &wf.wbrk, &wf.wunitx, &wf.wunity};
}

// Four arrays stand for the whole set, since wave_forcing_allocate sizes them all together.
void verify_allocated(const Model& m) {
  const WaveForcing& wf = m.flow.waves;
  const int nd = m.grid.ncellsD;
  HOV_VERIFY(wf.waveh.size() >= nd && wf.waveangle.size() >= nd && wf.waveh1.size() >= nd && wf.waveh2.size() >= nd,
             "the wave forcing fields are not allocated");
}

enum class Blend { level1, level2, weighted };

// omega^2 = g k tanh(k h), by Newton steps from the deep-water value.
double wave_number(double omega, double h, double g) {
  // The start is the larger of the deep-water and shallow-water values, both below the root
  // because tanh x is less than 1 and less than x. With g = 9.81, h = 1 and omega = 1 they are
  // 0.102 and 0.319, so 0.319 is used. The depth must be positive.
  double k = std::max(omega * omega / g, omega / std::sqrt(g * h));
  for (int it = 0; it < 50; ++it) {
    const double t = std::tanh(k * h);
    const double f = g * k * t - omega * omega;
    const double df = g * t + g * k * h * (1.0 - t * t);
    const double step = f / df;
    k -= step;
    // The test is relative to k; after 50 steps the last value is returned even if it has not
    // settled.
    if (std::fabs(step) < 1e-12 * k) break;
  }
  return k;
}

}  // namespace

WaveLevel wave_level(Model& m, int level) { return level_of(m.flow.waves, level); }

// Calling this again discards both levels and their times.
void wave_forcing_allocate(Model& m) {
  WaveForcing& wf = m.flow.waves;
  const int nd = m.grid.ncellsD;
  for (Array1<float>* a : {&wf.waveh, &wf.waveh1, &wf.waveh2}) a->assign(nd, 0.0f);
  for (Array1<float>* a : {&wf.wavet, &wf.wavet1, &wf.wavet2}) a->assign(nd, 1.0f);
  wf.waveangle.assign(nd, 0.0f);
  for (Array1<float>* a : {&wf.wbrk, &wf.wbrk1, &wf.wbrk2, &wf.wavediss, &wf.wavediss1, &wf.wavediss2})
    a->assign(nd, 0.0f);
  wf.wlen.assign(nd, 1.0f);
  wf.waveob.assign(nd, 0.0f);
  for (Array1<float>* a : {&wf.wavestrx, &wf.wavestry, &wf.wavestrx1, &wf.wavestry1, &wf.wavestrx2, &wf.wavestry2})
    a->assign(nd, 0.0f);
  for (Array1<float>* a : {&wf.wunitx, &wf.wunitx1, &wf.wunitx2, &wf.wunity, &wf.wunity1, &wf.wunity2})
    a->assign(nd, 0.0f);
  wf.rollflow.assign(nd, 0.0f);
  wf.tswave1 = wf.tswave2 = 0.0;
}

void copy_wave_level(Model& m, int from, int to) {
  verify_allocated(m);
  const WaveLevel src = wave_level(m, from), dst = wave_level(m, to);
  // Level numbers are checked above even when there is nothing to copy.
  if (from == to) return;
  const int nd = m.grid.ncellsD;
  dst.time = src.time;
  const std::array<Array1<float>*, kLevelFields> a = src.fields(), b = dst.fields();
#pragma omp parallel
  // Every thread walks all the fields and takes its share of each inner loop; no wait is needed
  // between fields because they are separate arrays.
  for (int f = 0; f < kLevelFields; ++f) {
    const Vec<const float> f1 = *a[static_cast<std::size_t>(f)];
    const Vec<float> f2 = *b[static_cast<std::size_t>(f)];
#pragma omp for schedule(static) nowait
    for (int i = 1; i <= nd; ++i) f2(i) = f1(i);
  }
}

void apply_wave_level(Model& m, int level, float ramp) {
  verify_allocated(m);
  WaveForcing& wf = m.flow.waves;
  const int nd = m.grid.ncellsD;
  const WaveLevel l = wave_level(m, level);
  const Vec<const float> h = l.waveh, t = l.wavet, fx = l.wavestrx, fy = l.wavestry, diss = l.wavediss, brk = l.wbrk,
                         ux = l.wunitx, uy = l.wunity;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= nd; ++i) {
    wf.waveh(i) = h(i);
    wf.wavet(i) = t(i);
    wf.wavestrx(i) = fx(i);
    wf.wavestry(i) = fy(i);
    wf.wavediss(i) = diss(i);
    wf.wunitx(i) = ux(i);
    wf.wunity(i) = uy(i);
    wf.wbrk(i) = brk(i);
    wf.waveangle(i) = std::atan2(uy(i), ux(i));
  }
  // The fields were just overwritten from the level, so repeated calls do not compound the ramp.
  ramp_wave_forcing(m, ramp);
}

void ramp_wave_forcing(Model& m, float ramp) {
  WaveForcing& wf = m.flow.waves;
  const int nd = m.grid.ncellsD;
  HOV_VERIFY(wf.waveh.size() >= nd, "the wave forcing fields are not allocated");
  // Wave energy goes with height squared, so the height takes the root: a ramp of 0.25 halves the
  // height and quarters the forcing. The ramp must not be negative.
  const float sqrtramp = std::sqrt(ramp);
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= nd; ++i) {
    wf.waveh(i) *= sqrtramp;
    wf.wavestrx(i) *= ramp;
    wf.wavestry(i) *= ramp;
    wf.wavediss(i) *= ramp;
  }
}

void wave_time_interpolation(Model& m) {
  verify_allocated(m);
  WaveForcing& wf = m.flow.waves;
  const double t = m.run.timesec;
  const int nd = m.grid.ncellsD;
  // If tswave1 is not before tswave2, one of the first two tests holds for every time, so the
  // weighted case has a positive time span.
  const Blend how = t <= wf.tswave1 ? Blend::level1 : t >= wf.tswave2 ? Blend::level2 : Blend::weighted;
  // The times are subtracted in 64 bits before narrowing. With levels at 3600 s and 7200 s, 4500 s
  // gives w = 0.25, and heights 1 and 2 blend to 1.25.
  const float w =
      how == Blend::weighted
          ? static_cast<float>((t - wf.tswave1) / (wf.tswave2 - wf.tswave1 + static_cast<double>(m.flow.tiny)))
          : 0.0f;
  const std::array<Array1<float>*, kLevelFields> cur = current_fields(wf), lv1 = wave_level(m, 1).fields(),
                                                 lv2 = wave_level(m, 2).fields();
  const Vec<float> ux = wf.wunitx, uy = wf.wunity, angle = wf.waveangle;

  // The field loops and the direction loop share one static schedule, so each
  // thread finishes its own cells' fields before it reads them again.
#pragma omp parallel
  {
    for (int f = 0; f < kLevelFields; ++f) {
      const auto k = static_cast<std::size_t>(f);
      const Vec<float> c = *cur[k];
      const Vec<const float> f1 = *lv1[k], f2 = *lv2[k];
      if (how == Blend::level1) {
#pragma omp for schedule(static) nowait
        for (int i = 1; i <= nd; ++i) c(i) = f1(i);
      } else if (how == Blend::level2) {
#pragma omp for schedule(static) nowait
        for (int i = 1; i <= nd; ++i) c(i) = f2(i);
      } else {
#pragma omp for schedule(static) nowait
        for (int i = 1; i <= nd; ++i) c(i) = f1(i) + w * (f2(i) - f1(i));
      }
    }
    const bool renormalise = how == Blend::weighted;
#pragma omp for schedule(static)
    for (int i = 1; i <= nd; ++i) {
      if (renormalise) {
        // A blend of two unit vectors is shorter than 1: (1, 0) and (0, 1) at w = 0.5 give (0.5,
        // 0.5), length 0.707. The floor avoids division by zero when opposite directions cancel.
        const float mag = std::max(std::sqrt(ux(i) * ux(i) + uy(i) * uy(i)), 1e-5f);
        ux(i) = ux(i) / mag;
        uy(i) = uy(i) / mag;
      }
      angle(i) = std::atan2(uy(i), ux(i));
    }
  }
}

// Call once after each time blend: the ramp and depth limit are written back into the fields they
// are read from, so a second call would ramp them again.
void wave_forcing_on_cells(Model& m, const LinearWaves& theory) {
  verify_allocated(m);
  HOV_VERIFY(theory.dispersion != nullptr && theory.orbital_velocity != nullptr,
             "the forcing step needs the linear wave theory");
  WaveForcing& wf = m.flow.waves;
  FlowState& f = m.flow;
  const int n = m.grid.ncells;
  const int nd = m.grid.ncellsD;

  // 1. Period floor.
  Array1<float>& wavet = wf.wavet;
  // This runs before the main loop because the period divides there, and it covers ghost cells,
  // which that loop leaves out.
  for (int i = 1; i <= nd; ++i)
    if (wavet(i) < 1.0f) wavet(i) = 1.0f;

  // 2. Depth limit, wave length, orbital velocity, ramp and wet factors, Stokes velocities:
  //      H = min(waveh, 1.5 h),  k, c from sigma = 2 pi / T,  L = 2 pi / k,
  //      waveob = Uorb(h, H, T, L) s d,  F *= ramp d,  waveh = H s d,
  //      (us, vs) = (wunitx, wunity) g waveh^2 / (16 h c)  (wet cells with the mass flux).
  //    A dry cell (often h = 0) is given the dispersion at 0.01 m and no division.
  const float ramp = m.run.ramp;
  const float sr = std::sqrt(ramp);
  const float grav = f.grav, twopi = f.twopi;
  const bool massflux = f.iwavflux == 1;
  const auto dispersion = theory.dispersion;
  const auto orbital_velocity = theory.orbital_velocity;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= n; ++i) {
    const float h = f.h(i);
    // In 2 m of water a 4 m wave is cut to 3 m.
    const float H = std::min(wf.waveh(i), 1.5f * h);
    const float sigma = twopi / wavet(i);
    const LinearWaves::Wave wc = dispersion(wf.waveangle(i), std::max(h, 0.01f), f.u(i), f.v(i), sigma);
    wf.wlen(i) = twopi / wc.k;
    const bool wet = f.idry(i) == 1;
    const float d = wet ? 1.0f : 0.0f;
    wf.waveob(i) = wet ? orbital_velocity(h, H, wavet(i), wf.wlen(i)) * sr * d : 0.0f;
    wf.wavestrx(i) = wf.wavestrx(i) * ramp * d;
    wf.wavestry(i) = ramp * wf.wavestry(i) * d;
    wf.waveh(i) = H * sr * d;
    // The height is already ramped by its root, so its square carries the ramp once. The wet test
    // comes first and keeps a dry cell's depth out of the division. For g = 9.81, waveh = 1, h = 2
    // and c = 4, q is 0.077.
    const float q = massflux && wet ? grav * 0.0625f * wf.waveh(i) * wf.waveh(i) / h / wc.c : 0.0f;
    f.us(i) = wf.wunitx(i) * q;
    f.vs(i) = wf.wunity(i) * q;
  }
}

void roller_energy_on_cells(Model& m, const Array2<int>& iwavfl, const Array2<float>& wwavfl,
                            const Array2<float>& rollwav) {
  WaveForcing& wf = m.flow.waves;
  const int nd = m.grid.ncellsD;
  HOV_VERIFY(wf.rollflow.size() >= nd, "the wave forcing fields are not allocated");
  const int niw = rollwav.extent(1), njw = rollwav.extent(2);
  const Array2<float>& F = rollwav;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= nd; ++c) {
    const int i = iwavfl(c, 1), j = iwavfl(c, 2);
    // An index below 1 marks a cell without a wave node, and it must be caught before F is
    // indexed.
    if (i < 1 || j < 1) {
      wf.rollflow(c) = 0.0f;
      continue;
    }
    // At the last row or column the neighbour index falls back on the node itself, so its value
    // takes both weights.
    const int ip = std::min(i + 1, niw), jp = std::min(j + 1, njw);
    wf.rollflow(c) =
        wwavfl(c, 1) * F(i, j) + wwavfl(c, 2) * F(ip, j) + wwavfl(c, 3) * F(ip, jp) + wwavfl(c, 4) * F(i, jp);
  }
}

void constant_wave_forcing(Model& m, float height, float period, float direction) {
  WaveForcing& w = m.flow.waves;
  const FlowState& f = m.flow;
  const int nd = m.grid.ncellsD;
  const float theta = direction * f.deg2rad;
  wave_forcing_allocate(m);
  const WaveLevel two = wave_level(m, 2);
  two.waveh.fill(height);
  two.wavet.fill(period);
  two.wunitx.fill(std::cos(theta));
  two.wunity.fill(std::sin(theta));
  // Equal levels make any later time blend return the same constant waves.
  copy_wave_level(m, 2, 1);
  apply_wave_level(m, 2, 1.0f);
  // The direction as given: atan2 of the unit vector would bring it into -pi..pi and
  // may differ from it in the last bit.
  w.waveangle.fill(theta);
  w.wlen.fill(0.0f);
  const double omega = 2.0 * 3.14159265358979 / period;
  for (int i = 1; i <= nd; ++i) {
    // The size tests come first so that h is not read beyond its end; a cell beyond the end of
    // idry is judged by depth alone.
    const bool wet = i <= f.h.size() && f.h(i) > f.hmin && (f.idry.size() < i || f.idry(i) == 1);
    if (!wet) continue;
    const double k = wave_number(omega, f.h(i), f.grav);
    w.wlen(i) = static_cast<float>(2.0 * 3.14159265358979 / k);
    // For a height of 1 m, period 6 s and depth 3 m, k is about 0.2045, giving a length of 30.7 m
    // and an orbital velocity of 0.80 m/s.
    w.waveob(i) = static_cast<float>(3.14159265358979 * height / (period * std::sinh(k * f.h(i))));
  }
}

}  // namespace hov
