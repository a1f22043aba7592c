// The error stack: messages from HDF5's error records, its limit, its
// emptying, and probing calls that add nothing; the library's debug lines.
#include <filesystem>
#include <regex>

#include "datafile/xmdf_fixture.h"

namespace hov::test {
namespace {

using XmdfErrors = XmdfTest;

TEST_F(XmdfErrors, ForcedFailurePushesThreeMessagesPerErrorRecord) {
  const hid_t fid = create("a.h5");
  ASSERT_EQ(error_count(), 0);
  hid_t gid = 0;
  XfStatus err = 0;
  XF_OPEN_GROUP(fid, "no such group", gid, err);
  EXPECT_LT(err, 0);
  EXPECT_EQ(gid, err);
  // HDF5 still holds the records of the failed call.
  const ssize_t records = H5Eget_num(H5E_DEFAULT);
  ASSERT_GT(records, 1);

  const std::vector<std::string> messages = error_messages();
  ASSERT_EQ(messages.size(), static_cast<std::size_t>(3 * records));
  const std::regex record(R"(  #(\d{3}): \S.* line \d+ in \w+\(\): .*\n)");
  const std::regex major(R"(    major\(\d{2,}\): \S.*\n)");
  const std::regex minor(R"(    minor\(\d{2,}\): \S.*\n)");
  for (ssize_t i = 0; i < records; ++i) {
    const std::string& m = messages[3 * i];
    std::smatch match;
    ASSERT_TRUE(std::regex_match(m, match, record)) << m;
    EXPECT_EQ(std::stoi(match[1].str()), i);
    EXPECT_TRUE(std::regex_match(messages[3 * i + 1], major)) << messages[3 * i + 1];
    EXPECT_TRUE(std::regex_match(messages[3 * i + 2], minor)) << messages[3 * i + 2];
  }
  // Innermost record first: the API call that failed comes last.
  EXPECT_NE(messages[3 * (records - 1)].find(" in H5Gopen2(): "), std::string::npos);
  close(fid);
}

TEST_F(XmdfErrors, StackHoldsAtMost256AndCreateOrOpenEmptiesIt) {
  hid_t fid = create("a.h5");
  auto fill = [&] {
    for (int i = 0; i < 40; ++i) {
      hid_t gid = 0;
      EXPECT_LT(xfOpenGroup(fid, "missing", gid), 0);
    }
  };
  fill();
  EXPECT_EQ(error_count(), 256);
  for (const std::string& m : error_messages()) EXPECT_LE(m.size(), 255u);
  close(fid);

  hid_t again = -1;
  ASSERT_GT(xfOpenFile(path("a.h5"), again, false), 0);
  EXPECT_EQ(error_count(), 0);
  fid = again;
  fill();
  EXPECT_EQ(error_count(), 256);
  const hid_t other = create("b.h5");
  EXPECT_EQ(error_count(), 0);
  close(other);
  close(fid);
}

TEST_F(XmdfErrors, MessagesAreCutAndCopiedOnlyWithTheRightCount) {
  xfpClearErrorStack();
  int n = -1;
  EXPECT_EQ(xfGetNumErrorMessages(n), 0);
  EXPECT_EQ(n, 0);
  std::vector<std::string> messages{"kept"};
  EXPECT_EQ(xfGetErrorMessages(0, messages), -1);  // no stack at all

  xfpPushError(std::string(300, 'x'));
  xfpPushError("second");
  EXPECT_EQ(xfGetErrorMessages(3, messages), -1);
  EXPECT_EQ(messages, std::vector<std::string>{"kept"});
  ASSERT_EQ(xfGetErrorMessages(2, messages), 1);
  EXPECT_EQ(messages[0], std::string(255, 'x'));
  EXPECT_EQ(messages[1], "second");
  xfpClearErrorStack();
  EXPECT_EQ(xfGetNumErrorMessages(n), 0);
}

TEST_F(XmdfErrors, ProbingForAbsentThingsAddsNothing) {
  const hid_t fid = create("a.h5");
  hid_t gid = -1;
  ASSERT_GT(xfOpenGroup(fid, "/", gid), 0);
  ASSERT_EQ(error_count(), 0);

  float f = 7.0f;
  EXPECT_EQ(xfpReadAttributeFloat(gid, "absent", 1, std::span(&f, 1)), -1);
  EXPECT_EQ(f, 7.0f);
  bool exists = true;
  EXPECT_EQ(xfpDoesAttributeExist(gid, "absent", exists), 1);
  EXPECT_FALSE(exists);
  exists = true;
  XfStatus err = 0;
  XF_DOES_PROPERTY_WITH_NAME_EXIST(gid, "absent", exists, err);
  EXPECT_EQ(err, 1);
  EXPECT_FALSE(exists);
  EXPECT_FALSE(xfpIsGroupOfType(gid, "Generic"));
  std::string kind;
  EXPECT_LT(xfpReadGroupType(gid, kind), 0);
  EXPECT_EQ(error_count(), 0);

  // The handler is back afterwards: a non-probing failure is recorded.
  int i = 0;
  EXPECT_LT(xfpReadAttributeInt(gid, "absent", 1, std::span(&i, 1)), 0);
  const int afterInt = error_count();
  EXPECT_GT(afterInt, 0);
  int n = 0;
  EXPECT_LT(xfGetPropertyNumber(gid, "absent", n), 0);
  EXPECT_GT(error_count(), afterInt);

  EXPECT_GE(xfCloseGroup(gid), 0);
  close(fid);
}

// The debug routine appends "source:line" lines to its fixed file in the working
// folder, creating it at the first call; a file it cannot open gives -1.
TEST_F(XmdfErrors, DebugLinesAreAppendedToTheFixedFile) {
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  const int first = xfpDebugLine("xmdf_files.cpp", 42);
  const int second = xfpDebugLine("a b.cpp", -3);
  std::filesystem::create_directory("blocked");
  std::filesystem::current_path("blocked");
  std::filesystem::create_directory(kXfDebugFile);  // a folder where the file would be
  const int refused = xfpDebugLine("x.cpp", 1);
  std::filesystem::current_path(here);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(refused, -1);
  EXPECT_EQ(read_text(path(kXfDebugFile)), "xmdf_files.cpp:42\na b.cpp:-3\n");
}

}  // namespace
}  // namespace hov::test
