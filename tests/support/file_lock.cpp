/*
 * Tries the immutable file flag first and falls back on taking away write permission from the file
 * and its folder.
 */
#include "support/file_lock.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

namespace hov::test {

bool lock_file(const std::string& path, bool on) {
  namespace fs = std::filesystem;
  const int fd = ::open(path.c_str(), O_RDONLY);
  int flags = 0;
  bool locked = false;
  if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    // The file's other flags are kept as they were read.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    locked = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  if (fd >= 0) ::close(fd);
  if (locked) return true;
  // Permission bits do not bind the superuser, so the fallback below would lock nothing.
  if (geteuid() == 0) return false;
  const fs::path folder = fs::path(path).parent_path();
  const auto w = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  fs::permissions(path, w, on ? fs::perm_options::remove : fs::perm_options::add);
  fs::permissions(folder, w, on ? fs::perm_options::remove : fs::perm_options::add);
  return true;
}

}  // namespace hov::test
