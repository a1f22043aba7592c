// A flow grid and a wave grid placed against each other for the steering's tests:
// the geometry the steering set-up computes (wave columns and rows, each grid's points
// in the other's frame), set directly, and the wave-grid fields sized.
#pragma once

#include <functional>
#include <vector>

#include "model.h"
#include "support/cell_grid.h"
#include "support/test_model.h"

namespace hov::test {

// Where the two grids lie: origins (m) and angles (degrees counter-clockwise) in the world.
struct Frames {
  double anglefl = 0.0, xorigfl = 0.0, yorigfl = 0.0;
  double azimuth = 0.0, xorig = 0.0, yorig = 0.0;
};

// World point of a point of the flow grid's frame, and of the wave grid's frame.
void flow_to_world(const Frames& f, double x, double y, double& X, double& Y);
void wave_to_world(const Frames& f, double x, double y, double& X, double& Y);

// Places a wave grid of columns of widths dxw and rows of widths dyw against the flow
// grid of m: sets the frames (m.grid, m.wave), niw, njw, dxwav, dywav, xcolwav,
// yrowwav, xwav, ywav, xcellwav, ycellwav (as the steering set-up does), the roller's
// spacings (ROLLER_ALLOC) and the wave-grid fields (zero), the wave model's input fields
// (depin given, zero level and currents) and the forcing fields on the flow cells.
void place_wave_grid(Model& m, const std::vector<float>& dxw, const std::vector<float>& dyw, const Frames& f,
                     float depth = 5.0f);
// The same with n equal widths.
std::vector<float> widths(int n, float w);

// A test Model whose flow grid is built from the cells (build_grid) or is nx x ny
// Cartesian cells of the given size (build_cartesian_grid), with its caches in the
// test's own folder.
struct SteeringModel : TestModel {
  explicit SteeringModel(const std::vector<Rect>& cells);
  SteeringModel(int nx, int ny, double size);
};

// A field of world coordinates on the flow cells (ghost cells too) and on the wave nodes.
void flow_field(const Model& m, const Frames& f, const std::function<double(double, double)>& fn, Array1<float>& v);
void wave_field(const Model& m, const Frames& f, const std::function<double(double, double)>& fn, Array2<float>& v);

}  // namespace hov::test
