// The file driver of the library's data files, and the one close of a data file.
//
// HDF5 1.10 does not survive a file close whose writes fail (a full disk, a
// file-size limit): the close frees the file's state and fails, but leaves the
// file's identifier registered, and HDF5's shutdown at exit then closes that
// identifier again through the freed state (a segmentation fault in the exit
// handlers). So every data file is opened through a file driver of our own,
// which does what HDF5's POSIX driver (sec2) does, with one difference: after
// the first failed write, truncation or close of a file nothing more is
// written to it, and a failure inside a close is not passed to HDF5. A failure
// outside a close fails the HDF5 call that made it, as before; the file then
// stays as it stood at that failure, and its close (close_file) reports it.
#pragma once

#include <hdf5.h>

namespace hov::xfdetail {

// The identifier of the driver, registered with HDF5 at the first call (and
// again after HDF5 was shut down); negative when it cannot be registered.
hid_t file_driver();

// Closes the file identifier with H5Fclose. Negative when H5Fclose fails or
// when a write to the file failed, at this close or before it (the file
// is then closed all the same, and a message naming the file and the
// system's reason is on the error stack); otherwise H5Fclose's status.
herr_t close_file(hid_t fileId);

// For its lifetime, every file that HDF5 closes is closed as close_file
// closes it (a write that fails is not passed to HDF5): around a shutdown of
// HDF5, which closes the files still open.
class ClosingFiles {
 public:
  ClosingFiles();
  ~ClosingFiles();
  ClosingFiles(const ClosingFiles&) = delete;
  ClosingFiles& operator=(const ClosingFiles&) = delete;
};

// Forgets the registered driver: HDF5 was shut down.
void forget_file_driver();

}  // namespace hov::xfdetail
