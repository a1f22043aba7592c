#include "output/super_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "model.h"
#include "output/run_inputs.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace hov {

namespace {

std::string project_stem(const Model& m) {
  return std::string(fw::rtrim(m.run.flowpath)) + std::string(fw::rtrim(m.run.projname));
}
std::string index_file(const Model& m) { return project_stem(m) + "_sol.sup"; }
std::string point_file(const Model& m) { return project_stem(m) + "_sol.xy"; }
std::string dataset_file(const Model& m, const std::string& shortname) {
  return project_stem(m) + "_" + std::string(fw::rtrim(shortname)) + ".dat";
}

// Points written: every cell with DEBUG_MODE on, else the active cells.
int point_count(const Model& m) { return m.run.ldebug ? m.grid.ncellsD : m.grid.ncells; }

[[noreturn]] void super_failure(Model& m, const std::string& what, const std::string& file) {
  fatal(m.io, "ERROR: Could not " + what + " the SUPER file " + file, file);
}

std::ofstream create(Model& m, const std::string& file) {
  if (is_run_input(m, file)) super_failure(m, "replace (it is an input of this run)", file);
  std::ofstream out(native_path(file), std::ios::out | std::ios::trunc);
  if (!out) super_failure(m, "create", file);
  return out;
}

void check_written(Model& m, std::ostream& out, const std::string& file) {
  out.flush();
  if (!out) super_failure(m, "write", file);
}

// The grid's rotation: world X = x cos - y sin, Y = x sin + y cos.
struct Turn {
  float c, s;
};
Turn grid_turn(const Model& m) {
  const float theta = m.flow.gridangle * m.flow.deg2rad;
  return {std::cos(theta), std::sin(theta)};
}

constexpr const char* kEndDataset = "ENDDS";
constexpr const char* kNullText = "   -999.";

// Opens the field's dataset file for the next step: created with its header and
// its index line at the first write in a run when it does not exist or the run
// starts cold; otherwise opened at its closing "ENDDS" line, which the step
// replaces.
std::fstream open_step(Model& m, const std::string& name, const std::string& shortname, bool vector) {
  const std::string file = dataset_file(m, shortname);
  auto& done = m.out.superdone;
  const bool first = std::find(done.begin(), done.end(), shortname) == done.end();
  if (first) done.push_back(shortname);
  if (!file_exists(file) || (first && m.out.coldstart)) {
    const int n = point_count(m);
    {
      std::ofstream out = create(m, file);
      out << "DATASET\n"
          << "OBJTYPE \"scat2d\"\n"
          << (vector ? "BEGVEC\n" : "BEGSCL\n") << "OBJID " << fw::I(kSuperObjectId, 5) << "\n"
          << "ND " << fw::I(n, 6) << "\n"
          << "NC " << fw::I(n, 6) << "\n"
          << "NAME \"" << fw::rtrim(name) << "\"\n"
          << "RT_JULIAN " << fw::F(m.flow.reftime, 15, 3) << "\n"
          << "TIMEUNITS hours\n"
          << kEndDataset << "\n";
      check_written(m, out, file);
    }
    const std::string index = index_file(m);
    std::ofstream idx(native_path(index), std::ios::app);
    idx << "DATA    \"" << file << "\"\n";
    check_written(m, idx, index);
  }
  // Step back over the closing line: the file ends in "ENDDS\n".
  std::fstream f(native_path(file), std::ios::in | std::ios::out);
  const std::string tail = std::string(kEndDataset) + "\n";
  f.seekg(0, std::ios::end);
  const std::streamoff size = f.tellg();
  std::string last(tail.size(), '\0');
  if (f && size >= static_cast<std::streamoff>(tail.size())) {
    f.seekg(size - static_cast<std::streamoff>(tail.size()));
    f.read(last.data(), static_cast<std::streamsize>(tail.size()));
  }
  if (!f || last != tail) fatal(m.io, "ERROR: The SUPER file " + file + " does not end with ENDDS", file);
  f.seekp(size - static_cast<std::streamoff>(tail.size()));
  f << "TS " << fw::I(0, 1) << " " << fw::F(m.run.timehrs, 12, 4) << "\n";
  return f;
}

void close_step(Model& m, std::fstream& f, const std::string& shortname) {
  f << kEndDataset << "\n";
  f.flush();
  if (!f) super_failure(m, "write", dataset_file(m, shortname));
}

}  // namespace

// Reads: flowpath, projname. Writes: the index file.
void WRITE_SUPER_FILE(Model& m) {
  const std::string file = index_file(m);
  std::ofstream out = create(m, file);
  out << "SUPER\n"
      << "SCAT2D\t\"" << point_file(m) << "\"\n";
  check_written(m, out, file);
}

// Reads: ncells or ncellsD, x, y, gridangle, xorigin, yorigin, projname.
// Writes: the point file.
void WRITE_SUPER_XY(Model& m) {
  const std::string file = point_file(m);
  const int n = point_count(m);
  const Turn t = grid_turn(m);
  const auto& x = m.grid.x;
  const auto& y = m.grid.y;
  std::ofstream out = create(m, file);
  out << "SCAT2D\n"
      << "BEGSET\n"
      << "NAME  \"" << fw::rtrim(m.run.projname) << "\"\n"
      << "ID " << fw::I(kSuperObjectId, 5) << "\n"
      << "DELEV 0.0\n"
      << "IXY " << fw::I(n, 6) << "\n";
  char line[96];
  for (int k = n; k >= 1; --k) {
    const float X = x(k) * t.c - y(k) * t.s + m.flow.xorigin;
    const float Y = x(k) * t.s + y(k) * t.c + m.flow.yorigin;
    std::snprintf(line, sizeof line, "%d %.9g %.9g\n", k, static_cast<double>(X), static_cast<double>(Y));
    out << line;
  }
  out << "ENDSET\n";
  check_written(m, out, file);
}

// Reads: timehrs, reftime, coldstart, the values. Writes: the field's dataset
// file, the index file at its creation, m.out.superdone.
void WRITE_SUPER_SCALAR(Model& m, const std::string& name, const std::string& shortname, const Array1<float>& values) {
  std::fstream f = open_step(m, name, shortname, false);
  const int n = point_count(m);
  for (int k = 1; k <= n; ++k) f << (std::isnan(values(k)) ? kNullText : fw::F(values(k), 12, 6)) << "\n";
  close_step(m, f, shortname);
}

// Reads: as WRITE_SUPER_SCALAR, with gridangle. Writes: as WRITE_SUPER_SCALAR.
void WRITE_SUPER_VECTOR(Model& m, const std::string& name, const std::string& shortname, const Array1<float>& x,
                        const Array1<float>& y) {
  std::fstream f = open_step(m, name, shortname, true);
  const int n = point_count(m);
  const Turn t = grid_turn(m);
  for (int k = 1; k <= n; ++k) {
    if (std::isnan(x(k))) {
      f << kNullText << kNullText << "\n";
    } else {
      const float vx = x(k) * t.c - y(k) * t.s;
      const float vy = x(k) * t.s + y(k) * t.c;
      f << fw::F(vx, 12, 6) << fw::F(vy, 12, 6) << "\n";
    }
  }
  close_step(m, f, shortname);
}

}  // namespace hov
