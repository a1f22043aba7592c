#include "wave/sim_file.h"

#include <algorithm>
#include <array>
#include <cctype>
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

// The header's fields: the model field in columns 1-10, then the three numbers
// (free format, separated by blanks or commas) in columns 11-90.
constexpr std::size_t kModelEnd = 10, kNumbersEnd = 90;
constexpr std::array<const char*, 3> kHeaderFields{"grid origin x", "grid origin y", "grid azimuth"};

// The numbers of the header and how many of them it holds.
struct SimHeader {
  std::array<double, 3> v{};
  std::size_t read = 0;
};

bool separator(char c) { return c == ' ' || c == '\t' || c == ','; }

// True when the characters on the two sides of a column edge both belong to one
// number: digits, signs, decimal points, and an exponent letter after a digit or point.
bool number_across(char left_of_left, char left, char right) {
  auto plain = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-'; };
  auto mantissa_end = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; };
  auto exponent = [](char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; };
  const bool l = plain(left) || (exponent(left) && mantissa_end(left_of_left));
  const bool r = plain(right) || (exponent(right) && mantissa_end(left));
  return l && r;
}

// The item of the line (blanks and commas separate items) that holds column `col`
// (0-based), whole, also where it runs across the edge of a field.
std::string item_at(std::string_view line, std::size_t col) {
  std::size_t b = col, e = col;
  while (b > 0 && !separator(line[b - 1])) --b;
  while (e < line.size() && !separator(line[e])) ++e;
  return std::string(line.substr(b, e - b));
}

// Reads the header's three numbers, each from its columns. A header whose fields do
// not parse in their columns stops the run, naming the field, the file, line 1 and the
// columns: a number cut by the edge of the model field (a digit, sign or point on both
// sides of column 10's edge), a number in the model field (what a header written
// free-format after the model word puts there), one of the three numbers cut by the
// edge of column 90, and one of them that is not a number a 32-bit real holds. Text
// that merely touches an edge (a model word filling its ten columns, a remark right
// after column 90) is no cut. Fewer than three items is a header cut short: the caller
// warns and keeps the defaults.
SimHeader read_sim_header(WaveModel& m, const std::string& head, const std::string& simname) {
  auto refuse = [&](const std::string& what) {
    fatal(m.io,
          {"ERROR: " + what,
           "  Line 1 of a \".sim\" file holds the model word (HOV, TEVOK or PLUMAR) in columns 1-10, then the grid "
           "origin x, y (m) and azimuth (degrees) in columns 11-90, separated by blanks or commas"},
          simname, 1);
  };
  const std::string_view line(head);
  auto at = [&](std::size_t col) { return col < line.size() ? line[col] : ' '; };  // 0-based; blank past the end
  const std::string on_line1 = " on line 1 of " + simname;

  if (number_across(at(kModelEnd - 2), at(kModelEnd - 1), at(kModelEnd)))
    refuse("A number is cut across columns 10 and 11" + on_line1 + ": \"" + item_at(line, kModelEnd) +
           "\" begins in the model field (columns 1-10), so the " + kHeaderFields[0] + " would be read as \"" +
           item_at(line.substr(kModelEnd), 0) + "\"");

  for (const std::string& item : split_items(line.substr(0, std::min(kModelEnd, line.size()))))
    if (parse_real(item))
      refuse("The model field (columns 1-10)" + on_line1 + " holds the number " + item +
             ": the grid origin x, y and azimuth are read from columns 11-90 only");

  const std::string_view numbers =
      line.size() > kModelEnd ? line.substr(kModelEnd, kNumbersEnd - kModelEnd) : std::string_view();
  const std::vector<std::string> items = split_items(numbers);
  // The last item of columns 11-90 when it is a number cut by the edge of column 90.
  const bool last_cut = number_across(at(kNumbersEnd - 2), at(kNumbersEnd - 1), at(kNumbersEnd));
  SimHeader h;
  for (; h.read < 3 && h.read < items.size(); ++h.read) {
    const std::string field = kHeaderFields[h.read];
    const std::string& item = items[h.read];
    if (last_cut && h.read + 1 == items.size())
      refuse("The " + field + on_line1 + " runs on past column 90: \"" + item_at(line, kNumbersEnd - 1) +
             "\" would be read as " + item);
    const auto x = parse_real(item);
    if (!x)
      refuse("The " + field + on_line1 + " is \"" + item + "\", not a number (columns 11-90 hold \"" + trim(numbers) +
             "\")");
    if (!std::isfinite(static_cast<float>(*x)))
      refuse("The " + field + on_line1 + " is " + item + ", beyond the range of a 32-bit real");
    h.v[h.read] = *x;
  }
  return h;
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
  const SimHeader h = read_sim_header(m, head, simname);
  if (h.read < 3) {
    m.io.say_both("WARNING: the header (line 1) of " + simname + " holds no " + kHeaderFields[h.read] +
                  " in columns 11-90, where the grid origin x, y and azimuth stand: the grid is not placed and "
                  "default wave file names are used");
    w.names.unread = "has a header (line 1) that does not hold the grid origin x, y and azimuth";
    return;
  }
  w.names.placed = true;
  w.xorig = static_cast<float>(h.v[0]);
  w.yorig = static_cast<float>(h.v[1]);
  w.azimuth = static_cast<float>(h.v[2]);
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
