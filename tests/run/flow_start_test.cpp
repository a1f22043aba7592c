// The flow start-up's own steps: friction, latitude, start state, old output.
#include "run/flow_start.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model.h"
#include "output/tecplot_files.h"
#include "run/old_output.h"
#include "start_fixture.h"
#include "support/grid_files.h"

namespace hov {
namespace {

using test::StartFixture;

// The fixture sets no friction type, constant or dataset, which is what sends fill_bottom_friction
// to its fallback. The fallback must rewrite the type and the constant flag as well as the array,
// and the loop runs to ncellsD, not ncells, so the entries past the grid's own cells need the
// value too.
TEST(BottomFriction, WithoutAnyFrictionCardWarnsAndUsesManning0025) {
  StartFixture f;
  fill_bottom_friction(f.m);
  const std::string warnings =
      " WARNING: Invalid bottom friction input\n Using a constant Manning's N equal to 0.025\n";
  // Equality on the whole text, not a search: one more line on the console or in the diagnostics
  // fails the test.
  EXPECT_EQ(f.t.console(), warnings);
  EXPECT_EQ(f.diag(), warnings);
  EXPECT_EQ(f.m.flow.ifrictype, FrictionType::manning);
  EXPECT_TRUE(f.m.flow.lfricconst);
  for (int i = 1; i <= f.m.grid.ncellsD; ++i) EXPECT_EQ(f.m.flow.cmann(i), 0.025f);
}

// A constant goes to the one array that belongs to its type; the other arrays keep their start
// values, 0 for cfrict and cmann and 1e-5 for z0. With type 4 the value 0.002 must turn up in none
// of the three.
TEST(BottomFriction, ConstantsFillTheirArrayAndALinearConstantNothing) {
  struct Case {
    int type;
    float value;
  };
  for (const Case c : {Case{1, 0.003f}, Case{2, 0.03f}, Case{3, 0.3f}, Case{4, 0.002f}}) {
    // A fresh fixture per type, since an array filled for the type before would spoil the check of
    // start values.
    StartFixture f;
    FlowState& fl = f.m.flow;
    fl.ifrictype = static_cast<FrictionType>(c.type);
    fl.lfricconst = true;
    fl.fricconst = c.value;
    fill_bottom_friction(f.m);
    for (int i = 1; i <= f.m.grid.ncellsD; ++i) {
      EXPECT_EQ(fl.cfrict(i), c.type == 1 ? c.value : 0.0f) << c.type;
      EXPECT_EQ(fl.cmann(i), c.type == 2 ? c.value : 0.0f) << c.type;
      EXPECT_EQ(fl.z0(i), c.type == 3 ? c.value : 1e-5f) << c.type;  // a constant height is not divided
    }
    EXPECT_EQ(f.t.console(), "");
  }
}

TEST(BottomFriction, RoughnessHeightDatasetIsDividedByThirty) {
  StartFixture f;
  FlowState& fl = f.m.flow;
  fl.ifrictype = FrictionType::roughness;
  fl.fricfile = f.dir.file("fric.h5");
  fl.fricpath = "F/Roughness";
  // One time step of six values, one per cell of the fixture's grid. A height of 0.3 must arrive
  // as 0.3 / 30 = 0.01, whereas the constant height in the test above is stored as given.
  test::write_scalar_dataset(fl.fricfile, fl.fricpath, {0.0}, {std::vector<float>(6, 0.3f)});
  fill_bottom_friction(f.m);
  for (int i = 1; i <= f.m.grid.ncells; ++i) EXPECT_FLOAT_EQ(fl.z0(i), 0.01f);
}

TEST(BottomFriction, DatasetThatCannotBeReadStopsNamingFileAndPath) {
  StartFixture f;
  FlowState& fl = f.m.flow;
  fl.ifrictype = FrictionType::manning;
  fl.fricfile = f.dir.file("fric.h5");
  fl.fricpath = "F/Nope";
  // The file exists and holds a readable dataset under another path, so the stop can only come
  // from the path.
  test::write_scalar_dataset(fl.fricfile, "F/Manning", {0.0}, {std::vector<float>(6, 0.02f)});
  const RunStop s = test::expect_stop([&] { fill_bottom_friction(f.m); });
  EXPECT_NE(s.status(), 0);
  EXPECT_EQ(s.file(), fl.fricfile);
  const std::string msg =
      " ERROR: Could not read time step 1 of the bottom friction dataset \"F/Nope\" of " + fl.fricfile + "\n";
  EXPECT_EQ(f.t.console(), msg);
  EXPECT_EQ(f.diag(), msg);
}

TEST(Latitude, MeanOfTheActiveCellsOrTheCardValue) {
  StartFixture f;
  f.m.run.paramsfile = f.dir.file("bay_mp.h5");
  // The first latitude, 40, stands far from the rest, so the mean shows whether it was used: with
  // it the sum would be 200, not 190.
  test::write_property_floats(f.m.run.paramsfile, "Geo", "Lats", {40, 30, 31, 32, 33, 34});
  // Both an empty path and NONE mean that no dataset is read, so the 12.5 set before the call must
  // survive it.
  for (const char* path : {"", "NONE"}) {
    f.m.flow.latpath = path;
    f.m.flow.avglat = 12.5f;
    average_latitude(f.m);
    EXPECT_EQ(f.m.flow.avglat, 12.5f) << path;
  }
  f.m.flow.latpath = "Geo/Lats";
  average_latitude(f.m);
  // The first record takes the second's 30: (30 + 30 + 31 + 32 + 33 + 34) / 6.
  EXPECT_FLOAT_EQ(f.m.flow.avglat, 190.0f / 6.0f);
  // The per-cell latitudes must not stay in memory once the mean is known.
  EXPECT_TRUE(f.m.grid.latcell.empty());

  f.m.flow.latpath = "Geo/Missing/Lats";
  const RunStop s = test::expect_stop([&] { average_latitude(f.m); });
  EXPECT_NE(s.status(), 0);
  const std::string msg =
      " Error reading all Latitudes - setting latitude to zero.\n"
      " ERROR: Could not read the cell latitudes \"Geo/Missing/Lats\" of " +
      f.m.run.paramsfile + "\n";
  EXPECT_EQ(f.t.console(), msg);
  EXPECT_EQ(f.diag(), msg);
}

// The water level comes from the pressure divided by 9.81, so 9.81 * 0.5 gives 0.5. Cell 2 has the
// same pressure but idry 0, which marks it dry, and must show -999 instead. One dry cell leaves
// ponding off; it takes all ncells of them to turn it on.
TEST(StartState, DryCellsShowMinus999AndAllDryTurnsPondingOn) {
  StartFixture f;
  FlowState& fl = f.m.flow;
  for (int i = 1; i <= f.m.grid.ncellsD; ++i) fl.p(i) = 9.81f * 0.5f;
  fl.idry(2) = 0;
  start_water_level(f.m);
  EXPECT_FLOAT_EQ(fl.eta(1), 0.5f);
  EXPECT_EQ(fl.eta(2), -999.0f);
  ponding_if_all_dry(f.m);
  EXPECT_FALSE(fl.lponding);
  for (int i = 1; i <= f.m.grid.ncells; ++i) fl.idry(i) = 0;
  ponding_if_all_dry(f.m);
  EXPECT_TRUE(fl.lponding);
}

TEST(StartState, RunWithoutATimeStepStops) {
  StartFixture f;
  f.m.run.cardfile = "bay.hvcards";
  const RunStop s = test::expect_stop([&] { require_time_step(f.m); });
  EXPECT_NE(s.status(), 0);
  EXPECT_EQ(f.t.console(), " ERROR: No time step: the card file bay.hvcards has no HYDRO_TIMESTEP card\n");
  f.m.run.dtcard = 60.0f;
  // With a step on the card the same call has to return; a stop here would fail the test.
  require_time_step(f.m);
}

// A folder of input and old output files of a project "bay".
struct OldOutput : StartFixture {
  // Makes a real file whose text holds its own name, so a test can tell an untouched file from one
  // that was emptied or rewritten. Returns the full path.
  std::string file(const std::string& name) {
    const std::string p = dir.file(name);
    test::write_text(p, "old " + name + "\n");
    return p;
  }
  static bool exists(const std::string& p) { return std::filesystem::exists(p); }
};

TEST(OldOutput, ColdStartDeletesOldOutputButNeverAnInputNamedByAnOutputCard) {
  OldOutput f;
  RunState& r = f.m.run;
  r.cardfile = f.file("bay.hvcards");
  r.gridfile = f.file("bay_grid.h5");
  r.paramsfile = f.file("bay_mp.h5");
  r.solfile = f.file("bay_sol.h5");
  r.sedfile = f.file("bay_sed.h5");
  r.bedfile = f.file("bay_bed.h5");
  f.m.flow.fricfile = f.file("manning.h5");
  r.inputfiles.push_back(f.file("waves.h5"));  // a dataset card's file
  const std::string other = f.file("bay_vel.h5");
  const std::string inactive = f.file("bay_eddy.h5");
  auto& g = f.m.out.outgroup;
  // An output group holds its name, whether it is active, and its file. Several groups here point
  // at inputs that are known from different places: the grid, card and parameters files, the
  // friction file and the list inputfiles.
  g(1) = {"WSE", true, r.gridfile};
  g(2) = {"VEL", true, other};
  g(3) = {"EDDY", false, inactive};
  g(4) = {"SED", true, f.dir.path() + "/./manning.h5"};  // the friction file by another name
  g(7) = {"WAVE", true, f.dir.file("waves.h5")};
  g(8) = {"WIND", true, r.cardfile};
  g(9) = {"TRANS", true, r.paramsfile};
  // An active group whose file does not exist is nothing to delete and must not stop the run.
  g(10) = {"BED", true, f.dir.file("missing.h5")};
  // With a single grain size the sediment and bed files are left alone, so both are expected among
  // the kept files below.
  f.m.sed.singlesize = true;
  remove_old_output(f.m);

  EXPECT_FALSE(OldOutput::exists(r.solfile));
  EXPECT_FALSE(OldOutput::exists(other));
  for (const std::string& kept : {r.gridfile, r.cardfile, r.paramsfile, f.m.flow.fricfile, f.dir.file("waves.h5"),
                                  inactive, r.sedfile, r.bedfile})
    EXPECT_TRUE(OldOutput::exists(kept)) << kept;

  const std::string diag = f.diag();
  EXPECT_NE(diag.find(" Deleted old output file " + r.solfile + "\n"), std::string::npos) << diag;
  EXPECT_NE(diag.find(" Deleted old output file " + other + "\n"), std::string::npos) << diag;
  EXPECT_NE(diag.find(" WARNING: Old output file not deleted: " + r.gridfile + " is an input of this run\n"),
            std::string::npos)
      << diag;
  EXPECT_EQ(diag.find("Deleted old output file " + r.gridfile), std::string::npos);

  // With several grain sizes the sediment and bed files go too.
  f.m.sed.singlesize = false;
  // The second call finds the solution and velocity files already gone and has to pass over them,
  // while the grid file is protected again.
  remove_old_output(f.m);
  EXPECT_FALSE(OldOutput::exists(r.sedfile));
  EXPECT_FALSE(OldOutput::exists(r.bedfile));
  EXPECT_TRUE(OldOutput::exists(r.gridfile));
}

TEST(OldOutput, FailedDeletionStopsWithoutWaitingWhenInputIsNotATerminal) {
  OldOutput f;
  f.m.run.solfile = f.file("bay_sol.h5");
  const RunStop s = test::expect_stop([&] {
    // Stands in for the real deletion: returning false reports a failure and why carries the cause
    // into the message. Nothing is touched on disk, hence the file still exists at the end.
    remove_old_output(f.m, [](std::string_view, std::string& why) {
      why = "Device or resource busy";
      return false;
    });
  });
  EXPECT_NE(s.status(), 0);
  EXPECT_EQ(s.file(), f.m.run.solfile);
  // The message says that deleting failed, and why.
  const std::string lines =
      "\n ERROR: Could not delete the old output file " + f.m.run.solfile + ": Device or resource busy\n\n";
  // The prompt belongs to the console alone; the diagnostics hold just the error lines.
  EXPECT_EQ(f.t.console(), lines + " Press <RETURN> to continue\n");
  EXPECT_EQ(f.diag(), lines);
  EXPECT_TRUE(OldOutput::exists(f.m.run.solfile));
}

TEST(TecplotHistory, OpensTheFileFromItsStartButNeverOverAnInput) {
  OldOutput f;
  f.m.run.hisfile = f.file("bay.his");
  open_tecplot_history(f.m);
  ASSERT_NE(f.m.out.hisunit, nullptr);
  *f.m.out.hisunit << "zone\n";
  // The stream stays open in the model, so its text must be flushed before the file is read back.
  f.m.out.hisunit->flush();
  EXPECT_EQ(test::read_text(f.m.run.hisfile), "zone\n");  // the old text is gone

  f.m.run.cardfile = f.file("bay.hvcards");
  f.m.run.hisfile = f.m.run.cardfile;
  // The check has to come before the file is opened, because opening from the start would already
  // have emptied the card file.
  const RunStop s = test::expect_stop([&] { open_tecplot_history(f.m); });
  EXPECT_NE(s.status(), 0);
  EXPECT_EQ(test::read_text(f.m.run.cardfile), "old bay.hvcards\n");
}

}  // namespace
}  // namespace hov
