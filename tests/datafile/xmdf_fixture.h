// Shared set-up of the data-file library tests: a temporary folder, and a
// check that every test leaves no HDF5 identifier open behind it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datafile/xmdf.h"
#include "datafile/xmdf_private.h"
#include "support/h5_inspect.h"
#include "support/temp_dir.h"

namespace hov::test {

// The open identifiers equal the expected ones (all files' objects, dataspaces,
// datatypes and property lists).
#define EXPECT_OPEN_IDS(expected)                                                   \
  do {                                                                              \
    const ::hov::test::H5OpenIds now_ = ::hov::test::h5_open_ids();                 \
    EXPECT_TRUE(now_ == (expected)) << "open now: " << ::hov::test::to_string(now_) \
                                    << "\nexpected: " << ::hov::test::to_string(expected); \
  } while (0)

class XmdfTest : public ::testing::Test {
 protected:
  void SetUp() override { baseline_ = h5_open_ids(); }
  void TearDown() override { EXPECT_OPEN_IDS(baseline_); }

  std::string path(const std::string& name) const { return dir_.file(name); }

  // A new data file created through the library (open; the caller closes it).
  hid_t create(const std::string& name) {
    hid_t fid = -1;
    const hid_t status = xfCreateFile(path(name), fid, true);
    EXPECT_GT(status, 0) << name;
    EXPECT_EQ(status, fid);
    return fid;
  }

  void close(hid_t id) { EXPECT_GE(xfCloseFile(id), 0); }

  static int error_count() {
    int n = -1;
    (void)xfGetNumErrorMessages(n);
    return n;
  }

  static std::vector<std::string> error_messages() {
    int n = 0;
    (void)xfGetNumErrorMessages(n);
    std::vector<std::string> messages;
    EXPECT_EQ(xfGetErrorMessages(n, messages), 1);
    return messages;
  }

  TempDir dir_;
  H5OpenIds baseline_;
};

// The same with a data file "p.h5" created for each test (fid_).
class XmdfFileTest : public XmdfTest {
 protected:
  void SetUp() override {
    XmdfTest::SetUp();
    fid_ = create("p.h5");
  }
  void TearDown() override {
    if (fid_ >= 0) close(fid_);
    raw_.reset();
    XmdfTest::TearDown();
  }
  // Closes the data file and opens it with plain HDF5 calls for inspection.
  hid_t reopen_raw() {
    close(fid_);
    fid_ = -1;
    raw_ = std::make_unique<RawH5File>(path("p.h5"));
    return raw_->id();
  }
  // Identifiers expected while only the data file is open.
  H5OpenIds with_file() const {
    H5OpenIds ids = baseline_;
    ids.file_objects += 1;
    return ids;
  }

  hid_t fid_ = -1;
  std::unique_ptr<RawH5File> raw_;
};

}  // namespace hov::test
