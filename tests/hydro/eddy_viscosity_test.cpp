#include "hydro/eddy_viscosity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "hydro/face_gradients.h"
#include "hydro_fixtures.h"

namespace hov {
namespace {

using test::HydroModel;

// Sheared fields on the grid of m for the model `turbul`, wet where wet(x, y) holds,
// shore cells as DRYWET marks them and (with waves) wave fields.
void sheared_fields(Model& m, int turbul, bool waves, const std::function<bool(float, float)>& wet) {
  FlowState& f = m.flow;
  const GridState& g = m.grid;
  f.turbul = turbul;
  f.cvisarea = g.areamean * f.cvishor * f.cvishor;
  f.cvisarea2 = f.cvisarea * f.cvisarea;
  for (int c = 1; c <= g.ncellsD; ++c) {
    const float x = g.x(c), y = g.y(c);
    f.h(c) = 1.0f + 0.02f * x;
    f.dux(c) = 0.001f * y;
    f.duy(c) = 0.002f * x;
    f.dvx(c) = -0.001f * x;
    f.dvy(c) = 0.0005f * y;
    f.ustar(c) = 0.02f + 0.0001f * x;
    f.cfrict(c) = 0.003f;
    f.uv(c) = 0.5f;
    f.drydist(c) = 0.5f * x;
    f.idry(c) = wet(x, y) ? 1 : 0;
  }
  for (int c = 1; c <= g.ncells; ++c) {
    int dry = 0;
    for (int k = 1; k <= g.ncface(c); ++k) dry += f.idry(g.cell2cell(c, k)) == 0;
    m.hydro.ishore(c) = f.idry(c) == 1 && dry >= 2 ? 1 : 0;
  }
  m.run.irunmode = RunMode::flow_alone;
  if (waves) {
    m.run.irunmode = RunMode::flow_with_waves;
    m.flow.waves.waveh.assign(g.ncellsD, 1.0f);
    m.flow.waves.waveob.assign(g.ncellsD, 0.3f);
    m.flow.waves.wavediss.assign(g.ncellsD, 50.0f);
  }
}

// A telescoping patch with shear, a dry corner, shore cells and (with waves) wave
// fields; model `turbul`.
void sheared_patch(Model& m, int turbul, bool waves) {
  test::build_grid(m, test::refined_patch(true));
  sheared_fields(m, turbul, waves, [](float x, float y) { return !(x + y < 35.0f); });
}

TEST(EddyViscosity, SameWithOneAndFourThreadsForEveryModel) {
  for (bool waves : {false, true}) {
    for (int model = 0; model <= 5; ++model) {
      Array1<float> vis[2];
      Array2<float> visk[2];
      for (int run = 0; run < 2; ++run) {
        HydroModel t;
        threads::set_count(run == 0 ? 1 : 4);
        sheared_patch(t.m, model, waves);
        EDDYVIS(t.m);
        vis[run] = t.m.flow.vis;
        visk[run] = t.m.flow.visk;
        threads::set_count(1);
      }
      EXPECT_EQ(vis[0].storage(), vis[1].storage()) << "model " << model << " waves " << waves;
      EXPECT_EQ(std::memcmp(visk[0].data(), visk[1].data(), sizeof(float) * visk[0].size()), 0) << "model " << model;
    }
  }
}

TEST(EddyViscosity, ConstantModelEverywhere) {
  HydroModel t;
  sheared_patch(t.m, 0, true);
  t.m.flow.visconst = 0.7f;
  EDDYVIS(t.m);
  for (float v : t.m.flow.vis.storage()) EXPECT_EQ(v, 0.7f);
  const GridState& g = t.m.grid;
  for (int c = 1; c <= g.ncells; ++c)
    for (int k = 1; k <= g.ncface(c); ++k) EXPECT_EQ(t.m.flow.visk(c, k), 0.7f);
}

TEST(EddyViscosity, ModelValuesAwayFromDryLand) {
  HydroModel t;
  Model& m = t.m;
  sheared_patch(m, 5, false);
  FlowState& f = m.flow;
  f.idry.fill(1);
  m.hydro.ishore.fill(0);
  const int c = test::cell_at(m, 50, 90);  // interior, regular
  for (int model = 1; model <= 5; ++model) {
    f.turbul = model;
    EDDYVIS(m);
    const float h = f.h(c), bot = f.cvisbot * f.ustar(c) * h;
    const float s2 = 2 * f.dux(c) * f.dux(c) + 2 * f.dvy(c) * f.dvy(c) + std::pow(f.duy(c) + f.dvx(c), 2.0f);
    const float l = f.vonkarman * std::min(f.drydist(c), f.cvishor * h);
    const float want[6] = {0.0f,
                           f.cvisbot * 0.003f * 0.5f * h + f.visconst,
                           bot + f.visconst,
                           std::sqrt(bot * bot + f.cvisarea2 * s2) + f.visconst,
                           std::sqrt(bot * bot + l * l * l * l * s2) + f.visconst,
                           bot + f.visconst + f.cvisarea * std::sqrt(s2)};
    EXPECT_NEAR(f.vis(c), std::min(want[model], f.vismax), 1e-5f * want[model]) << "model " << model;
  }
  // The upper limit.
  f.turbul = 2;
  f.ustar.fill(1000.0f);
  EDDYVIS(m);
  EXPECT_EQ(f.vis(c), f.vismax);
}

// A wet cell next to a dry or a ghost cell takes visconst plus the mean excess of its
// neighbours on the far side; a dry cell takes what its highest-numbered wet neighbour
// computes for the face between them.
TEST(EddyViscosity, DryNeighbourPass) {
  HydroModel t;
  Model& m = t.m;
  test::build_grid(m, test::cartesian_cells(4, 5, 10.0));  // the middle row: cells 9..12
  FlowState& f = m.flow;
  f.turbul = 2;
  f.visconst = 0.01f;
  f.h.fill(1.0f);
  for (int c = 1; c <= 20; ++c) f.ustar(c) = 0.1f * c;
  f.idry(9) = 0;
  EDDYVIS(m);
  const auto formula = [&](int c) { return f.cvisbot * 0.1f * c + 0.01f; };
  EXPECT_FLOAT_EQ(f.vis(10), formula(11));  // dry to the west: from cell 11 to the east
  EXPECT_FLOAT_EQ(f.vis(9), formula(17));   // from cell 13, north of 9: its own far side
  // Cell 12 borders a ghost cell to the east: it takes cell 11's value, and so does the ghost.
  EXPECT_FLOAT_EQ(f.vis(12), formula(11));
  EXPECT_FLOAT_EQ(f.vis(m.grid.cell2cell(12, 2)), formula(11));
}

// EDDYVIS for models 1..5 as its definition reads, cell after cell: the model values,
// then the dry-side pass and the shore pass, each from a copy of the values before
// it, then the ghost cells of the open-boundary entries and the face values.
void eddy_viscosity_by_definition(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const WaveForcing& wf = m.flow.waves;
  const int n = g.ncells;
  const bool waves = m.run.irunmode == RunMode::flow_with_waves;
  Array1<float>& vis = f.vis;
  for (int c = 1; c <= n; ++c) {
    const float h = f.h(c);
    const bool wet = f.idry(c) == 1;
    const float s2 =
        2.0f * f.dux(c) * f.dux(c) + 2.0f * f.dvy(c) * f.dvy(c) + (f.duy(c) + f.dvx(c)) * (f.duy(c) + f.dvx(c));
    const float bot = f.cvisbot * f.ustar(c) * h;
    const float l = f.vonkarman * std::min(f.drydist(c), f.cvishor * h);
    const float model[6] = {0.0f,
                            f.cvisbot * f.cfrict(c) * f.uv(c) * h + f.visconst,
                            bot + f.visconst,
                            std::sqrt(bot * bot + f.cvisarea2 * s2) + f.visconst,
                            std::sqrt(bot * bot + l * l * l * l * s2) + f.visconst,
                            bot + f.visconst + f.cvisarea * std::sqrt(s2)};
    float v = model[f.turbul];
    if (waves && (f.turbul <= 2 || wet))
      v += f.cviswav * wf.waveh(c) * wf.waveob(c) +
           f.cvisbrk * h * std::pow(std::max(wf.wavediss(c) / f.rhow, 1e-6f), 0.33333f);
    v = std::min(v, f.vismax);
    vis(c) = f.turbul >= 3 && !wet ? 1e-6f : v;
  }
  const auto far_side = [&](const Array1<float>& before, int c, int k) {
    const int o = FaceDirTable::iopposite(g.idirface(c, k));
    float sum = 0.0f;
    int count = 0;
    for (int j = 1; j <= g.ncface(c); ++j)
      if (g.idirface(c, j) == o) {
        sum += before(g.cell2cell(c, j)) - f.visconst;
        ++count;
      }
    return f.visconst + sum / (static_cast<float>(count) + f.tiny);
  };
  Array1<float> before = vis;
  for (int c = 1; c <= n; ++c) {
    int last = 0;  // a dry cell: its highest-numbered wet neighbour
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int nb = g.cell2cell(c, k);
      const bool nbwet = nb <= n && f.idry(nb) == 1;
      if (f.idry(c) == 1 && !nbwet) {
        vis(c) = far_side(before, c, k);
        if (nb > n) vis(nb) = vis(c);
      }
      if (f.idry(c) != 1 && nbwet && nb > last) {
        vis(c) = far_side(before, nb, g.idjface(c, k));
        last = nb;
      }
    }
  }
  before = vis;
  for (int c = 1; c <= n; ++c) {
    if (m.hydro.ishore(c) != 1) continue;
    float sum = 0.0f, wet = 0.0f;
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int nb = g.cell2cell(c, k);
      sum += static_cast<float>(f.idry(nb)) * (before(nb) - f.visconst);
      wet += static_cast<float>(f.idry(nb));
    }
    vis(c) = f.visconst + sum / (wet + f.tiny);
  }
  const BoundaryState& b = m.bnd;
  const auto copy = [&](int lists, const Array1<int>& ptr, const Array1<int>& cell, const Array1<int>& face) {
    for (int e = 1; e <= (lists > 0 ? ptr(lists) : 0); ++e) vis(g.cell2cell(cell(e), face(e))) = vis(cell(e));
  };
  copy(b.nqbnd, b.iqbnd_ptr, b.iqbnd_cell, b.iqbnd_face);
  copy(b.nwsebnd, b.iwsebnd_ptr, b.iwsebnd_cell, b.iwsebnd_face);
  copy(b.ncsbnd, b.icsbnd_ptr, b.icsbnd_cell, b.icsbnd_face);
  INTERP2FACE(m, f.vis, f.visk);
}

// The entries of the active cells of m whose ghost cell lies in direction d, one
// boundary (or segment, or string): (cell, slot) pairs in cell order.
void boundary_entries(const Model& m, int d, int& count, Array1<int>& ptr, Array1<int>& cell, Array1<int>& face) {
  const GridState& g = m.grid;
  std::vector<std::pair<int, int>> e;
  for (int c = 1; c <= g.ncells; ++c)
    for (int k = 1; k <= g.ncface(c); ++k)
      if (g.cell2cell(c, k) > g.ncells && g.idirface(c, k) == d) e.emplace_back(c, k);
  count = 1;
  ptr.assign(2, 0, 0);
  ptr(1) = static_cast<int>(e.size());
  cell = Array1<int>(static_cast<std::ptrdiff_t>(e.size()));
  face = Array1<int>(static_cast<std::ptrdiff_t>(e.size()));
  for (std::size_t i = 0; i < e.size(); ++i) {
    cell(static_cast<std::ptrdiff_t>(i) + 1) = e[i].first;
    face(static_cast<std::ptrdiff_t>(i) + 1) = e[i].second;
  }
}

// A 60 x 30 grid of 10 m cells (cells in chunks of the model pass and a part chunk):
// a dry island, a dry bay with a diagonal shore reaching the north wall, single dry cells numbered below
// and above their wet neighbours, a dry block beside a wet cell at the west wall, dry ghost cells along the south, a
// flux boundary along the west side, a water-level boundary along the east side and a cross-shore string along the
// north.
void basin_with_shores(Model& m, int turbul, bool waves) {
  test::build_grid(m, test::cartesian_cells(60, 30, 10.0));
  sheared_fields(m, turbul, waves, [](float x, float y) {
    const bool island = std::abs(x - 200.0f) < 40.0f && std::abs(y - 150.0f) < 30.0f;
    const bool bay = x > 400.0f && x + y > 700.0f;  // a diagonal shore: cells with two dry neighbours
    const bool single = (x == 105.0f && y == 55.0f) || (x == 505.0f && y == 95.0f);
    // Beside the west wall: the far side of a wet cell is the ghost cell it writes.
    const bool block = (x == 15.0f || x == 25.0f) && (y == 55.0f || y == 65.0f);
    const bool south_ghosts = y < 0.0f && x > 300.0f;
    return !(island || bay || single || block || south_ghosts);
  });
  BoundaryState& b = m.bnd;
  boundary_entries(m, 4, b.nqbnd, b.iqbnd_ptr, b.iqbnd_cell, b.iqbnd_face);
  boundary_entries(m, 2, b.nwsebnd, b.iwsebnd_ptr, b.iwsebnd_cell, b.iwsebnd_face);
  boundary_entries(m, 1, b.ncsbnd, b.icsbnd_ptr, b.icsbnd_cell, b.icsbnd_face);
  for (int c = 1; c <= m.grid.ncellsD; ++c) m.flow.vis(c) = 0.3f + 1e-4f * static_cast<float>(c);
}

// The one-pass form gives the bits of the definition's passes on 1 and 3 threads,
// ghost cells included, for every model with and without waves, on a Cartesian basin
// with shores and open boundaries and on the telescoping patch.
TEST(EddyViscosity, OnePassGivesTheBitsOfThePassesInTurn) {
  for (bool patch : {false, true}) {
    for (bool waves : {false, true}) {
      for (int model = 1; model <= 5; ++model) {
        HydroModel ref;
        patch ? sheared_patch(ref.m, model, waves) : basin_with_shores(ref.m, model, waves);
        const Array1<float> start = ref.m.flow.vis;
        eddy_viscosity_by_definition(ref.m);
        // The fixture reaches every rule: shore cells, dry cells given a far-side
        // value, ghost cells given their cell's value.
        const Model& r = ref.m;
        int shores = 0, dry_changed = 0, ghosts_changed = 0;
        for (int c = 1; c <= r.grid.ncells; ++c) {
          shores += r.hydro.ishore(c);
          dry_changed += r.flow.idry(c) != 1 && r.flow.vis(c) != (model >= 3 ? 1e-6f : r.flow.vis(c) + 1.0f);
        }
        for (int c = r.grid.ncells + 1; c <= r.grid.ncellsD; ++c) ghosts_changed += r.flow.vis(c) != start(c);
        EXPECT_GT(shores, 0);
        EXPECT_GT(dry_changed, 0);
        EXPECT_GT(ghosts_changed, patch ? 0 : 60);
        for (int threads : {1, 3}) {
          HydroModel t;
          patch ? sheared_patch(t.m, model, waves) : basin_with_shores(t.m, model, waves);
          t.m.flow.vis = start;
          threads::set_count(threads);
          EDDYVIS(t.m);
          threads::set_count(1);
          const FlowState& f = t.m.flow;
          EXPECT_EQ(std::memcmp(f.vis.data(), r.flow.vis.data(), sizeof(float) * f.vis.size()), 0)
              << "patch " << patch << " model " << model << " waves " << waves << " threads " << threads;
          EXPECT_EQ(std::memcmp(f.visk.data(), r.flow.visk.data(), sizeof(float) * f.visk.size()), 0)
              << "patch " << patch << " model " << model << " waves " << waves << " threads " << threads;
        }
      }
    }
  }
}

}  // namespace
}  // namespace hov
