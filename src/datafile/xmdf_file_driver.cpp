// The file driver of the library's data files: POSIX file access as HDF5's
// own POSIX driver (sec2) does it, which stops writing a file at its first
// failed write; and the close of a file.
//
// The callbacks make no HDF5 call but H5Epush2 (a public HDF5 call made while
// HDF5 is inside one of its own would empty its error stack, losing the
// records of the call being served), and throw nothing.
#include "datafile/xmdf_file_driver.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "datafile/h5_handles.h"
#include "datafile/xmdf_private.h"

namespace hov::xfdetail {

namespace {

// One open file: HDF5's record of it first (HDF5 hands the callbacks a
// pointer to that record), then the file's own state.
struct DriverFile {
  H5FD_t pub;
  int fd;
  haddr_t eoa;  // end of the space HDF5 has allocated
  haddr_t eof;  // end of the file on disk, as far as this driver knows
  dev_t device;
  ino_t inode;
  bool ignore_disabled_locks;
  bool failed;  // a write, truncation or close failed: nothing more is written
  int error;    // the system's error number of that failure
};
static_assert(std::is_standard_layout_v<DriverFile>, "HDF5's record must lie at the start");

DriverFile& of(H5FD_t* f) { return *reinterpret_cast<DriverFile*>(f); }
const DriverFile& of(const H5FD_t* f) { return *reinterpret_cast<const DriverFile*>(f); }

// Process-wide (main thread only, like the rest of the library).
struct DriverState {
  hid_t driver = -1;
  unsigned long features = 0;         // those of HDF5's POSIX driver
  bool ignore_disabled_locks = true;  // file systems without locks: open all the same
  bool exit_hook = false;
  int closing = 0;            // closes in progress (close_file, ClosingFiles)
  bool close_failed = false;  // a file failed during them
  int close_error = 0;
};
constinit DriverState g{};

// The largest address: the largest offset of a 64-bit off_t.
constexpr haddr_t kMaxAddr = (static_cast<haddr_t>(1) << 63) - 1;
// The most bytes one read or write call moves.
constexpr std::size_t kMaxIo = INT_MAX;

bool region_overflows(haddr_t addr, std::size_t size) {
  return addr == HADDR_UNDEF || (addr & ~kMaxAddr) != 0 || (static_cast<haddr_t>(size) & ~kMaxAddr) != 0 ||
         addr + size < addr || ((addr + size) & ~kMaxAddr) != 0;
}

// Puts a record on HDF5's error stack: what failed and, with an error number,
// the system's reason.
void push(const char* func, hid_t major, hid_t minor, const char* what, int error = 0) {
  char text[512];
  if (error != 0) {
    std::snprintf(text, sizeof text, "%s, errno = %d, error message = '%s'", what, error, std::strerror(error));
  } else {
    std::snprintf(text, sizeof text, "%s", what);
  }
  (void)H5Epush2(H5E_DEFAULT, __FILE__, func, __LINE__, H5E_ERR_CLS, major, minor, "%s", text);
}

// A write, truncation or close of the file (what, in func) failed with the
// error number. Nothing more is written to the file. Inside a close HDF5 is
// told that the call succeeded (it would otherwise lose track of the file) and
// the close reports the failure; outside one, the call fails.
herr_t write_failed(DriverFile& f, const char* func, hid_t minor, const char* what, int error) {
  if (!f.failed) {
    f.failed = true;
    f.error = error;
  }
  if (g.closing == 0) {
    push(func, H5E_IO, minor, what, error);
    return -1;
  }
  g.close_failed = true;
  if (g.close_error == 0) g.close_error = f.error;
  return 0;
}

H5FD_t* open_file(const char* name, unsigned flags, hid_t /*fapl*/, haddr_t maxaddr) {
  if (name == nullptr || *name == '\0') {
    push(__func__, H5E_ARGS, H5E_BADVALUE, "invalid file name");
    return nullptr;
  }
  if (maxaddr == 0 || maxaddr == HADDR_UNDEF || (maxaddr & ~kMaxAddr) != 0) {
    push(__func__, H5E_ARGS, H5E_OVERFLOW, "bogus maxaddr");
    return nullptr;
  }
  int oflags = (flags & H5F_ACC_RDWR) != 0 ? O_RDWR : O_RDONLY;
  if ((flags & H5F_ACC_TRUNC) != 0) oflags |= O_TRUNC;
  if ((flags & H5F_ACC_CREAT) != 0) oflags |= O_CREAT;
  if ((flags & H5F_ACC_EXCL) != 0) oflags |= O_EXCL;
  const int fd = ::open(name, oflags, 0666);
  if (fd < 0) {
    const int error = errno;
    char what[400];
    std::snprintf(what, sizeof what, "unable to open file: name = '%.300s'", name);
    push(__func__, H5E_FILE, H5E_CANTOPENFILE, what, error);
    return nullptr;
  }
  struct stat sb {};
  if (::fstat(fd, &sb) < 0) {
    push(__func__, H5E_FILE, H5E_BADFILE, "unable to fstat file", errno);
    (void)::close(fd);
    return nullptr;
  }
  auto* f = new (std::nothrow) DriverFile{};
  if (f == nullptr) {
    push(__func__, H5E_RESOURCE, H5E_NOSPACE, "unable to allocate file struct");
    (void)::close(fd);
    return nullptr;
  }
  f->fd = fd;
  f->eof = static_cast<haddr_t>(sb.st_size);
  f->device = sb.st_dev;
  f->inode = sb.st_ino;
  f->ignore_disabled_locks = g.ignore_disabled_locks;
  return &f->pub;
}

herr_t close_record(H5FD_t* file) {
  DriverFile* f = &of(file);
  herr_t status = 0;
  if (::close(f->fd) < 0) {
    // A close that fails (a network file system may report a lost write
    // only here) is a failed write.
    status = write_failed(*f, __func__, H5E_CANTCLOSEFILE, "unable to close file", errno);
  }
  if (f->failed && g.closing > 0) {
    g.close_failed = true;
    if (g.close_error == 0) g.close_error = f->error;
  }
  delete f;
  return status;
}

int compare(const H5FD_t* a, const H5FD_t* b) {
  const DriverFile &x = of(a), &y = of(b);
  if (x.device != y.device) return x.device < y.device ? -1 : 1;
  if (x.inode != y.inode) return x.inode < y.inode ? -1 : 1;
  return 0;
}

herr_t query(const H5FD_t* /*file*/, unsigned long* flags) {
  if (flags != nullptr) *flags = g.features;
  return 0;
}

haddr_t get_eoa(const H5FD_t* file, H5FD_mem_t /*type*/) { return of(file).eoa; }

herr_t set_eoa(H5FD_t* file, H5FD_mem_t /*type*/, haddr_t addr) {
  of(file).eoa = addr;
  return 0;
}

haddr_t get_eof(const H5FD_t* file, H5FD_mem_t /*type*/) { return of(file).eof; }

herr_t get_handle(H5FD_t* file, hid_t /*fapl*/, void** handle) {
  if (handle == nullptr) {
    push(__func__, H5E_ARGS, H5E_BADVALUE, "file handle not valid");
    return -1;
  }
  *handle = &of(file).fd;
  return 0;
}

// Reads size bytes at addr; past the end of the file they read as zeros.
herr_t read(H5FD_t* file, H5FD_mem_t /*type*/, hid_t /*dxpl*/, haddr_t addr, std::size_t size, void* buffer) {
  const DriverFile& f = of(file);
  if (region_overflows(addr, size)) {
    push(__func__, H5E_ARGS, H5E_OVERFLOW, "addr overflow");
    return -1;
  }
  auto* at = static_cast<unsigned char*>(buffer);
  auto offset = static_cast<off_t>(addr);
  while (size > 0) {
    ssize_t n = 0;
    do {
      n = ::pread(f.fd, at, std::min(size, kMaxIo), offset);
    } while (n == -1 && errno == EINTR);
    if (n < 0) {
      push(__func__, H5E_IO, H5E_READERROR, "file read failed", errno);
      return -1;
    }
    if (n == 0) {
      std::memset(at, 0, size);
      break;
    }
    size -= static_cast<std::size_t>(n);
    at += n;
    offset += n;
  }
  return 0;
}

herr_t write(H5FD_t* file, H5FD_mem_t /*type*/, hid_t /*dxpl*/, haddr_t addr, std::size_t size, const void* buffer) {
  DriverFile& f = of(file);
  if (f.failed) return 0;
  if (region_overflows(addr, size)) {
    push(__func__, H5E_ARGS, H5E_OVERFLOW, "addr overflow");
    return -1;
  }
  const auto* at = static_cast<const unsigned char*>(buffer);
  auto offset = static_cast<off_t>(addr);
  while (size > 0) {
    ssize_t n = 0;
    do {
      n = ::pwrite(f.fd, at, std::min(size, kMaxIo), offset);
    } while (n == -1 && errno == EINTR);
    if (n <= 0) {
      return write_failed(f, __func__, H5E_WRITEERROR, "file write failed", n < 0 ? errno : EIO);
    }
    size -= static_cast<std::size_t>(n);
    at += n;
    offset += n;
  }
  f.eof = std::max(f.eof, static_cast<haddr_t>(offset));
  return 0;
}

// Makes the file as long as the space HDF5 has allocated.
herr_t truncate(H5FD_t* file, hid_t /*dxpl*/, hbool_t /*closing*/) {
  DriverFile& f = of(file);
  if (f.failed || f.eoa == f.eof) return 0;
  if (::ftruncate(f.fd, static_cast<off_t>(f.eoa)) < 0)
    return write_failed(f, __func__, H5E_SEEKERROR, "unable to extend file properly", errno);
  f.eof = f.eoa;
  return 0;
}

herr_t lock(H5FD_t* file, hbool_t rw) {
  DriverFile& f = of(file);
  if (::flock(f.fd, (rw ? LOCK_EX : LOCK_SH) | LOCK_NB) < 0) {
    if (f.ignore_disabled_locks && errno == ENOSYS) {
      errno = 0;  // the file system has no locks
      return 0;
    }
    const int error = errno;
    push(__func__, H5E_VFL, H5E_CANTLOCKFILE, "unable to lock file", error);
    errno = error;  // HDF5 reads it
    return -1;
  }
  return 0;
}

herr_t unlock(H5FD_t* file) {
  DriverFile& f = of(file);
  if (::flock(f.fd, LOCK_UN) < 0) {
    if (f.ignore_disabled_locks && errno == ENOSYS) {
      errno = 0;
      return 0;
    }
    push(__func__, H5E_VFL, H5E_CANTUNLOCKFILE, "unable to unlock file", errno);
    return -1;
  }
  return 0;
}

const H5FD_class_t driver_class = {
    .name = "hov_posix",
    .maxaddr = kMaxAddr,
    .fc_degree = H5F_CLOSE_WEAK,
    .terminate = nullptr,
    .sb_size = nullptr,
    .sb_encode = nullptr,
    .sb_decode = nullptr,
    .fapl_size = 0,
    .fapl_get = nullptr,
    .fapl_copy = nullptr,
    .fapl_free = nullptr,
    .dxpl_size = 0,
    .dxpl_copy = nullptr,
    .dxpl_free = nullptr,
    .open = open_file,
    .close = close_record,
    .cmp = compare,
    .query = query,
    .get_type_map = nullptr,
    .alloc = nullptr,
    .free = nullptr,
    .get_eoa = get_eoa,
    .set_eoa = set_eoa,
    .get_eof = get_eof,
    .get_handle = get_handle,
    .read = read,
    .write = write,
    .flush = nullptr,
    .truncate = truncate,
    .lock = lock,
    .unlock = unlock,
    .fl_map = H5FD_FLMAP_DICHOTOMY,
};

// Whether a file system without locks is let pass: HDF5_USE_FILE_LOCKING
// "BEST_EFFORT" says yes, "TRUE" or "1" no; otherwise what a new file-access
// list says (every list the library opens files with is new).
bool ignore_disabled_locks() {
  if (const char* env = std::getenv("HDF5_USE_FILE_LOCKING")) {
    if (std::strcmp(env, "BEST_EFFORT") == 0) return true;
    if (std::strcmp(env, "TRUE") == 0 || std::strcmp(env, "1") == 0) return false;
  }
  hbool_t use = 1, ignore = 1;
  H5Plist fapl(H5Pcreate(H5P_FILE_ACCESS));
  if (fapl.ok() && H5Pget_file_locking(fapl.get(), &use, &ignore) >= 0) return ignore != 0;
  return true;
}

// The file's name as HDF5 knows it, empty when it has none.
std::string file_name(hid_t fileId) {
  Hdf5ErrorsOff quiet;
  const ssize_t length = H5Fget_name(fileId, nullptr, 0);
  if (length <= 0) return {};
  std::string name(static_cast<std::size_t>(length) + 1, '\0');
  if (H5Fget_name(fileId, name.data(), name.size()) < 0) return {};
  name.resize(static_cast<std::size_t>(length));
  return name;
}

}  // namespace

hid_t file_driver() {
  if (g.driver >= 0 && H5Iget_type(g.driver) == H5I_VFL) return g.driver;
  // The same features as HDF5's POSIX driver: HDF5 lays a file out alike.
  if (H5FDdriver_query(H5FD_SEC2, &g.features) < 0) return -1;
  g.ignore_disabled_locks = ignore_disabled_locks();
  g.driver = H5FDregister(&driver_class);
  // The files still open when the program ends are closed by HDF5's own exit
  // handler, which the calls above have installed if nothing had before; this
  // one, installed later, runs before it.
  if (g.driver >= 0 && !g.exit_hook) {
    g.exit_hook = true;
    (void)std::atexit([] { ++g.closing; });
  }
  return g.driver;
}

void forget_file_driver() { g.driver = -1; }

ClosingFiles::ClosingFiles() { ++g.closing; }

ClosingFiles::~ClosingFiles() { --g.closing; }

herr_t close_file(hid_t fileId) {
  const std::string name = file_name(fileId);
  herr_t status = 0;
  bool failed = false;
  int error = 0;
  {
    // This close's own record of failures.
    ClosingFiles closing;
    const bool outer_failed = std::exchange(g.close_failed, false);
    const int outer_error = std::exchange(g.close_error, 0);
    status = H5Fclose(fileId);
    failed = std::exchange(g.close_failed, outer_failed);
    error = std::exchange(g.close_error, outer_error);
  }
  if (status < 0 || !failed) return status;
  std::string message = "Error: could not write the data file " + name;
  if (error != 0) message += ": " + std::string(std::strerror(error));
  xfpPushError(message + "; it holds what was written before the failure");
  return -1;
}

}  // namespace hov::xfdetail
