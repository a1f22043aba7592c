#include "wave/sim_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/format.h"
#include "platform/io.h"
#include "platform/paths.h"
#include "platform/records.h"
#include "wave/state.h"

namespace hov {
namespace {

// A ".sim" key (compared on its leading characters, case-sensitively) and the name it sets.
struct SimKey {
  std::string_view key;
  std::string WaveFileNames::*name;
};

// Key lines, in the order of the name table; SUR and ETA both set the level file.
constexpr std::array<SimKey, 18> kSimKeys{{
    {"OPTS", &WaveFileNames::optsfile},   {"DEP", &WaveFileNames::depfile},
    {"CURR", &WaveFileNames::curfile},    {"SPEC", &WaveFileNames::specfile},
    {"WAVE", &WaveFileNames::wavfldfile}, {"OBSE", &WaveFileNames::obsfile},
    {"NEST", &WaveFileNames::nestfile},   {"BREAK", &WaveFileNames::brkfile},
    {"RADS", &WaveFileNames::radsfile},   {"STRUC", &WaveFileNames::strucfile},
    {"SUR", &WaveFileNames::etafile},     {"ETA", &WaveFileNames::etafile},
    {"MUD", &WaveFileNames::mudfile},     {"FRIC", &WaveFileNames::fricfile},
    {"FREF", &WaveFileNames::freffile},   {"BREF", &WaveFileNames::breffile},
    {"WIND", &WaveFileNames::wavwndfile}, {"XMDF", &WaveFileNames::xmdfname},
}};

// The names that are placed in the ".sim" folder (all but selhtsfile, setupfile and xmdfname).
constexpr std::array<std::string WaveFileNames::*, 16> kRerooted{
    &WaveFileNames::optsfile,  &WaveFileNames::depfile,    &WaveFileNames::curfile,  &WaveFileNames::specfile,
    &WaveFileNames::wavfldfile, &WaveFileNames::obsfile,   &WaveFileNames::nestfile, &WaveFileNames::brkfile,
    &WaveFileNames::radsfile,  &WaveFileNames::strucfile,  &WaveFileNames::etafile,  &WaveFileNames::mudfile,
    &WaveFileNames::fricfile,  &WaveFileNames::freffile,   &WaveFileNames::breffile, &WaveFileNames::wavwndfile,
};

std::string trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

// The text after the last folder separator ("/" or "\").
std::string base_name(std::string_view name) {
  const auto p = last_folder_separator(name);
  return std::string(p == std::string_view::npos ? name : name.substr(p + 1));
}

// The text up to and including the last folder separator; empty without one.
std::string folder_of(std::string_view name) {
  const auto p = last_folder_separator(name);
  return p == std::string_view::npos ? std::string() : std::string(name.substr(0, p + 1));
}

}  // namespace

std::string GET_SIM_ARG(WaveModel& m) {
  if (m.wave.call.wavsimfile.empty()) return "none";
  const std::string name = m.wave.call.simdir + m.wave.call.wavsimfile;
  if (!file_exists(native_path(name))) {
    m.io.con.line("!ERROR - Simulation file \"" + name + "\" not found, use defaults.");
    return "none";
  }
  return name;
}

void READ_SIM_FILE(WaveModel& m, const std::string& simname) {
  WaveState& w = m.wave;
  w.names = WaveFileNames{};
  if (simname.starts_with("none")) return;

  RecordReader sim(native_path(simname));
  if (!sim.ok()) fatal(m.io, "ERROR: Could not open the simulation file " + simname, simname);
  w.names.simfile = simname;
  w.names.keylines.assign(kSimKeys.size(), 0);
  if (!sim.next_record()) {  // an empty file: the defaults stay
    w.names.unread = "is empty";
    return;
  }

  // Header: the model field in columns 1-10 (six characters examined), three numbers in columns 11-90.
  const std::string& head = sim.record();
  const std::string keyword = head.substr(0, std::min<std::size_t>(6, head.size()));
  const std::string numbers = head.size() > 10 ? head.substr(10, 80) : std::string();
  const auto items = split_items(numbers);
  std::array<double, 3> v{};
  for (std::size_t k = 0; k < 3; ++k) {
    const auto x = k < items.size() ? parse_real(items[k]) : std::nullopt;
    if (!x) {
      m.io.say_both("WARNING: the header of " + simname +
                    " does not hold the grid origin x, y and azimuth; default wave file names are used");
      w.names.unread = "has a header (line 1) that does not hold the grid origin x, y and azimuth";
      return;
    }
    v[k] = *x;
  }
  w.xorig = static_cast<float>(v[0]);
  w.yorig = static_cast<float>(v[1]);
  w.azimuth = static_cast<float>(v[2]);
  w.azsin = std::sin(w.azimuth * static_cast<float>(M_PI / 180.0));
  w.azcos = std::cos(w.azimuth * static_cast<float>(M_PI / 180.0));

  // Key lines, only under an accepted model keyword. The line of each name is kept
  // for messages; the name field of the last line read builds the data-file name.
  std::array<long, 18> given_on{};  // record of the key line that set each name (0: default)
  bool any_key_line = false;
  std::string lastname;
  const bool accepted = keyword.starts_with("PLUMAR") || keyword.starts_with("TEVOK") || keyword.starts_with("HOV");
  if (!accepted) {
    m.io.say_both("WARNING: the model keyword of " + simname +
                  " is not PLUMAR, TEVOK or HOV; its file names are not read");
    w.names.unread = "has a model keyword (line 1) that is not PLUMAR, TEVOK or HOV";
  } else {
    while (sim.next_record()) {
      const std::string& rec = sim.record();
      if (rec.find_first_not_of(" \t") == std::string::npos) continue;  // a blank line is no key line
      const std::string key = rec.substr(0, std::min<std::size_t>(6, rec.size()));
      // The name is the rest of the line, whatever its length (names are never cut).
      const std::string name = rec.size() > 6 ? trim(rec.substr(6)) : std::string();
      any_key_line = true;
      lastname = name;
      for (std::size_t k = 0; k < kSimKeys.size(); ++k) {
        if (key.starts_with(kSimKeys[k].key)) {
          w.names.*(kSimKeys[k].name) = name;
          given_on[k] = sim.record_number();
          break;
        }
      }
    }
  }

  for (std::size_t k = 0; k < kSimKeys.size(); ++k) w.names.keylines[k] = given_on[k];

  // Every name a key line can set goes into the ".sim" folder, once, by its base name.
  const std::string folder = folder_of(simname);
  for (auto member : kRerooted) {
    std::string& name = w.names.*member;
    const std::string base = base_name(name);
    if (base.empty() || base == "." || base == "..") {
      long line = 0;
      for (std::size_t k = 0; k < kSimKeys.size(); ++k)
        if (kSimKeys[k].name == member && given_on[k] > line) line = given_on[k];
      fatal(m.io, "ERROR: No file name on line " + std::to_string(line) + " of " + simname + ": \"" + name + "\"",
            simname, line);
    }
    name = folder + base;
  }

  // The data file: named after the last key line's name up to its first ".".
  if (!any_key_line) {
    w.names.xmdfname = folder + "hov-wave_out.h5";
  } else {
    const auto dot = lastname.find('.');
    const std::string stem = dot == std::string::npos ? std::string() : base_name(lastname.substr(0, dot));
    w.names.xmdfname = folder + stem + "_out.h5";
  }
}

std::string STEER_WAVE_NAMES(WaveModel& m) {
  const std::string simname = m.wave.call.simdir + m.wave.call.wavsimfile;
  READ_SIM_FILE(m, simname);
  WaveFileNames& n = m.wave.names;
  n.selhtsfile = m.wave.call.simdir + n.selhtsfile;
  n.setupfile = m.wave.call.simdir + n.setupfile;
  const std::string& f = m.wave.call.wavsimfile;
  n.xmdfname = m.wave.call.simdir + (f.size() > 4 ? f.substr(0, f.size() - 4) : std::string()) + "_out.h5";
  return simname;
}

std::string wave_name_source(const WaveFileNames& n, std::string WaveFileNames::*name) {
  if (n.simfile.empty()) return {};
  std::string keys;
  long line = 0;
  for (std::size_t k = 0; k < kSimKeys.size(); ++k) {
    if (kSimKeys[k].name != name) continue;
    if (k < n.keylines.size()) line = std::max(line, n.keylines[k]);
    keys += (keys.empty() ? "" : " or ") + std::string(kSimKeys[k].key);
  }
  if (keys.empty()) return {};
  if (line > 0) return " (named on line " + std::to_string(line) + " of " + n.simfile + ")";
  if (!n.unread.empty()) return ": the default name, since the HOV-Wave Sim File " + n.simfile + " " + n.unread;
  return ": the default name, since the HOV-Wave Sim File " + n.simfile + " has no " + keys + " line";
}

bool FILE_EXISTS(std::string_view name) { return file_exists(fw::rtrim(name)); }

void PATH_FOLDER(std::string_view path, std::string& out) {
  const std::size_t sep = last_folder_separator(path);
  out = sep == std::string_view::npos ? std::string() : std::string(path.substr(0, sep + 1));
}

void PATH_BASENAME(std::string& path) {
  const std::string_view p = fw::rtrim(path);
  const std::size_t sep = last_folder_separator(p);
  if (sep != std::string_view::npos) {
    path = std::string(p.substr(sep + 1));
    return;
  }
  const std::size_t first = p.find_first_not_of(" \t");
  path = first == std::string_view::npos ? std::string() : std::string(p.substr(first));
}

void PATH_APPEND(std::string_view first, std::string& second) {
  const std::size_t lead = second.find_first_not_of(' ');
  second = std::string(fw::rtrim(first)) + (lead == std::string::npos ? std::string() : second.substr(lead));
}

}  // namespace hov
