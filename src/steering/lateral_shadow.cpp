#include "steering/lateral_shadow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model.h"
#include "platform/format.h"

namespace hov {

namespace {

// The sides of the wave grid, as SteeringState::shadowwarned holds them.
enum Side : int { kFirstRow = 0, kLastRow, kFirstColumn, kLastColumn };

std::string side_name(const SteeringState& s, int side) {
  switch (side) {
    case kFirstRow:
      return "first row (j = 1)";
    case kLastRow:
      return "last row (j = " + std::to_string(s.njw) + ")";
    case kFirstColumn:
      return "first column (i = 1)";
    default:
      return "last column (i = " + std::to_string(s.niw) + ")";
  }
}

// A direction of the unturned wave grid's frame.
struct Dir {
  double x = 0.0, y = 0.0;
  double dot(double px, double py) const { return x * px + y * py; }
};

// The shadow of one wave run: the side, its source node and the cells it covers.
struct Shadow {
  int side = kFirstRow;
  int source = 0;         // the source node's column (side along a row) or row (along a column)
  double angle = 0.0;     // the waves' angle to the side, degrees
  int cells = 0;          // wet flow cells with waves in the shadow
  double reach = 0.0;     // largest distance of their centres from the shadow's line, m
  double widening = 0.0;  // largest distance, across the side, of their centres from the line, m
};

// The shadow of the run's waves on the flow grid; no cells when there is none.
Shadow lateral_shadow(const Model& m) {
  const SteeringState& s = m.steer;
  const int niw = s.niw, njw = s.njw;
  Shadow sh;
  if (niw < 1 || njw < 1) return sh;
  // The march of the run (a two-pass run brings the incident waves in its first pass,
  // which marches the grid as read): along +x, +y, -x or -y of the unturned grid.
  const int k = m.wave.iview == 1 ? 0 : m.wave.imod;
  const Dir march = k == 1 ? Dir{0, 1} : k == 2 ? Dir{-1, 0} : k == 3 ? Dir{0, -1} : Dir{1, 0};
  const Dir across{-march.y, march.x};  // to the left of the march
  const bool along_rows = k == 0 || k == 2;

  // The offshore mean direction: the march's seaward column (column 1 or niw, row 1 or njw).
  double sx = 0.0, sy = 0.0;
  const int seaward = k == 0 || k == 1 ? 1 : along_rows ? niw : njw;
  const int nline = along_rows ? njw : niw;
  for (int l = 1; l <= nline; ++l) {
    const int i = along_rows ? seaward : l, j = along_rows ? l : seaward;
    const double h = s.hgtwav(i, j);
    if (!(h > 0.0)) continue;
    sx += h * h * s.wunitxwav(i, j);
    sy += h * h * s.wunitywav(i, j);
  }
  const double a = march.dot(sx, sy), c = across.dot(sx, sy);
  if (!(a > 0.0) || c == 0.0) return sh;  // no waves, or none that cross a side
  const double tanphi = std::fabs(c) / a, cosphi = a / std::hypot(a, c);
  sh.angle = std::atan2(std::fabs(c), a) * 180.0 / M_PI;

  // The side they cross: inward is +across when they go to the left of the march.
  const Dir inward = c > 0.0 ? across : Dir{-across.x, -across.y};
  double lx = 0.0, ly = 0.0;
  for (int i = 1; i <= niw; ++i) lx += s.dxwav(i);
  for (int j = 1; j <= njw; ++j) ly += s.dywav(j);
  // Distance from the side inward: the side lies where inward . p is least.
  const double base = std::min({inward.dot(0, 0), inward.dot(lx, 0), inward.dot(0, ly), inward.dot(lx, ly)});
  if (along_rows) {
    sh.side = inward.y > 0.0 ? kFirstRow : kLastRow;
  } else {
    sh.side = inward.x > 0.0 ? kFirstColumn : kLastColumn;
  }
  const int nacross = along_rows ? njw : niw;
  if (nacross < 2) return sh;
  const int edge = (sh.side == kFirstRow || sh.side == kFirstColumn) ? 1 : nacross;
  const int next = edge == 1 ? 2 : nacross - 1;

  // The source: the first node of the side, in the march's order, that is wet and where
  // the bed changes across the side.
  const int nalong = along_rows ? niw : njw;
  const bool forward = k == 0 || k == 1;
  double source_at = 0.0;  // along the march: the source node's seaward face
  for (int n = 1; n <= nalong && sh.source == 0; ++n) {
    const int l = forward ? n : nalong + 1 - n;
    const int i = along_rows ? l : edge, j = along_rows ? edge : l;
    const int i2 = along_rows ? l : next, j2 = along_rows ? next : l;
    const float d = s.depwav(i, j), d2 = s.depwav(i2, j2);
    const float gap = std::hypot(s.xcolwav(i2) - s.xcolwav(i), s.yrowwav(j2) - s.yrowwav(j));
    if (!(d > 0.0f) || !(std::fabs(d - d2) > kShadowCrossSlope * gap)) continue;
    sh.source = l;
    source_at = march.dot(s.xcolwav(i), s.yrowwav(j)) - 0.5 * (along_rows ? s.dxwav(i) : s.dywav(j));
  }
  if (sh.source == 0) return sh;

  // The wet flow cells with waves between the side and the line from the source.
  for (int cell = 1; cell <= m.grid.ncells; ++cell) {
    if (m.flow.idry(cell) != 1) continue;
    float weight = 0.0f;
    for (int q = 1; q <= 4; ++q) weight += std::fabs(s.wwavfl(cell, q));
    if (!(weight > 1e-6f)) continue;
    const double x = s.xcellwav(cell), y = s.ycellwav(cell);
    const double along = march.dot(x, y) - source_at;
    if (!(along > 0.0)) continue;
    const double gap = along * tanphi - (inward.dot(x, y) - base);
    if (!(gap > 0.0)) continue;
    ++sh.cells;
    sh.widening = std::max(sh.widening, gap);
    sh.reach = std::max(sh.reach, gap * cosphi);
  }
  return sh;
}

}  // namespace

void check_lateral_shadow(Model& m) {
  const Shadow sh = lateral_shadow(m);
  SteeringState& s = m.steer;
  // A shadow that reaches less than a wave cell beyond the line is below what the wave
  // grid resolves; a side is named again only for a wave cell more.
  float cell = 0.0f;
  for (int i = 1; i <= s.niw; ++i) cell = std::max(cell, s.dxwav(i));
  for (int j = 1; j <= s.njw; ++j) cell = std::max(cell, s.dywav(j));
  float& said = s.shadowwarned[static_cast<std::size_t>(sh.side)];
  if (sh.cells == 0 || !(sh.widening > std::max(said, 0.0f) + cell)) return;
  said = static_cast<float>(sh.widening);
  const std::string side = side_name(s, sh.side);
  const bool along_rows = sh.side == kFirstRow || sh.side == kLastRow;
  m.io.say_both("WARNING: Wave run " + std::to_string(s.ncycle) + ": the side of the wave grid of " +
                m.wave.names.depfile + " along its " + side + " casts a shadow over " + std::to_string(sh.cells) +
                (sh.cells == 1 ? " wet flow cell" : " wet flow cells") + ": the waves cross that side at " +
                fw::F(sh.angle, 0, 1) +
                " degrees (their offshore mean direction) and the sea bed changes across it from its " +
                (along_rows ? "column " : "row ") + std::to_string(sh.source) +
                " on, so downwave of the line the waves follow from there they are the wave model's guess");
  m.io.say_both("  The shadow reaches " + fw::F(sh.reach, 0, 1) +
                " m into the flow grid: the wave grid must reach at least " + fw::F(sh.widening, 0, 1) +
                " m farther beyond its " + side);
}

}  // namespace hov
