// The later steps of a data file that a restart continues: the cut, the
// listing of a group's datasets with their times, and the hiding.
#include "datafile/xmdf_step_hiding.h"

#include <algorithm>

#include "datafile/xmdf_dataset_private.h"
#include "datafile/xmdf_dataset_readers.h"
#include "datafile/xmdf_dataset_writers.h"
#include "datafile/xmdf_datasets.h"
#include "datafile/xmdf_groups.h"
#include "platform/format.h"

namespace hov {

std::string HiddenSteps::text() const {
  const int n = count - keep;
  return std::to_string(n) + (n == 1 ? " step" : " steps") + " from " + fw::F(from, 0, 4) + " hrs";
}

bool cut_steps(const StepCut& cut, const std::string& path, std::span<const double> times, HiddenSteps& hidden) {
  const auto first = std::find_if(times.begin(), times.end(), [&](double t) { return cut.hides(t); });
  if (first == times.end()) return false;
  hidden = {.path = path,
            .keep = static_cast<int>(first - times.begin()),
            .count = static_cast<int>(times.size()),
            .from = *first};
  return true;
}

int dataset_group_names(hid_t group, std::vector<std::string>& names) {
  names.clear();
  int status = 0;
  const auto collect = [&](auto count_groups, auto group_paths) {
    int count = 0, length = 0;
    XfStatus err = 0;
    count_groups(group, count, length, err);
    std::vector<std::string> paths;
    if (err >= 0 && count > 0) group_paths(group, count, length, paths, err);
    if (err < 0 && status >= 0) status = static_cast<int>(err);
    for (const std::string& p : paths)
      if (p.find('/') == std::string::npos) names.push_back(p);
  };
  collect(XF_COUNT_SCALAR_DATASET_GROUPS, XF_GET_SCALAR_DATASET_GROUP_PATHS);
  collect(XF_COUNT_VECTOR_DATASET_GROUPS, XF_GET_VECTOR_DATASET_GROUP_PATHS);
  std::sort(names.begin(), names.end());
  return status;
}

int visible_step_times(hid_t datasetId, std::vector<double>& times) {
  times.clear();
  int n = 0;
  XfStatus err = 0;
  XF_GET_DATASET_NUM_TIMES(datasetId, n, err);
  if (err < 0 && !xfpHasMember(datasetId, "Times")) return 0;  // created, its first step never written
  if (err < 0) return static_cast<int>(err);
  if (n < 1) return 0;
  std::vector<double> read(static_cast<std::size_t>(n));
  XF_READ_DATASET_TIMES(datasetId, n, read, err);
  if (err < 0) return static_cast<int>(err);
  times = std::move(read);
  return 0;
}

int hide_steps(hid_t where, std::span<const HiddenSteps> hidden, std::size_t& failed) {
  for (failed = 0; failed < hidden.size(); ++failed) {
    const HiddenSteps& h = hidden[failed];
    hid_t id = -1;
    XfStatus err = 0;
    XF_OPEN_GROUP(where, h.path, id, err);
    if (err < 0) return static_cast<int>(err);
    XF_SET_DATASET_NUM_TIMES(id, h.keep, err);
    XfStatus closed = 0;
    XF_CLOSE_GROUP(id, closed);
    if (err >= 0) err = closed;
    if (err < 0) return static_cast<int>(err);
  }
  return 0;
}

}  // namespace hov
