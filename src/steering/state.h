// State of the steering subsystem (m.steer): the coupling settings read from
// the steering cards, and the steering cycle counter.
//
// The run mode, the coupling switches, the steering interval and the
// water-level method are start-up choices and live in m.run (irunmode, waveon,
// flowon, lcardin, dtsteer, iwsemeth, wavsimfile, simdir, flowpath).
#pragma once

#include <array>
#include <string>

namespace hov {

// Slots of SteeringState::wvdsetpath, one per wave dataset card.
enum WaveDatasetSlot : int {
  kWaveRstressDset = 0,  // WAVE_RSTRESS_DATASET (radiation-stress forcing, a vector dataset)
  kWaveHeightDset,       // WAVE_HEIGHT_DATASET
  kWavePeriodDset,       // WAVE_PERIOD_DATASET
  kWaveDirectionDset,    // WAVE_DIRECTION_DATASET
  kWaveDissDset,         // WAVE_DISS_DATASET
  kWaveDsetCount
};

struct SteeringState {
  int ncycle = 0;           // steering cycle counter (wave runs, or wave dataset steps)
  int iextrapfl = 2;        // flow-to-wave extrapolation distance: 1 given, 2 automatic
  float extrapfl = 0.0f;    // given flow-to-wave extrapolation distance, m
  int iextrapwv = 2;        // wave-to-flow extrapolation distance: 1 given, 2 automatic
  float extrapwv = 0.0f;    // given wave-to-flow extrapolation distance, m
  std::string wavprojname;  // base name of the ".sim" file named on HOV-WAVE_SIM_FILE
  // Dataset paths inside the grid file of the wave dataset cards (run mode 4), by WaveDatasetSlot.
  std::array<std::string, kWaveDsetCount> wvdsetpath;
};

}  // namespace hov
