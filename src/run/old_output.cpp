/*
 * Keeps the run's output from destroying its input: a hot-start name that matches an input stops
 * the run, while an old output file that is an input stays, with a warning, and the other old
 * outputs are deleted.
 */
#include "run/old_output.h"

#include <filesystem>

#include "model.h"
#include "platform/paths.h"

namespace hov {

namespace {

// Two names of one file: the same existing file, or the same name once both
// are made absolute and normal (for a file that does not exist yet).
bool names_one_file(std::string_view a, std::string_view b) {
  if (same_file(a, b)) return true;
  std::error_code ec1, ec2;
  // The error_code overloads report a failed lookup instead of throwing; if either path cannot be
  // resolved, the names count as different.
  const auto pa = std::filesystem::weakly_canonical(native_path(a), ec1);
  const auto pb = std::filesystem::weakly_canonical(native_path(b), ec2);
  return !ec1 && !ec2 && pa == pb;
}

}  // namespace

void refuse_hot_start_over_input(Model& m) {
  if (!m.out.lhotstart) return;  // no hot-start file is written
  const std::string& name = m.out.hsfile;
  for (const std::string& input : run_input_files(m))
    if (names_one_file(name, input))
      fatal(m.io, "ERROR: The hot-start output file " + name + " is an input of this run; it is not overwritten",
            m.run.cardfile);
}

void remove_old_output(Model& m, FileRemover remove) {
  if (remove == nullptr) remove = [](std::string_view name, std::string& why) { return remove_file(name, &why); };
  const RunState& r = m.run;
  std::vector<std::string> old{r.solfile};
  // Groups are numbered from 1, so the loop runs up to and including size().
  for (int k = 1; k <= m.out.outgroup.size(); ++k)
    if (m.out.outgroup(k).active) old.push_back(m.out.outgroup(k).file);
  if (!m.sed.singlesize) {
    old.push_back(r.sedfile);
    old.push_back(r.bedfile);
  }

  // Files go one at a time in list order, so those deleted before a failure stay deleted. The
  // input test comes before the remover is called.
  for (const std::string& name : old) {
    if (!file_exists(name)) continue;
    if (is_run_input(m, name)) {
      m.io.say_both("WARNING: Old output file not deleted: " + name + " is an input of this run");
      continue;
    }
    std::string why;
    if (!remove(name, why)) {
      const std::string msg = "ERROR: Could not delete the old output file " + name + ": " + why;
      m.io.line_both("");
      m.io.say_both(msg);
      m.io.line_both("");
      m.io.con.say("Press <RETURN> to continue");
      wait_and_stop(m.io, msg, name);
    }
    m.io.diag.say("Deleted old output file " + name);
  }
}

}  // namespace hov
