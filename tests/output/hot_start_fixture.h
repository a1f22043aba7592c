// A Model for the hot-start and statistics tests: a Cartesian grid of ni x nj
// cells of 10 m (bed 2 m below the datum, a ghost cell behind every outer face)
// with its face geometry, the project "bay" in a temporary folder, a run to 100 h,
// the output defaults, and the hot-start and statistics defaults.
#pragma once

#include <gtest/gtest.h>
#include <hdf5.h>

#include <string>
#include <vector>

#include "core/cartesian_grid.h"
#include "core/face_geometry.h"
#include "datafile/xmdf.h"
#include "model.h"
#include "output/hotstart_cards.h"
#include "output/output_cards.h"
#include "output/stats_cards.h"
#include "platform/threads.h"
#include "support/grid_fixtures.h"
#include "support/h5_inspect.h"
#include "support/solution_files.h"
#include "support/test_model.h"

namespace hov::test {

struct HotStartModel : TestModel {
  explicit HotStartModel(int ni = 4, int nj = 3) {
    threads::set_count(1);
    CartesianLayout c;
    for (int i = 1; i <= ni; ++i) c.coordi.push_back(10.0 * i);
    for (int j = 1; j <= nj; ++j) c.coordj.push_back(10.0 * j);
    c.celltype.assign(static_cast<std::size_t>(ni * nj), 1);
    c.depth.assign(static_cast<std::size_t>(ni * nj), 2.0);
    build_cartesian_grid(m, cart_records(c));
    FACEGEOM_SETUP(m);
    m.run.flowpath = dir.path() + "/";
    m.run.projname = "bay";
    m.run.solfile = m.run.flowpath + "bay_sol.h5";
    m.run.dtcard = 60.0f;
    m.run.dtime = 60.0f;
    m.run.stimet = 100.0f * 3600.0f;  // the run ends at 100 h, after every start of these tests
    m.flow.reftime = 2455228.75;
    OUTPUT_DEFAULTS(m);
    HOTSTART_DEFAULTS(m);
    STATS_DEFAULTS(m);
    for (int k = 1; k <= m.out.outgroup.size(); ++k) m.out.outgroup(k).file = m.run.solfile;
    m.out.hsfile = dir.file("Hot_Start.h5");
    m.out.icfile = m.out.hsfile;
    m.sal.sal.assign(m.grid.ncellsD, 0.0f);
  }

  // A distinct value per cell and field: a + b i (i the cell number).
  void fill(Array1<float>& f, float a, float b) {
    for (int i = 1; i <= f.size(); ++i) f(i) = a + b * static_cast<float>(i);
  }

  // Sediment of nsed classes (diameters 0.1, 0.2, 0.4 ... mm, limits between
  // them, in metres as after the set-up) in nlayer bed layers, with every
  // per-cell sediment array created at zero (the total-load correction factors
  // at their constant).
  void sediment(int nsed, int nlayer) {
    SedimentState& s = m.sed;
    const int nd = m.grid.ncellsD;
    s.lsediment = true;
    s.nsed = nsed;
    s.singlesize = nsed == 1;
    s.nlayer = nlayer;
    s.diam.assign(nsed);
    s.dlim.assign(nsed + 1);
    for (int k = 1; k <= nsed; ++k) s.diam(k) = 1e-4f * static_cast<float>(1 << (k - 1));
    for (int k = 1; k <= nsed + 1; ++k) s.dlim(k) = 0.7071068e-4f * static_cast<float>(1 << (k - 1));
    s.dlimlog.assign(nsed + 1);
    for (Array2<float>* a : {&s.Ctk, &s.Ctk1, &s.Ctkstar, &s.CtstarP, &s.pbk1}) a->assign(nd, nsed);
    s.btk.assign(nd, nsed, s.btkconst);  // the total-load correction factors (a profile: ibtk 1)
    s.btk1.assign(nd, nsed, s.btkconst);
    s.db.assign(nd, nlayer);
    s.db1.assign(nd, nlayer);
    s.pbk.assign(nd, nsed, nlayer);
    for (Array1<float>* a : {&s.d35, &s.d50, &s.d90, &s.zb1}) a->assign(nd);
  }
};

// The times of a dataset of a file.
inline std::vector<double> dataset_times(const std::string& file, const std::string& dataset) {
  RawH5File f(file);
  return f.ok() ? h5_read_doubles(f.id(), dataset + "/Times") : std::vector<double>{};
}


// Removes an object (a dataset group) from a file.
inline void remove_object(const std::string& file, const std::string& path) {
  RawH5File f(file, RawH5File::read_write);
  ASSERT_TRUE(f.ok());
  ASSERT_GE(H5Ldelete(f.id(), path.c_str(), H5P_DEFAULT), 0) << path;
}

}  // namespace hov::test
