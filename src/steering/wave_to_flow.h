// The wave-to-flow transfer: the result of an in-line wave run as the level-2 wave
// forcing on the flow cells.
#pragma once

namespace hov {

struct Model;

// Takes the wave model's results over onto the unturned wave grid (by the step's imod;
// the forcing turned from the march's axes into the wave grid's), derives the dissipation and the Stokes-drift terms
// (WAVE_CELERITY), smooths with the surf-zone masks of the smoothed breaking index B (dissipation smoothed where B <
// 0.9; forcing smoothed where 0.2 < B < 0.9, 0 where B <= 0.2, kept where B >= 0.9; period smoothed; breaking index
// smoothed), lets the roller add its forcing (calcroller), interpolates the eight fields onto the flow cells into wave
// level 2 (wave_level(m, 2): waveh2, wavet2, wavestrx2, wavestry2, wunitx2, wunity2, wbrk2, wavediss2) and turns both
// vectors by anglefl - azimuth into the flow grid's axes. Every direction arrives in the unturned wave grid's frame.
void GETWAVE(Model& m);

}  // namespace hov
