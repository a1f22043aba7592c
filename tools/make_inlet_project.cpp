// Writes the data files of the example project (examples/): a tidal inlet
// through a barrier island joining a back bay to the sea, on a telescoping grid
// of 100 m cells refined 2:1 (50 m) around the inlet.
//
//   make_inlet_project <output folder>
//
// Files: inlet.tel (the grid and its bathymetry), inlet_mp.h5 (the tidal and
// river cell strings and the wind curve) and inlet_friction.h5 (Manning's n).
// They are written through the project's own data-file library, as the test
// fixtures are; the card files examples/inlet.hvcards and
// examples/sediment/inlet.hvcards name them, and each folder holds its own copy
// (make_inlet_project examples; make_inlet_project examples/sediment), so that
// each example runs from a copy of its folder.
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "support/grid_files.h"
#include "support/nested_grid.h"
#include "support/params_files.h"

namespace {

using hov::test::TelRecord;

// 30 x 24 cells of 100 m: the sea in rows 1..8 (y < 800 m), the barrier island
// in rows 9..10, the bay above. The inlet (x 1350..1650 m) and its approaches
// are refined.
const hov::test::NestedGrid kGrid{30, 24, 100.0, 12, 19, 7, 13};
constexpr double kBeach = 800.0, kBay = 1000.0;
constexpr double kInletWest = 1350.0, kInletEast = 1650.0;
constexpr double kFlatEdge = 800.0;  // the tidal flat covers the west of the bay

// Depth (m, positive down; -999 for the barrier island) at a cell centre.
double depth(double x, double y, double /*size*/) {
  if (y < kBeach) return 2.0 + 8.0 * (kBeach - y) / kBeach;  // 10 m offshore to 2 m at the beach
  const bool channel = x > kInletWest && x < kInletEast;
  if (y < kBay) return channel ? (std::abs(x - 1500.0) < 100.0 ? 5.0 : 3.5) : -999.0;
  // The bay: the inlet channel runs on northward, shoaling from 4 m to the
  // bay's 1.5 m; west of kFlatEdge a flat rises to 0.4 m above the datum.
  if (channel && y < 1600.0) return 4.0 - 2.5 * (y - kBay) / 600.0;
  if (x < kFlatEdge) return 1.5 - 1.9 * (kFlatEdge - x) / kFlatEdge;
  return 1.5;
}

double manning(const TelRecord& r) { return r.depth < 1.0 ? 0.030 : 0.025; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_inlet_project <output folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  try {
    // The data files are written anew (the writers add to a data file that exists).
    for (const char* name : {"/inlet_mp.h5", "/inlet_friction.h5"}) std::filesystem::remove(dir + name);
    const std::vector<TelRecord> records = hov::test::nested_records(kGrid, depth);
    hov::test::write_tel_file(dir + "/inlet.tel", records,
                              "Inlet example: a tidal inlet on a telescoping grid of 100 m cells refined to 50 m");

    std::vector<float> n;
    for (const TelRecord& r : records) n.push_back(static_cast<float>(manning(r)));
    hov::test::write_scalar_dataset(dir + "/inlet_friction.h5", "Friction/ManningN", {0.0}, {n});

    // The sea boundary: the southern row. The river: 200 m of the bay's north
    // edge, two cells of 40 m3/s each (a flux string's series is per cell).
    const std::string mp = dir + "/inlet_mp.h5";
    const auto sea = hov::test::record_ids(records, [](const TelRecord& r) { return r.y < 100.0; });
    hov::test::write_cell_string(mp, "Boundaries/Sea", hov::test::cells_only(sea));
    const auto river = hov::test::record_ids(
        records, [](const TelRecord& r) { return r.y > 2300.0 && r.x > 2500.0 && r.x < 2700.0; });
    hov::test::write_cell_string(mp, "Boundaries/River", hov::test::flux_string(river, {0.0f, 48.0f}, {40.0f, 40.0f}));
    // A light, steady breeze: 4 m/s from the south-west.
    hov::test::write_property_floats(mp, "Wind", "Times", {0.0f, 48.0f});
    hov::test::write_property_floats(mp, "Wind", "Magnitude", {4.0f, 4.0f});
    hov::test::write_property_floats(mp, "Wind", "Direction", {225.0f, 225.0f});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_inlet_project: %s\n", e.what());
    return 1;
  }
  return 0;
}
