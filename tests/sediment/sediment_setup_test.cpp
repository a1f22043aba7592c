// The sediment start-up on a 5 x 4 grid with datasets written through the
// project's data-file library.
#include "sediment/sediment_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/hydro_cards.h"
#include "model.h"
#include "platform/threads.h"
#include "sediment/concentration_sources.h"
#include "sediment/sediment_cards.h"
#include "support/expect_stop.h"
#include "support/grid_files.h"
#include "support/simple_grid.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

// The active cells of the 5 x 4 grid. Datasets hold this many values, while the model's arrays run
// on to ncellsD with the ghosts.
constexpr int kCells = 20;

// A fresh model per run, with its console held in string streams and its diagnostics file in a
// temporary directory. A test sets the fields that the cards would set, calls SED_INIT(m) and then
// reads m, out or diag(). The order of the members matters: h5 is built from dir, and
// threads_before is read before the constructor body changes the thread count.
struct InitRun {
  test::TempDir dir;
  std::istringstream in;
  std::ostringstream out;
  Model m;
  std::string h5 = dir.file("bed.h5");
  int threads_before = threads::max_threads();

  // The defaults go in before the grid and the sediment switch, so that what is set here, and
  // later by a test, overrides them.
  InitRun() {
    threads::set_count(2);
    m.io.con = Console(in, out);
    m.io.diag.set_path(dir.file("HOV_DIAG.txt"));
    HYDRO_DEFAULTS(m);
    SED_DEFAULTS(m);
    test::make_cartesian_grid(m, 5, 4, 10.0f, 10.0f);
    // An identity map from grid record to cell: value k - 1 of a dataset vector belongs to cell k,
    // so d50[7] is the value of cell 8.
    m.grid.grid2cell.assign(kCells + 1, 0, 0);
    for (int k = 1; k <= kCells; ++k) m.grid.grid2cell(k) = k;
    m.flow.zb.assign(m.grid.ncellsD, -3.0f);
    m.sed.lsediment = true;
    m.run.cardfile = dir.file("bay.hvcards");
  }
  // The thread count is global to the process, so it is put back for the tests that follow.
  ~InitRun() { threads::set_count(threads_before); }
  // Writes one record at time 0 with a value per active cell; ghosts have no value in the file.
  void dataset(const std::string& path, const std::vector<float>& values) {
    test::write_scalar_dataset(h5, path, {0.0}, {values});
  }
  // Writes the dataset and registers it under its percentile entry; the tests use entry 7 for D50
  // and 6 for D35. A test of a missing dataset sets pctdataset directly and so skips the writing.
  void percentile(int entry, const std::string& path, const std::vector<float>& values) {
    dataset(path, values);
    m.sed.pctdataset(entry) = {h5, path, true};
  }
  std::string diag() const { return test::read_text(dir.file("HOV_DIAG.txt")); }
};

std::vector<float> uniform(float v) { return std::vector<float>(kCells, v); }

// A single grain size given as a constant needs no dataset: it must reach each cell, ghosts
// included, and all the derived grain properties must follow from it.
TEST(SedimentSetup, ConstantGrainSizeInEveryCell) {
  InitRun run;
  auto& s = run.m.sed;
  s.diam.assign(1, 0.0002f);  // CONSTANT_GRAIN_SIZE 0.2
  s.lconstd50 = true;
  SED_INIT(run.m);
  ASSERT_EQ(s.d50.size(), run.m.grid.ncellsD);
  // The loop runs to ncellsD because the ghosts must hold the grain size too. With D50 alone
  // known, D90 comes out as 2.5 times D50: 0.2 mm gives 0.5 mm.
  for (int i = 1; i <= run.m.grid.ncellsD; ++i) {
    EXPECT_FLOAT_EQ(s.d50(i), 0.0002f) << i;
    EXPECT_FLOAT_EQ(s.d90(i), 0.0005f) << i;
    EXPECT_FLOAT_EQ(s.pbk(i, 1, 1), 1.0f);
    EXPECT_NEAR(s.wsfall50(i), 0.02531f, 1e-5f) << i;  // ghosts too
  }
  // A 0.2 mm quartz grain in water of 1025 kg/m3.
  EXPECT_NEAR(s.dstar(1), 4.992f, 1e-3f);
  EXPECT_NEAR(s.thetacr(1), 0.0481f, 1e-4f);
  // The critical stress follows from the Shields number above: 0.0481 x (2650 - 1025) kg/m3 x 9.81
  // m/s2 x 0.0002 m is about 0.153 N/m2.
  EXPECT_NEAR(s.taucr(1), 0.1535f, 1e-4f);
  EXPECT_NEAR(s.wsfall(1), 0.02531f, 1e-5f);
  // The angle of repose is kept as its tangent; 0.017453292 turns degrees into radians, so 32
  // degrees gives about 0.625.
  EXPECT_NEAR(s.repose, std::tan(32.0f * 0.017453292f), 1e-6f);
  EXPECT_FLOAT_EQ(s.solidfrac, 0.6f);
  EXPECT_EQ(s.kslabel(1), "01");
  EXPECT_FLOAT_EQ(s.btk(5, 1), 0.3f);
  EXPECT_FLOAT_EQ(s.hardzb(5), -999.0f);
  EXPECT_FLOAT_EQ(s.zb0(5), -3.0f);
  EXPECT_FLOAT_EQ(s.rsk(5, 1), 1.0f);
  EXPECT_FLOAT_EQ(s.dbmin0(5), 0.01f);
  EXPECT_EQ(s.constmix, 0.0f);
  // The storage arrays of the adaptation form exist, cleared, and that form then
  // assembles finite rows on this model.
  for (const Array2<float>* a : {&s.stofac, &s.stofac1, &s.ctkold}) {
    ASSERT_EQ(a->extent(1), run.m.grid.ncellsD);
    ASSERT_EQ(a->extent(2), 1);
    for (std::ptrdiff_t i = 0; i < a->size(); ++i) EXPECT_EQ(a->data()[i], 0.0f);
  }
  auto& f = run.m.flow;
  const int nd = run.m.grid.ncellsD;
  // The fixture sets only the bed level among the flow fields, so the mask, depth, speed and time
  // step are filled here before the source terms are assembled.
  f.icellmask.assign(nd, 1);
  f.h.assign(nd, 2.0f);
  f.uv.assign(nd, 0.3f);
  run.m.run.dtime = 5.0f;
  SOURCE_C_ADAPT(run.m, 1);
  for (int c = 1; c <= run.m.grid.ncells; ++c) {
    // A strictly negative sp adds to the diagonal of the row in the usual su + sp C form of a
    // source, so zero would fail here as well as a positive value.
    EXPECT_TRUE(std::isfinite(f.sp(c)) && f.sp(c) < 0.0f) << c;
    EXPECT_TRUE(std::isfinite(f.su(c))) << c;
  }
}

TEST(SedimentSetup, SchemesWithoutAConcentrationFormWarnThatTheyAssembleAsExponential) {
  // Schemes 1 to 3 have a concentration form of their own; 0, 4 and 5 fall back and must say so.
  for (int scheme : {0, 1, 2, 3, 4, 5}) {
    InitRun run;
    run.m.sed.diam.assign(1, 0.0002f);
    run.m.sed.lconstd50 = true;
    run.m.flow.ndsch = scheme;
    SED_INIT(run.m);
    const std::string warning = " WARNING: Sediment is transported with the EXPONENTIAL scheme under the advection "
                                "scheme " + run.m.flow.advname[static_cast<std::size_t>(scheme)] + "\n";
    const bool own_form = scheme >= 1 && scheme <= 3;
    // Both sides are true when the warning is absent and the scheme has its own form, and both
    // false when it is present and the scheme has none. A missing warning and a needless one
    // therefore both fail.
    EXPECT_EQ(run.diag().find(warning) == std::string::npos, own_form) << scheme;
    EXPECT_EQ(run.out.str().find(warning) == std::string::npos, own_form) << scheme;
  }
}

// A D50 dataset that is uniform within the tolerance gives one constant size; one that varies
// keeps its value in each cell, and the class diameter becomes the mean.
TEST(SedimentSetup, SingleSizeFromTheD50Dataset) {
  {
    InitRun run;
    auto& s = run.m.sed;
    std::vector<float> d50 = uniform(0.2f);
    d50[7] = 0.2000005f;  // within 1e-6 m after the conversion
    run.dataset("Bed/D50", d50);
    s.pctdataset(7) = {run.h5, "Bed/D50", true};
    SED_INIT(run.m);
    EXPECT_TRUE(s.ld50dset);
    EXPECT_FALSE(s.vard50);
    EXPECT_FLOAT_EQ(s.diam(1), 0.0002f);
    // Cell 8 was written 5e-10 m larger, more than the four units in the last place that FLOAT_EQ
    // allows. The check passes only if that cell too takes the common size.
    for (int i = 1; i <= run.m.grid.ncellsD; ++i) EXPECT_FLOAT_EQ(s.d50(i), 0.0002f);
  }
  {
    InitRun run;
    auto& s = run.m.sed;
    std::vector<float> d50 = uniform(0.2f);
    d50[7] = 0.4f;
    run.dataset("Bed/D50", d50);
    s.pctdataset(7) = {run.h5, "Bed/D50", true};
    SED_INIT(run.m);
    EXPECT_TRUE(s.vard50);
    // The mean over the 20 active cells: (19 x 0.2 + 0.4) / 20 = 0.21 mm.
    EXPECT_NEAR(s.diam(1), (19 * 0.0002f + 0.0004f) / 20.0f, 1e-9f);
    EXPECT_FLOAT_EQ(s.d50(8), 0.0004f);
    EXPECT_FLOAT_EQ(s.d90(8), 0.001f);
  }
}

// With neither classes nor layers given, the start-up makes five size classes around the D50 and
// spreads the bed over them, the same way down to the deepest layer.
TEST(SedimentSetup, LognormalBedWithClassesFromD50) {
  InitRun run;
  auto& s = run.m.sed;
  s.singlesize = false;  // BED_COMPOSITION_INPUT D50_SIGMA, no class card
  run.percentile(7, "Bed/D50", uniform(0.2f));
  SED_INIT(run.m);
  ASSERT_EQ(s.nsed, 5);
  EXPECT_NEAR(s.diam(1), 0.0574e-3f, 1e-7f);
  EXPECT_NEAR(s.dlim(6), 0.5957e-3f, 1e-7f);
  EXPECT_EQ(s.nlayer, 8);
  // The first and last active cells and the last ghost. The classes are discrete, so the D50 found
  // from them may differ from the dataset by up to 2 %.
  for (int i : {1, 20, run.m.grid.ncellsD}) {
    EXPECT_NEAR(s.d50(i), 0.0002f, 0.02f * 0.0002f) << i;
    float sum = 0.0f;
    for (int k = 1; k <= 5; ++k) sum += s.pbk(i, k, 8);
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
    // pbk1 starts as a copy of the surface layer's fractions, just as db1 starts equal to db
    // below.
    EXPECT_FLOAT_EQ(s.pbk1(i, 3), s.pbk(i, 3, 1));
  }
  // No layer card: 8 layers, the mixing layer, the rest of 0.5 m, then dbmax.
  const float db[] = {0.01f, 0.49f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
  for (int l = 1; l <= 8; ++l) {
    EXPECT_FLOAT_EQ(s.db(3, l), db[l - 1]) << l;
    EXPECT_FLOAT_EQ(s.db1(3, l), db[l - 1]) << l;
  }
  EXPECT_FLOAT_EQ(s.dbmid, 0.025f);
  EXPECT_EQ(s.kslabel(5), "05");
}

// Sizes are entered in millimetres, as the cards give them, and SED_INIT turns them into metres.
// Each inner class limit is the geometric mean of its neighbours: sqrt(0.1 x 0.2) = 0.1414.
TEST(SedimentSetup, ClassFractionsAndListedLayers) {
  InitRun run;
  auto& s = run.m.sed;
  s.singlesize = false;
  s.nsed = 3;
  s.diam.assign(3);
  s.diam(1) = 0.1f;
  s.diam(2) = 0.2f;
  s.diam(3) = 0.4f;
  s.dlim.assign(4);
  s.dlim(1) = 0.0707107f;
  s.dlim(2) = 0.1414214f;
  s.dlim(3) = 0.2828427f;
  s.dlim(4) = 0.5656854f;
  s.ibedcomp = 4;
  s.classfrac.assign(3);
  // The fractions are given unnormalised on purpose: 2, 1 and 1 add up to 4 and must come out as
  // 0.5, 0.25 and 0.25.
  s.classfrac(1) = 2.0f;
  s.classfrac(2) = 1.0f;
  s.classfrac(3) = 1.0f;
  s.nlayer = 4;  // BED_LAYERS_MAX_NUMBER 4: 5 layers
  s.ilaythk = 2;
  s.nlaythk = 3;
  s.laythk.assign(3);
  s.laythk(1) = 0.1f;
  s.laythk(2) = 0.2f;
  s.laythk(3) = 0.3f;
  SED_INIT(run.m);
  ASSERT_EQ(s.nlayer, 5);
  const float frac[] = {0.5f, 0.25f, 0.25f};
  for (int i = 1; i <= run.m.grid.ncellsD; ++i)
    for (int k = 1; k <= 3; ++k)
      for (int l = 1; l <= 5; ++l) EXPECT_FLOAT_EQ(s.pbk(i, k, l), frac[k - 1]);
  // The mixing layer of 0.01 m is taken out of the first listed thickness, 0.1 = 0.01 + 0.09. The
  // other two follow, and the last one repeats to fill layer 5.
  const float db[] = {0.01f, 0.09f, 0.2f, 0.3f, 0.3f};
  for (int l = 1; l <= 5; ++l) EXPECT_FLOAT_EQ(s.db(7, l), db[l - 1]) << l;
  EXPECT_FLOAT_EQ(s.diam(2), 0.0002f);  // metres now
  // 50 % of the bed lies below the top of class 1.
  EXPECT_NEAR(s.d50(4), 0.0001414214f, 1e-9f);
}

// Ten classes make the class number in a dataset name two digits long, which shows that the names
// carry the plain number without padding.
TEST(SedimentSetup, LayerDatasetsAndFractionDatasetsByName) {
  InitRun run;
  auto& s = run.m.sed;
  s.singlesize = false;
  s.nsed = 10;
  s.diam.assign(10);
  for (int k = 1; k <= 10; ++k) s.diam(k) = 0.05f * static_cast<float>(k);
  s.dlim.assign(11);
  for (int k = 1; k <= 11; ++k) s.dlim(k) = 0.05f * (static_cast<float>(k) - 0.5f);
  s.ibedcomp = 5;
  s.fracfile = run.h5;
  s.fracpath = "Bed/Fraction";
  s.nlayer = 3;  // 4 layers: datasets for layers 1 to 3
  s.ilaythk = 3;
  s.layfile = run.h5;
  s.laypath = "Bed/Thickness";
  const float t[] = {0.1f, 0.2f, 0.3f};
  for (int l = 1; l <= 3; ++l) {
    run.dataset("Bed/Thickness (" + std::to_string(l) + ")", uniform(t[l - 1]));
    // Nine classes of 0.05 and one of 0.55 add up to 1, so normalising leaves the values as
    // written. The odd one out is class 10, so a mix-up with class 1 would show.
    for (int k = 1; k <= 10; ++k)
      run.dataset("Bed/Fraction " + std::to_string(k) + " (" + std::to_string(l) + ")",
                  uniform(k == 10 ? 0.55f : 0.05f));
  }
  SED_INIT(run.m);
  // Three thickness datasets fill four layers: the first splits into 0.01 and 0.09, and the second
  // and third give layers 3 and 4.
  const float db[] = {0.01f, 0.09f, 0.2f, 0.3f};
  for (int l = 1; l <= 4; ++l) EXPECT_FLOAT_EQ(s.db(9, l), db[l - 1]) << l;
  EXPECT_FLOAT_EQ(s.pbk(9, 10, 1), 0.55f);  // read from "Bed/Fraction 10 (1)"
  EXPECT_FLOAT_EQ(s.pbk(9, 10, 4), 0.55f);  // the deepest layer takes the one above
  EXPECT_FLOAT_EQ(s.pbk(run.m.grid.ncellsD, 10, 2), 0.55f);
}

// The tracer's share replaces the fraction of the single class. It stays 0.3 and is not scaled
// back up to 1, both in the bed layer and in its copy pbk1.
TEST(SedimentSetup, TracerFraction) {
  InitRun run;
  auto& s = run.m.sed;
  s.diam.assign(1, 0.0002f);
  s.ltracer = true;
  s.tracerfile = run.h5;
  s.tracerpath = "Bed/Tracer";
  run.dataset("Bed/Tracer", uniform(0.3f));
  run.percentile(7, "Bed/D50", uniform(0.2f));
  SED_INIT(run.m);
  for (int i = 1; i <= kCells; ++i) {
    EXPECT_FLOAT_EQ(s.pbk(i, 1, 1), 0.3f);
    EXPECT_FLOAT_EQ(s.pbk1(i, 1), 0.3f);
  }
}

TEST(SedimentSetup, StopsNameTheirFilePathOrCard) {
  // One faulty set-up: set spoils a fresh run before SED_INIT, and lines are the messages that
  // must appear in both outputs.
  struct Case {
    const char* name;
    std::function<void(InitRun&)> set;
    std::vector<std::string> lines;
  };
  // Three classes with limits of 0.1, 0.2, 0.3 and 0.4 mm, complete enough for a case to get as
  // far as its own stop.
  const auto classes3 = [](SedimentState& s) {
    s.singlesize = false;
    s.nsed = 3;
    s.diam.assign(3, 0.2f);
    s.dlim.assign(4, 0.2f);
    for (int k = 1; k <= 4; ++k) s.dlim(k) = 0.1f * static_cast<float>(k);
  };
  const Case cases[] = {
      {"no grain size",
       [](InitRun& r) {
         r.m.sed.singlesize = false;
         r.m.sed.ibedcomp = 4;
       },
       {" ERROR: No grain size specified",
        "   Use cards: CONSTANT_GRAIN_SIZE, TRANSPORT_GRAIN_SIZE or MULTIPLE_GRAIN_SIZES"}},
      {"no D50 dataset",
       [](InitRun&) {},
       {" ERROR: Could not find D50 dataset ", "        File: NONE", "        Path: NONE"}},
      {"D35 of method 3",
       [](InitRun& r) {
         r.m.sed.singlesize = false;
         r.m.sed.ibedcomp = 3;
         // Registered but never written, so the stop must name the path that was asked for.
         r.m.sed.pctdataset(6) = {r.h5, "Bed/D35", true};
       },
       {" ERROR: Could not find percentile dataset ", "        Path: Bed/D35"}},
      {"D50 of 0",
       [](InitRun& r) {
         std::vector<float> d50 = uniform(0.2f);
         // Element 12 is cell 13, the number the message must give.
         d50[12] = 0.0f;
         r.dataset("Bed/D50", d50);
         r.m.sed.pctdataset(7) = {r.h5, "Bed/D50", true};
       },
       {" ERROR: Grain size 0.0000 is not positive in cell 13", "        Path: Bed/D50"}},
      {"fraction class 2 of layer 3",
       [&](InitRun& r) {
         classes3(r.m.sed);
         r.m.sed.ibedcomp = 5;
         r.m.sed.fracfile = r.h5;
         r.m.sed.fracpath = "F";
         // Without a layer card there are 8 layers, and the deepest needs no dataset, so 7 sets
         // are written. One of them is left out, to be named by class and layer.
         for (int l = 1; l <= 7; ++l)
           for (int k = 1; k <= 3; ++k)
             if (!(l == 3 && k == 2))
               r.dataset("F " + std::to_string(k) + " (" + std::to_string(l) + ")", uniform(0.3f));
       },
       {" ERROR: Could not read the bed fraction dataset", "        Path: F 2 (3)"}},
      {"layer dataset",
       [&](InitRun& r) {
         classes3(r.m.sed);
         r.m.sed.ibedcomp = 4;
         r.m.sed.classfrac.assign(3, 1.0f);
         // Choice 3 takes the thicknesses from datasets. None is written, so the first one asked
         // for, layer 1, is the one named.
         r.m.sed.ilaythk = 3;
         r.m.sed.layfile = r.h5;
         r.m.sed.laypath = "L";
       },
       {" ERROR: Could not read the bed layer dataset", "        Path: L (1)"}},
      {"tracer path",
       [](InitRun& r) {
         r.m.sed.diam.assign(1, 0.0002f);
         r.m.sed.ltracer = true;
         r.m.sed.tracerfile = r.h5;
         r.m.sed.tracerpath = "Bed/None";
         r.percentile(7, "Bed/D50", uniform(0.2f));
       },
       {" ERROR: Invalid dataset path Bed/None"}},
      {"adaptation length",
       [](InitRun& r) {
         r.m.sed.diam.assign(1, 0.0002f);
         r.m.sed.iadapttot = 3;
         r.m.sed.adlenfile = r.h5;
         r.m.sed.adlenpath = "Adapt/L";
         // Writing another dataset makes the file exist, so it is the path that fails and not the
         // opening of the file.
         r.dataset("Other", uniform(1.0f));
       },
       {" ERROR: Could not read the adaptation length dataset", "        Path: Adapt/L"}},
      {"percentile sum below 0.5",
       [&](InitRun& r) {
         classes3(r.m.sed);
         r.m.sed.ibedcomp = 6;
         // All the material lies above 0.1 mm, so no fractions of these classes can match a median
         // of 0.05 mm. The message is worded as a warning, yet the run stops.
         r.percentile(7, "Bed/D50", uniform(0.05f));  // below every class limit
       },
       {" WARNING: Sum of fractions is less than 0.5", " i= 1"}},
      {"class list that does not fit",
       [&](InitRun& r) {
         classes3(r.m.sed);
         r.m.sed.nsed = 4;  // SEDIMENT_SIZE_CLASS_NUMBER after the list
       },
       {" ERROR: MULTIPLE_GRAIN_SIZES, SEDIMENT_SIZE_CLASS_DIAMETERS or SEDIMENT_SIZE_CLASS_LIMITS give 3 size "
        "classes, "
        "but 4 are used"}},
      {"layer 2 not positive",
       [&](InitRun& r) {
         classes3(r.m.sed);
         r.m.sed.ibedcomp = 4;
         r.m.sed.classfrac.assign(3, 1.0f);
         // A mixing layer of 0.6 m is thicker than the 0.5 m it shares with layer 2, which leaves
         // 0.5 - 0.6 = -0.1 m.
         r.m.sed.dbmix = 0.6f;
       },
       {" ERROR: Bed layer 2 would be -0.1000 m thick"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own model, files and streams, so no message can be left over from the
    // case before.
    InitRun run;
    c.set(run);
    const RunStop stop = test::expect_stop([&] { SED_INIT(run.m); });
    EXPECT_NE(stop.status(), 0);
    for (const auto& line : c.lines) {
      // The added line end makes the expected text run to the end of its line, so " i= 1" does not
      // match " i= 10".
      EXPECT_NE(run.out.str().find(line + "\n"), std::string::npos) << line << "\n" << run.out.str();
      EXPECT_NE(run.diag().find(line + "\n"), std::string::npos) << line << "\n" << run.diag();
    }
  }
}

}  // namespace
}  // namespace hov

namespace hov {
namespace {

// Constant waves fill the wave fields at the start-up itself, whichever run mode is set; without
// waves of any kind the wave-induced transport is switched off.
TEST(SedimentSetup, ConstantWavesInEveryRunMode) {
  InitRun run;
  auto& s = run.m.sed;
  auto& f = run.m.flow;
  s.diam.assign(1, 0.0002f);
  s.lwaveconst = true;
  s.waveconsth = 0.5f;
  s.waveconstt = 5.0f;
  s.waveconstdir = 90.0f;
  s.wavesed = true;
  run.m.run.irunmode = RunMode::flow_alone;
  const int nd = run.m.grid.ncellsD;
  f.h.assign(nd, 3.0f);
  f.idry.assign(nd, 1);
  // Wave length and orbital velocity depend on the depth, so one dry cell checks that both are
  // left at 0 there.
  f.h(4) = 0.01f;  // dry
  f.idry(4) = 0;
  SED_INIT(run.m);
  const auto& w = run.m.flow.waves;
  EXPECT_TRUE(run.m.run.waveon);
  EXPECT_TRUE(s.wavesed);
  EXPECT_FLOAT_EQ(s.facrollsusp, 1.0f);
  for (int i : {1, 20, nd}) {
    // 90 degrees becomes pi/2, so the unit vector of the waves is (0, 1).
    EXPECT_FLOAT_EQ(w.waveangle(i), 1.5707964f);
    EXPECT_NEAR(w.wunitx(i), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(w.wunity(i), 1.0f);
    EXPECT_FLOAT_EQ(w.waveh(i), 0.5f);
    EXPECT_FLOAT_EQ(w.waveh2(i), 0.5f);
    EXPECT_FLOAT_EQ(w.wavet1(i), 5.0f);
    EXPECT_FLOAT_EQ(w.wavediss(i), 0.0f);
    // Linear wave theory for T = 5 s in 3 m of water: 39.03 m in deep water shortens to 24.93 m,
    // and pi H / (T sinh(kh)) with H = 0.5 m gives 0.378 m/s.
    EXPECT_NEAR(w.wlen(i), 24.93f, 0.01f);
    EXPECT_NEAR(w.waveob(i), 0.378f, 0.001f);
  }
  EXPECT_EQ(w.wlen(4), 0.0f);
  EXPECT_EQ(w.waveob(4), 0.0f);
  EXPECT_EQ(run.out.str(), "");

  // Run modes 3 and 4 set the same fields (the steering's start-up replaces them).
  for (RunMode mode : {RunMode::flow_with_waves, RunMode::flow_with_wave_datasets}) {
    InitRun steered;
    steered.m.sed.diam.assign(1, 0.0002f);
    steered.m.sed.lwaveconst = true;
    steered.m.sed.waveconstt = 5.0f;
    steered.m.run.irunmode = mode;
    SED_INIT(steered.m);
    EXPECT_TRUE(steered.m.run.waveon);
    ASSERT_EQ(steered.m.flow.waves.wavet.size(), steered.m.grid.ncellsD);
    EXPECT_FLOAT_EQ(steered.m.flow.waves.wavet(1), 5.0f);
    EXPECT_EQ(steered.out.str(), "");
  }

  InitRun without;  // no constant waves and no wave model: no wave-induced transport
  without.m.sed.diam.assign(1, 0.0002f);
  // Asked for here so that the check below sees it being switched off, not merely left at a
  // default.
  without.m.sed.wavesed = true;
  SED_INIT(without.m);
  EXPECT_FALSE(without.m.run.waveon);
  EXPECT_FALSE(without.m.sed.wavesed);
  EXPECT_TRUE(without.m.flow.waves.waveh.empty());
}

}  // namespace
}  // namespace hov

namespace hov {
namespace {

TEST(SedimentSetup, TidalGateCellsGetAHardBottomAtTheSill) {
  InitRun run;
  run.m.sed.diam.assign(1, 0.0002f);
  auto& b = run.m.bnd;
  b.ngate = 2;
  // The pointers count from 0: the cells of gate g are entries igateptr(g - 1) + 1 to igateptr(g)
  // of gatecell, so gate 1 has entries 1 and 2 and gate 2 entry 3.
  b.igateptr.assign(3, 0, 0);
  b.igateptr(1) = 2;  // gate 1: cells 5 and 6
  b.igateptr(2) = 3;  // gate 2: cell 7
  b.gatecell.assign(3);
  b.gatecell(1) = 5;
  b.gatecell(2) = 6;
  b.gatecell(3) = 7;
  b.gatesill.assign(2);
  b.gatesill(1) = -1.0f;
  b.gatesill(2) = -0.5f;
  SED_INIT(run.m);
  EXPECT_FLOAT_EQ(run.m.sed.hardzb(5), -1.0f);
  EXPECT_FLOAT_EQ(run.m.sed.hardzb(6), -1.0f);
  EXPECT_FLOAT_EQ(run.m.sed.hardzb(7), -0.5f);
  // A neighbouring cell outside both gates keeps the value that stands for no hard bottom.
  EXPECT_FLOAT_EQ(run.m.sed.hardzb(8), -999.0f);
}

}  // namespace
}  // namespace hov
