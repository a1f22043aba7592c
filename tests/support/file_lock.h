// Files a test makes unchangeable, to see how a run meets a file it may not touch.
#pragma once

#include <string>

namespace hov::test {

// Makes a file unchangeable (or changeable again): immutable where the file
// system and the user may set that (the superuser on ext4, for example), else
// read-only in a read-only folder, which stops every user but the superuser.
// False when neither can keep this user from changing it.
bool lock_file(const std::string& path, bool on);

}  // namespace hov::test
