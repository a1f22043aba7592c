#include <cmath>
#include <span>

#include "datafile/xmdf.h"
#include "model.h"
#include "steering/roller.h"
#include "wave/wave_data_file.h"

namespace hov {

// Value (j - 1) niw + i of a step is node (i, j): the storage order of the wave-grid
// arrays. Reads and writes: see roller.h.
void ROLLER_XMDF_OUT(Model& m, const Array2<float>& e, const Array2<float>& rx, const Array2<float>& ry) {
  SteeringState& s = m.steer;
  const int ni = s.niw, nj = s.njw;
  const int n = ni * nj;
  if (n < 1) return;
  Array1<float> energy(n), mag(n), diss(n), stress(2 * static_cast<std::ptrdiff_t>(n));
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i) {
      const int k = (j - 1) * ni + i;
      const float x = rx(i, j), y = ry(i, j);
      energy(k) = 0.5f * e(i, j);
      mag(k) = std::sqrt(x * x + y * y);
      diss(k) = s.disswav(i, j);
      stress(2 * k - 1) = x;
      stress(2 * k) = y;
    }
  // The model time of the wave run the roller follows, as the wave data file stamps it.
  const double time = m.wave.call.time;
  auto values = [](const Array1<float>& a) {
    return std::span<const float>(a.data(), static_cast<std::size_t>(a.size()));
  };

  // The library is opened for use here whatever the wave model's own output settings.
  XfStatus st = 0;
  XF_INITIALIZE(st);
  const std::string& name = m.wave.names.xmdfname;
  // Without a wave data file of the wave model's own (ixmdf < 1) nothing has replaced (or,
  // at a hot start, continued) a file of an earlier run: the roller's first write does, as
  // the wave model's would.
  WaveModel wave{m.wave, m.io};
  if (!s.rollxmdf && m.wave.ixmdf < 1) wave_data_file_start(wave, name, time);
  s.rollxmdf = true;
  WaveDataFile f(
      wave, name,
      {.vecloc_x = 3, .vecloc_y = 4, .reftime = WaveDatasetStyle::Reftime::on_create, .julian = m.flow.reftime});
  f.open();
  f.open_dataset_group();
  f.append("Roller_Energy", WaveDatasetKind::scalar, time, values(energy), n);
  f.append("Roller_Stress_Mag", WaveDatasetKind::scalar, time, values(mag), n);
  f.append("Dissipation", WaveDatasetKind::scalar, time, values(diss), n);
  f.append("Roller_Stress", WaveDatasetKind::vector, time, values(stress), n);
  f.close();
}

}  // namespace hov
