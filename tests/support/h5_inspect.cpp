/*
 * Reads and writes HDF5 files by direct library calls, so that a test can look at a file's raw
 * structure or build one. Identifiers are held by Id or RawH5File, which close them on every way
 * out. Readers do not throw: a missing object gives an empty result or an info whose ok was not
 * set. The open-identifier counts let a test compare the state before and after a piece of code.
 */
#include "support/h5_inspect.h"

#include <cstring>
#include <sstream>

namespace hov::test {

namespace {

// Holds one identifier and closes it with its own close call.
template <herr_t (*Close)(hid_t)>
struct Id {
  // Negative when the call that made it failed; the destructor then closes nothing.
  hid_t id;
  explicit Id(hid_t i) : id(i) {}
  ~Id() {
    if (id >= 0) Close(id);
  }
  // A copy would close the same identifier twice.
  Id(const Id&) = delete;
  Id& operator=(const Id&) = delete;
  bool ok() const { return id >= 0; }
};

std::vector<hsize_t> space_dims(hid_t space, std::vector<hsize_t>* maxdims = nullptr) {
  // The rank is 0 for a scalar space and negative on an error; both give empty dims.
  const int rank = H5Sget_simple_extent_ndims(space);
  std::vector<hsize_t> dims(rank > 0 ? rank : 0), max(dims.size());
  if (rank > 0) H5Sget_simple_extent_dims(space, dims.data(), max.data());
  if (maxdims) *maxdims = max;
  return dims;
}

template <class T>
std::vector<T> read_all(hid_t loc, const std::string& path, hid_t memType) {
  // memType must describe T in memory, as H5Dread converts the stored values to it and writes them
  // straight into the vector.
  Id<H5Dclose> dset(H5Dopen2(loc, path.c_str(), H5P_DEFAULT));
  // A dataset that cannot be opened and one without elements both come back empty; h5_exists tells
  // them apart.
  if (!dset.ok()) return {};
  Id<H5Sclose> space(H5Dget_space(dset.id));
  const hssize_t n = H5Sget_simple_extent_npoints(space.id);
  if (n < 0) return {};
  std::vector<T> values(static_cast<std::size_t>(n));
  if (n > 0 && H5Dread(dset.id, memType, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()) < 0) return {};
  return values;
}

// Number of live identifiers of the probe's type: identifiers of one type are
// numbered serially, so every number up to the probe's is asked.
long live_like(hid_t probe) {
  // An identifier carries its type in the high bits and its serial number in the low 56, so base
  // plus a number is another identifier of the same type.
  const hid_t serial = probe & ((hid_t(1) << 56) - 1);
  const hid_t base = probe - serial;
  long n = 0;
  // Stops short of the probe itself: with serial 5 it asks 1 to 4. The time taken grows with the
  // number of identifiers handed out so far, not with those still open.
  for (hid_t i = 1; i < serial; ++i) {
    if (H5Iis_valid(base + i) > 0) ++n;
  }
  return n;
}

}  // namespace

// Does not throw: a failed open leaves a negative id_. The create mode empties a file that already
// exists.
RawH5File::RawH5File(const std::string& path, Mode mode) {
  if (mode == create) {
    id_ = H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
  } else {
    id_ = H5Fopen(path.c_str(), mode == read_only ? H5F_ACC_RDONLY : H5F_ACC_RDWR, H5P_DEFAULT);
  }
}

RawH5File::~RawH5File() {
  if (id_ >= 0) H5Fclose(id_);
}

bool h5_exists(hid_t loc, const std::string& path) {
  // H5Lexists fails when a group on the way is missing, so the path is tested piece by piece:
  // "a/b/c" asks for "a", "a/b" and "a/b/c". The path starts without a slash. Links are tested,
  // not their targets, so a dangling soft link counts as present.
  std::string prefix;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    const std::size_t slash = path.find('/', pos);
    prefix += (prefix.empty() ? "" : "/") + path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    if (H5Lexists(loc, prefix.c_str(), H5P_DEFAULT) <= 0) return false;
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  return true;
}

H5DsetInfo h5_dset_info(hid_t loc, const std::string& path) {
  H5DsetInfo info;
  Id<H5Dclose> dset(H5Dopen2(loc, path.c_str(), H5P_DEFAULT));
  if (!dset.ok()) return info;
  Id<H5Tclose> type(H5Dget_type(dset.id));
  info.type_class = H5Tget_class(type.id);
  info.type_size = H5Tget_size(type.id);
  info.order = H5Tget_order(type.id);
  // Padding is defined for string types only.
  if (info.type_class == H5T_STRING) info.strpad = H5Tget_strpad(type.id);
  Id<H5Sclose> space(H5Dget_space(dset.id));
  info.dims = space_dims(space.id, &info.maxdims);
  Id<H5Pclose> dcpl(H5Dget_create_plist(dset.id));
  info.layout = H5Pget_layout(dcpl.id);
  // Only a chunked layout has chunk sizes, one for each dimension.
  if (info.layout == H5D_CHUNKED) {
    info.chunk.resize(info.dims.size());
    H5Pget_chunk(dcpl.id, static_cast<int>(info.chunk.size()), info.chunk.data());
  }
  const int nfilters = H5Pget_nfilters(dcpl.id);
  for (int i = 0; i < nfilters; ++i) {
    unsigned flags = 0, config = 0;
    // Goes in as the room in values and comes back as the number the filter has, which may be
    // larger. A filter with 1 value leaves 1; one with 20 is cut to its first 8.
    std::size_t nvalues = 8;
    std::vector<unsigned> values(nvalues);
    char name[64];
    const H5Z_filter_t id =
        H5Pget_filter2(dcpl.id, static_cast<unsigned>(i), &flags, &nvalues, values.data(), sizeof name, name, &config);
    values.resize(std::min<std::size_t>(nvalues, 8));
    info.filters.push_back({id, values});
  }
  info.ok = true;
  return info;
}

std::vector<double> h5_read_doubles(hid_t loc, const std::string& path) {
  // The library converts while reading, so stored floats and integers come back as doubles too.
  return read_all<double>(loc, path, H5T_NATIVE_DOUBLE);
}

std::vector<int> h5_read_ints(hid_t loc, const std::string& path) { return read_all<int>(loc, path, H5T_NATIVE_INT); }

std::vector<std::string> h5_read_strings(hid_t loc, const std::string& path) {
  Id<H5Dclose> dset(H5Dopen2(loc, path.c_str(), H5P_DEFAULT));
  if (!dset.ok()) return {};
  Id<H5Tclose> type(H5Dget_type(dset.id));
  const std::size_t size = H5Tget_size(type.id);
  Id<H5Sclose> space(H5Dget_space(dset.id));
  const hssize_t n = H5Sget_simple_extent_npoints(space.id);
  if (n < 0 || size == 0) return {};
  // One block holds the fixed-length texts end to end: with size 16 the third starts at byte 32.
  std::vector<char> buffer(size * static_cast<std::size_t>(n));
  if (H5Dread(dset.id, type.id, H5S_ALL, H5S_ALL, H5P_DEFAULT, buffer.data()) < 0) return {};
  std::vector<std::string> texts;
  for (hssize_t i = 0; i < n; ++i) {
    const char* s = buffer.data() + size * static_cast<std::size_t>(i);
    // A text may fill its slot without a closing null, so the search for the end stops at size.
    texts.emplace_back(s, strnlen(s, size));
  }
  return texts;
}

bool h5_attr_exists(hid_t loc, const std::string& path, const std::string& name) {
  // An error, such as a missing object at path, counts as absent.
  return H5Aexists_by_name(loc, path.c_str(), name.c_str(), H5P_DEFAULT) > 0;
}

H5AttrInfo h5_attr_info(hid_t loc, const std::string& path, const std::string& name) {
  H5AttrInfo info;
  Id<H5Aclose> attr(H5Aopen_by_name(loc, path.c_str(), name.c_str(), H5P_DEFAULT, H5P_DEFAULT));
  if (!attr.ok()) return info;
  Id<H5Tclose> type(H5Aget_type(attr.id));
  Id<H5Sclose> space(H5Aget_space(attr.id));
  info.type_class = H5Tget_class(type.id);
  info.type_size = H5Tget_size(type.id);
  info.npoints = H5Sget_simple_extent_npoints(space.id);
  if (info.type_class == H5T_STRING) {
    info.strpad = H5Tget_strpad(type.id);
    // With several strings in the attribute the buffer holds them all, but text takes only the
    // first.
    std::vector<char> buffer(info.type_size * static_cast<std::size_t>(info.npoints) + 1, '\0');
    if (H5Aread(attr.id, type.id, buffer.data()) >= 0) info.text.assign(buffer.data(), strnlen(buffer.data(), info.type_size));
  } else {
    info.numbers.resize(static_cast<std::size_t>(info.npoints));
    // Numbers of other stored types are converted to double; a failed read shows as an empty list,
    // while ok tells that the attribute was opened.
    if (H5Aread(attr.id, H5T_NATIVE_DOUBLE, info.numbers.data()) < 0) info.numbers.clear();
  }
  info.ok = true;
  return info;
}

void h5_make_group(hid_t loc, const std::string& path, const std::string& kind) {
  std::string prefix;
  std::size_t pos = 0;
  while (true) {
    const std::size_t slash = path.find('/', pos);
    prefix += (prefix.empty() ? "" : "/") + path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    // Creates just the missing groups along the path, parents first, since H5Gcreate2 with default
    // properties does not make parents. Groups already there keep their contents.
    if (H5Lexists(loc, prefix.c_str(), H5P_DEFAULT) <= 0) {
      Id<H5Gclose> g(H5Gcreate2(loc, prefix.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
    }
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  if (kind.empty()) return;
  Id<H5Gclose> group(H5Gopen2(loc, path.c_str(), H5P_DEFAULT));
  Id<H5Tclose> type(H5Tcopy(H5T_C_S1));
  // One byte more than the text, for the closing null that c_str() supplies.
  H5Tset_size(type.id, kind.size() + 1);
  Id<H5Sclose> space(H5Screate(H5S_SCALAR));
  Id<H5Aclose> attr(H5Acreate2(group.id, "Grouptype", type.id, space.id, H5P_DEFAULT, H5P_DEFAULT));
  H5Awrite(attr.id, type.id, kind.c_str());
}

void h5_write_string(hid_t loc, const std::string& name, const std::string& text) {
  Id<H5Tclose> type(H5Tcopy(H5T_C_S1));
  H5Tset_size(type.id, text.size() + 1);
  // Written as a one-dimensional dataset of one element, not as a scalar.
  const hsize_t one = 1;
  Id<H5Sclose> space(H5Screate_simple(1, &one, &one));
  Id<H5Dclose> dset(H5Dcreate2(loc, name.c_str(), type.id, space.id, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  H5Dwrite(dset.id, type.id, H5S_ALL, H5S_ALL, H5P_DEFAULT, text.c_str());
}

void h5_write_doubles(hid_t loc, const std::string& name, const std::vector<hsize_t>& dims,
                      const std::vector<double>& values, const std::vector<hsize_t>& maxdims,
                      const std::vector<hsize_t>& chunk) {
  const int rank = static_cast<int>(dims.size());
  // Without maxdims the extent is fixed at dims. HDF5 lets a dataset grow only when it is chunked,
  // so maxdims above dims need a chunk as well.
  Id<H5Sclose> space(H5Screate_simple(rank, dims.data(), maxdims.empty() ? nullptr : maxdims.data()));
  Id<H5Pclose> dcpl(H5Pcreate(H5P_DATASET_CREATE));
  if (!chunk.empty()) H5Pset_chunk(dcpl.id, rank, chunk.data());
  Id<H5Dclose> dset(H5Dcreate2(loc, name.c_str(), H5T_NATIVE_DOUBLE, space.id, H5P_DEFAULT, dcpl.id, H5P_DEFAULT));
  // H5Dwrite takes the whole extent from memory, so values must hold the product of dims: 6
  // numbers for dims 2 and 3. Empty values leave the dataset created but unwritten.
  if (!values.empty()) H5Dwrite(dset.id, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data());
}

void h5_write_ints(hid_t loc, const std::string& name, const std::vector<int>& values) {
  const hsize_t n = values.size();
  Id<H5Sclose> space(H5Screate_simple(1, &n, nullptr));
  Id<H5Dclose> dset(H5Dcreate2(loc, name.c_str(), H5T_NATIVE_INT, space.id, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  if (!values.empty()) H5Dwrite(dset.id, H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data());
}

H5OpenIds h5_open_ids() {
  // Makes sure the library is initialised before its identifiers are counted.
  H5open();
  H5OpenIds ids;
  ids.file_objects = static_cast<long>(H5Fget_obj_count(static_cast<hid_t>(H5F_OBJ_ALL), H5F_OBJ_ALL));
  {
    // Each probe has the type it counts and is closed at the end of its block, so it does not stay
    // open after the count.
    Id<H5Sclose> probe(H5Screate(H5S_SCALAR));
    ids.dataspaces = live_like(probe.id);
  }
  {
    Id<H5Tclose> probe(H5Tcopy(H5T_NATIVE_INT));
    ids.datatypes = live_like(probe.id);
  }
  {
    Id<H5Pclose> probe(H5Pcreate(H5P_DATASET_CREATE));
    ids.plists = live_like(probe.id);
  }
  return ids;
}

std::string to_string(const H5OpenIds& ids) {
  std::ostringstream s;
  s << "file objects " << ids.file_objects << ", dataspaces " << ids.dataspaces << ", datatypes " << ids.datatypes
    << ", property lists " << ids.plists;
  return s.str();
}

std::vector<std::string> group_members(const std::string& file, const std::string& group) {
  std::vector<std::string> names;
  RawH5File f(file);
  if (!f.ok()) return names;
  // Closed by hand below, before the destructor of f closes the file.
  const hid_t g = H5Gopen2(f.id(), group.c_str(), H5P_DEFAULT);
  if (g < 0) return names;
  H5G_info_t info{};
  if (H5Gget_info(g, &info) >= 0)
    for (hsize_t k = 0; k < info.nlinks; ++k) {
      char name[256] = {};
      // Names come in increasing name order, whatever order they were created in. The buffer holds
      // 255 characters and a null, so a longer name is cut.
      if (H5Lget_name_by_idx(g, ".", H5_INDEX_NAME, H5_ITER_INC, k, name, sizeof name, H5P_DEFAULT) > 0)
        names.emplace_back(name);
    }
  H5Gclose(g);
  return names;
}

}  // namespace hov::test
