// The later steps of a data file that a restart continues: which steps a cut
// hides, the datasets of a group with their visible times, the hiding itself
// and the next write taking the first hidden step's row.
#include "datafile/xmdf_step_hiding.h"

#include <limits>

#include "datafile/xmdf_fixture.h"

namespace hov::test {
namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();

TEST(StepCut, HidesTheStepsAfterTheLastTimeKeptAndNotBeforeTheFirstTimeHidden) {
  const std::vector<double> times{1.0, 2.0, 3.0, 4.0};
  struct Case {
    const char* what;
    StepCut cut;
    int keep;  // -1: nothing hidden
    const char* text;
  };
  const Case cases[] = {
      {"after a time", {.after = 2.0}, 2, "2 steps from 3.0000 hrs"},
      {"after a time within 1e-6 h of a step", {.after = 2.0 - 5e-7}, 2, "2 steps from 3.0000 hrs"},
      {"from a time", {.from = 3.0}, 2, "2 steps from 3.0000 hrs"},
      {"from a time within 1e-6 h after a step", {.from = 3.0 + 5e-7}, 2, "2 steps from 3.0000 hrs"},
      {"from a time between steps", {.from = 3.5}, 3, "1 step from 4.0000 hrs"},
      {"steps before the first time hidden stay", {.after = 1.0, .from = 4.0}, 3, "1 step from 4.0000 hrs"},
      {"every step", {.after = kNone, .from = 0.0}, 0, "4 steps from 1.0000 hrs"},
      {"nothing after the last time kept", {.after = 4.0}, -1, ""},
      {"nothing from the first time hidden", {.after = 1.0, .from = 4.5}, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HiddenSteps h;
    const bool any = cut_steps(c.cut, "Group/Name", times, h);
    EXPECT_EQ(any, c.keep >= 0);
    if (!any) continue;
    EXPECT_EQ(h.path, "Group/Name");
    EXPECT_EQ(h.keep, c.keep);
    EXPECT_EQ(h.count, 4);
    EXPECT_EQ(h.from, times[static_cast<std::size_t>(c.keep)]);
    EXPECT_EQ(h.text(), c.text);
  }
  HiddenSteps none;
  EXPECT_FALSE(cut_steps({.after = 0.0}, "Group/Empty", {}, none));
}

class StepHiding : public XmdfFileTest {
 protected:
  // A dataset group at `path` (its parent folder existing) with steps at `times`.
  void dataset(hid_t folder, const std::string& name, bool vector, const std::vector<double>& times) {
    hid_t did = -1;
    XfStatus err = -1;
    if (vector) {
      XF_CREATE_VECTOR_DATASET(folder, name, "m/s", "Hours", 0, did, err);
    } else {
      XF_CREATE_SCALAR_DATASET(folder, name, "m", "Hours", 0, did, err);
    }
    ASSERT_GT(err, 0) << name;
    for (std::size_t k = 0; k < times.size(); ++k) {
      const std::vector<float> v(6, static_cast<float>(k + 1));
      if (vector) {
        XF_WRITE_VECTOR_TIMESTEP(did, times[k], 3, 2, v, err);
      } else {
        XF_WRITE_SCALAR_TIMESTEP(did, times[k], 3, v, err);
      }
      ASSERT_EQ(err, 0) << name;
    }
    EXPECT_GE(xfCloseGroup(did), 0);
  }

  hid_t folder(hid_t parent, const std::string& name) {
    hid_t g = -1;
    XfStatus err = -1;
    XF_CREATE_GENERIC_GROUP(parent, name, g, err);
    EXPECT_GT(err, 0) << name;
    return g;
  }

  std::vector<double> times_of(const std::string& path) {
    hid_t id = -1;
    XfStatus err = -1;
    XF_OPEN_GROUP(fid_, path, id, err);
    std::vector<double> t;
    EXPECT_GE(err, 0) << path;
    if (err < 0) return t;
    EXPECT_EQ(visible_step_times(id, t), 0) << path;
    EXPECT_GE(xfCloseGroup(id), 0);
    return t;
  }
};

// The scalar and vector datasets directly in a group, sorted by name: neither a
// dataset of a subgroup nor a group that is not a dataset.
TEST_F(StepHiding, TheDatasetsOfAGroupAreItsOwnScalarsAndVectorsByName) {
  const hid_t out = folder(fid_, "Out");
  dataset(out, "Wave", true, {1.0});
  dataset(out, "Height", false, {1.0});
  dataset(out, "Breaking", false, {});
  const hid_t stats = folder(out, "Stats");
  dataset(stats, "Current_Max", false, {1.0});
  EXPECT_GE(xfCloseGroup(stats), 0);
  std::vector<std::string> names{"left over"};
  EXPECT_GE(dataset_group_names(out, names), 0);
  EXPECT_EQ(names, (std::vector<std::string>{"Breaking", "Height", "Wave"}));
  EXPECT_GE(xfCloseGroup(out), 0);

  const hid_t empty = folder(fid_, "Empty");
  EXPECT_GE(dataset_group_names(empty, names), 0);
  EXPECT_TRUE(names.empty());
  EXPECT_GE(xfCloseGroup(empty), 0);
}

// Hiding lowers the steps readers see and leaves the values in the file; the
// next step written takes the first hidden step's row. A dataset without a
// step has no times; a path that is no dataset stops the hiding there.
TEST_F(StepHiding, HiddenStepsAreSeenNoMoreAndTheNextWriteTakesTheFirstHiddenRow) {
  const hid_t out = folder(fid_, "Out");
  dataset(out, "Height", false, {1.0, 2.0, 3.0, 4.0});
  dataset(out, "Wave", true, {1.0, 2.0, 3.0});
  dataset(out, "Breaking", false, {});
  EXPECT_GE(xfCloseGroup(out), 0);
  EXPECT_TRUE(times_of("Out/Breaking").empty());

  std::vector<HiddenSteps> hidden;
  for (const char* name : {"Height", "Wave", "Breaking"}) {
    HiddenSteps h;
    if (cut_steps({.after = 2.0}, std::string("Out/") + name, times_of(std::string("Out/") + name), h))
      hidden.push_back(h);
  }
  ASSERT_EQ(hidden.size(), 2u);
  std::size_t failed = 99;
  EXPECT_EQ(hide_steps(fid_, hidden, failed), 0);
  EXPECT_EQ(failed, 2u);
  EXPECT_EQ(times_of("Out/Height"), (std::vector<double>{1.0, 2.0}));
  EXPECT_EQ(times_of("Out/Wave"), (std::vector<double>{1.0, 2.0}));

  hid_t id = -1;
  XfStatus err = -1;
  XF_OPEN_GROUP(fid_, "Out/Height", id, err);
  ASSERT_GE(err, 0);
  const std::vector<float> v(3, 7.0f);
  XF_WRITE_SCALAR_TIMESTEP(id, 2.5, 3, v, err);
  EXPECT_EQ(err, 0);
  std::vector<float> third(3, 0.0f), fourth(3, 0.0f);
  XF_READ_SCALAR_VALUES_TIMESTEP(id, 3, 3, third, err);
  EXPECT_EQ(err, 0);
  XF_READ_SCALAR_VALUES_TIMESTEP(id, 4, 3, fourth, err);  // hidden, still in the file
  EXPECT_EQ(err, 0);
  EXPECT_GE(xfCloseGroup(id), 0);
  EXPECT_EQ(times_of("Out/Height"), (std::vector<double>{1.0, 2.0, 2.5}));
  EXPECT_EQ(third, v);
  EXPECT_EQ(fourth, std::vector<float>(3, 4.0f));

  const std::vector<HiddenSteps> missing{{.path = "Out/Wave", .keep = 1, .count = 2, .from = 2.0},
                                         {.path = "Out/Nothing", .keep = 0, .count = 1, .from = 1.0}};
  EXPECT_LT(hide_steps(fid_, missing, failed), 0);
  EXPECT_EQ(failed, 1u);
  EXPECT_EQ(times_of("Out/Wave"), (std::vector<double>{1.0}));
}

}  // namespace
}  // namespace hov::test
