#include "wave/side_files.h"

#include <array>
#include <memory>
#include <string>

#include "model.h"
#include "platform/paths.h"
#include "platform/records.h"
#include "wave/wave_messages.h"

namespace hov {
namespace {

// Opens a wind file and reads its first record (two values, not kept); on success the
// file stays open for the per-step wind input and iwindf := 1.
bool open_wind_file(Model& m, const std::string& name, const char* read_line) {
  WaveState& w = m.wave;
  m.io.con.line(" *** wind FILE FOUND ***");
  m.io.con.line(read_line);
  m.io.con.line(" ");
  if (steered(m)) m.io.diag.append({" *** wind FILE FOUND ***", "     Read wind file", " "});
  auto in = std::make_unique<RecordReader>(native_path(name));
  std::array<double, 2> first{};
  if (!in->ok() || !in->read_reals(first).ok()) return false;
  w.windin = std::move(in);
  w.iwindf = 1;
  return true;
}

// Placeholder: replaced by the wave solver's reflection fields (forward and backward).
void reflection_fields(Model& /*m*/) {}

// The mud file's header must give the grid's ni, nj and dx; an unreadable header turns
// the mud off (imud := 1).
void mud_header(Model& m) {
  WaveState& w = m.wave;
  const std::string& name = w.names.mudfile;
  w.lmud = file_exists(native_path(name));
  if (!w.lmud || w.imud != 0) {
    w.imud = 1;
    return;
  }
  for (const char* l : {" ", " *** MudFile Found ***", " "}) wave_line(m, l);
  RecordReader in(native_path(name));
  std::array<double, 3> head{};
  if (!in.ok() || !in.read_reals(head).ok()) {
    w.imud = 1;
    return;
  }
  if (static_cast<int>(head[0]) != w.ni || static_cast<int>(head[1]) != w.nj || static_cast<float>(head[2]) != w.dxw) {
    wave_stop(m,
              {"Wrong mud field file", " ERROR: The mud file " + name + " gives " + free_num(head[0]) + " x " +
                                           free_num(head[1]) + " cells of " + free_num(head[2]) +
                                           " m, the depth grid " + std::to_string(w.ni) + " x " +
                                           std::to_string(w.nj) + " of " + free_num(w.dxw) + " m"},
              name, 1);
  }
}

// The friction file's header (friction on) must give the grid's ni and nj.
void friction_header(Model& m) {
  WaveState& w = m.wave;
  const std::string& name = w.names.fricfile;
  w.lfric = file_exists(native_path(name));
  if (w.ibf == 0 || !w.lfric) return;
  for (const char* l : {" ", " *** FricFile FOUND ***", "     Read friction coef file", " "}) m.io.con.line(l);
  RecordReader in(native_path(name));
  std::array<long long, 2> head{};
  if (!in.ok() || !in.read_integers(head).ok())
    wave_stop(m, {" ERROR: Could not read the header of the friction file " + name}, name, in.record_number());
  if (head[0] != w.ni || head[1] != w.nj)
    wave_stop(m,
              {"Wrong friction field file", " ERROR: The friction file " + name + " gives " + free_num(head[0]) +
                                                " x " + free_num(head[1]) + " cells, the depth grid " +
                                                std::to_string(w.ni) + " x " + std::to_string(w.nj)},
              name, 1);
}

}  // namespace

// Placeholder: replaced by the wave solver's structures (structure file).
void wave_open_structures(Model& /*m*/) {}

void wave_detect_wind(Model& m) {
  WaveState& w = m.wave;
  w.iwindf = 0;
  w.iwnd = 0;
  w.windin.reset();
  const std::string local = w.workdir + "wind.dat";
  bool found = file_exists(native_path(local)) && open_wind_file(m, local, "      Read wind.dat");
  if (!found && file_exists(native_path(w.names.wavwndfile)))
    found = open_wind_file(m, w.names.wavwndfile, "     Read wind file");
  if (!found) w.iwnd = 1;
}

// Placeholder: replaced by the wave solver's structures and run-up cells.
void wave_structures(Model& /*m*/) {}

void wave_side_fields(Model& m) {
  reflection_fields(m);
  mud_header(m);
  friction_header(m);
}

}  // namespace hov
