// The shadow of the wave grid's lateral sides on the flow grid (run mode 3).
//
// The wave model marches across its grid from the seaward side; along the two sides
// that run with the march (the first and last rows of the marched grid) it knows
// nothing of the waves beyond the grid and takes each side row's own spectrum as the
// waves that come in across the side. That is right only where the sea bed does not
// change across the side (a coast uniform along the side). Elsewhere the error is carried
// into the grid with the waves: from the first point of the side, seaward first, where
// the bed changes across it, the part of the grid downwave of the line the waves follow
// from there (at their offshore mean direction) holds the wave model's guess, not the
// waves of the sea beyond. A flow grid that reaches into that shadow gets waves (and a
// wave forcing, and a longshore current) that differ from those of the open sea.
#pragma once

namespace hov {

struct Model;

// The slope of the bed across a side (m per m, between the side row and the next row
// inward) above which the side casts a shadow: below it the side row's own waves are
// those of the sea beyond.
inline constexpr float kShadowCrossSlope = 1.0e-3f;

// After a wave run (GETWAVE has taken its results over): the side the waves of this run
// come in across (their mean direction along the march's seaward column, height-squared
// weighted, from hgtwav, wunitxwav, wunitywav), the first node of that side (seaward
// first) where the still-water depth depwav changes across the side by more than
// kShadowCrossSlope times the distance to the next node inward, and the wet flow cells
// (idry 1) that get waves (a weight of their wave-to-flow map) and whose centres lie
// downwave of that node and between the side and the line the waves follow from its
// seaward face. When there are such cells, one warning (console and diagnostics file)
// names the side, the waves' angle to it, the node, the count of cells, how far the
// shadow reaches into the flow grid (the largest distance of such a centre from the
// line) and how much farther the wave grid must reach beyond the side (the largest
// distance, across the side, of such a centre from the line). A side is named again at a
// later wave run only when its shadow needs more than one wave cell more than was
// said. Reads steer (niw, njw, dxwav, dywav, xcolwav, yrowwav, xcellwav, ycellwav,
// depwav, hgtwav, wunitxwav, wunitywav, wwavfl, ncycle), wave (imod, iview, the depth
// file's name), flow.idry. Writes steer.shadowwarned.
void check_lateral_shadow(Model& m);

}  // namespace hov
