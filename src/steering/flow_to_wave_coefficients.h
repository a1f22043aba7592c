// The flow-to-wave map: for every wave node a stencil of at most four flow cells
// and their weights, built once per run (or read from its cache file), and the
// triangle helpers of its rules.
#pragma once

#include <string_view>

#include "platform/arrays.h"

namespace hov {

struct Model;

// Fills iflwav (niw, njw, 0:4) and wflwav (niw, njw, 1:4) for every wave node, from
// the cache "Intpcoef_flwav.bin" (flwavfile) when it fits this run, else by the rules
// below, and then saves the cache. For node (xw, yw) = (xwav, ywav)(i, j), the first
// rule that gives a stencil:
//   1. a cell centre within 1 mm: that cell, weight 1 (the first such active cell);
//   2. a bilinear quad of the first quad-corner cell k (exactly one north and one east
//      face, E = cell2cell(k, 2) with exactly one north face, cell2cell(E, 1) > 0) with
//      x(k) <= xw <= x(E), y(k) <= yw <= y(N): cells (k, E, NE, N), weights
//      ((1-ax)(1-ay), ax(1-ay), ax ay, (1-ax) ay), ax = (xw - x(k))/(x(E) - x(k)),
//      ay = (yw - y(k))/(y(N) - y(k));
//   3. a fan triangle (k, a, b) of the first active cell k whose extent holds the node,
//      a and b consecutive active face neighbours: barycentric weights;
//   4. count 0, slot 1 the nearest boundary cell (water-level, flux, cross-shore
//      lists in order; ties keep the earlier) with the taper 0.5 + 0.5 cos(pi min(d, D)/D);
//      but when that cell belongs to a cross-shore string and the node lies beside the
//      string (on the outer side of a string cell's centre across the cell's boundary
//      face, within the cell's width along it), count 1: the nearest such string cell,
//      weight 1, whatever the distance. The coast goes on unchanged beyond a cross-shore
//      string, so the node takes the cell's current, level and bed as they are; a current
//      tapered there would end in a shear just outside the grid that refracts the waves.
// D is extrapfl (iextrapfl 1) or 2 sqrt(areamean) (iextrapfl 2); D = 0: no extrapolation
// (taper 0). The nodes are independent: they are mapped in parallel, each with the
// result of the serial rules.
void INTPCOEF_FLWAV(Model& m);

// The relative excess area |A1 + A2 + A3 - A| / A of the point (xp, yp) against the
// triangle (x, y): at most 1e-4 inside; a triangle of zero area never accepts a point.
float IN_TRIANGLE(const float x[3], const float y[3], float xp, float yp);
// Barycentric weights w of the point in the triangle, normalised by their sum; the
// determinant d, when below 1e-15 in size, taken as +1e-15. Writes the console report
// "ERROR: Problem calculating interpolation coefficients" (weights, sum, corners,
// point, d) when the sum is not a number or a weight exceeds 1e10 in size; the run goes
// on. True when the normalised weights are finite (a triangle whose weights are not is
// rejected by the map's triangle rule).
bool TRIANGLE_WEIGHTS(Model& m, const float x[3], const float y[3], float xp, float yp, float w[3]);

// The same without the report, for threads: the normalised weights w, the weights
// before normalising (raw), their sum, d, whether the report is due and whether w is finite.
struct TriangleWeights {
  float w[3] = {0.0f, 0.0f, 0.0f}, raw[3] = {0.0f, 0.0f, 0.0f};
  float sum = 0.0f, d = 0.0f;
  bool report = false, finite = false;
};
TriangleWeights triangle_weights(const float x[3], const float y[3], float xp, float yp);
// Half the absolute shoelace sum, on coordinates shifted by their minima.
float TRIANGLE_AREA(const float x[3], const float y[3]);

// The distance taper of the extrapolation to distance d: 0.5 + 0.5 cos(pi min(d, D)/D),
// 1 at d = 0 and 0 from D on; 0 everywhere when D is not positive (no extrapolation).
float extrapolation_taper(float d, float D, float pi);

// g(i, j) = sum over k = 1..iflwav(i, j, 0) of f(iflwav(i, j, k)) wflwav(i, j, k); 0
// where the count is below 1 (extrapolation stencils give 0).
void INTPOLATE_FLWAV(const Model& m, const Array1<float>& f, Array2<float>& g);

// For every element a(i, j) (i = 1..nrow outer, j = 1..ncol) that is not a number, a
// console line " name ( i j )= value" and flag := 1. Never resets flag.
void PRINT_NAN_2D(Model& m, int nrow, int ncol, const Array2<float>& a, std::string_view name, int& flag);

}  // namespace hov
