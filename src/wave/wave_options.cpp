#include "wave/wave_options.h"

#include <omp.h>

#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>
#include <variant>

#include "platform/format.h"
#include "platform/io.h"
#include "platform/paths.h"
#include "platform/records.h"
#include "platform/threads.h"
#include "wave/state.h"
#include "wave/wave_messages.h"

namespace hov {
namespace {

// One option: its name (the echo's heading), its tag in the tagged form and where it lives.
struct WaveOption {
  std::string_view name;
  std::string_view tag;
  std::variant<int WaveState::*, float WaveState::*> member;
};

// The 24 options in file order (the order of the one-line record, of "std.dat" and of the echo).
constexpr std::array<WaveOption, 24> kWaveOptions{{
    {"iprp", "!iprp", &WaveState::iprp},     {"icur", "!icur", &WaveState::icur},
    {"ibk", "!ibre", &WaveState::ibk},       {"irs", "!irs", &WaveState::irs},
    {"kout", "!kout", &WaveState::kout},     {"ibnd", "!ibnd", &WaveState::ibnd},
    {"iwet", "!iwet", &WaveState::iwet},     {"ibf", "!ibf", &WaveState::ibf},
    {"iark", "!iark", &WaveState::iark},     {"iarkr", "!iarkr", &WaveState::iarkr},
    {"akap", "!akap", &WaveState::akap},     {"bf", "!bf", &WaveState::bf},
    {"ark", "!ark", &WaveState::ark},        {"arkr", "!arkr", &WaveState::arkr},
    {"iwvbk", "!iwvb", &WaveState::iwvbk},   {"nonln", "!nonln", &WaveState::nonln},
    {"igrav", "!igrav", &WaveState::igrav},  {"irunup", "!irunu", &WaveState::irunup},
    {"imud", "!imud", &WaveState::imud},     {"iwnd", "!iwnd", &WaveState::iwnd},
    {"isolv", "!isolv", &WaveState::isolv},  {"ixmdf", "!ixmdf", &WaveState::ixmdf},
    {"iproc", "!iproc", &WaveState::iproc},  {"iview", "!iview", &WaveState::iview},
}};

// Where each option was last given (file and record; an empty file: the default).
struct OptionPlace {
  std::string file;
  long record = 0;
};
using OptionPlaces = std::array<OptionPlace, 24>;

// The position of an option in the table, by its tag.
constexpr std::size_t option_index(std::string_view tag) {
  for (std::size_t k = 0; k < 24; ++k)
    if (kWaveOptions[k].tag == tag) return k;
  return 24;
}

void set_defaults(WaveState& w) {
  w.iprp = 1;
  w.icur = w.ibk = w.irs = w.kout = w.ibnd = w.iwet = w.ibf = w.iark = w.iarkr = 0;
  w.akap = 1.0f;
  w.bf = 0.0f;
  w.ark = 0.5f;
  w.arkr = 0.3f;
  w.iwvbk = w.nonln = w.igrav = w.irunup = w.imud = w.iwnd = w.isolv = w.ixmdf = 0;
  w.iproc = 1;
  w.iview = 0;
}

// Reads one list-directed value from the item into option k; false when the item is not
// a value of the option's type. `store` false reads without keeping the value.
bool read_option(WaveState& w, std::size_t k, const std::string& item, bool store = true) {
  if (std::holds_alternative<int WaveState::*>(kWaveOptions[k].member)) {
    const auto v = parse_integer(item);
    if (!v) return false;
    if (store) w.*std::get<int WaveState::*>(kWaveOptions[k].member) = static_cast<int>(*v);
  } else {
    const auto v = parse_real(item);
    if (!v || !std::isfinite(static_cast<float>(*v))) return false;
    if (store) w.*std::get<float WaveState::*>(kWaveOptions[k].member) = static_cast<float>(*v);
  }
  return true;
}

// True when the item spells a value that is not a number ("nan", "-Inf", "infinity"):
// no option can take it.
bool spells_no_number(std::string_view item) {
  std::string s;
  for (char c : item) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s.starts_with('+') || s.starts_with('-')) s.erase(0, 1);
  return s.starts_with("nan") || s == "inf" || s == "infinity";
}

// Where the reading of one record of options stopped.
struct ListStop {
  std::size_t k = 0;  // the option whose item stopped the reading (24: none did)
  std::string item;   // that item
  // The item spells no number ("nan", "inf") or lies beyond a 32-bit real: a value no
  // option can take, which stops the run.
  const char* not_a_number = nullptr;
};

// Reads options from the items of one record (record `at` of its file), in table
// order from option 1, until an item cannot be read or the items end. Options before
// `keep_from` are read and discarded.
ListStop read_option_list(WaveState& w, const std::vector<std::string>& items, std::size_t keep_from,
                          OptionPlaces& places, const OptionPlace& at) {
  for (std::size_t k = 0; k < kWaveOptions.size() && k < items.size(); ++k) {
    if (!read_option(w, k, items[k], k >= keep_from)) {
      // A number too large for a 32-bit real ("-1e39") would be taken as an infinity.
      const bool real = std::holds_alternative<float WaveState::*>(kWaveOptions[k].member);
      const auto v = parse_real(items[k]);
      const bool overflows = real && v && std::isfinite(*v);
      ListStop stop{k, items[k]};
      if (overflows || spells_no_number(items[k])) {
        places[k] = at;
        stop.not_a_number = overflows ? "lies beyond the range of a 32-bit real" : "must be a number";
      }
      return stop;
    }
    if (k >= keep_from) places[k] = at;
  }
  return {kWaveOptions.size(), {}};
}

std::string option_name(std::size_t k) { return std::string(kWaveOptions[k].name); }

// What the item that stopped the reading is: "not an integer" for an integer option
// given a real, else "not a number".
std::string why_unread(const ListStop& stop) {
  const bool integer = std::holds_alternative<int WaveState::*>(kWaveOptions[stop.k].member);
  return integer && parse_real(stop.item) ? "not an integer" : "not a number";
}

// The options from k on, as a message names them.
std::string options_from(std::size_t k) {
  if (k + 1 == kWaveOptions.size()) return "option " + option_name(k);
  return "options " + option_name(k) + " to " + option_name(kWaveOptions.size() - 1);
}

// A record of options whose item k cannot be read. A record that gives no option at
// all (a line of words) stops the run; one that gives some warns that the reading
// stops there and the rest keep their defaults.
void unread_options(WaveModel& m, const ListStop& stop, const std::string& file, long record) {
  const std::string head = "The wave option " + option_name(stop.k) + " on record " + std::to_string(record) +
                           " of " + file + " is \"" + stop.item + "\", " + why_unread(stop);
  if (stop.k == 0)
    fatal(m.io,
          {"ERROR: " + head + ": not one option could be read from the record",
           "  The options stand as up to 24 numbers on the first line, or one to a line, each value followed by its "
           "tag (\"0  !iprp\")"},
          file, record);
  const bool many = stop.k + 1 < kWaveOptions.size();
  m.io.say_both("WARNING: " + head + ": the reading of the record stops there, and " + options_from(stop.k) +
                (many ? " keep their defaults" : " keeps its default"));
}

// The same for "std.dat", whose options 1 to 6 are read and discarded: the options it
// does not give keep their values of the options file, and nothing stops the run.
void unread_overrides(WaveModel& m, const ListStop& stop, const std::string& file, const std::string& optsfile) {
  const std::string head = "The wave option " + option_name(stop.k) + " on record 1 of " + file + " is \"" +
                           stop.item + "\", " + why_unread(stop);
  constexpr std::size_t kFirstOverride = 6;
  if (stop.k <= kFirstOverride) {
    m.io.say_both("WARNING: " + head + ": " + file + " overrides no option (it overrides options " +
                  option_name(kFirstOverride) + " to " + option_name(kWaveOptions.size() - 1) +
                  ", its values 7 to 24)");
    return;
  }
  const bool many = stop.k + 1 < kWaveOptions.size();
  m.io.say_both("WARNING: " + head + ": the reading of " + file + " stops there, and " + options_from(stop.k) +
                (many ? " keep their values of " : " keeps its value of ") + optsfile);
}

// The tag that starts at column c (0-based) of the text, or -1. "!iark" and "!ark"
// count only when no "r" follows.
int tag_at(std::string_view text, std::size_t c) {
  const std::string_view rest = text.substr(c);
  for (std::size_t k = 0; k < kWaveOptions.size(); ++k) {
    const std::string_view tag = kWaveOptions[k].tag;
    if (!rest.starts_with(tag)) continue;
    if ((tag == "!iark" || tag == "!ark") && rest.size() > tag.size() && rest[tag.size()] == 'r') continue;
    return static_cast<int>(k);
  }
  return -1;
}

// The tagged form: up to 80 records of 80 characters, each holding its value ahead of its tag.
void read_tagged(WaveModel& m, RecordReader& opts, OptionPlaces& places) {
  WaveState& w = m.wave;
  for (int n = 0; n < 80 && opts.next_record(); ++n) {
    const std::string text = opts.record().substr(0, std::min<std::size_t>(80, opts.record().size()));
    int found = -1;
    bool free_first = false;
    for (std::size_t c = 0; c < 75 && c < text.size(); ++c) {
      if (text.compare(c, 5, "!free") == 0) {
        free_first = true;
        break;
      }
      found = tag_at(text, c);
      if (found >= 0) break;
    }
    if (free_first) continue;
    if (found < 0) {
      if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
      opts.back_one_record();  // the first record of the cell lists
      return;
    }
    const auto items = split_items(text);
    if (items.empty() || !read_option(w, static_cast<std::size_t>(found), items.front()))
      fatal(m.io,
            "ERROR: Could not read the value of " + std::string(kWaveOptions[static_cast<std::size_t>(found)].tag) +
                " on record " + std::to_string(opts.record_number()) + " of " + opts.name(),
            opts.name(), opts.record_number());
    places[static_cast<std::size_t>(found)] = {opts.name(), opts.record_number()};
  }
}

// Stops the run: option k cannot work. The message names the file and record that
// gave it.
[[noreturn]] void refuse_option(WaveModel& m, const OptionPlaces& places, std::size_t k, const std::string& value,
                                const std::string& rule) {
  const OptionPlace& at = places[k];
  fatal(m.io,
        "ERROR: The wave option " + option_name(k) + " = " + value + " on record " + std::to_string(at.record) +
            " of " + at.file + " " + rule,
        at.file, at.record);
}

std::string int3(int v) { return fw::I(v, 3) + "     "; }

}  // namespace

int WAVE_THREAD_COUNT() { return threads::requested(); }

void WAVE_OPTIONS(WaveModel& m, RecordReader& opts) {
  WaveState& w = m.wave;
  set_defaults(w);
  OptionPlaces places;

  // One-line or tagged form, told apart by a "!" in the first 80 characters.
  if (!opts.next_record())
    fatal(m.io, "ERROR: The wave options file " + opts.name() + " is empty", opts.name(), 1);
  const std::string first = opts.record().substr(0, std::min<std::size_t>(150, opts.record().size()));
  std::optional<ListStop> nan;
  if (first.substr(0, std::min<std::size_t>(80, first.size())).find('!') == std::string::npos) {
    const ListStop stop = read_option_list(w, split_items(first), 0, places, {opts.name(), opts.record_number()});
    if (stop.not_a_number)
      nan = stop;
    else if (stop.k < kWaveOptions.size())
      unread_options(m, stop, opts.name(), opts.record_number());
  } else {
    opts.back_one_record();
    read_tagged(m, opts, places);
  }

  // Overrides of options 7 to 24.
  const std::string stdname = w.workdir + "std.dat";
  if (file_exists(native_path(stdname))) {
    RecordReader sd(native_path(stdname));
    if (!sd.ok() || !sd.next_record())
      fatal(m.io, "ERROR: Could not read the first record of " + stdname, stdname, 1);
    const std::string text = sd.record().substr(0, std::min<std::size_t>(150, sd.record().size()));
    if (!nan) {
      const ListStop stop = read_option_list(w, split_items(text), 6, places, {stdname, 1});
      if (stop.not_a_number)
        nan = stop;
      else if (stop.k < kWaveOptions.size())
        unread_overrides(m, stop, stdname, opts.name());
    }
  }
  if (nan) refuse_option(m, places, nan->k, nan->item, nan->not_a_number);

  // Values no run can use (the defaults all can).
  constexpr std::size_t kIsolv = option_index("!isolv"), kBf = option_index("!bf");
  if (w.isolv < 0 || w.isolv > 2)
    refuse_option(m, places, kIsolv, std::to_string(w.isolv), "must be 0 (GSR), 1 (ADI) or 2 (GSM)");
  if (w.ibf != 0 && w.bf < 0.0f)
    refuse_option(m, places, kBf, free_num(w.bf),
                  "must not be negative: with bottom friction on (ibf " + std::to_string(w.ibf) +
                      ") it would feed the waves");

  // Thread count of the column solver.
  if (w.iproc == 0) w.iproc = 1;
  if (w.isolv != 0) w.iproc = 1;
  const int team = WAVE_THREAD_COUNT();
  if (w.iproc >= 2 && team >= 2) w.iproc = std::min(w.iproc, team);
  if (!steered(m) && w.iproc >= 1) {
    threads::set_count(w.iproc);
    threads::adapt();
  }

  // Limits of the cell lists.
  if (w.kout > kMaxWaveCells || w.kout < 0)
    fatal(m.io,
          "ERROR: kout = " + std::to_string(w.kout) + " output cells in " + opts.name() +
              "; the wave model holds 0 to " + std::to_string(kMaxWaveCells),
          opts.name());

  // Checks.
  if (w.akap > 4.0f) {
    wave_say(m, "*** diffraction coef akap > 4, reset to 4 ***");
    w.akap = 4.0f;
  }
  if (w.bf > 1.0f) w.bf = 1.0f;
  if (w.ibf == 0) w.bf = 0.0f;
  if (w.ark > 1.0f) {
    wave_say(m, "*** norm reflect index ark > 1, reset to 1 ***");
    w.ark = 1.0f;
  }
  if (w.arkr > 1.0f) {
    wave_say(m, "*** sea reflect index arkr > 1, reset to 1 ***");
    w.arkr = 1.0f;
  }
  if (w.iview == 1 && w.iarkr != 0) {
    wave_say(m, "*** backward reflection > 0, reset to 0 ***");
    w.iarkr = 0;
  }

  // Echo.
  wave_line(m, "iprp    icur    ibk     irs    kout     ibnd     iwet    ibf     iark    iarkr");
  wave_line(m, int3(w.iprp) + int3(w.icur) + int3(w.ibk) + int3(w.irs) + int3(w.kout) + int3(w.ibnd) +
                   int3(w.iwet) + int3(w.ibf) + int3(w.iark) + int3(w.iarkr));
  wave_line(m, "");
  wave_line(m, "akap    bf      ark     arkr   iwvbk    nonln    igrav   irunup  imud    iwnd ");
  wave_line(m, fw::F(w.akap, 7, 4) + " " + fw::F(w.bf, 7, 4) + " " + fw::F(w.ark, 7, 4) + " " + fw::F(w.arkr, 7, 4) +
                   " " + int3(w.iwvbk) + int3(w.nonln) + int3(w.igrav) + int3(w.irunup) + int3(w.imud) +
                   int3(w.iwnd));
  wave_line(m, "");
  wave_line(m, "isolv   ixmdf   iproc   iview");
  wave_line(m, int3(w.isolv) + int3(w.ixmdf) + int3(w.iproc) + int3(w.iview));
  wave_line(m, "");
}

void WAVE_CELL_LISTS(WaveModel& m, RecordReader& opts) {
  WaveState& w = m.wave;
  const std::string& file = opts.name();
  // Where and why a read of integers failed: the item that is not one, or the end of the file.
  auto where = [&](const ListRead& r) {
    const std::string n = std::to_string(opts.record_number());
    if (r.status == ListStatus::end_of_input) return " of " + file + ": the file ends after record " + n;
    return " on record " + n + " of " + file + ": \"" + opts.items()[opts.items().size() - opts.items_left()] +
           "\" is not an integer";
  };
  auto cell = [&](const char* what, int k, int& i, int& j) {
    std::array<long long, 2> ij{};
    const ListRead r = opts.read_integers(ij);
    if (!r.ok())
      fatal(m.io,
            std::string("ERROR: Could not read ") + what + " " + std::to_string(k) + " (i, j)" + where(r),
            file, opts.record_number());
    if (ij[0] < 1 || ij[0] > w.ni || ij[1] < 1 || ij[1] > w.nj)
      fatal(m.io,
            std::string("ERROR: ") + what + " " + std::to_string(k) + " (" + std::to_string(ij[0]) + ", " +
                std::to_string(ij[1]) + ") on record " + std::to_string(opts.record_number()) + " of " + file +
                " lies outside the wave grid of " + std::to_string(w.ni) + " x " + std::to_string(w.nj) + " cells",
            file, opts.record_number());
    i = static_cast<int>(ij[0]);
    j = static_cast<int>(ij[1]);
  };
  for (int k = 1; k <= w.kout; ++k) cell("output cell", k, w.ijout(1, k), w.ijout(2, k));

  w.knest = 0;
  w.knest_read = false;
  std::array<long long, 1> n{};
  const ListRead r = opts.read_integers(n);
  if (r.status == ListStatus::end_of_input) return;
  if (!r.ok())
    fatal(m.io,
          {"ERROR: Could not read the nest-cell count" + where(r),
           "  The options (one line of numbers, or tagged lines up to the first line without a tag) and the kout = " +
               std::to_string(w.kout) + " output cells are followed by the number of nest cells, or by the end of "
               "the file"},
          file, opts.record_number());
  if (n[0] < 0 || n[0] > kMaxWaveCells)
    fatal(m.io,
          "ERROR: knest = " + std::to_string(n[0]) + " nest cells on record " + std::to_string(opts.record_number()) +
              " of " + file + "; the wave model holds 0 to " + std::to_string(kMaxWaveCells),
          file, opts.record_number());
  w.knest = static_cast<int>(n[0]);
  w.knest_read = true;
  for (int k = 1; k <= w.knest; ++k) cell("nest cell", k, w.inest(k), w.jnest(k));
}

}  // namespace hov
