// Typed dataset and attribute primitives: creation records, layouts and
// filters, whole and portion reads, growing writes, appends, attributes.
#include <limits>
#include <regex>

#include "datafile/xmdf_fixture.h"

namespace hov::test {
namespace {

// As a maximum extent this lets a dimension grow without limit, which HDF5 allows only for chunked
// datasets.
constexpr hsize_t unlimited = H5S_UNLIMITED;

// Adds a helper for numbered 2-D data to the file fixture, so that expected values can be worked
// out from row and column.
class XmdfPrimitives : public XmdfFileTest {
 protected:
  // A 2-D float dataset rows x cols holding 0, 1, 2, ... row by row.
  void make_2d(const std::string& name, hsize_t rows, hsize_t cols, hsize_t maxRows, const float* fill = nullptr) {
    // Chunked and without compression. Each chunk is one whole row, and only the row count may
    // grow, up to maxRows.
    DsetCreation rec;
    ASSERT_EQ(xfpInitDsetCreation(rec, 2, true, -1), 1);
    ASSERT_EQ(xfpSetDsetDim(rec, 0, rows, maxRows, 1), 1);
    ASSERT_EQ(xfpSetDsetDim(rec, 1, cols, cols, cols), 1);
    if (fill) {
      ASSERT_EQ(xfpSetDsetFillValue(rec, H5T_NATIVE_FLOAT, fill), 1);
    }
    std::vector<float> v(rows * cols);
    // The value at row r, column c is r * cols + c; with 10 columns, row 1, column 7 holds 17. The
    // expected values in the tests below rest on this.
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>(i);
    ASSERT_EQ(xfpWriteDsetFloat(fid_, name, rec, v), 0);
  }
};

// A record's rank is fixed when it is initialised; setting a dimension cannot widen it, and only a
// resize changes it.
TEST_F(XmdfPrimitives, CreationRecordKeepsItsRank) {
  DsetCreation rec;
  ASSERT_EQ(xfpInitDsetCreation(rec, 2, true, 5), 1);
  // The largest hsize_t marks an extent not yet set. H5S_UNLIMITED has the same bits, so an unset
  // maximum cannot be told from an unlimited one by its value.
  const hsize_t unset = std::numeric_limits<hsize_t>::max();
  EXPECT_EQ(rec.dims, (std::vector<hsize_t>{unset, unset}));
  EXPECT_EQ(rec.chunks.size(), 2u);
  EXPECT_EQ(xfpSetDsetDim(rec, 1, 4, 8, 2), 1);
  // Valid dimensions are 0 to rank - 1. Index 2 and index -1 are both refused, and the checks
  // below show that neither call changed the record.
  EXPECT_EQ(xfpSetDsetDim(rec, 2, 9, 9, 9), xfstatus::wrong_count);
  EXPECT_EQ(xfpSetDsetDim(rec, -1, 9, 9, 9), xfstatus::wrong_count);
  EXPECT_EQ(rec.dims, (std::vector<hsize_t>{unset, 4}));
  EXPECT_EQ(rec.maxdims, (std::vector<hsize_t>{unset, 8}));
  EXPECT_EQ(rec.chunks, (std::vector<hsize_t>{unset, 2}));

  // Same rank, chunking dropped: extents stay. Another rank: all unset.
  float fill = 1.0f;
  // Set only so that the resize can be seen to drop it.
  ASSERT_EQ(xfpSetDsetFillValue(rec, H5T_NATIVE_FLOAT, &fill), 1);
  ASSERT_EQ(xfpResizeDsetCreation(rec, 2, false, -1), 1);
  EXPECT_EQ(rec.dims, (std::vector<hsize_t>{unset, 4}));
  EXPECT_TRUE(rec.chunks.empty());
  EXPECT_FALSE(rec.hasFill);
  EXPECT_EQ(rec.deflate, -1);
  ASSERT_EQ(xfpResizeDsetCreation(rec, 3, true, 1), 1);
  EXPECT_EQ(rec.dims, (std::vector<hsize_t>(3, unset)));
  EXPECT_EQ(rec.chunks, (std::vector<hsize_t>(3, unset)));
}

// Writes one dataset for each case through the library, then reads layout, filters and values back
// with plain HDF5 calls.
TEST_F(XmdfPrimitives, LayoutAndFiltersFollowTheRecord) {
  const std::vector<float> v(20, 1.5f);
  struct Case {
    const char* name;
    bool chunked;
    int deflate;
    bool shuffle;
    // False where the creation itself must fail: a deflate level, even 0, asks for a filter, and
    // HDF5 has no filters on contiguous datasets.
    bool creates;
    H5D_layout_t layout;
    std::vector<H5Z_filter_t> filters;
  };
  const Case cases[] = {
      {"plain", false, -1, false, true, H5D_CONTIGUOUS, {}},
      {"deflate5", true, 5, false, true, H5D_CHUNKED, {H5Z_FILTER_DEFLATE}},
      {"shuffled", true, 3, true, true, H5D_CHUNKED, {H5Z_FILTER_SHUFFLE, H5Z_FILTER_DEFLATE}},
      {"chunkonly", true, -1, true, true, H5D_CHUNKED, {}},  // shuffle only with a compression filter
      {"deflate0", false, 0, false, false, H5D_CONTIGUOUS, {}},  // filters need chunks
  };
  for (const Case& c : cases) {
    DsetCreation rec;
    ASSERT_EQ(xfpInitDsetCreation(rec, 1, c.chunked, c.deflate), 1);
    // The chunk size 4 is passed in every case; without chunking it must have no effect on the
    // layout.
    ASSERT_EQ(xfpSetDsetDim(rec, 0, 20, 20, 4), 1);
    ASSERT_EQ(xfpSetDsetShuffle(rec, c.shuffle), 1);
    const int status = xfpWriteDsetFloat(fid_, c.name, rec, v);
    if (c.creates) {
      EXPECT_EQ(status, 0) << c.name;
    } else {
      EXPECT_LT(status, 0) << c.name;
    }
    // Checked after each case, so a refused creation may not leave an identifier open either.
    EXPECT_OPEN_IDS(with_file());
  }
  const hid_t raw = reopen_raw();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const H5DsetInfo info = h5_dset_info(raw, c.name);
    // A refused creation must also leave no dataset behind under its name.
    ASSERT_EQ(info.ok, c.creates);
    if (!c.creates) continue;
    EXPECT_EQ(info.layout, c.layout);
    ASSERT_EQ(info.filters.size(), c.filters.size());
    // Compared by position, because filters run in the order they were added: shuffle has to come
    // before deflate to help it.
    for (std::size_t i = 0; i < c.filters.size(); ++i) EXPECT_EQ(info.filters[i].id, c.filters[i]);
    if (c.layout == H5D_CHUNKED) {
      EXPECT_EQ(info.chunk, std::vector<hsize_t>{4});
    }
    // The first parameter of the deflate filter is its level, and deflate is last in the pipeline
    // in each case that has it.
    if (c.deflate > 0) {
      ASSERT_FALSE(info.filters.back().values.empty());
      EXPECT_EQ(info.filters.back().values[0], static_cast<unsigned>(c.deflate));
    }
    EXPECT_EQ(h5_read_doubles(raw, c.name), std::vector<double>(20, 1.5));
  }
}

// A whole read demands the exact rank and extents and, where one is given, the stored class; a
// refused read leaves the buffer as it was.
TEST_F(XmdfPrimitives, WholeReadsCheckClassRankAndExtent) {
  make_2d("two", 2, 3, 2);
  const int ints[4] = {1, 2, 3, 4};
  DsetCreation rec;
  ASSERT_EQ(xfpInitDsetCreation(rec, 1, false, -1), 1);
  ASSERT_EQ(xfpSetDsetDim(rec, 0, 4, 4, 0), 1);
  ASSERT_EQ(xfpWriteDsetInt(fid_, "ints", H5T_NATIVE_INT, rec, ints), 0);

  std::vector<float> f(6, -1.0f);
  // The six values would fit, but the dataset is 2 x 3 and the reader accepts one dimension only.
  EXPECT_EQ(xfpReadDset1D(fid_, "two", 6, H5T_FLOAT, H5T_NATIVE_FLOAT, f.data()), xfstatus::bad_dataset);
  EXPECT_EQ(xfpReadDset1D(fid_, "ints", 4, H5T_FLOAT, H5T_NATIVE_FLOAT, f.data()), xfstatus::wrong_class);
  // The class matches here; the read fails because 3 is not the extent 4. A whole read does not
  // return a part.
  EXPECT_EQ(xfpReadDset1D(fid_, "ints", 3, H5T_INTEGER, H5T_NATIVE_FLOAT, f.data()), xfstatus::bad_dataset);
  // The -1 values prove that none of the three refusals wrote to the buffer.
  EXPECT_EQ(f, std::vector<float>(6, -1.0f));
  // The stored class is integer and the memory type float: the first is checked, the second only
  // says what HDF5 converts to.
  EXPECT_EQ(xfpReadDset1D(fid_, "ints", 4, H5T_INTEGER, H5T_NATIVE_FLOAT, f.data()), 0);
  EXPECT_EQ(f[3], 4.0f);

  // Four elements, so that asking for six below is caught by the length of the span before
  // anything is read past it.
  std::vector<double> d(4);
  EXPECT_EQ(xfpReadDset1DDouble(fid_, "two", 6, d), xfstatus::general_failure);  // span too short
  EXPECT_EQ(xfpReadDset1DDouble(fid_, "missing", 4, d), xfstatus::bad_dataset);
  EXPECT_EQ(xfpReadDset1DDouble(fid_, "ints", 4, d), 0);  // any class
  EXPECT_EQ(d, (std::vector<double>{1, 2, 3, 4}));

  std::vector<int> all(6);
  const hsize_t dims[2] = {2, 3};
  // Swapped extents with the same product of 6: comparing the number of values alone would let
  // this through.
  const hsize_t wrong[2] = {3, 2};
  EXPECT_EQ(xfpReadDsetInt(fid_, "two", 2, dims, all), xfstatus::bad_dataset);  // float class
  EXPECT_EQ(xfpReadDsetInt(fid_, "ints", 1, std::span(dims, 1), all), xfstatus::bad_dataset);
  std::vector<double> dd(6);
  EXPECT_EQ(xfpReadDsetDoubleIndexed(fid_, "two", 2, wrong, dd), xfstatus::bad_dataset);
  // No "Indices" dataset lies beside "two", so the values are placed one after another.
  EXPECT_EQ(xfpReadDsetDoubleIndexed(fid_, "two", 2, dims, dd), 0);
  EXPECT_EQ(dd, (std::vector<double>{0, 1, 2, 3, 4, 5}));
  EXPECT_OPEN_IDS(with_file());
}

// With an "Indices" dataset beside the values, value i goes to target[Indices[i]]. A negative
// index skips its value, and an index past the target fails the whole read.
TEST_F(XmdfPrimitives, IndexedReadPlacesValuesOnlyInsideTheTarget) {
  hid_t gid = -1;
  ASSERT_GT(xfCreateGenericGroup(fid_, "Sparse", gid), 0);
  const float v[4] = {10, 20, 30, 40};
  DsetCreation rec;
  ASSERT_EQ(xfpInitDsetCreation(rec, 1, false, -1), 1);
  ASSERT_EQ(xfpSetDsetDim(rec, 0, 4, 4, 0), 1);
  ASSERT_EQ(xfpWriteDsetFloat(gid, "Values", rec, v), 0);
  // Index 9 lies outside a target of five. The valid indices 2 and 0 come first, yet nothing may
  // be placed, so all indices have to be checked before the first value is stored.
  const int bad[4] = {2, -1, 0, 9};
  ASSERT_EQ(xfpWriteDsetInt(gid, "Indices", H5T_NATIVE_INT, rec, bad), 0);

  // These are the extents of "Values", not of the target, which may be longer.
  const hsize_t dims[1] = {4};
  std::vector<double> target(5, -5.0);
  EXPECT_EQ(xfpReadDsetDoubleIndexed(gid, "Values", 1, dims, target), xfstatus::wrong_count);
  EXPECT_EQ(target, std::vector<double>(5, -5.0));

  ASSERT_GE(H5Ldelete(gid, "Indices", H5P_DEFAULT), 0);
  // 10 goes to place 2, 20 is skipped, 30 goes to place 0 and 40 to place 4, the last one allowed.
  // Places 1 and 3 keep -5.
  const int good[4] = {2, -1, 0, 4};
  ASSERT_EQ(xfpWriteDsetInt(gid, "Indices", H5T_NATIVE_INT, rec, good), 0);
  EXPECT_EQ(xfpReadDsetDoubleIndexed(gid, "Values", 1, dims, target), 0);
  EXPECT_EQ(target, (std::vector<double>{30, -5, 10, -5, 40}));
  EXPECT_GE(xfCloseGroup(gid), 0);
  EXPECT_OPEN_IDS(with_file());
}

// Portions are given as start and count for each dimension. They must lie inside the extent, and
// the values arrive packed at the front of the buffer.
TEST_F(XmdfPrimitives, PortionReadsSelectInsideTheExtent) {
  make_2d("two", 2, 10, 2);
  std::vector<float> f(20, -1.0f);
  // Rows 3 and 4 of a dataset of 2 rows.
  EXPECT_EQ(xfpReadDset2DFloatPortion(fid_, "two", 2, 2, 0, 10, f), xfstatus::wrong_count);
  // Columns 8 to 10 are asked for, but the last column is 9.
  EXPECT_EQ(xfpReadDset2DFloatPortion(fid_, "two", 0, 1, 8, 3, f), xfstatus::wrong_count);
  // Two rows of ten need 20 places and the span has 19, which is a different status from a
  // selection outside the extent.
  EXPECT_EQ(xfpReadDset2DFloatPortion(fid_, "two", 0, 2, 0, 10, std::span(f).first(19)),
            xfstatus::general_failure);
  EXPECT_EQ(f, std::vector<float>(20, -1.0f));
  std::vector<int> i1(1);
  // This selection is valid; the integer reader refuses because the stored class is float. The
  // next call fails on the rank.
  EXPECT_EQ(xfpReadDset2DIntPortion(fid_, "two", 0, 1, 0, 1, i1), xfstatus::bad_dataset);
  EXPECT_EQ(xfpReadDset3DFloatPortion(fid_, "two", 0, 1, 0, 1, 0, 1, f), xfstatus::bad_dataset);

  // Rows 0 and 1, columns 3 and 4: with ten columns that is 3, 4 and 13, 14.
  ASSERT_EQ(xfpReadDset2DFloatPortion(fid_, "two", 0, 2, 3, 2, f), 0);
  EXPECT_EQ(std::vector<float>(f.begin(), f.begin() + 4), (std::vector<float>{3, 4, 13, 14}));
  std::vector<double> d(3);
  ASSERT_EQ(xfpReadDset2DDoublePortion(fid_, "two", 1, 1, 7, 3, d), 0);
  EXPECT_EQ(d, (std::vector<double>{17, 18, 19}));

  // Two boxes: their union, in the dataset's row-major order.
  const hsize_t rs[2] = {0, 1}, rn[2] = {1, 1}, cs[2] = {0, 9}, cn[2] = {2, 1};
  // The first box is row 0, columns 0 and 1, the second row 1, column 9, so three values come
  // back: 0, 1 and 19. The rest of f is not looked at.
  ASSERT_EQ(xfpReadDset2DFloatPortions(fid_, "two", 2, rs, rn, cs, cn, f), 0);
  EXPECT_EQ(std::vector<float>(f.begin(), f.begin() + 3), (std::vector<float>{0, 1, 19}));
  EXPECT_OPEN_IDS(with_file());
}

// Writing past the end extends the dataset, and rows between the old end and the new portion hold
// the fill value. A portion that does not fit the maximum is refused without changing the extent.
TEST_F(XmdfPrimitives, PortionWriteGrowsTheExtentWithFillRows) {
  const float fill = -7.0f;
  // The two datasets differ only in their maximum row count, so the same write succeeds on one and
  // fails on the other.
  make_2d("grow", 3, 4, unlimited, &fill);
  make_2d("fixed", 3, 4, 3, &fill);
  const std::vector<float> row{100, 101, 102, 103};
  // The row with start 5 (the sixth row).
  EXPECT_EQ(xfpWriteDset2DPortion(fid_, "grow", H5T_NATIVE_FLOAT, 5, 1, 0, 4, row.data()), 0);
  EXPECT_EQ(xfpWriteDset2DPortion(fid_, "fixed", H5T_NATIVE_FLOAT, 5, 1, 0, 4, row.data()), xfstatus::bad_dataset);
  // Columns 2 to 5 of four: the column maximum is fixed at 4 even where the rows are unlimited.
  EXPECT_EQ(xfpWriteDset2DPortion(fid_, "grow", H5T_NATIVE_FLOAT, 0, 1, 2, 4, row.data()), xfstatus::bad_dataset);
  const int irow[4] = {1, 2, 3, 4};
  // Writes do not convert between classes: integers offered to a float dataset are refused,
  // although HDF5 itself could convert them.
  EXPECT_EQ(xfpWriteDset2DPortion(fid_, "grow", H5T_NATIVE_INT, 0, 1, 0, 4, irow), xfstatus::bad_dataset);
  EXPECT_EQ(xfpWriteDset2DPortion(fid_, "missing", H5T_NATIVE_FLOAT, 0, 1, 0, 4, row.data()),
            xfstatus::bad_dataset);
  // A 1-D portion beyond a fixed extent.
  DsetCreation rec;
  ASSERT_EQ(xfpInitDsetCreation(rec, 1, true, -1), 1);
  ASSERT_EQ(xfpSetDsetDim(rec, 0, 2, unlimited, 2), 1);
  ASSERT_EQ(xfpWriteDsetFloat(fid_, "line", rec, std::vector<float>{1, 2}), 0);
  // Start 3 plus 2 values extends the line from 2 to 5. No fill value was set, so the skipped
  // place 2 reads as HDF5's default of 0.
  EXPECT_EQ(xfpWriteDset1DFloatPortion(fid_, "line", 3, 2, std::vector<float>{8, 9}), 0);
  EXPECT_OPEN_IDS(with_file());

  const hid_t raw = reopen_raw();
  const H5DsetInfo grown = h5_dset_info(raw, "grow");
  // Start 5 plus one row makes 6 rows; the columns stay at 4.
  EXPECT_EQ(grown.dims, (std::vector<hsize_t>{6, 4}));
  const std::vector<double> v = h5_read_doubles(raw, "grow");
  ASSERT_EQ(v.size(), 24u);
  // Of the 24 values the first 12 are the old rows 0 to 2, the next 8 are fill for rows 3 and 4,
  // and the last 4 are the row written.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(v[i], i);
  for (int i = 12; i < 20; ++i) EXPECT_EQ(v[i], -7.0) << i;
  EXPECT_EQ(std::vector<double>(v.begin() + 20, v.end()), (std::vector<double>{100, 101, 102, 103}));
  EXPECT_EQ(h5_dset_info(raw, "fixed").dims, (std::vector<hsize_t>{3, 4}));
  EXPECT_EQ(h5_read_doubles(raw, "line"), (std::vector<double>{1, 2, 0, 8, 9}));
}

// Growth is checked in the third dimension as well as the first, against each dimension's own
// maximum.
TEST_F(XmdfPrimitives, ThreeDimensionalPortionChecksEveryMaximum) {
  // Both start as 1 x 2 x 2 filled with ones; only the maximum of the third dimension differs.
  for (const auto& [name, max3] : {std::pair{"fixed3", hsize_t{2}}, std::pair{"open3", unlimited}}) {
    DsetCreation rec;
    ASSERT_EQ(xfpInitDsetCreation(rec, 3, true, -1), 1);
    ASSERT_EQ(xfpSetDsetDim(rec, 0, 1, unlimited, 1), 1);
    ASSERT_EQ(xfpSetDsetDim(rec, 1, 2, 2, 2), 1);
    ASSERT_EQ(xfpSetDsetDim(rec, 2, 2, max3, 2), 1);
    ASSERT_EQ(xfpWriteDset(fid_, name, rec, H5T_NATIVE_DOUBLE, std::vector<double>(4, 1.0).data()), 0);
  }
  const std::vector<double> v(4, 2.0);
  // Third dimension from 1 for 2: needs 3 where the fixed maximum is 2.
  EXPECT_EQ(xfpWriteDset3DPortion(fid_, "fixed3", H5T_NATIVE_DOUBLE, 0, 1, 0, 2, 1, 2, v.data()),
            xfstatus::bad_dataset);
  // The same write that was just refused fits here and makes the extent 1 x 2 x 3.
  EXPECT_EQ(xfpWriteDset3DPortion(fid_, "open3", H5T_NATIVE_DOUBLE, 0, 1, 0, 2, 1, 2, v.data()), 0);
  // The first dimension of "fixed3" is unlimited, so a second layer of twos can be added within
  // the fixed third dimension.
  EXPECT_EQ(xfpWriteDset3DPortion(fid_, "fixed3", H5T_NATIVE_DOUBLE, 1, 1, 0, 2, 0, 2, v.data()), 0);
  std::vector<double> back(8);
  ASSERT_EQ(xfpReadDset3DDoublePortion(fid_, "fixed3", 0, 2, 0, 2, 0, 2, back), 0);
  EXPECT_EQ(back, (std::vector<double>{1, 1, 1, 1, 2, 2, 2, 2}));
  // Six numbers for each box, a start and a count for each dimension. The first box takes both
  // values of layer 0, row 0 (1, 1); the second takes the last value of layer 1 (2).
  const hsize_t boxes[12] = {0, 1, 0, 1, 0, 2, 1, 1, 1, 1, 1, 1};
  ASSERT_EQ(xfpReadDset3DDoublePortions(fid_, "fixed3", 2, boxes, back), 0);
  EXPECT_EQ(std::vector<double>(back.begin(), back.begin() + 3), (std::vector<double>{1, 1, 2}));
  EXPECT_OPEN_IDS(with_file());

  const hid_t raw = reopen_raw();
  EXPECT_EQ(h5_dset_info(raw, "open3").dims, (std::vector<hsize_t>{1, 2, 3}));
  EXPECT_EQ(h5_dset_info(raw, "fixed3").dims, (std::vector<hsize_t>{2, 2, 2}));
}

// An append starts at the current end of the growing dimension. The other extents and the number
// class must match what is stored.
TEST_F(XmdfPrimitives, AppendsGrowOneDimensionAndCheckTheOthers) {
  DsetCreation rec;
  ASSERT_EQ(xfpInitDsetCreation(rec, 1, true, -1), 1);
  // Starts with no elements, so the first append fills from place 0; the extent then goes from 0
  // to 2 to 3.
  ASSERT_EQ(xfpSetDsetDim(rec, 0, 0, unlimited, 10), 1);
  ASSERT_EQ(xfpWriteDsetDouble(fid_, "Times", rec, {}), 0);
  EXPECT_EQ(xfpAppendDset1DDouble(fid_, "Times", 2, std::vector<double>{0.5, 1.5}), 0);
  EXPECT_EQ(xfpAppendDset1DDouble(fid_, "Times", 1, std::vector<double>{2.5}), 0);
  // Integers are not converted into the double dataset; the refused append must not lengthen it.
  EXPECT_EQ(xfpAppendDset1DInt(fid_, "Times", 1, std::vector<int>{3}), xfstatus::bad_dataset);

  ASSERT_EQ(xfpInitDsetCreation(rec, 3, true, -1), 1);
  ASSERT_EQ(xfpSetDsetDim(rec, 0, 1, unlimited, 1), 1);
  ASSERT_EQ(xfpSetDsetDim(rec, 1, 2, 2, 2), 1);
  ASSERT_EQ(xfpSetDsetDim(rec, 2, 3, 3, 3), 1);
  ASSERT_EQ(xfpWriteDsetDouble(fid_, "Locs", rec, std::vector<double>(6, 1.0)), 0);
  // Offers 3 rows in the second dimension where the dataset has 2, so it is refused before the
  // first dimension grows.
  EXPECT_EQ(xfpAppendDset3DDouble(fid_, "Locs", 1, 3, 3, std::vector<double>(9, 2.0)), xfstatus::bad_dataset);
  EXPECT_EQ(xfpAppendDset3DDouble(fid_, "Locs", 1, 2, 3, std::vector<double>(6, 2.0)), 0);

  ASSERT_EQ(xfpInitDsetCreation(rec, 2, true, -1), 1);
  ASSERT_EQ(xfpSetDsetDim(rec, 0, 2, 2, 2), 1);
  // Here the columns may grow and the rows may not, the reverse of the usual time-step layout.
  ASSERT_EQ(xfpSetDsetDim(rec, 1, 1, unlimited, 1), 1);
  ASSERT_EQ(xfpWriteDsetDouble(fid_, "Cols", rec, std::vector<double>{1, 2}), 0);
  // The new block is given row by row: 3, 4 join row 0 and 5, 6 join row 1, which reads back as 1,
  // 3, 4, 2, 5, 6.
  EXPECT_EQ(xfpAppendDset2DDoubleColumns(fid_, "Cols", 2, 2, std::vector<double>{3, 4, 5, 6}), 0);
  // Three columns match the extent by now; the refusal comes from the row maximum of 2.
  EXPECT_EQ(xfpAppendDset2DDoubleRows(fid_, "Cols", 1, 3, std::vector<double>{0, 0, 0}), xfstatus::bad_dataset);
  EXPECT_OPEN_IDS(with_file());

  const hid_t raw = reopen_raw();
  EXPECT_EQ(h5_read_doubles(raw, "Times"), (std::vector<double>{0.5, 1.5, 2.5}));
  EXPECT_EQ(h5_dset_info(raw, "Locs").dims, (std::vector<hsize_t>{2, 2, 3}));
  // The last of 2 x 2 x 3 values lies in the appended layer, so 2.0 shows that it was written
  // behind the first one.
  EXPECT_EQ(h5_read_doubles(raw, "Locs")[11], 2.0);
  EXPECT_EQ(h5_read_doubles(raw, "Cols"), (std::vector<double>{1, 3, 4, 2, 5, 6}));
}

TEST_F(XmdfPrimitives, StringDatasets) {
  // A count of zero is refused, and the check after reopening shows that no dataset was made.
  EXPECT_EQ(xfpWriteDsetStrings(fid_, "none", 0, 4, {}), xfstatus::general_failure);
  // The count says two strings but only one is given; the writer must not read past the end of the
  // list.
  EXPECT_EQ(xfpWriteDsetStrings(fid_, "short", 2, 4, {"only one"}), xfstatus::general_failure);
  // The length 3 leaves out the terminating NUL: the stored type is 4 bytes wide, and "abcdef" is
  // cut to "abc".
  EXPECT_EQ(xfpWriteDsetStrings(fid_, "two", 2, 3, {"abcdef", "x"}), 0);
  ASSERT_EQ(xfpWriteDsetString(fid_, "one", "Guid-1"), 0);
  std::string text;
  EXPECT_EQ(xfpReadDsetString(fid_, "one", text), 0);
  EXPECT_EQ(text, "Guid-1");
  // The reader for a single text does not pick the first of several strings; it refuses.
  EXPECT_EQ(xfpReadDsetString(fid_, "two", text), xfstatus::wrong_count);
  EXPECT_OPEN_IDS(with_file());

  const hid_t raw = reopen_raw();
  EXPECT_FALSE(h5_exists(raw, "none"));
  const H5DsetInfo info = h5_dset_info(raw, "two");
  EXPECT_EQ(info.type_size, 4u);
  EXPECT_EQ(info.layout, H5D_CHUNKED);
  // One chunk holds both strings.
  EXPECT_EQ(info.chunk, std::vector<hsize_t>{2});
  ASSERT_EQ(info.filters.size(), 1u);
  EXPECT_EQ(info.filters[0].values[0], 9u);
  EXPECT_EQ(h5_read_strings(raw, "two"), (std::vector<std::string>{"abc", "x"}));
}

// Text and float attributes can be written once, whereas an integer attribute can be rewritten
// with the same count. Reads check the count and the stored class.
TEST_F(XmdfPrimitives, Attributes) {
  hid_t gid = -1;
  ASSERT_GT(xfCreateGenericGroup(fid_, "G", gid), 0);
  // xfCreateGenericGroup has already written "Grouptype", so this is a second write.
  EXPECT_LT(xfpWriteAttributeString(gid, "Grouptype", "Other"), 0);  // written once only
  std::vector<std::string> texts;
  EXPECT_EQ(xfpReadAttributeString(gid, "Grouptype", 1, texts), 0);
  EXPECT_EQ(texts, std::vector<std::string>{"Generic"});
  EXPECT_EQ(xfpReadAttributeString(gid, "Grouptype", 2, texts), xfstatus::wrong_count);

  const int one = 1, two[2] = {2, 3};
  ASSERT_EQ(xfpWriteAttributeInt(gid, "NumTimes", 1, std::span(&one, 1)), 0);
  // The span covers only the first element of two, so the value becomes 2. Asking for a count of 2
  // next is refused, because the attribute keeps the size it was created with.
  EXPECT_EQ(xfpWriteAttributeInt(gid, "NumTimes", 1, std::span(two, 1)), 0);  // rewritten in place
  EXPECT_EQ(xfpWriteAttributeInt(gid, "NumTimes", 2, two), xfstatus::wrong_count);
  int back[2] = {0, 0};
  EXPECT_EQ(xfpReadAttributeInt(gid, "NumTimes", 1, back), 0);
  EXPECT_EQ(back[0], 2);
  EXPECT_EQ(xfpReadAttributeInt(gid, "NumTimes", 2, back), xfstatus::wrong_count);
  EXPECT_EQ(xfpReadAttributeInt(gid, "Grouptype", 1, back), xfstatus::wrong_class);

  const float fill = -99.0f;
  const double julian = 2455197.5;
  ASSERT_EQ(xfpWriteAttributeFloat(gid, "Fill", 1, std::span(&fill, 1)), 0);
  EXPECT_LT(xfpWriteAttributeFloat(gid, "Fill", 1, std::span(&fill, 1)), 0);
  ASSERT_EQ(xfpWriteAttributeDouble(gid, "Reftime", 1, std::span(&julian, 1)), 0);
  float f = 0;
  double d = 0;
  EXPECT_EQ(xfpReadAttributeFloat(gid, "Fill", 1, std::span(&f, 1)), 0);
  EXPECT_EQ(f, -99.0f);
  EXPECT_EQ(xfpReadAttributeDouble(gid, "Reftime", 1, std::span(&d, 1)), 0);
  EXPECT_EQ(d, julian);
  // An integer attribute is not converted for a float reader: the class has to match, as in the
  // writes.
  EXPECT_EQ(xfpReadAttributeFloat(gid, "NumTimes", 1, std::span(&f, 1)), xfstatus::wrong_class);
  EXPECT_GE(xfCloseGroup(gid), 0);

  // A scalar string attribute written elsewhere reads as one string.
  ASSERT_GT(xfOpenGroup(fid_, "G", gid), 0);
  h5_make_group(gid, "Raw", "Station");
  hid_t rid = -1;
  ASSERT_GT(xfOpenGroup(gid, "Raw", rid), 0);
  std::string kind;
  EXPECT_EQ(xfpReadGroupType(rid, kind), 0);
  EXPECT_EQ(kind, "Station");
  // Only a count of one fits a scalar attribute; asking for two is refused just as for an array of
  // the wrong length.
  EXPECT_EQ(xfpReadAttributeString(rid, "Grouptype", 2, texts), xfstatus::wrong_count);
  EXPECT_GE(xfCloseGroup(rid), 0);
  EXPECT_GE(xfCloseGroup(gid), 0);
  EXPECT_OPEN_IDS(with_file());

  const hid_t raw = reopen_raw();
  const H5AttrInfo fa = h5_attr_info(raw, "G", "Fill");
  EXPECT_EQ(fa.type_class, H5T_FLOAT);
  EXPECT_EQ(fa.type_size, 4u);
  EXPECT_EQ(h5_attr_info(raw, "G", "Reftime").type_size, 8u);
  const H5AttrInfo nt = h5_attr_info(raw, "G", "NumTimes");
  EXPECT_EQ(nt.type_class, H5T_INTEGER);
  EXPECT_EQ(nt.numbers, std::vector<double>{2});
}

TEST_F(XmdfPrimitives, DatasetDimensions) {
  make_2d("two", 2, 3, unlimited);
  int rank = 0;
  std::vector<hsize_t> dims, maxdims;
  // On success the return value is the rank itself, the same number that goes into the rank
  // argument.
  EXPECT_EQ(xfpGetDsetDims(fid_, "two", rank, dims, maxdims), 2);
  EXPECT_EQ(rank, 2);
  EXPECT_EQ(dims, (std::vector<hsize_t>{2, 3}));
  EXPECT_EQ(maxdims, (std::vector<hsize_t>{unlimited, 3}));
  EXPECT_EQ(xfpGetDsetDims(fid_, "missing", rank, dims, maxdims), -1);
  EXPECT_OPEN_IDS(with_file());
}

// A rank other than 0 still creates and extends datasets, so that the file structure is the same
// on every rank, but it leaves out the values and reports success.
TEST_F(XmdfPrimitives, ParallelWriterModeSkipsRawWritesOfOtherRanks) {
  EXPECT_FALSE(xfpIsParallel());
  xfpSetParallelRank(1);
  EXPECT_TRUE(xfpIsParallel());
  EXPECT_EQ(xfpGetParallelRank(), 1);
  DsetCreation rec;
  ASSERT_EQ(xfpInitDsetCreation(rec, 1, true, -1), 1);
  ASSERT_EQ(xfpSetDsetDim(rec, 0, 2, unlimited, 2), 1);
  EXPECT_EQ(xfpWriteDsetFloat(fid_, "skipped", rec, std::vector<float>{4, 5}), 0);
  EXPECT_EQ(xfpAppendDset1DFloat(fid_, "skipped", 1, std::vector<float>{6}), 0);
  // The rank is set without naming a file and applies to the writes that follow, so it has to go
  // back to 0 before "written" can receive its values.
  xfpSetParallelRank(0);
  EXPECT_EQ(xfpWriteDsetFloat(fid_, "written", rec, std::vector<float>{4, 5}), 0);
  EXPECT_EQ(xfpAppendDset1DFloat(fid_, "written", 1, std::vector<float>{6}), 0);

  const hid_t raw = reopen_raw();
  // Extent 3 is 2 created plus 1 appended; the zeros are HDF5's default fill, as no value was
  // stored.
  EXPECT_EQ(h5_read_doubles(raw, "skipped"), (std::vector<double>{0, 0, 0}));  // created and extended only
  EXPECT_EQ(h5_read_doubles(raw, "written"), (std::vector<double>{4, 5, 6}));
}


TEST_F(XmdfPrimitives, BigEndianFileTypesStoreTheRightNumbers) {
  // Chosen without naming a file, the byte order holds for later writes too. The checks up to the
  // reset are EXPECT, which do not leave the test, so the reset below is reached even after a
  // failure.
  xfSetFloatType(true);
  // H5Tequal returns a negative value on error, which would count as true without the comparison
  // with 0.
  EXPECT_TRUE(H5Tequal(xfGetDoubleType(), H5T_IEEE_F64BE) > 0);
  // These numbers and 1.5f are exact in binary, so they can be compared for equality after the
  // conversion.
  const std::vector<double> d{2455197.5, -0.125};
  const float f = 1.5f;
  EXPECT_EQ(xfWritePropertyDouble(fid_, "times", 2, d, -1), 0);
  EXPECT_EQ(xfpWriteAttributeFloat(fid_, "scale", 1, std::span(&f, 1)), 0);
  xfSetFloatType(false);
  EXPECT_TRUE(H5Tequal(xfGetFloatType(), H5T_IEEE_F32LE) > 0);

  const hid_t raw = reopen_raw();
  const H5DsetInfo info = h5_dset_info(raw, "times");
  EXPECT_EQ(info.order, H5T_ORDER_BE);
  EXPECT_EQ(h5_read_doubles(raw, "times"), d);
  const H5AttrInfo scale = h5_attr_info(raw, ".", "scale");
  EXPECT_EQ(scale.numbers, std::vector<double>{1.5});
}


// Pins the messages the two readers print to standard output, including the order of the checks
// that the text reveals.
TEST_F(XmdfPrimitives, TwoDoublePortionReadersReportTheirFailingStep) {
  const std::vector<int> ints{1, 2, 3};
  EXPECT_EQ(xfWritePropertyInt(fid_, "ints", 3, ints, -1), 0);
  std::vector<double> d(3);
  // Standard output is captured separately for each reader, and regex_match must cover all of it,
  // so an extra message fails the test too.
  testing::internal::CaptureStdout();
  EXPECT_EQ(xfpReadDset1DDoublePortion(fid_, "ints", 0, 3, d), xfstatus::bad_dataset);
  const std::string one = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(std::regex_match(one, std::regex(R"(xmdf_\w+\.cpp:\d+: ERROR: dataset must be H5T_FLOAT\n)"))) << one;

  testing::internal::CaptureStdout();
  EXPECT_EQ(xfpReadDset2DDoublePortion(fid_, "missing", 0, 1, 0, 1, d), xfstatus::bad_dataset);
  // "ints" also has the wrong rank for this reader, but the expected message names the class: the
  // class is checked first.
  EXPECT_EQ(xfpReadDset2DDoublePortion(fid_, "ints", 0, 1, 0, 1, d), xfstatus::bad_dataset);
  const std::string two = testing::internal::GetCapturedStdout();
  // File name and number are matched by pattern, so that moving the code does not break the test.
  const std::string prefix = R"(xmdf_\w+\.cpp:\d+: ERROR in xfpReadDset2DDoublePortion: )";
  // One line for each of the two calls, in call order: the first ends with the dataset's name, the
  // second gives class 0, which is H5T_INTEGER.
  EXPECT_TRUE(std::regex_match(two, std::regex(prefix + R"(-\d+ -?\d+ missing\n)" + prefix +
                                               "Classtype 0 != H5T_FLOAT\n")))
      << two;
}

}  // namespace
}  // namespace hov::test
