// Interpolation between the flow grid and the wave grid: the two maps with their
// cache files, the flow fields handed to the wave grid before a wave run and the
// wave results brought back to the flow cells.
#pragma once

namespace hov {

struct Model;

// Flow-to-wave interpolation coefficients (iflwav, wflwav), from the cache file
// flwavfile when it matches the grids, else computed and saved.
void INTPCOEF_FLWAV(Model& m);
// Wave-to-flow interpolation coefficients (iwavfl, wwavfl), from the cache file
// wavflfile when it matches the grids, else computed and saved.
void INTPCOEF_WAVFL(Model& m);
// The present flow state on the wave grid: depth (with sediment transport), water
// level by the method iwsemeth with tide1 and tide2, currents turned into the wave
// grid's axes; written into the wave model's depin, etain, uin, vin.
void FLOW_TO_WAVE(Model& m);
// The wave model's results interpolated to the flow grid into the level-2 wave
// forcing fields (waveh2, wavet2, wavestrx2, wavestry2, wunitx2, wunity2, wbrk2,
// wavediss2), turned into the flow grid's frame.
void GETWAVE(Model& m);

}  // namespace hov
