// Raw HDF5 access for tests: files written by the data-file library are
// checked with plain HDF5 calls, independently of the library itself, and
// fixtures the library must read are built the same way.
#pragma once

#include <hdf5.h>

#include <string>
#include <vector>

namespace hov::test {

// A file opened (or created) with plain HDF5 calls, closed at the end.
class RawH5File {
 public:
  enum Mode { read_only, read_write, create };
  explicit RawH5File(const std::string& path, Mode mode = read_only);
  ~RawH5File();
  RawH5File(const RawH5File&) = delete;
  RawH5File& operator=(const RawH5File&) = delete;
  hid_t id() const { return id_; }
  bool ok() const { return id_ >= 0; }

 private:
  hid_t id_ = -1;
};

// True when every component of the "/"-separated path exists below loc.
bool h5_exists(hid_t loc, const std::string& path);

// Storage of a dataset as HDF5 reports it.
struct H5DsetInfo {
  bool ok = false;
  H5T_class_t type_class = H5T_NO_CLASS;
  std::size_t type_size = 0;
  H5T_order_t order = H5T_ORDER_NONE;
  H5T_str_t strpad = H5T_STR_ERROR;  // strings only
  std::vector<hsize_t> dims, maxdims;
  H5D_layout_t layout = H5D_LAYOUT_ERROR;
  std::vector<hsize_t> chunk;  // chunked layout only
  struct Filter {
    H5Z_filter_t id;
    std::vector<unsigned> values;
  };
  std::vector<Filter> filters;
};
H5DsetInfo h5_dset_info(hid_t loc, const std::string& path);

// Whole datasets read as the given memory type (empty when they cannot be read).
std::vector<double> h5_read_doubles(hid_t loc, const std::string& path);
std::vector<int> h5_read_ints(hid_t loc, const std::string& path);
// Fixed-length strings, each up to its first NUL.
std::vector<std::string> h5_read_strings(hid_t loc, const std::string& path);

// Attributes of the object at path below loc.
bool h5_attr_exists(hid_t loc, const std::string& path, const std::string& name);
struct H5AttrInfo {
  bool ok = false;
  H5T_class_t type_class = H5T_NO_CLASS;
  std::size_t type_size = 0;
  H5T_str_t strpad = H5T_STR_ERROR;
  hssize_t npoints = -1;
  std::string text;              // string attributes: the first string
  std::vector<double> numbers;   // numeric attributes
};
H5AttrInfo h5_attr_info(hid_t loc, const std::string& path, const std::string& name);

// The names of the objects in a group of a file (by path from the root), sorted by name;
// empty when the file or group cannot be opened.
std::vector<std::string> group_members(const std::string& file, const std::string& group);

// Fixture builders.
// Creates the groups of path (those missing); the last gets a one-string
// "Grouptype" attribute when kind is not empty.
void h5_make_group(hid_t loc, const std::string& path, const std::string& kind = "");
// A one-element fixed-length string dataset of text length + 1 bytes.
void h5_write_string(hid_t loc, const std::string& name, const std::string& text);
// A dataset of native doubles with the given extent (maxdims empty: fixed;
// chunk empty: contiguous).
void h5_write_doubles(hid_t loc, const std::string& name, const std::vector<hsize_t>& dims,
                      const std::vector<double>& values, const std::vector<hsize_t>& maxdims = {},
                      const std::vector<hsize_t>& chunk = {});
void h5_write_ints(hid_t loc, const std::string& name, const std::vector<int>& values);

// Identifiers open in the process: objects of all open files (files included,
// as H5Fget_obj_count counts them) and open dataspaces, datatypes and property
// lists (which no file counts).
struct H5OpenIds {
  long file_objects = 0;
  long dataspaces = 0;
  long datatypes = 0;
  long plists = 0;
  bool operator==(const H5OpenIds&) const = default;
};
H5OpenIds h5_open_ids();
std::string to_string(const H5OpenIds& ids);

}  // namespace hov::test
