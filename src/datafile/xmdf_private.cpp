// Dataset-creation record, dataset creation and whole writes, fixed-length
// string datasets and whole readers.
#include <algorithm>
#include <cstring>
#include <limits>

#include "datafile/xmdf_private.h"

namespace hov {

using namespace xfdetail;

namespace {

// A maximum left unset thus means unlimited, while a current extent left unset means that no size
// is known yet.
constexpr hsize_t unset = std::numeric_limits<hsize_t>::max();  // also H5S_UNLIMITED

// Number of elements of the record's current extent; unset when an extent is
// unset or the product overflows.
hsize_t element_count(const DsetCreation& rec) {
  // Starting at 1 makes rank 0, a scalar, count as one element; extents 3 and 4 give 1, 3, 12.
  hsize_t n = 1;
  for (int i = 0; i < rec.rank; ++i) {
    const hsize_t d = rec.dims[static_cast<std::size_t>(i)];
    if (d == unset) return unset;
    // Dividing tests the product before it can wrap. For 2^33 x 2^31, unset / 2^31 is 2^33 - 1,
    // which is below n = 2^33, so the size is reported as unset. The test for 0 avoids a division
    // by zero.
    if (d != 0 && n > unset / d) return unset;
    n *= d;
  }
  return n;
}

// Keeps the rule the other functions index by: dims and maxdims have rank entries, and chunks has
// rank entries when chunked and none otherwise. Earlier extents are lost.
void size_arrays(DsetCreation& rec, int rank, bool chunked) {
  const auto r = static_cast<std::size_t>(rank);
  rec.rank = rank;
  rec.dims.assign(r, unset);
  rec.maxdims.assign(r, unset);
  rec.chunked = chunked;
  if (chunked) {
    rec.chunks.assign(r, unset);
  } else {
    rec.chunks.clear();
  }
}

// The record only borrows the fill value, so dropping the pointer frees nothing.
void clear_fill(DsetCreation& rec) {
  rec.hasFill = false;
  rec.fillType = -1;
  rec.fillValue = nullptr;
}

// Creates the dataset from the record with the stored type and writes the whole
// extent from values of memType. With skippable, parallel-writer mode skips the write.
int write_whole_dset(hid_t group, const std::string& name, const DsetCreation& rec, hid_t storedType,
                     hid_t memType, const void* values, bool skippable) {
  // The handles close themselves on each return, and a failing step hands back its own negative
  // status. A dataset already created stays in the file when the write after it fails.
  H5Space space(xfpCreateDsetDataspace(rec));
  if (!space.ok()) return static_cast<int>(space.get());
  H5Plist plist(xfpCreateDsetPropertyList(rec));
  if (!plist.ok()) return static_cast<int>(plist.get());
  H5Dset dset(H5Dcreate2(group, name.c_str(), storedType, space.get(), H5P_DEFAULT, plist.get(), H5P_DEFAULT));
  if (!dset.ok()) return static_cast<int>(dset.get());
  // The dataset exists by now, so a skipped write still leaves its definition in the file and
  // counts as success.
  if (skippable && skip_raw_write()) return 0;
  // HDF5 converts from memType to the stored type. H5S_ALL twice means that values is read as one
  // packed block of the whole extent.
  return H5Dwrite(dset.get(), memType, H5S_ALL, H5S_ALL, H5P_DEFAULT, values);
}

// The caller's span must hold the record's whole extent.
template <class T>
bool holds_extent(const DsetCreation& rec, std::span<const T> values) {
  // An unset or overflowing extent is refused here, before a pointer without a length goes to
  // HDF5. A longer span is accepted and its tail ignored.
  const hsize_t n = element_count(rec);
  return n != unset && values.size() >= n;
}

// Opens a dataset and checks that it is a simple dataspace of the given rank;
// fills dims. Returns 1, or the open's status / bad_dataset.
int open_with_rank(hid_t group, const std::string& name, int rank, H5Dset& dset, H5Space& space,
                   std::vector<hsize_t>& dims) {
  // The dataset and its dataspace go into the caller's handles and stay open after success, ready
  // for the read.
  dset.reset(H5Dopen2(group, name.c_str(), H5P_DEFAULT));
  if (!dset.ok()) return static_cast<int>(dset.get());
  space.reset(H5Dget_space(dset.get()));
  if (!space.ok() || H5Sis_simple(space.get()) <= 0) return xfstatus::bad_dataset;
  // The rank must match before the extents are fetched, because HDF5 writes one entry per stored
  // dimension into dims.
  if (H5Sget_simple_extent_ndims(space.get()) != rank) return xfstatus::bad_dataset;
  dims.assign(static_cast<std::size_t>(rank), 0);
  if (H5Sget_simple_extent_dims(space.get(), dims.data(), nullptr) < 0) return xfstatus::bad_dataset;
  return 1;
}

// Class of a dataset's stored type, or a negative status.
int dataset_class(hid_t dset) {
  H5Type type(H5Dget_type(dset));
  if (!type.ok()) return static_cast<int>(type.get());
  return static_cast<int>(H5Tget_class(type.get()));
}

}  // namespace

// ---------------------------------------------------------------------------
// Dataset-creation record

int xfpInitDsetCreation(DsetCreation& rec, int rank, bool chunked, int deflate) {
  // After this the extents are still unset: xfpSetDsetDim has to be called for each dimension
  // before a dataset can be created from the record.
  if (rank < 0) return xfstatus::wrong_count;
  size_arrays(rec, rank, chunked);
  rec.deflate = deflate;
  rec.flags = 0;
  clear_fill(rec);
  return 1;
}

// With an unchanged rank the extents survive and only the chunk sizes follow the layout: a
// contiguous 5 x 3 record made chunked keeps 5 x 3 but needs its chunks set. Another rank resets
// them all. The shuffle and szip flags are kept in both cases.
int xfpResizeDsetCreation(DsetCreation& rec, int rank, bool chunked, int deflate) {
  if (rank < 0) return xfstatus::wrong_count;
  if (rank != rec.rank) {
    size_arrays(rec, rank, chunked);
  } else if (chunked != rec.chunked) {
    rec.chunked = chunked;
    if (chunked) {
      rec.chunks.assign(static_cast<std::size_t>(rank), unset);
    } else {
      rec.chunks.clear();
    }
  }
  // The fill value goes even when the shape stays, so xfpSetDsetFillValue must be called after a
  // resize, not before.
  clear_fill(rec);
  rec.deflate = deflate;
  return 1;
}

// The compression level and the flags keep their values; xfpInitDsetCreation sets both again for
// the next use.
void xfpFreeDsetCreation(DsetCreation& rec) {
  rec.rank = 0;
  rec.dims.clear();
  rec.maxdims.clear();
  rec.chunks.clear();
  rec.chunked = false;
  clear_fill(rec);
}

int xfpSetDsetDim(DsetCreation& rec, int index, hsize_t dim, hsize_t maxdim, hsize_t chunk) {
  if (index < 0 || index >= rec.rank) return xfstatus::wrong_count;
  const auto i = static_cast<std::size_t>(index);
  rec.dims[i] = dim;
  rec.maxdims[i] = maxdim;
  // A contiguous record has no chunks array, so the chunk argument is ignored there.
  if (rec.chunked) rec.chunks[i] = chunk;
  return 1;
}

// Only the type id and the pointer are stored. Both must stay valid until
// xfpCreateDsetPropertyList has run, where HDF5 takes its own copy of the value.
int xfpSetDsetFillValue(DsetCreation& rec, hid_t type, const void* value) {
  rec.hasFill = true;
  rec.fillType = type;
  rec.fillValue = value;
  return 1;
}

int xfpSetDsetSzip(DsetCreation& rec, bool on) {
  rec.flags = on ? (rec.flags | xfp_dset_szip) : (rec.flags & ~xfp_dset_szip);
  return 1;
}

int xfpSetDsetShuffle(DsetCreation& rec, bool on) {
  rec.flags = on ? (rec.flags | xfp_dset_shuffle) : (rec.flags & ~xfp_dset_shuffle);
  return 1;
}

hid_t xfpCreateDsetDataspace(const DsetCreation& rec) {
  // HDF5 accepts a maximum above the current extent here, but then requires a chunked layout when
  // the dataset is created.
  return H5Screate_simple(rec.rank, rec.dims.data(), rec.maxdims.data());
}

// HDF5 runs filters in the order they are added, so shuffle must come before the compressors that
// profit from it. Filters also need a chunked layout: a contiguous record with one fails when the
// dataset is created.
hid_t xfpCreateDsetPropertyList(const DsetCreation& rec) {
  H5Plist plist(H5Pcreate(H5P_DATASET_CREATE));
  if (!plist.ok()) return plist.get();
  if (rec.chunked) {
    if (const herr_t s = H5Pset_chunk(plist.get(), rec.rank, rec.chunks.data()); s < 0) return s;
  }
  const bool szip = (rec.flags & xfp_dset_szip) != 0;
  // Shuffle only reorders bytes and saves nothing by itself, so it is left out when neither
  // deflate nor szip follows.
  if ((rec.flags & xfp_dset_shuffle) != 0 && (rec.deflate != -1 || szip)) {
    if (const herr_t s = H5Pset_shuffle(plist.get()); s < 0) return s;
  }
  // Only -1 means no deflate; level 0 still adds the filter. Another negative level turns into a
  // huge unsigned number, as -2 into 4294967294, which HDF5 refuses because levels end at 9.
  if (rec.deflate != -1) {
    if (const herr_t s = H5Pset_deflate(plist.get(), static_cast<unsigned>(rec.deflate)); s < 0) return s;
  }
  if (rec.hasFill) {
    if (const herr_t s = H5Pset_fill_value(plist.get(), rec.fillType, rec.fillValue); s < 0) return s;
  }
  if (szip) {
    if (const herr_t s = H5Pset_szip(plist.get(), 33, 16); s < 0) return s;
  }
  // Release hands the list to the caller, who closes it; the failing returns above let the handle
  // close it.
  return plist.release();
}

// ---------------------------------------------------------------------------
// Creation and whole writes

hid_t xfpCreateDset(hid_t group, const std::string& name, const DsetCreation& rec, hid_t type, hid_t& dset) {
  // When the dataspace or property list fails, dset keeps its old value, so callers should go by
  // the returned id. A created dataset is left open for the caller to close.
  H5Space space(xfpCreateDsetDataspace(rec));
  if (!space.ok()) return space.get();
  H5Plist plist(xfpCreateDsetPropertyList(rec));
  if (!plist.ok()) return plist.get();
  dset = H5Dcreate2(group, name.c_str(), type, space.get(), H5P_DEFAULT, plist.get(), H5P_DEFAULT);
  return dset;
}

int xfpWriteDset(hid_t group, const std::string& name, const DsetCreation& rec, hid_t type, const void* values) {
  // One type serves for file and memory, so no conversion takes place and values must already be
  // laid out as type says. Its length cannot be checked here.
  return write_whole_dset(group, name, rec, type, type, values, true);
}

int xfpWriteDsetFloat(hid_t group, const std::string& name, const DsetCreation& rec,
                      std::span<const float> values) {
  // The length is checked before the dataset is created, so a short span leaves the file
  // unchanged.
  if (!holds_extent(rec, values)) return xfstatus::general_failure;
  return xfpWriteDset(group, name, rec, H5T_NATIVE_FLOAT, values.data());
}

// Stored in the file double type; the values are converted from the machine's
// doubles, so a big-endian file type stores the right numbers too.
int xfpWriteDsetDouble(hid_t group, const std::string& name, const DsetCreation& rec,
                       std::span<const double> values) {
  if (!holds_extent(rec, values)) return xfstatus::general_failure;
  return write_whole_dset(group, name, rec, xfpGetFileDoubleType(), H5T_NATIVE_DOUBLE, values.data(), true);
}

int xfpWriteDsetInt(hid_t group, const std::string& name, hid_t storedType, const DsetCreation& rec,
                    std::span<const int> values) {
  if (!holds_extent(rec, values)) return xfstatus::general_failure;
  // Unlike the float and double writers, the integer writers pass false and so write their values
  // in parallel-writer mode too.
  return write_whole_dset(group, name, rec, storedType, H5T_NATIVE_INT, values.data(), false);
}

int xfpWriteDsetUInt(hid_t group, const std::string& name, hid_t storedType, const DsetCreation& rec,
                     std::span<const unsigned> values) {
  if (!holds_extent(rec, values)) return xfstatus::general_failure;
  return write_whole_dset(group, name, rec, storedType, H5T_NATIVE_UINT, values.data(), false);
}

int xfpWriteDsetUChar(hid_t group, const std::string& name, hid_t storedType, const DsetCreation& rec,
                      std::span<const unsigned char> values) {
  if (!holds_extent(rec, values)) return xfstatus::general_failure;
  return write_whole_dset(group, name, rec, storedType, H5T_NATIVE_UCHAR, values.data(), false);
}

// ---------------------------------------------------------------------------
// String datasets

int xfpWriteDsetString(hid_t group, const std::string& name, const std::string& text) {
  // The dataset is created, never rewritten: a name already in use gives the create's negative
  // status, and a caller replacing a text must remove the old one first.
  const OneString one(text);
  if (const int s = one.status(); s < 0) return s;
  H5Dset dset(
      H5Dcreate2(group, name.c_str(), one.type.get(), one.space.get(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  if (!dset.ok()) return static_cast<int>(dset.get());
  return H5Dwrite(dset.get(), one.type.get(), H5S_ALL, H5S_ALL, H5P_DEFAULT, text.c_str());
}

int xfpWriteDsetStrings(hid_t group, const std::string& name, int count, int width,
                        const std::vector<std::string>& texts) {
  // A zero-sized chunk cannot be made: an empty string dataset is refused.
  if (count < 1 || width < 0 || texts.size() < static_cast<std::size_t>(count)) return xfstatus::general_failure;
  // One byte beyond width leaves room for the NUL. With width 4 and two texts, size is 5 and the
  // buffer has 10 bytes: "ab" starts at 0, and "abcdef" is cut to "abcd" at 5.
  const std::size_t size = static_cast<std::size_t>(width) + 1;
  // The zeros both end and pad each text, since the copy below adds no NUL.
  std::vector<char> buffer(size * static_cast<std::size_t>(count), '\0');
  for (int i = 0; i < count; ++i) {
    const std::string& t = texts[static_cast<std::size_t>(i)];
    std::memcpy(buffer.data() + size * static_cast<std::size_t>(i), t.data(),
                std::min(t.size(), static_cast<std::size_t>(width)));
  }

  H5Type type(string_type(size));
  if (!type.ok()) return static_cast<int>(type.get());
  const hsize_t n = static_cast<hsize_t>(count);
  H5Space space(H5Screate_simple(1, &n, &n));
  if (!space.ok()) return static_cast<int>(space.get());
  H5Plist plist(H5Pcreate(H5P_DATASET_CREATE));
  if (!plist.ok()) return static_cast<int>(plist.get());
  // Deflate needs chunks, and one chunk as long as the dataset lets all the texts be compressed
  // together.
  if (const herr_t s = H5Pset_chunk(plist.get(), 1, &n); s < 0) return s;
  if (const herr_t s = H5Pset_deflate(plist.get(), 9); s < 0) return s;
  H5Dset dset(H5Dcreate2(group, name.c_str(), type.get(), space.get(), H5P_DEFAULT, plist.get(), H5P_DEFAULT));
  if (!dset.ok()) return static_cast<int>(dset.get());
  return H5Dwrite(dset.get(), type.get(), H5S_ALL, H5S_ALL, H5P_DEFAULT, buffer.data());
}

int xfpReadDsetString(hid_t group, const std::string& name, std::string& text) {
  H5Dset dset(H5Dopen2(group, name.c_str(), H5P_DEFAULT));
  if (!dset.ok()) return static_cast<int>(dset.get());
  H5Space space(H5Dget_space(dset.get()));
  if (!space.ok() || H5Sis_simple(space.get()) <= 0) return xfstatus::not_simple;
  // One element of rank 1 as the library writes it, or a scalar (rank 0), as
  // other writers store a single text.
  const int rank = H5Sget_simple_extent_ndims(space.get());
  // The two checks work together: rank 1 alone would admit several texts, and one element alone
  // would admit a 1 x 1 dataset.
  if (rank != 0 && rank != 1) return xfstatus::not_simple;
  if (H5Sget_simple_extent_npoints(space.get()) != 1) return xfstatus::wrong_count;
  H5Type stored(H5Dget_type(dset.get()));
  if (!stored.ok()) return static_cast<int>(stored.get());
  if (H5Tget_class(stored.get()) != H5T_STRING) return xfstatus::wrong_class;
  // The lambda copies the bare id, which is valid because dset stays open until after read_texts
  // returns.
  const hid_t d = dset.get();
  std::vector<std::string> texts;
  const int status = read_texts(
      stored.get(), 1, [d](hid_t mem, void* buffer) { return H5Dread(d, mem, H5S_ALL, H5S_ALL, H5P_DEFAULT, buffer); },
      texts);
  // The caller's text is replaced only after a successful read.
  if (status >= 0) text = texts.front();
  return status;
}

// ---------------------------------------------------------------------------
// Whole readers

int xfpReadDset1D(hid_t group, const std::string& name, hsize_t n, H5T_class_t cls, hid_t memType, void* values) {
  // Here values is a bare pointer: the caller must provide room for n elements of memType. The
  // class, rank and extent are checked so that the read fills exactly n.
  H5Dset dset(H5Dopen2(group, name.c_str(), H5P_DEFAULT));
  if (!dset.ok()) return static_cast<int>(dset.get());
  const int stored = dataset_class(dset.get());
  if (stored < 0) return stored;
  // Only the class is compared, so integers of another size or byte order pass and are converted
  // by the read.
  if (stored != static_cast<int>(cls)) return xfstatus::wrong_class;
  H5Space space(H5Dget_space(dset.get()));
  if (!space.ok() || H5Sis_simple(space.get()) <= 0) return xfstatus::bad_dataset;
  if (H5Sget_simple_extent_ndims(space.get()) != 1) return xfstatus::bad_dataset;
  hsize_t extent = 0;
  if (H5Sget_simple_extent_dims(space.get(), &extent, nullptr) < 0 || extent != n) return xfstatus::bad_dataset;
  return H5Dread(dset.get(), memType, H5S_ALL, H5S_ALL, H5P_DEFAULT, values);
}

namespace {

// Whole one-dimensional read of n values of any class; every check gives -4304.
template <class T>
int read_1d_any_class(hid_t group, const std::string& name, hsize_t n, hid_t memType, std::span<T> values) {
  // The caller's room is tested before the file is touched; this check has its own status,
  // general_failure.
  if (values.size() < n) return xfstatus::general_failure;
  H5Dset dset;
  H5Space space;
  std::vector<hsize_t> dims;
  // The status of a failed open is replaced too, so a missing dataset and one of the wrong length
  // look alike to the caller.
  if (open_with_rank(group, name, 1, dset, space, dims) < 0 || dims[0] != n) return xfstatus::bad_dataset;
  // With no class check, stored integers are converted to the floating type; a class HDF5 cannot
  // convert fails in this read.
  return H5Dread(dset.get(), memType, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data());
}

// Opens a dataset of the class, rank and exact extents given; 1 or -4304 / the open's status.
int open_exact(hid_t group, const std::string& name, H5T_class_t cls, int rank, std::span<const hsize_t> dims,
               H5Dset& dset) {
  // The caller's dims may be longer than rank; only the first rank entries are compared below, and
  // fewer would be read past their end.
  if (rank < 0 || dims.size() < static_cast<std::size_t>(rank)) return xfstatus::general_failure;
  H5Space space;
  std::vector<hsize_t> stored;
  if (const int s = open_with_rank(group, name, rank, dset, space, stored); s < 0) return s;
  // A failed type query returns a negative number, which matches no requested class and so ends as
  // bad_dataset as well.
  if (dataset_class(dset.get()) != static_cast<int>(cls)) return xfstatus::bad_dataset;
  if (!std::equal(stored.begin(), stored.end(), dims.begin())) return xfstatus::bad_dataset;
  return 1;
}

hsize_t product(std::span<const hsize_t> dims, int rank) {
  // There is no overflow test: callers multiply only after open_exact has found the same extents
  // in a stored dataset. Rank 0 gives 1.
  hsize_t n = 1;
  for (int i = 0; i < rank; ++i) n *= dims[static_cast<std::size_t>(i)];
  return n;
}

}  // namespace

int xfpReadDset1DDouble(hid_t group, const std::string& name, hsize_t n, std::span<double> values) {
  return read_1d_any_class(group, name, n, H5T_NATIVE_DOUBLE, values);
}

int xfpReadDset1DFloat(hid_t group, const std::string& name, hsize_t n, std::span<float> values) {
  return read_1d_any_class(group, name, n, H5T_NATIVE_FLOAT, values);
}

int xfpReadDsetInt(hid_t group, const std::string& name, int rank, std::span<const hsize_t> dims,
                   std::span<int> values) {
  H5Dset dset;
  if (const int s = open_exact(group, name, H5T_INTEGER, rank, dims, dset); s < 0) return s;
  // This has to follow open_exact, which proves that dims has rank entries to multiply.
  if (values.size() < product(dims, rank)) return xfstatus::general_failure;
  return H5Dread(dset.get(), H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data());
}

int xfpReadDsetDoubleIndexed(hid_t group, const std::string& name, int rank, std::span<const hsize_t> dims,
                             std::span<double> values) {
  // Reads a dataset directly, or scatters it when the group also holds "Indices". That dataset has
  // the same shape and gives, for each stored value, its position in the caller's array, or -1 for
  // none.
  H5Dset dset;
  if (const int s = open_exact(group, name, H5T_FLOAT, rank, dims, dset); s < 0) return s;
  const hsize_t n = product(dims, rank);

  bool indexed = false;
  {
    Hdf5ErrorsOff quiet;
    // A failed lookup counts as no "Indices", and the plain read is used.
    indexed = H5Lexists(group, "Indices", H5P_DEFAULT) > 0;
  }
  if (!indexed) {
    // Only the plain read needs room for n values. In the indexed case the array may be shorter or
    // longer than n, and each index is checked against its size instead.
    if (values.size() < n) return xfstatus::general_failure;
    return H5Dread(dset.get(), H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data());
  }

  std::vector<double> temp(n);
  std::vector<double> indices(n);
  if (const herr_t s = H5Dread(dset.get(), H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, temp.data()); s < 0)
    return s;
  {
    H5Dset idx;
    H5Space space;
    std::vector<hsize_t> stored;
    if (const int s = open_with_rank(group, "Indices", rank, idx, space, stored); s < 0) return s;
    if (!std::equal(stored.begin(), stored.end(), dims.begin())) return xfstatus::bad_dataset;
    // The indices are read as doubles whatever their stored number type, so the tests below
    // compare doubles.
    if (const herr_t s = H5Dread(idx.get(), H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, indices.data());
        s < 0)
      return s;
  }
  // Every index must name an element of the caller's array before anything is stored.
  for (const double index : indices) {
    if (index == -1.0) continue;
    // The negated form also refuses NaN, for which both comparisons are false. For an array of 4,
    // index 3 passes, while 4 and -0.5 are refused.
    if (!(index >= 0.0 && index < static_cast<double>(values.size()))) return xfstatus::wrong_count;
  }
  // Values 5, 6, 7 with indices 2, -1, 0 store 5 in values[2] and 7 in values[0] and drop 6.
  // Entries that no index names, here values[1], keep what the caller had in them, and of two
  // equal indices the later one wins.
  for (hsize_t k = 0; k < n; ++k) {
    if (indices[k] == -1.0) continue;
    values[static_cast<std::size_t>(indices[k])] = temp[k];
  }
  return 0;
}

}  // namespace hov
