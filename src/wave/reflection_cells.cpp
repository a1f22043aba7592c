#include "wave/reflection_cells.h"

#include <algorithm>
#include <string>

#include "platform/io.h"
#include "wave/grid_orientation.h"
#include "wave/state.h"
#include "wave/wave_messages.h"

namespace hov {

namespace {

// The coefficient of a listed cell: the option's constant, or with a field (option 2 or
// more) the field's value at the cell's file position unless it exceeds 1.
float reflection_coefficient(const WaveState& w, int option, float constant, const Array2<float>& field, int i,
                             int j) {
  if (option <= 1) return constant;
  const WaveCellIndex c = wave_file_cell(w.imod, w.ni, w.nj, i, j);
  const float v = field(c.i, c.j);
  return v > 1.0f ? constant : v;
}

// Face angle (degrees) of a forward-reflection cell; a later match overwrites an earlier one.
float forward_angle(const Array2<int>& k, int i, int j) {
  auto land = [&](int a, int b) { return k(a, b) >= 4; };
  float ang = 0.0f;
  if (land(i - 1, j - 1) && !land(i + 1, j - 1)) ang = 45.0f;
  if (land(i - 1, j + 1) && !land(i + 1, j + 1)) ang = -45.0f;
  if (land(i + 1, j - 1) && !land(i - 1, j - 1)) ang = -45.0f;
  if (land(i + 1, j + 1) && !land(i - 1, j + 1)) ang = 45.0f;
  if (land(i - 1, j) && land(i + 1, j + 1)) ang = 30.0f;
  if (land(i - 1, j) && land(i + 1, j - 1)) ang = -30.0f;
  if (land(i + 1, j) && land(i - 1, j + 1)) ang = -30.0f;
  if (land(i + 1, j) && land(i - 1, j - 1)) ang = 30.0f;
  return ang;
}

// Face angle (degrees) of a backward-reflection cell (a dry cell ahead at (i + 1, j)).
float backward_angle(const Array2<int>& k, int nj, int i, int j) {
  const int jl = std::max(j - 1, 1), ju = std::min(j + 1, nj);
  float ang = 0.0f;
  if (k(i + 1, ju) == 0 && k(i + 1, jl) != 0) ang = 30.0f;
  if (k(i + 1, jl) == 0 && k(i + 1, ju) != 0) ang = -30.0f;
  if (k(i, ju) == 0 && k(i, jl) != 0) {
    ang = 45.0f;
    if (k(i + 1, jl) == 0) ang = 30.0f;
  }
  if (k(i, jl) == 0 && k(i, ju) != 0) {
    ang = -45.0f;
    if (k(i + 1, ju) == 0) ang = -30.0f;
  }
  if (j == 1) {
    ang = 0.0f;
    if (k(i, ju) == 0) ang = -30.0f;
    if (k(i - 1, ju) == 0) ang = -45.0f;
  }
  if (j == nj) {
    ang = 0.0f;
    if (k(i, jl) == 0) ang = 30.0f;
    if (k(i - 1, jl) == 0) ang = 45.0f;
  }
  return ang;
}

// The count line of a list ("... =" with the count) and, past its limit, the stop
// ("... >" with the limit).
void report(WaveModel& m, const std::string& count_text, const std::string& over_text, int count, int limit) {
  wave_say(m, count_text + " " + free_num(count));
  if (count > limit)
    wave_stop(m,
              {" " + over_text + " " + free_num(limit), " Need to increase total reflection cells",
               " allowed -- Stop run"},
              "");
  wave_line(m, " ");
}

}  // namespace

void wave_reflection_cells(WaveModel& m) {
  WaveState& w = m.wave;
  const Array2<int>& k = w.kcell;

  w.nfrc = 0;
  for (int j = 2; j <= w.nj - 1 && w.nfrc <= kMaxFwdRefl; ++j)
    for (int i = 2; i <= w.ni - 1; ++i) {
      if (k(i, j) != 4 && k(i, j) != 5) continue;
      if (w.nfrc == kMaxFwdRefl) {  // the overflow mark: no entry is stored
        w.nfrc = kMaxFwdRefl + 1;
        break;
      }
      const int e = ++w.nfrc;
      w.ijfr(1, e) = i;
      w.ijfr(2, e) = j;
      w.angfr(e) = forward_angle(k, i, j);
      w.cfr(e) = reflection_coefficient(w, w.iark, w.ark, w.frfl, i, j);
    }

  w.nbrc = 0;
  for (int j = 1; j <= w.nj && w.nbrc <= kMaxBckRefl; ++j)
    for (int i = 2; i <= w.ni - 1; ++i) {
      if (k(i, j) == 0 || k(i + 1, j) != 0) continue;
      if (w.nbrc == kMaxBckRefl) {
        w.nbrc = kMaxBckRefl + 1;
        break;
      }
      const int e = ++w.nbrc;
      w.ijbr(1, e) = i;
      w.ijbr(2, e) = j;
      w.angbr(e) = backward_angle(k, w.nj, i, j);
      w.cbr(e) = reflection_coefficient(w, w.iarkr, w.arkr, w.brfl, i, j);
    }

  if (w.iark >= 1)
    report(m, "Total forward reflection cells  =", "Total forward reflection cells >", w.nfrc, kMaxFwdRefl);
  if (w.iarkr >= 1)
    report(m, "Total backward reflection cells =", "Total backward reflection cells >", w.nbrc, kMaxBckRefl);
}

}  // namespace hov
