// Owners of HDF5 identifiers and a guard that silences HDF5's error handler.
//
// Every identifier that a routine of the data-file library opens or creates is
// held by an owner of its kind, which closes it with the close call of that kind
// when the routine returns by any path, an exception included. An identifier
// handed to the caller leaves its owner through release().
#pragma once

#include <hdf5.h>

#include <utility>

#include "datafile/xmdf_file_driver.h"

namespace hov::xfdetail {

template <herr_t (*Close)(hid_t)>
class H5Owned {
 public:
  H5Owned() = default;
  explicit H5Owned(hid_t id) : id_(id) {}
  ~H5Owned() {
    if (id_ >= 0) (void)Close(id_);
  }
  H5Owned(const H5Owned&) = delete;
  H5Owned& operator=(const H5Owned&) = delete;
  H5Owned(H5Owned&& o) noexcept : id_(std::exchange(o.id_, -1)) {}
  H5Owned& operator=(H5Owned&& o) noexcept {
    if (this != &o) {
      reset(std::exchange(o.id_, -1));
    }
    return *this;
  }

  hid_t get() const { return id_; }
  // HDF5 identifiers of open objects are positive; a failed call gives a negative one.
  bool ok() const { return id_ >= 0; }
  // Gives the identifier up to the caller, who closes it.
  hid_t release() { return std::exchange(id_, -1); }
  // Closes the held identifier now and reports the close status (0 when none is held).
  [[nodiscard]] herr_t close() {
    const hid_t id = std::exchange(id_, -1);
    return id >= 0 ? Close(id) : 0;
  }
  void reset(hid_t id = -1) {
    if (id_ >= 0) (void)Close(id_);
    id_ = id;
  }

 private:
  hid_t id_ = -1;
};

// A file closes as close_file closes it: a failed write cannot leave HDF5 holding it.
using H5File = H5Owned<close_file>;
using H5Group = H5Owned<H5Gclose>;
using H5Dset = H5Owned<H5Dclose>;
using H5Space = H5Owned<H5Sclose>;
using H5Type = H5Owned<H5Tclose>;
using H5Attr = H5Owned<H5Aclose>;
using H5Plist = H5Owned<H5Pclose>;

// Switches HDF5's automatic error handling off for its lifetime (a probing call
// whose failure is expected adds nothing to the error stack) and restores the
// previous handler and its data afterwards. Uses the 2-form error calls only.
class Hdf5ErrorsOff {
 public:
  Hdf5ErrorsOff() {
    if (H5Eget_auto2(H5E_DEFAULT, &func_, &data_) >= 0) {
      saved_ = true;
      (void)H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
    }
  }
  ~Hdf5ErrorsOff() {
    if (saved_) (void)H5Eset_auto2(H5E_DEFAULT, func_, data_);
  }
  Hdf5ErrorsOff(const Hdf5ErrorsOff&) = delete;
  Hdf5ErrorsOff& operator=(const Hdf5ErrorsOff&) = delete;

 private:
  H5E_auto2_t func_ = nullptr;
  void* data_ = nullptr;
  bool saved_ = false;
};

}  // namespace hov::xfdetail
