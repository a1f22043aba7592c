// Time-step storage primitives: the "NumTimes" limit, readers, scattered
// cells, appenders and extenders.
#include "datafile/xmdf_timestep.h"

#include <regex>

#include "datafile/xmdf_fixture.h"

namespace hov::test {
namespace {

constexpr hsize_t unlimited = H5S_UNLIMITED;

// Opens a group for each test and fills it with three datasets. The values in "T" and "V" reveal
// their position, so an expected number can be worked out from row and column. "T" and "V" can
// grow in time; "I" is an integer dataset fixed at 2 x 10, which serves the wrong-class and
// full-maximum checks.
class XmdfTimestep : public XmdfFileTest {
 protected:
  void SetUp() override {
    XmdfFileTest::SetUp();
    ASSERT_GT(xfCreateGenericGroup(fid_, "G", gid_), 0);
    // "T": 10 doubles 0..9, unlimited; "V": 10 x 100 floats, value 100 r + c.
    std::vector<double> t(10);
    for (int i = 0; i < 10; ++i) t[i] = i;
    make("T", {10}, {unlimited}, {10}, t);
    std::vector<double> v(1000);
    for (int i = 0; i < 1000; ++i) v[i] = i;
    // One row per chunk. The doubles are stored as floats, and whole numbers up to 999 are exact
    // in a float, so the tests can compare with EXPECT_EQ.
    make("V", {10, 100}, {unlimited, 100}, {1, 100}, v, H5T_NATIVE_FLOAT);
    const std::vector<int> ints(20, 3);
    DsetCreation rec;
    ASSERT_EQ(xfpInitDsetCreation(rec, 2, false, -1), 1);
    ASSERT_EQ(xfpSetDsetDim(rec, 0, 2, 2, 0), 1);
    // The maxima equal the extents, so no row can be added later; the refused append to "I" relies
    // on it.
    ASSERT_EQ(xfpSetDsetDim(rec, 1, 10, 10, 0), 1);
    ASSERT_EQ(xfpWriteDsetInt(gid_, "I", H5T_NATIVE_INT, rec, ints), 0);
  }
  void TearDown() override {
    EXPECT_GE(xfCloseGroup(gid_), 0);
    XmdfFileTest::TearDown();
  }
  // Creates a dataset and fills it whole. HDF5 converts the doubles to the stored type on writing,
  // so one helper serves both element types. dims, maxdims and chunks need one entry per
  // dimension, and values at least the product of dims, because H5S_ALL takes that many from the
  // buffer. A failed ASSERT leaves just this helper, not the test that called it.
  void make(const std::string& name, std::vector<hsize_t> dims, std::vector<hsize_t> maxdims,
            std::vector<hsize_t> chunks, const std::vector<double>& values, hid_t type = H5T_NATIVE_DOUBLE) {
    DsetCreation rec;
    ASSERT_EQ(xfpInitDsetCreation(rec, static_cast<int>(dims.size()), true, -1), 1);
    for (std::size_t i = 0; i < dims.size(); ++i)
      ASSERT_EQ(xfpSetDsetDim(rec, static_cast<int>(i), dims[i], maxdims[i], chunks[i]), 1);
    hid_t id = -1;
    ASSERT_GT(xfpCreateDset(gid_, name, rec, type, id), 0);
    ASSERT_GE(H5Dwrite(id, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()), 0);
    H5Dclose(id);
  }
  void set_num_times(int n) { ASSERT_EQ(xfpWriteAttributeInt(gid_, "NumTimes", 1, std::span(&n, 1)), 0); }
  // Gives the stored extents, which "NumTimes" does not limit: with 7 times counted, "T" still
  // shows 10.
  std::vector<hsize_t> dims(const std::string& name) {
    int rank = 0;
    std::vector<hsize_t> d, m;
    EXPECT_GE(xfpGetDsetDims(gid_, name, rank, d, m), 0);
    return d;
  }
  hid_t gid_ = -1;
};

TEST_F(XmdfTimestep, NumTimesLimitsTheTimeDimension) {
  int n = 0;
  // Without the attribute the count is -1 while the status is still 1. Incrementing then changes
  // nothing and must not create the attribute.
  EXPECT_EQ(xftGetNumTimes(gid_, n), 1);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(xftIncrementNumTimes(gid_), 1);
  bool exists = true;
  ASSERT_EQ(xfpDoesAttributeExist(gid_, "NumTimes", exists), 1);
  EXPECT_FALSE(exists);
  EXPECT_EQ(error_count(), 0);  // absence is expected: nothing recorded

  // limit -> rows counted without and with decrement, for 10 stored rows.
  const struct {
    int numTimes;
    // plain is the smaller of the limit and the 10 stored rows. decremented takes one off the
    // limit first: 12 becomes 11, still above 10, so 10 rows remain, while 10 becomes 9. For a
    // limit of 0 the full 10 are expected.
    hsize_t plain, decremented;
  } cases[] = {{7, 7, 6}, {12, 10, 10}, {10, 10, 9}, {1, 1, 0}, {0, 0, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.numTimes);
    set_num_times(c.numTimes);
    int rank = 0;
    std::vector<hsize_t> d, m;
    EXPECT_EQ(xftGetSimpleDataspaceInfoFromName(gid_, "T", false, rank, d, m), 0);
    EXPECT_EQ(rank, 1);
    EXPECT_EQ(d[0], c.plain);
    EXPECT_EQ(m[0], unlimited);
    EXPECT_EQ(xftGetSimpleDataspaceInfoFromName(gid_, "T", true, rank, d, m), 0);
    EXPECT_EQ(d[0], c.decremented);
    // Room for 12 values, more than either count asks for, so the refusal below comes from the
    // count and not from a short buffer.
    std::vector<double> values(12, -1.0);
    EXPECT_EQ(xftReadDset1DDouble(gid_, "T", c.plain, values), 0);
    // A count that differs from plain in each case. The 1-D reader wants exactly the limited
    // number of rows, neither fewer nor more.
    const hsize_t other = c.plain == 10 ? 9 : 10;
    EXPECT_EQ(xftReadDset1DDouble(gid_, "T", other, values), xfstatus::bad_dataset);
  }
  // Raised from 6 to 7, the next value goes to row 6 and the extent stays 10.
  set_num_times(6);
  EXPECT_EQ(xftIncrementNumTimes(gid_), 1);
  EXPECT_EQ(xftGetNumTimes(gid_, n), 1);
  EXPECT_EQ(n, 7);
  const double value = 66.0;
  // The count is raised before the value is written: the append fills the last counted row, 7 - 1
  // = 6, replacing the 6.0 stored there.
  EXPECT_EQ(xftAppendDset1DDouble(gid_, "T", 1, std::span(&value, 1)), 0);
  EXPECT_EQ(dims("T"), std::vector<hsize_t>{10});
  std::vector<float> seven(7);
  EXPECT_EQ(xftReadDset1DFloat(gid_, "T", 7, seven), 0);
  EXPECT_EQ(seven[6], 66.0f);
  // A rectangle beyond "NumTimes" but within the stored rows is read.
  std::vector<float> row(100);
  // Row 9, column 5 holds 100 * 9 + 5 = 905.
  EXPECT_EQ(xftReadDset2DFloatPortion(gid_, "V", 9, 1, 0, 100, row), 0);
  EXPECT_EQ(row[5], 905.0f);
}

TEST_F(XmdfTimestep, ReadersCheckClassRankAndExtent) {
  std::vector<float> f(12, -1.0f);
  // After the name come a start and a count for each dimension. Row 10 is one past the last;
  // columns 99 and 100 in the next call run one past the width.
  EXPECT_EQ(xftReadDset2DFloatPortion(gid_, "V", 10, 1, 0, 1, f), xfstatus::wrong_count);
  EXPECT_EQ(xftReadDset2DFloatPortion(gid_, "V", 0, 1, 99, 2, f), xfstatus::wrong_count);
  // Class and rank both count: "I" has the right rank but holds integers, "T" holds doubles but
  // has one dimension.
  EXPECT_EQ(xftReadDset2DFloatPortion(gid_, "I", 0, 1, 0, 1, f), xfstatus::bad_dataset);
  EXPECT_EQ(xftReadDset2DFloatPortion(gid_, "T", 0, 1, 0, 1, f), xfstatus::bad_dataset);
  EXPECT_EQ(xftReadDset2DFloatPortion(gid_, "Missing", 0, 1, 0, 1, f), xfstatus::bad_dataset);
  EXPECT_EQ(xftReadDset3DFloatPortion(gid_, "V", 0, 1, 0, 1, 0, 1, f), xfstatus::bad_dataset);
  EXPECT_EQ(xftReadDset2DFloatPortion(gid_, "V", 0, 3, 0, 5, f), xfstatus::general_failure);  // 15 into 12
  // None of the refused reads may have touched the buffer.
  EXPECT_EQ(f, std::vector<float>(12, -1.0f));
  std::vector<double> d(12);
  // Rows 2 to 4 and columns 10 to 13 fill the 12 places row by row, from 100 * 2 + 10 = 210 to 100
  // * 4 + 13 = 413.
  EXPECT_EQ(xftReadDset2DDoublePortion(gid_, "V", 2, 3, 10, 4, d), 0);
  EXPECT_EQ(d[0], 210.0);
  EXPECT_EQ(d[11], 413.0);
  std::vector<int> ints(10);
  EXPECT_EQ(xftReadDset2DIntPortion(gid_, "I", 1, 1, 0, 10, ints), 0);
  EXPECT_EQ(ints, std::vector<int>(10, 3));
  std::vector<unsigned char> bytes(2);
  EXPECT_EQ(xftReadDset2DUCharPortion(gid_, "I", 0, 2, 9, 1, bytes), 0);
  EXPECT_EQ(bytes, (std::vector<unsigned char>{3, 3}));

  // The double rectangle reader reports its failing step on standard output.
  testing::internal::CaptureStdout();
  EXPECT_EQ(xftReadDset2DDoublePortion(gid_, "I", 0, 1, 0, 1, d), xfstatus::bad_dataset);
  EXPECT_EQ(xftReadDset2DDoublePortion(gid_, "V", 10, 1, 0, 1, d), xfstatus::wrong_count);
  const std::string out = testing::internal::GetCapturedStdout();
  // The messages must come in call order. The \d+ leaves the reported source line open, so edits
  // that shift lines in the library do not break the test.
  EXPECT_TRUE(std::regex_search(
      out, std::regex(R"(^\.\\source\\xmdf_timestep:\d+: ERROR in xftReadDset2DDoublePortion: H5Tget_class )"
                      R"(H5T_FLOAT != 0\n\.\\source\\xmdf_timestep:\d+: ERROR in xftReadDset2DDoublePortion: )"
                      R"(H5Sselect_valid < 0\n$)")))
      << out;
}

TEST_F(XmdfTimestep, ScatteredCellsInStorageOrder) {
  // Two overlapping rectangles: rows 1-2 of column 5, and row 2, columns 4-6.
  const std::vector<hsize_t> row0s{1, 2}, nrows{2, 1}, col0s{5, 4}, ncols{1, 3};
  // The rectangles cover 2 + 3 cells but share row 2, column 5, which counts once, so 4 values are
  // exchanged. They come in the dataset's row order, not rectangle by rectangle.
  std::vector<float> cells(4);
  EXPECT_EQ(xftAccessDset2DFloatPoints(gid_, false, "V", 2, row0s, nrows, col0s, ncols, cells), 0);
  EXPECT_EQ(cells, (std::vector<float>{105, 204, 205, 206}));
  // Writing uses the same order: -1 goes to row 1, column 5, and -2, -3, -4 to row 2, columns 4 to
  // 6.
  std::vector<float> changed{-1, -2, -3, -4};
  EXPECT_EQ(xftAccessDset2DFloatPoints(gid_, true, "V", 2, row0s, nrows, col0s, ncols, changed), 0);
  std::vector<float> row(3);
  EXPECT_EQ(xftReadDset2DFloatPortion(gid_, "V", 2, 1, 4, 3, row), 0);
  EXPECT_EQ(row, (std::vector<float>{-2, -3, -4}));
  const std::vector<hsize_t> outside{10};
  const std::vector<hsize_t> one{1};
  EXPECT_EQ(xftAccessDset2DFloatPoints(gid_, false, "V", 1, outside, one, one, one, cells), xfstatus::wrong_count);
  // Cell (1, 1) exists in "I", so the refusal is due to its integer class.
  EXPECT_EQ(xftAccessDset2DFloatPoints(gid_, false, "I", 1, one, one, one, one, cells), xfstatus::bad_dataset);
}

// "NumTimes" is not set here, so appends go after the last stored row and lengthen the dataset.
TEST_F(XmdfTimestep, AppendersAndExtenders) {
  EXPECT_EQ(xftExtendDset2D(gid_, "V", 1, 99, H5T_NATIVE_FLOAT), xfstatus::bad_dataset);
  EXPECT_EQ(xftExtendDset2D(gid_, "V", 1, 100, H5T_NATIVE_INT), xfstatus::bad_dataset);
  EXPECT_EQ(dims("V"), (std::vector<hsize_t>{10, 100}));
  EXPECT_EQ(xftExtendDset2D(gid_, "V", 2, 100, H5T_NATIVE_FLOAT), 0);
  EXPECT_EQ(dims("V"), (std::vector<hsize_t>{12, 100}));
  const std::vector<float> row(100, 7.0f);
  EXPECT_EQ(xftAppendDset2DFloat(gid_, "V", 1, 100, row), 0);
  std::vector<float> back(100);
  EXPECT_EQ(xftReadDset2DFloatPortion(gid_, "V", 12, 1, 0, 100, back), 0);
  EXPECT_EQ(back, row);
  // A full maximum, a count beyond the values given.
  EXPECT_EQ(xftAppendDset2DUChar(gid_, "I", 1, 10, std::vector<unsigned char>(10, 1)), xfstatus::bad_dataset);
  // "T" must not grow on this refusal: the last read of this test expects 10 + 1 rows.
  EXPECT_EQ(xftAppendDset1DDouble(gid_, "T", 3, std::vector<double>(2)), xfstatus::general_failure);

  // 3-D: the box must match the other two extents.
  make("B", {1, 2, 3}, {unlimited, 2, 3}, {1, 2, 3}, std::vector<double>(6, 0.0), H5T_NATIVE_FLOAT);
  EXPECT_EQ(xftAppendDset3DFloat(gid_, "B", 1, 2, 3, std::vector<float>{1, 2, 3, 4, 5, 6}), 0);
  EXPECT_EQ(xftAppendDset3DDouble(gid_, "B", 1, 2, 2, std::vector<double>(4)), xfstatus::bad_dataset);
  EXPECT_EQ(xftExtendDset3D(gid_, "B", 1, 2, 3, H5T_NATIVE_FLOAT), 0);
  // One slab from creation, one appended and one from the extension; the refused 2 x 2 slab added
  // none.
  EXPECT_EQ(dims("B"), (std::vector<hsize_t>{3, 2, 3}));
  std::vector<float> box(6);
  EXPECT_EQ(xftReadDset3DFloatPortion(gid_, "B", 1, 1, 0, 2, 0, 3, box), 0);
  EXPECT_EQ(box, (std::vector<float>{1, 2, 3, 4, 5, 6}));

  // Parallel-writer mode with a rank other than 0: the extent grows, the write is skipped.
  xfpSetParallelRank(1);
  const double value = 5.0;
  const int status = xftAppendDset1DDouble(gid_, "T", 1, std::span(&value, 1));
  // The rank outlasts the call that sets it, so it goes back to 0 before any check or later write.
  xfpSetParallelRank(0);
  EXPECT_EQ(status, 0);
  std::vector<double> t(11);
  EXPECT_EQ(xftReadDset1DDouble(gid_, "T", 11, t), 0);
  EXPECT_EQ(t[10], 0.0);  // the fill value
}

}  // namespace
}  // namespace hov::test
