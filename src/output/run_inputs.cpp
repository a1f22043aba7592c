/*
 * Builds the list of input names afresh from the model at each call, so a check sees the names as
 * they stand then.
 */
#include "output/run_inputs.h"

#include "model.h"
#include "platform/paths.h"

namespace hov {

std::vector<std::string> run_input_files(const Model& m) {
  const RunState& r = m.run;
  std::vector<std::string> files{r.cardfile, r.gridfile, r.paramsfile, r.telfile, m.flow.fricfile};
  // icfile holds a default name even at a cold start, which would otherwise count as an input.
  if (!m.out.coldstart) files.push_back(m.out.icfile);
  files.insert(files.end(), r.inputfiles.begin(), r.inputfiles.end());
  std::erase_if(files, [](const std::string& f) { return f.empty(); });
  return files;
}

bool is_run_input(const Model& m, std::string_view name) {
  for (const std::string& input : run_input_files(m))
    if (same_file(name, input)) return true;
  return false;
}

}  // namespace hov
