// The one writer of the wave forcing on the flow cells (m.flow.waves) and the one form
// of a wave level.
//
// Everything that changes the forcing goes through this header: its start values, the
// copy of one level into the other, a level applied with the start ramp, the time blend
// of the two levels, the forcing step's depth limit and ramp with the fields derived
// from them, the roller energy on the flow cells and sediment's constant waves. The
// values of a new level (a wave run taken over by GETWAVE, a step of run mode 4's
// datasets, the levels of a hot-start file) are written into the WaveLevel that
// wave_level gives. Every other source reads the forcing through a const reference
// (the test layers_wave_forcing_written_through_wave_levels keeps it so).
#pragma once

#include <array>

#include "platform/arrays.h"

namespace hov {

struct Model;

// One wave forcing level, 1 or 2, as m.flow.waves holds it: its time (s on the model
// clock) and its eight fields on the flow cells, ncellsD each (level 1: tswave1,
// waveh1, wavet1, ...; level 2: tswave2, waveh2, ...).
struct WaveLevel {
  double& time;
  Array1<float>& waveh;     // height, m
  Array1<float>& wavet;     // period, s
  Array1<float>& wavestrx;  // radiation-stress forcing, x
  Array1<float>& wavestry;  //   and y
  Array1<float>& wavediss;  // breaking dissipation
  Array1<float>& wbrk;      // breaking index
  Array1<float>& wunitx;    // unit vector of the direction, x
  Array1<float>& wunity;    //   and y

  // The eight fields in the order above.
  std::array<Array1<float>*, 8> fields() const {
    return {&waveh, &wavet, &wavestrx, &wavestry, &wavediss, &wbrk, &wunitx, &wunity};
  }
};

// Level `level` (1 or 2) of m.flow.waves.
WaveLevel wave_level(Model& m, int level);

// Sizes every field of m.flow.waves to ncellsD cells with its start values: heights,
// forcing, dissipation, breaking index, unit vectors, waveangle, waveob and rollflow 0;
// periods and wlen 1; both level times 0. Reads m.grid.ncellsD; writes m.flow.waves.
void wave_forcing_allocate(Model& m);

// Level `to` := level `from` (1 or 2): its time and its eight fields, every cell
// 1..ncellsD.
void copy_wave_level(Model& m, int from, int to);

// The current fields from wave level `level` (1 or 2) with the ramp r, every cell
// 1..ncellsD: waveh = level height x sqrt(r); wavestrx, wavestry, wavediss = level
// value x r; wavet, wunitx, wunity, wbrk as in the level; waveangle = atan2(wunity,
// wunitx) (radians). Reads m.grid.ncellsD; writes m.flow.waves.
void apply_wave_level(Model& m, int level, float ramp);

// The current fields with the ramp r, every cell 1..ncellsD: waveh x= sqrt(r);
// wavestrx, wavestry, wavediss x= r (the ramp of apply_wave_level, and of a hot start on
// the blend of the levels it continues).
// Reads m.grid.ncellsD; writes m.flow.waves.
void ramp_wave_forcing(Model& m, float ramp);

// The eight current wave fields (waveh, wavet, wavestrx, wavestry, wavediss, wbrk,
// wunitx, wunity) at the clock timesec, every cell 1..ncellsD:
//   timesec <= tswave1: level 1;  timesec >= tswave2: level 2;
//   between: f = f1 + w (f2 - f1), w = (timesec - tswave1) / (tswave2 - tswave1 + tiny),
//   then (wunitx, wunity) /= max(|(wunitx, wunity)|, 1e-5);
// and in every case waveangle = atan2(wunity, wunitx) (radians).
// Reads m.run.timesec, m.flow.waves (levels, tswave1, tswave2), m.flow.tiny; writes m.flow.waves.
void wave_time_interpolation(Model& m);

// The linear wave theory the forcing step takes from its caller (the wave model's).
struct LinearWaves {
  struct Wave {
    float k = 0.0f;  // wave number, rad/m
    float c = 0.0f;  // phase speed, m/s
  };
  // The wave of angular frequency sigma travelling in direction angle (radians, flow
  // grid frame) in depth h on the current (u, v).
  Wave (*dispersion)(float angle, float h, float u, float v, float sigma) = nullptr;
  // The bottom orbital velocity (m/s) of height H, period T and wave length L in depth h.
  float (*orbital_velocity)(float h, float H, float T, float L) = nullptr;
};

// The forcing the flow reads, from the current fields after the time blend, with
// s = sqrt(ramp) and d = 1 in a wet cell, 0 in a dry one:
// 1. wavet >= 1 s in every cell 1..ncellsD;
// 2. every active cell: H = min(waveh, 1.5 h); (k, c) = dispersion(waveangle, max(h,
//    0.01), u, v, 2 pi / wavet); wlen = 2 pi / k; waveob = orbital_velocity(h, H,
//    wavet, wlen) s d (0 in a dry cell); wavestrx, wavestry *= ramp d; waveh = H s d;
//    (us, vs) = (wunitx, wunity) g waveh^2 / (16 h c) when the wave mass flux is on
//    and the cell wet, else 0.
// Ghost cells keep the blended values (period floor aside).
// Reads m.flow (h, u, v, idry, grav, twopi, iwavflux), m.run.ramp, m.grid; writes
// m.flow.waves (wavet, waveh, wavestrx, wavestry, wlen, waveob) and m.flow (us, vs).
void wave_forcing_on_cells(Model& m, const LinearWaves& theory);

// The roller energy on the flow cells, rollflow, from the roller's energy F on the wave
// grid (niw x njw nodes) by the wave-to-flow map (iwavfl (ncellsD, 2), wwavfl (ncellsD,
// 4)), every cell 1..ncellsD:
//   rollflow(c) = w1 F(i, j) + w2 F(ip, j) + w3 F(ip, jp) + w4 F(i, jp),
//   (i, j) = iwavfl(c, 1..2), ip = min(i + 1, niw), jp = min(j + 1, njw);
// 0 where the map has no node. Writes m.flow.waves.rollflow.
void roller_energy_on_cells(Model& m, const Array2<int>& iwavfl, const Array2<float>& wwavfl,
                            const Array2<float>& rollwav);

// Constant waves of height H (m), period T (s) and direction (degrees counter-clockwise
// from the flow grid's x axis): the forcing allocated (wave_forcing_allocate), both
// levels height H, period T, unit vector (cos theta, sin theta) with theta = direction
// deg2rad, the rest at its start values; the current fields level 2 without a ramp, with
// waveangle theta as given; from linear theory at the depth h of each wet cell (h >
// hmin, and idry 1 where it is set): wlen = 2 pi / k with omega^2 = g k tanh(k h),
// omega = 2 pi / T, and waveob = pi H / (T sinh(k h)); wlen 0 and waveob 0 elsewhere.
// Reads m.grid.ncellsD, m.flow (h, idry, hmin, grav, deg2rad); writes m.flow.waves.
void constant_wave_forcing(Model& m, float height, float period, float direction);

}  // namespace hov
