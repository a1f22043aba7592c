// The writers of the wave forcing on the flow cells (m.flow.waves): its start
// values, the copy between its two levels, a level applied with the start ramp
// and the time blend of the two levels. The steering, the wave start-up of run
// modes 3 and 4 and sediment's constant waves write the forcing through these.
#pragma once

namespace hov {

struct Model;

// Sizes every field of m.flow.waves to ncellsD cells with its start values:
// heights, forcing, dissipation, breaking index, unit vectors, waveangle, waveob
// and rollflow 0; periods and wlen 1. The level times keep their values.
// Reads m.grid.ncellsD; writes m.flow.waves.
void wave_forcing_allocate(Model& m);

// Wave level 1 := wave level 2, all eight fields, every cell 1..ncellsD.
void wave_level1_from_level2(Model& m);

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

}  // namespace hov
