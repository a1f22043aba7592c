/*
 * Steps written by the dataset writers are read back along two paths, the XF_ library readers and
 * plain HDF5 calls, so the layout is checked apart from the library that wrote it. The test fields
 * are linear in the cell number, and expected() maps a file record to its cell to give the value
 * that must be stored there. Every test has its own OutputFixture, whose model supplies the grid
 * and whose streams capture console and diagnostic text. A ReadFile lives in an inner block where
 * the same file is later opened as a RawH5File, so the first handle is closed before the second
 * opens.
 */
#include "output/dataset_writers.h"

#include <gtest/gtest.h>

#include <vector>

#include "datafile/xmdf.h"
#include "output_fixture.h"
#include "platform/paths.h"
#include "support/expect_stop.h"
#include "support/h5_inspect.h"

namespace hov {
namespace {

using test::field;
using test::OutputFixture;

// Records 1..12 -> cells: 1, -, 2, 3, 4, -, 5, 6, 7, 8, 9, 10 (cell 5 dry).
constexpr int kCellOfRecord[12] = {1, 0, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10};

// The stored value of record r for a field a + b k, the dry cell blanked or kept.
float expected(int r, float a, float b, bool keep_dry) {
  // Records count from 1 and the table from 0. Record 8 reads entry 7, which is cell 6; with a = 2
  // and b = 0.5 the stored value is 5.0.
  const int c = kCellOfRecord[r - 1];
  // A record without a cell is blank whatever keep_dry says. It has to be caught here, because a +
  // b * 0 would pass for a real value.
  if (c == 0 || (c == 5 && !keep_dry)) return -999.0f;
  return a + b * static_cast<float>(c);
}

// Holds the file open for the length of a block. The destructor closes it, also when a failed
// ASSERT leaves the test early.
struct ReadFile {
  hid_t id = -1;
  explicit ReadFile(const std::string& name) {
    XfStatus s = 0;
    XF_OPEN_FILE(name, true, id, s);
    EXPECT_GE(s, 0) << name;
  }
  ~ReadFile() {
    XfStatus s = 0;
    XF_CLOSE_FILE(id, s);
  }
  // The check is an EXPECT because a fatal assertion cannot be used in a function that returns a
  // value. After a failure the caller gets whatever id the open call left, -1 if it set none.
  hid_t group(const std::string& path) const {
    hid_t g = -1;
    XfStatus s = 0;
    XF_OPEN_GROUP(id, path, g, s);
    EXPECT_GE(s, 0) << path;
    return g;
  }
};

TEST(DatasetWriters, ThreeScalarAndThreeVectorStepsReadBack) {
  OutputFixture f;
  const std::string sol = f.file("bay_sol.h5");
  const double times[3] = {0.0, 0.5, 1.25};
  // The offset a is 1, 2 and 3 for the three steps, so steps stored in the wrong order or over
  // each other give wrong values.
  for (int s = 0; s < 3; ++s) {
    const float a = 1.0f + static_cast<float>(s);
    WRITE_SCALAR_DSET(f.m, sol, "Simulation/", "Water_Elevation", field(a, 0.5f), "m", times[s], kWetCells);
    // The trailing blanks in the group and the name must be dropped: the dataset is looked up
    // below as Simulation/Current_Velocity. The second component is the negative of the first, so
    // swapped components would show.
    WRITE_VECTOR_DSET(f.m, sol, "Simulation/  ", "Current_Velocity  ", field(a, 1.0f), field(-a, -1.0f), "m/s",
                      times[s], kWetCells);
  }
  // A write that succeeds prints nothing on the console.
  EXPECT_EQ(f.out.str(), "");

  {
    ReadFile rf(sol);
    XfStatus st = 0;
    // Scalar.
    const hid_t wse = rf.group("Simulation/Water_Elevation");
    int ntimes = 0;
    XF_GET_DATASET_NUM_TIMES(wse, ntimes, st);
    // Fatal, because the reads that follow ask for exactly three steps.
    ASSERT_EQ(ntimes, 3);
    std::vector<double> t(3);
    XF_READ_DATASET_TIMES(wse, 3, t, st);
    EXPECT_EQ(t, (std::vector<double>{0.0, 0.5, 1.25}));
    double reftime = 0.0;
    XF_READ_REFTIME(wse, reftime, st);
    EXPECT_DOUBLE_EQ(reftime, 2455228.75);
    int loc = -1;
    XF_GET_SCALAR_DATA_LOCATION(wse, loc, st);
    EXPECT_EQ(loc, 0);
    std::string tunits;
    XF_GET_DATASET_TIME_UNITS(wse, tunits, st);
    EXPECT_EQ(tunits, "Hours");
    hid_t props = -1;
    XF_OPEN_PROPERTY_GROUP(wse, props, st);
    std::vector<float> null(1);
    XF_READ_PROPERTY_FLOAT(props, "nullvalue", 1, null, st);
    EXPECT_EQ(st, 0);
    // The null value is the same number that expected() gives for blank records. It is stored with
    // the dataset, so a reader can tell blanks from data.
    EXPECT_EQ(null[0], -999.0f);
    std::vector<float> mins(3), maxs(3);
    XF_READ_DATASET_MINS(wse, 3, mins, st);
    XF_READ_DATASET_MAXS(wse, 3, maxs, st);
    for (int s = 0; s < 3; ++s) {
      const float a = 1.0f + static_cast<float>(s);
      std::vector<float> v(12);
      XF_READ_SCALAR_VALUES_TIMESTEP(wse, s + 1, 12, v, st);
      ASSERT_EQ(st, 0);
      for (int r = 1; r <= 12; ++r) EXPECT_EQ(v[static_cast<std::size_t>(r - 1)], expected(r, a, 0.5f, false)) << r;
      // The extremes are kept per step. In the first step, a = 1, they are 1.5 and 6.0; if blanks
      // counted, the minimum would be -999.
      EXPECT_FLOAT_EQ(mins[static_cast<std::size_t>(s)], a + 0.5f);  // cell 1, nulls left out
      EXPECT_FLOAT_EQ(maxs[static_cast<std::size_t>(s)], a + 5.0f);  // cell 10
    }
    // Vector.
    const hid_t vel = rf.group("Simulation/Current_Velocity");
    XF_GET_DATASET_NUM_TIMES(vel, ntimes, st);
    ASSERT_EQ(ntimes, 3);
    int li = -1, lj = -1;
    XF_GET_VECTOR_2D_DATA_LOCS(vel, li, lj, st);
    EXPECT_EQ(li, 0);
    EXPECT_EQ(lj, 0);
    bool local = false;
    XF_GET_LOCAL_COORDS(vel, local, st);
    EXPECT_TRUE(local) << st;
    XF_READ_REFTIME(vel, reftime, st);
    EXPECT_DOUBLE_EQ(reftime, 2455228.75);
    for (int s = 0; s < 3; ++s) {
      const float a = 1.0f + static_cast<float>(s);
      // Twelve records of two components, interleaved: record r has its first component at 2(r -
      // 1) and its second right after it. Record 8 is at 14 and 15.
      std::vector<float> v(24);
      XF_READ_VECTOR_VALUES_TIMESTEP(vel, s + 1, 12, 2, v, st);
      ASSERT_EQ(st, 0);
      for (int r = 1; r <= 12; ++r) {
        EXPECT_EQ(v[2 * static_cast<std::size_t>(r - 1)], expected(r, a, 1.0f, false)) << r;
        EXPECT_EQ(v[2 * static_cast<std::size_t>(r - 1) + 1], expected(r, -a, -1.0f, false)) << r;
      }
    }
  }

  // The same file through plain HDF5 calls: [steps x records] values, no filter.
  test::RawH5File raw(sol);
  ASSERT_TRUE(raw.ok());
  const auto info = test::h5_dset_info(raw.id(), "Simulation/Water_Elevation/Values");
  // The step is the slowest index, so each step is one run of 12 values in the flat array read
  // below.
  EXPECT_EQ(info.dims, (std::vector<hsize_t>{3, 12}));
  EXPECT_TRUE(info.filters.empty());
  const auto values = test::h5_read_doubles(raw.id(), "Simulation/Water_Elevation/Values");
  ASSERT_EQ(values.size(), 36u);
  EXPECT_EQ(values[1], -999.0);              // record 2: no cell
  EXPECT_EQ(values[5], -999.0);              // record 6: cell 5, dry
  // The second step starts at 12 and record 8 is 7 further on. Its field has a = 2, so cell 6
  // holds 5.0.
  EXPECT_EQ(values[12 + 7], 2.0 + 0.5 * 6);  // step 2, record 8: cell 6
  EXPECT_EQ(test::h5_read_doubles(raw.id(), "Simulation/Water_Elevation/Times"), (std::vector<double>{0.0, 0.5, 1.25}));
  EXPECT_EQ(test::h5_attr_info(raw.id(), "Simulation/Water_Elevation", "Reftime").numbers,
            (std::vector<double>{2455228.75}));
  EXPECT_EQ(test::h5_read_doubles(raw.id(), "Simulation/Water_Elevation/PROPERTIES/nullvalue"),
            (std::vector<double>{-999.0}));
  // A vector dataset adds a third dimension for its two components.
  EXPECT_EQ(test::h5_dset_info(raw.id(), "Simulation/Current_Velocity/Values").dims, (std::vector<hsize_t>{3, 12, 2}));
}

TEST(DatasetWriters, AllCellsKeepsTheDryCellAndCompressionUsesDeflate) {
  OutputFixture f;
  // Must be set before the first write, as the filter of an HDF5 dataset is fixed when the dataset
  // is created.
  f.m.out.xfcompress = 1;
  const std::string sol = f.file("bay_sol.h5");
  WRITE_SCALAR_DSET(f.m, sol, "Run A/", "Depth", field(0.0f, 1.0f), "m", 0.0, kAllCells);
  WRITE_VECTOR_DSET(f.m, sol, "Run A/", "Vec", field(0.0f, 1.0f), field(0.0f, 2.0f), "m", 0.0, kAllCells);
  test::RawH5File raw(sol);
  const auto v = test::h5_read_doubles(raw.id(), "Run A/Depth/Values");
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v[5], 5.0);     // record 6: cell 5, dry but kept
  EXPECT_EQ(v[6], -999.0);  // record 7: no cell
  const auto vv = test::h5_read_doubles(raw.id(), "Run A/Vec/Values");
  // Record 6 has its pair at 10 and 11. With kAllCells the dry cell 5 keeps 1 * 5 and 2 * 5 in
  // both components.
  EXPECT_EQ(vv[10], 5.0);
  EXPECT_EQ(vv[11], 10.0);
  const auto info = test::h5_dset_info(raw.id(), "Run A/Depth/Values");
  ASSERT_EQ(info.filters.size(), 1u);
  EXPECT_EQ(info.filters[0].id, H5Z_FILTER_DEFLATE);
  // Compression covers the value array only; the null value property is stored without a filter.
  EXPECT_EQ(test::h5_dset_info(raw.id(), "Run A/Depth/PROPERTIES/nullvalue").filters.size(), 0u);
}

TEST(DatasetWriters, ALongDatasetPathKeepsItsFullLength) {
  OutputFixture f;
  // With "/Water_Elevation" the path comes to 136 characters, more than the 100 that the older
  // forms accept. The current writers have to take it whole.
  const std::string label(120, 'L');
  WRITE_SCALAR_DSET(f.m, f.file("long.h5"), label + "/", "Water_Elevation", field(0.0f, 1.0f), "m", 0.0, kWetCells);
  test::RawH5File raw(f.file("long.h5"));
  EXPECT_TRUE(test::h5_exists(raw.id(), label + "/Water_Elevation/Values"));
}

// Each block is a separate failure with its own fixture, so the captured text and the files of one
// cannot satisfy the checks of the next.
TEST(DatasetWriters, FailuresStopTheRunNamingFileAndDataset) {
  {
    OutputFixture f;  // a file that is not a data file is never replaced
    const std::string name = f.file("bay_sol.h5");
    test::write_text(name, "notes of the last survey\n");
    const RunStop stop = test::expect_stop(
        [&] { WRITE_SCALAR_DSET(f.m, name, "Simulation/", "Water_Elevation", field(0, 1), "m", 0.0, kWetCells); });
    EXPECT_NE(stop.status(), 0);
    // The stop carries the file name, and the text in the file must come through unchanged, which
    // shows the writer did not create a new file over it.
    EXPECT_EQ(stop.file(), name);
    EXPECT_EQ(test::read_text(name), "notes of the last survey\n");
    const std::string msg = "ERROR: Could not open the data file " + name + " for writing: it is not an HDF5 file";
    EXPECT_NE(f.out.str().find(msg), std::string::npos) << f.out.str();
    // The message has to reach the diagnostic output as well as the console.
    EXPECT_NE(f.diag().find(msg), std::string::npos);
  }
  {
    OutputFixture f;  // a scalar dataset cannot take a vector step
    const std::string name = f.file("bay_sol.h5");
    WRITE_SCALAR_DSET(f.m, name, "Simulation/", "Water_Elevation", field(0, 1), "m", 0.0, kWetCells);
    const RunStop stop = test::expect_stop([&] {
      // The time is later than that of the first step, so what is wrong with this call is the kind
      // of dataset and not the order of the times.
      WRITE_VECTOR_DSET(f.m, name, "Simulation/", "Water_Elevation", field(0, 1), field(0, 1), "m", 1.0, kWetCells);
    });
    EXPECT_NE(stop.status(), 0);
    const std::string msg = "ERROR: Could not write the time step at 1.0000 h of dataset Simulation/Water_Elevation";
    EXPECT_NE(f.out.str().find(msg + "\n       File: " + name + "\n"), std::string::npos) << f.out.str();
    EXPECT_NE(f.diag().find(msg), std::string::npos);
    // The file is still whole: the scalar step stays.
    ReadFile rf(name);
    int ntimes = 0;
    XfStatus st = 0;
    XF_GET_DATASET_NUM_TIMES(rf.group("Simulation/Water_Elevation"), ntimes, st);
    EXPECT_EQ(ntimes, 1);
  }
  {
    OutputFixture f;  // the dataset path is taken by a plain group's dataset
    const std::string name = f.file("bay_sol.h5");
    WRITE_SCALAR_DSET(f.m, name, "Simulation/", "Water_Elevation", field(0, 1), "m", 0.0, kWetCells);
    const RunStop stop = test::expect_stop([&] {
      // The first write made Simulation/Water_Elevation/Values an array. This call needs a group
      // at that same path, which HDF5 cannot give while the array holds the name.
      WRITE_SCALAR_DSET(f.m, name, "Simulation/Water_Elevation/", "Values", field(0, 1), "m", 0.0, kWetCells);
    });
    EXPECT_NE(stop.status(), 0);
    EXPECT_NE(f.out.str().find("Simulation/Water_Elevation/Values"), std::string::npos) << f.out.str();
  }
}

// The older forms: one whole dataset path, a logical map flag and the units "Hours";
// the file reads back through the library's readers and plain HDF5 as the current
// writers' files do; a name over its 100-character field is refused, not cut.
TEST(DatasetWriters, OlderFormsWriteTheSameLayout) {
  OutputFixture f;
  const std::string sol = f.file("old_sol.h5");
  // Starts at -1, and is put back to -1 before the second call, so that the 0 expected afterwards
  // must come from the writer.
  XfStatus status = -1;
  WRITE_SCALAR_DSET_OLD(f.m, sol, "Simulation/Depth  ", 0.5, false, field(1.0f, 1.0f), status);
  EXPECT_EQ(status, 0);
  status = -1;
  // The flag is true for this step and false for the one before: the dry cell is blank in step 1
  // and kept in step 2 of the same dataset. Step 1 had trailing blanks in its path and must still
  // land in this dataset.
  WRITE_SCALAR_DSET_OLD(f.m, sol, "Simulation/Depth", 1.5, true, field(2.0f, 1.0f), status);
  EXPECT_EQ(status, 0);
  WRITE_VECTOR_DSET_OLD(f.m, sol, "Simulation/Vel", 0.5, false, field(0.0f, 1.0f), field(0.0f, -1.0f), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(f.out.str(), "");
  {
    ReadFile rf(sol);
    XfStatus st = 0;
    const hid_t depth = rf.group("Simulation/Depth");
    std::vector<double> t(2);
    XF_READ_DATASET_TIMES(depth, 2, t, st);
    EXPECT_EQ(t, (std::vector<double>{0.5, 1.5}));
    for (int step = 1; step <= 2; ++step) {
      std::vector<float> v(12);
      XF_READ_SCALAR_VALUES_TIMESTEP(depth, step, 12, v, st);
      ASSERT_EQ(st, 0);
      for (int r = 1; r <= 12; ++r)
        EXPECT_EQ(v[static_cast<std::size_t>(r - 1)], expected(r, static_cast<float>(step), 1.0f, step == 2)) << r;
    }
    std::vector<float> v(24);
    XF_READ_VECTOR_VALUES_TIMESTEP(rf.group("Simulation/Vel"), 1, 12, 2, v, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(v[2 * 7], 6.0f);  // record 8: cell 6
    EXPECT_EQ(v[2 * 7 + 1], -6.0f);
    EXPECT_EQ(v[2 * 5], -999.0f);  // record 6: cell 5, dry
  }
  {
    test::RawH5File raw(sol);
    // These forms take no units argument, so the dataset's own units read "Hours" just like its
    // time units.
    EXPECT_EQ(test::h5_attr_info(raw.id(), "Simulation/Depth", "DatasetUnits").text, "Hours");
    EXPECT_EQ(test::h5_attr_info(raw.id(), "Simulation/Depth", "TimeUnits").text, "Hours");
    EXPECT_EQ(test::h5_dset_info(raw.id(), "Simulation/Depth/Values").dims, (std::vector<hsize_t>{2, 12}));
    EXPECT_EQ(test::h5_read_doubles(raw.id(), "Simulation/Depth/PROPERTIES/nullvalue"), (std::vector<double>{-999.0}));
  }

  // 100 characters fit; 101 are refused before anything is written.
  const std::string fits = "S/" + std::string(98, 'd');
  WRITE_SCALAR_DSET_OLD(f.m, sol, fits, 0.0, true, field(0.0f, 1.0f), status);
  EXPECT_EQ(status, 0);
  // Cut to 100 characters, this path would equal the one just written and its data would land in
  // that dataset. That is why it must be refused.
  const std::string longer = fits + "x";
  const RunStop stop =
      test::expect_stop([&] { WRITE_SCALAR_DSET_OLD(f.m, sol, longer, 0.0, true, field(0.0f, 1.0f), status); });
  EXPECT_NE(stop.status(), 0);
  EXPECT_NE(f.out.str().find("ERROR: The dataset path " + longer + " is longer than 100 characters"), std::string::npos)
      << f.out.str();
  const std::string long_file = f.file(std::string(101, 'f') + ".h5");
  test::expect_stop([&] { WRITE_VECTOR_DSET_OLD(f.m, long_file, "S/V", 0.0, true, field(0, 1), field(0, 1), status); });
  // The length of the file name is checked before the file is created, so a refused call leaves
  // nothing on disk.
  EXPECT_FALSE(file_exists(long_file));
  test::RawH5File again(sol);
  // Opened afresh after both refusals: the 100-character dataset is there and the longer one left
  // no trace.
  EXPECT_TRUE(test::h5_exists(again.id(), fits + "/Values"));
  EXPECT_FALSE(test::h5_exists(again.id(), longer));
}

TEST(DatasetWriters, OpenDatasetCreatesOnlyWhenAbsent) {
  OutputFixture f;
  const std::string name = f.file("debug.h5");
  hid_t fid = -1;
  XfStatus st = 0;
  XF_CREATE_FILE(name, false, fid, st);
  ASSERT_GE(st, 0);
  hid_t d = -1;
  OPEN_DSET(f.m, fid, "Debug/Field", d, 1, "m", st);
  ASSERT_GE(st, 0);
  const std::vector<float> v(12, 1.0f);
  XF_WRITE_SCALAR_TIMESTEP(d, 0.0, 12, v, st);
  XF_CLOSE_GROUP(d, st);
  OPEN_DSET(f.m, fid, "Debug/Field", d, 1, "m", st);  // opened, not recreated
  ASSERT_GE(st, 0);
  int ntimes = 0;
  XF_GET_DATASET_NUM_TIMES(d, ntimes, st);
  // The step written before the group was closed is still counted; a recreated dataset would have
  // none.
  EXPECT_EQ(ntimes, 1);
  XF_CLOSE_GROUP(d, st);
  // Reset so that an id left alone by the next call can be told from one it has set.
  d = -1;
  OPEN_DSET(f.m, fid, "Debug/Other", d, 3, "m", st);  // another kind does nothing
  EXPECT_EQ(d, -1);
  XF_CLOSE_FILE(fid, st);
}

}  // namespace
}  // namespace hov
