// Datasets read onto the cells.
#include "core/dataset_readers.h"

#include <gtest/gtest.h>

#include "grid_fixtures_core.h"
#include "model.h"
#include "support/grid_files.h"
#include "support/h5_inspect.h"

namespace hov {
namespace {

using test::TestModel;

// A name in a field of 50 characters: cut to 50, or padded with blanks.
std::string a50(const std::string& s) { return s.size() >= 50 ? s.substr(0, 50) : s + std::string(50 - s.size(), ' '); }

// The 5 x 4 grid with three inactive records, and a data file beside it.
struct ReaderFixture {
  // Must stay declared before the file name, which is built from its temporary folder.
  TestModel t;
  std::string file = t.dir.file("data.h5");
  // Inactive records make cell numbers differ from record numbers, so a reader that copied values
  // straight across without the mapping would be caught.
  ReaderFixture() { build_cartesian_grid(t.m, test::cart_records(test::uniform_5x4(10))); }

  // Record k of step s holds 100 s + k (vector: x that, y its negative).
  static std::vector<float> step_values(int s, int ncomp) {
    // Each value tells its origin: record 7 of step 2 is 207. Vector values are interleaved, x
    // then y, giving 207, -207.
    std::vector<float> v;
    // The file holds a value for each of the 20 records, the inactive ones included, not one per
    // active cell.
    for (int k = 1; k <= 20; ++k) {
      v.push_back(100.0f * s + k);
      if (ncomp == 2) v.push_back(-(100.0f * s + k));
    }
    return v;
  }
  void write_five_steps(const std::string& path, int ncomp) {
    std::vector<std::vector<float>> steps;
    for (int s = 1; s <= 5; ++s) steps.push_back(step_values(s, ncomp));
    // Step s is at time s / 2. These halves are exact in float, so the tests can compare times
    // with EXPECT_EQ.
    const std::vector<double> times{0.5, 1.0, 1.5, 2.0, 2.5};
    if (ncomp == 1) {
      test::write_scalar_dataset(file, path, times, steps);
    } else {
      test::write_vector_dataset(file, path, times, steps);
    }
  }
  // Every cell -7: what a reader must leave where it does not write.
  Array1<float> untouched() const { return Array1<float>(t.m.grid.ncellsD, -7.0f); }
};

// Active cells hold step s of their record, everything else is untouched.
void expect_step(const GridState& g, const Array1<float>& values, int s, float sign = 1.0f) {
  for (int n = 1; n <= g.ncellsD; ++n) {
    // mapid gives the record of an active cell. Cell 1 is record 2 here, so step 3 puts 302 in it,
    // or -302 with sign -1 for the y component.
    const float expected = n <= g.ncells ? sign * (100.0f * s + g.mapid(n)) : -7.0f;
    EXPECT_EQ(values(n), expected) << "cell " << n;
  }
}

TEST(DatasetReaders, StepTwoOfFiveGivesTheSecondTimeAndScattersItsValues) {
  ReaderFixture f;
  f.write_five_steps("Datasets/Height", 1);
  Array1<float> v = f.untouched();
  // Time and error code start at values a successful read cannot leave, so passing shows that the
  // reader set both.
  float time = -1.0f;
  int ierr = 1;
  READ_SCALAR_DSET_STEP(f.t.m, f.file, "Datasets/Height", 2, v, time, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(time, 1.0f);
  expect_step(f.t.m.grid, v, 2);
  EXPECT_EQ(f.t.out.str(), "");
}

TEST(DatasetReaders, StepSixOfFiveFailsAndLeavesTargetAndTimeUnchanged) {
  ReaderFixture f;
  f.write_five_steps("Datasets/Height", 1);
  f.write_five_steps("Datasets/Stress", 2);
  // Taken after the datasets are written, so that a difference at the end can only come from the
  // two failing reads.
  const test::H5OpenIds before = test::h5_open_ids();
  Array1<float> v = f.untouched(), vy = f.untouched();
  float time = -1.0f;
  int ierr = 0;
  READ_SCALAR_DSET_STEP(f.t.m, f.file, "Datasets/Height", 6, v, time, ierr);
  EXPECT_LT(ierr, 0);
  EXPECT_EQ(time, -1.0f);
  for (int n = 1; n <= f.t.m.grid.ncellsD; ++n) EXPECT_EQ(v(n), -7.0f);
  // Cleared again so that the vector form has to report its own failure.
  ierr = 0;
  READ_VECTOR_DSET_STEP(f.t.m, f.file, "Datasets/Stress", 6, v, vy, time, ierr);
  EXPECT_LT(ierr, 0);
  for (int n = 1; n <= f.t.m.grid.ncellsD; ++n) EXPECT_EQ(vy(n), -7.0f);
  EXPECT_EQ(test::h5_open_ids(), before);  // the file is closed
  EXPECT_EQ(f.t.out.str(), "");            // no message for a step that is not there
}

TEST(DatasetReaders, FirstLastAndVectorForms) {
  ReaderFixture f;
  f.write_five_steps("Datasets/Height", 1);
  f.write_five_steps("Datasets/Stress", 2);
  Model& m = f.t.m;
  int ierr = 1, nsteps = 0;
  float time = -1.0f;

  Array1<float> v = f.untouched();
  // The form without a step number reads the first step and returns no time.
  READ_SCALAR_DSET(m, f.file, "Datasets/Height", v, ierr);
  EXPECT_EQ(ierr, 0);
  expect_step(m.grid, v, 1);

  v = f.untouched();
  // The last form also returns the number of steps, 5, and the time of the step it read, 2.5.
  READ_SCALAR_DSET_LAST(m, f.file, "Datasets/Height", nsteps, v, time, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nsteps, 5);
  EXPECT_EQ(time, 2.5f);
  expect_step(m.grid, v, 5);

  Array1<float> vx = f.untouched(), vy = f.untouched();
  READ_VECTOR_DSET_STEP(m, f.file, "Datasets/Stress", 3, vx, vy, time, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(time, 1.5f);
  expect_step(m.grid, vx, 3);
  // The y values are the negatives of the x values, so swapped components would fail.
  expect_step(m.grid, vy, 3, -1.0f);

  // Both arrays still hold step 3 and are reset, so that old values cannot pass for newly read
  // ones.
  vx = f.untouched();
  vy = f.untouched();
  nsteps = 0;
  READ_VECTOR_DSET_LAST(m, f.file, "Datasets/Stress", nsteps, vx, vy, time, ierr);
  EXPECT_EQ(nsteps, 5);
  expect_step(m.grid, vy, 5, -1.0f);

  vx = f.untouched();
  READ_VECTOR_DSET(m, f.file, "Datasets/Stress", vx, vy, ierr);
  EXPECT_EQ(ierr, 0);
  expect_step(m.grid, vx, 1);
  EXPECT_EQ(f.t.out.str(), "");
}

TEST(DatasetReaders, TelescopingGridScattersOverItsRecordsToo) {
  TestModel t;
  test::read_tel(t, test::refined_2to1());  // record 6 inactive
  const std::string file = t.dir.file("data.h5");
  std::vector<float> values;
  // Record k holds k, so each active cell must end up with its own record number, and the 6 of the
  // inactive record reaches no cell.
  for (int k = 1; k <= 10; ++k) values.push_back(static_cast<float>(k));
  test::write_scalar_dataset(file, "Depth", {0.0}, {values});
  Array1<float> v(t.m.grid.ncellsD, -7.0f);
  int ierr = 1;
  READ_SCALAR_DSET(t.m, file, "Depth", v, ierr);
  EXPECT_EQ(ierr, 0);
  for (int n = 1; n <= t.m.grid.ncellsD; ++n)
    EXPECT_EQ(v(n), n <= t.m.grid.ncells ? static_cast<float>(t.m.grid.mapid(n)) : -7.0f);
}

TEST(DatasetReaders, OpenAndPathFailuresAreReportedByTheStepAndLastForms) {
  // Messages show names in a field of 50 characters: this path has 16, so 34 blanks follow it
  // before the line ends.
  const std::string a50_path = a50("Datasets/Nothing");
  struct Case {
    const char* name;
    bool bad_file;
    int form;  // 0 scalar step, 1 scalar last, 2 vector step, 3 vector last, 4 scalar first, 5 vector first
    // True where a blank line comes before the message, as in the step and last forms for vectors.
    bool empty_line;
  };
  const Case cases[] = {
      {"scalar step, file", true, 0, false},  {"scalar step, path", false, 0, false},
      {"scalar last, path", false, 1, false}, {"vector step, file", true, 2, true},
      {"vector last, path", false, 3, true},  {"vector first, path", false, 5, false},
      {"scalar first, file", true, 4, false},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps the captured output down to that case's message.
    ReaderFixture f;
    f.write_five_steps("Datasets/Height", 1);
    const std::string file = c.bad_file ? f.t.dir.file("none.h5") : f.file;
    // Only one thing is wrong at a time: a missing file is paired with a good path, and a bad path
    // with the file that exists.
    const std::string path = c.bad_file ? "Datasets/Height" : "Datasets/Nothing";
    Array1<float> v = f.untouched(), vy = f.untouched();
    float time = -1.0f;
    int ierr = 0, nsteps = 0;
    Model& m = f.t.m;
    switch (c.form) {
      case 0:
        READ_SCALAR_DSET_STEP(m, file, path, 1, v, time, ierr);
        break;
      case 1:
        READ_SCALAR_DSET_LAST(m, file, path, nsteps, v, time, ierr);
        break;
      case 2:
        READ_VECTOR_DSET_STEP(m, file, path, 1, v, vy, time, ierr);
        break;
      case 3:
        READ_VECTOR_DSET_LAST(m, file, path, nsteps, v, vy, time, ierr);
        break;
      case 4:
        READ_SCALAR_DSET(m, file, path, v, ierr);
        break;
      default:
        READ_VECTOR_DSET(m, file, path, v, vy, ierr);
        break;
    }
    EXPECT_LT(ierr, 0) << c.name;
    // A failed read must leave the target as it was, whichever form was called.
    for (int n = 1; n <= m.grid.ncellsD; ++n) EXPECT_EQ(v(n), -7.0f) << c.name;
    std::string expected;
    // The scalar first form prints nothing and reports failure through the error code alone.
    if (c.form != 4) {
      if (c.empty_line) expected += "\n";
      expected += c.bad_file ? " ERROR: Could not open file " + a50(file) + "\n"
                             : " WARNING: Invalid dataset path " + a50_path + "\n";
    }
    EXPECT_EQ(f.t.out.str(), expected) << c.name;
    // The diagnostic output gets the same text as the screen, blank line included.
    EXPECT_EQ(f.t.diag(), expected) << c.name;
  }
}

TEST(DatasetReaders, VectorFirstFormOnAScalarDatasetWarnsAndAsksForReturn) {
  ReaderFixture f;
  f.write_five_steps("Datasets/Height", 1);
  Array1<float> vx = f.untouched(), vy = f.untouched();
  int ierr = 0;
  // The path exists but holds one value per record instead of two, which is refused as an invalid
  // dataset, not as an invalid path.
  READ_VECTOR_DSET(f.t.m, f.file, "Datasets/Height", vx, vy, ierr);
  EXPECT_LT(ierr, 0);
  for (int n = 1; n <= f.t.m.grid.ncellsD; ++n) EXPECT_EQ(vx(n), -7.0f);
  const std::string warning = " WARNING: Invalid dataset " + a50(f.file) + "\n";
  // The prompt goes to the screen only; the diagnostic output keeps just the warning, which names
  // the file and not the path.
  EXPECT_EQ(f.t.out.str(), warning + " Press <RETURN> to continue\n");
  EXPECT_EQ(f.t.diag(), warning);
}

TEST(Latitudes, SecondRecordReplacesTheFirstAndRecordsScatterOntoCells) {
  TestModel t;
  test::CartesianLayout c;
  c.coordi = {10, 20, 30};
  c.coordj = {10};
  c.celltype = {1, 1, 1};
  c.depth = {1, 1, 1};
  build_cartesian_grid(t.m, test::cart_records(c));
  // Set before the latitudes are written, since the writer and READ_LATITUDES both take the file
  // name from here.
  t.m.run.paramsfile = t.dir.file("bay_mp.h5");
  t.m.flow.latpath = "Geo/Lats";
  t.m.flow.avglat = 33.0f;
  test::write_property_floats(t.m.run.paramsfile, "Geo", "Lats", {10, 20, 30});
  // Sized to include the ghost cells, so that a write beyond the active cells would show.
  t.m.grid.latcell.assign(t.m.grid.ncellsD, -7.0f);
  EXPECT_EQ(READ_LATITUDES(t.m), 0);
  // The file holds 10 for record 1, but the cell gets record 2's value of 20; the other two cells
  // keep their own.
  EXPECT_EQ(t.m.grid.latcell(1), 20.0f);
  EXPECT_EQ(t.m.grid.latcell(2), 20.0f);
  EXPECT_EQ(t.m.grid.latcell(3), 30.0f);
  EXPECT_EQ(t.m.grid.latcell(4), -7.0f);  // ghost cells untouched
  // A successful read leaves the average latitude alone.
  EXPECT_EQ(t.m.flow.avglat, 33.0f);
  EXPECT_EQ(t.out.str(), "");

  // A group without "Lats": every latitude and the average latitude become 0.
  t.m.flow.latpath = "Geo2/Lats";
  test::write_property_floats(t.m.run.paramsfile, "Geo2", "Longs", {1, 2, 3});
  // Unlike the dataset readers, which leave their target alone on failure, this one overwrites the
  // 20, 20 and 30 of the first read with zeros.
  EXPECT_LT(READ_LATITUDES(t.m), 0);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(t.m.grid.latcell(n), 0.0f);
  EXPECT_EQ(t.m.flow.avglat, 0.0f);
  const std::string msg = " Error reading all Latitudes - setting latitude to zero.\n";
  EXPECT_EQ(t.out.str(), msg);
  EXPECT_EQ(t.diag(), msg);
}

TEST(DatasetTimeUnits, SecondsPerUnit) {
  const std::pair<const char*, double> cases[] = {
      {"Hours", 3600.0},   {"hours", 3600.0}, {"Seconds", 1.0},    {"  min", 60.0},
      {"Days  ", 86400.0}, {"hrs", 3600.0},   {"fortnights", 0.0}, {"", 0.0}};
  // Case and surrounding blanks do not matter, and short forms such as min and hrs are known. An
  // unknown or empty unit gives 0 instead of an error.
  for (const auto& [units, seconds] : cases) EXPECT_EQ(seconds_per_time_unit(units), seconds) << units;
}

// What a dataset group says beside its values: kind, values per step, all times,
// time units, the null value when it has one and the vector's "LocalCoords" mark.
TEST(DatasetFacts, KindCountTimesUnitsNullValueAndLocalMark) {
  ReaderFixture f;
  f.write_five_steps("Datasets/Height", 1);
  const std::vector<std::vector<float>> two{ReaderFixture::step_values(1, 2), ReaderFixture::step_values(2, 2)};
  test::write_vector_dataset(f.file, "Datasets/Velocity", {0.0, 30.0}, two, "Seconds",
                             {.nullvalue = -999.0f, .local_coords = true});
  DatasetFacts h, v, none;
  // Asserted, because the checks that follow mean nothing if the facts were not filled in.
  ASSERT_EQ(read_dataset_facts(f.file, "Datasets/Height", h), 0);
  EXPECT_FALSE(h.vector);
  EXPECT_EQ(h.nvalues, 20);
  EXPECT_EQ(h.times, (std::vector<double>{0.5, 1.0, 1.5, 2.0, 2.5}));
  // No unit was passed when this dataset was written, and it reads back as Hours.
  EXPECT_EQ(h.timeunits, "Hours");
  EXPECT_FALSE(h.nullvalue.has_value());
  EXPECT_FALSE(h.local);
  ASSERT_EQ(read_dataset_facts(f.file, "Datasets/Velocity", v), 0);
  EXPECT_TRUE(v.vector);
  // Counts vectors, not floats: each step stores 40 numbers for 20 records.
  EXPECT_EQ(v.nvalues, 20);
  EXPECT_EQ(v.times, (std::vector<double>{0.0, 30.0}));
  EXPECT_EQ(v.timeunits, "Seconds");
  // The comparison with the optional also fails when no null value was found, so no separate
  // has_value check is needed.
  EXPECT_EQ(v.nullvalue, -999.0f);
  EXPECT_TRUE(v.local);
  // A missing group and a missing file both give a negative code.
  EXPECT_LT(read_dataset_facts(f.file, "Datasets/None", none), 0);
  EXPECT_LT(read_dataset_facts(f.t.dir.file("none.h5"), "Datasets/Height", none), 0);
}

}  // namespace
}  // namespace hov
