#include "run/startup.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/card_values.h"
#include "core/file_names.h"
#include "model.h"
#include "platform/paths.h"
#include "platform/records.h"
#include "platform/io.h"
#include "steering/coupling_cards.h"

namespace hov {
namespace {

// What the names on the command line or at the console named so far.
struct Named {
  bool card = false, sim = false;
  std::string simfile;  // the ".sim" file named (its folder and name as the run keeps them)
};

// The next answer at the console: the first item of the next line that holds one
// (items are separated by blanks or commas). At end of input the run stops: an
// unattended run has nobody to answer.
std::string read_answer(Model& m) {
  std::string line;
  while (m.io.con.read_line(line)) {
    const auto items = split_items(line);
    if (!items.empty()) return items.front();
  }
  stop_after_wait(m.io, {"ERROR: No answer at the console (end of input)"});
}

// The first item of an argument or answer read as a number of hours, or a stop.
// A steering interval is positive (as on the STEERING_INTERVAL card): a value
// that is not would otherwise be taken for "not given".
float read_hours(Model& m, const std::string& text) {
  const auto items = split_items(text);
  const auto v = items.empty() ? std::nullopt : parse_real(items.front());
  if (!v) stop_after_wait(m.io, {"ERROR: Could not read the steering interval in hours from: " + text});
  if (!(*v > 0.0) || !std::isfinite(static_cast<float>(*v * 3600.0)))
    stop_after_wait(m.io, {"ERROR: The steering interval must be a positive number of hours, not: " + text});
  return static_cast<float>(*v);
}

// The first item of an argument or answer read as the water-level method.
long long read_method(Model& m, const std::string& text) {
  const auto items = split_items(text);
  const auto v = items.empty() ? std::nullopt : parse_integer(items.front());
  if (!v) stop_after_wait(m.io, {"ERROR: Could not read the flow-to-wave water level method from: " + text});
  return *v;
}

// The water-level method of the fourth argument: 1, 2 or 3, as on the
// FLOW-TO-WAVE_WATER_LEVEL card; any other number is refused.
int method_argument(Model& m, const std::string& text) {
  const long long v = read_method(m, text);
  if (v < 1 || v > 3)
    stop_after_wait(m.io, {"ERROR: The flow-to-wave water level method of the fourth argument must be 1, 2 or 3 "
                           "(it is " +
                           std::to_string(v) + ")"});
  return static_cast<int>(v);
}

void require_file(Model& m, const std::string& name) {
  if (is_folder(name)) stop_after_wait(m.io, {"ERROR: " + name + " is a folder, not a file"}, name);
  if (!file_exists(name)) stop_after_wait(m.io, {"ERROR: " + name + " does not exist"}, name);
}

// Reads every record of the card file and offers its first item to the steering
// card reader, which re-reads the record's values when the word is one of its cards.
void prescan_steering_cards(Model& m, const std::string& name) {
  CardFileScope cards(m, name);
  if (!cards.ok()) stop_after_wait(m.io, {"ERROR: Could not open " + name}, name);
  clear_card_lines(m);
  m.run.iline = 1;
  while (m.run.cards->next_record()) {
    require_text_line(m);
    const auto& items = m.run.cards->items();
    const std::string word = items.empty() ? std::string() : items.front();
    STEERING_CARDS(m, word);
    m.run.iline += 1;
  }
}

void take_card_file(Model& m, const std::string& name) {
  std::string dir, base, ext;
  FILEPARTS(name, dir, base, ext);
  m.run.cardfile = base + ".hvcards";
  m.run.flowpath = dir;
  m.run.projname = base;
  require_file(m, name);
  m.run.flowon = true;
  m.run.lcardin = true;
  prescan_steering_cards(m, name);
}

void take_sim_file(Model& m, const std::string& name, Named& named) {
  std::string dir, base, ext;
  FILEPARTS(name, dir, base, ext);
  m.run.wavsimfile = base + ".sim";
  m.run.simdir = dir;
  require_file(m, name);
  named.simfile = m.run.simdir + m.run.wavsimfile;
  m.run.waveon = true;
  m.run.irunmode = RunMode::flow_with_waves;
}

// A name from the command line or the first prompt, recognised by its extension
// (exact case). `named` tells which kinds were named before.
void take_name(Model& m, const std::string& name, Named& named) {
  std::string dir, base, ext;
  FILEPARTS(name, dir, base, ext);
  if (ext == "hvcards") {
    if (named.card) stop_after_wait(m.io, {"ERROR: Two HOV-Flow Card Files named; the second is " + name}, name);
    named.card = true;
    take_card_file(m, name);
  } else if (ext == "sim") {
    if (named.sim) stop_after_wait(m.io, {"ERROR: Two HOV-Wave Sim Files named; the second is " + name}, name);
    named.sim = true;
    take_sim_file(m, name, named);
  } else if (ext == "flp") {
    // No reader of the legacy parameter-file form is part of a run.
    stop_after_wait(
        m.io,
        {"ERROR: Legacy .flp parameter files are not read: " + name, "Name a HOV-Flow Card File (.hvcards) instead"},
        name);
  } else {
    stop_after_wait(m.io, {"File not found: " + name}, name);
  }
}

// The ".sim" file of a coupled run, named on the HOV-WAVE_SIM_FILE card (a bare
// name lies in the card file's folder), must exist; a run coupled by
// STEERING_INTERVAL alone has no wave model to run. A ".sim" file named on the
// command line or at the console was checked when it was named.
void require_sim_file(Model& m, const Named& named) {
  const RunState& r = m.run;
  if (r.irunmode != RunMode::flow_with_waves || !r.waveon) return;
  const std::string sim = (r.simdir.empty() ? r.flowpath : r.simdir) + r.wavsimfile;
  if (!named.simfile.empty() && r.simdir + r.wavsimfile == named.simfile) return;
  if (r.wavsimfile.empty()) {
    if (card_noted(m, "STEERING_INTERVAL"))
      card_refuse_noted(m, "STEERING_INTERVAL",
                        "couples the wave model, but no HOV-Wave Sim File is named (card HOV-WAVE_SIM_FILE or the "
                        "command line)");
    stop_after_wait(m.io, {"ERROR: The wave model is coupled, but no HOV-Wave Sim File is named"});
  }
  if (file_exists(sim)) return;
  const bool folder = is_folder(sim);
  if (card_noted(m, "HOV-WAVE_SIM_FILE"))
    card_refuse_noted(m, "HOV-WAVE_SIM_FILE",
                      (folder ? "names a folder, not a HOV-Wave Sim File: " : "names a HOV-Wave Sim File that does not exist: ") + sim);
  stop_after_wait(m.io, {"ERROR: " + sim + (folder ? " is a folder, not a file" : " does not exist")}, sim);
}

// Every name the run may read that the start-up can know: the card file and the
// ".sim" file, the names derived from the project, and each item of their lines
// that names a file (as given or in the file's folder).
std::vector<std::string> start_up_inputs(const Model& m) {
  const RunState& r = m.run;
  std::vector<std::string> names;
  auto scan = [&names](const std::string& file, const std::string& folder) {
    names.push_back(file);
    RecordReader in(native_path(file));
    if (!in.ok()) return;
    for (long k = 0; k < 100000 && in.next_record(); ++k)
      for (const std::string& item : in.items()) {
        names.push_back(item);
        if (!has_folder(item)) names.push_back(folder + item);
      }
  };
  if (r.flowon) {
    scan(r.flowpath + r.cardfile, r.flowpath);
    for (const char* derived : {"_grid.h5", "_mp.h5", ".tel"}) names.push_back(r.flowpath + r.projname + derived);
  }
  if (r.waveon && !r.wavsimfile.empty()) scan(r.simdir + r.wavsimfile, r.simdir);
  return names;
}

// The diagnostics file is emptied by the run header: it must not be one of the
// run's inputs, under its own name or through a link.
void require_diagnostics_file_apart(Model& m) {
  const std::string& diag = m.run.diagfile;
  if (!std::filesystem::exists(std::filesystem::symlink_status(native_path(diag)))) return;
  for (const std::string& input : start_up_inputs(m)) {
    if (input.empty() || !same_file(diag, input)) continue;
    stop_after_wait(m.io,
                    {"ERROR: The diagnostics file " + diag + " is the input file " + input +
                         " of this run; it is not overwritten",
                     "Rename or move the input, or run the project from another folder"},
                    diag);
  }
}

// The answer to "or type 0 for none": "0..." or "none..." names nothing.
bool names_none(const std::string& answer) { return answer.starts_with('0') || answer.starts_with("none"); }

}  // namespace

void STARTUP(Model& m, const std::vector<std::string>& args) {
  RunState& r = m.run;
  Console& con = m.io.con;
  STEERING_DEFAULTS(m);
  const std::size_t n = args.size();

  // Names.
  Named named;
  if (n == 0) {
    con.say("Type name of HOV-Flow Card File or ");
    con.say("HOV-Wave Sim File and Press <RETURN>");
    take_name(m, read_answer(m), named);
  } else {
    for (std::size_t i = 0; i < std::min<std::size_t>(n, 2); ++i) take_name(m, args[i], named);
  }

  // The other model's file at the console (its extension is not tested).
  if (n == 0) {
    if (r.flowon && !r.waveon) {
      con.say("Type name of HOV-Wave Sim File");
      con.say("or type 0 for none and Press <RETURN>");
      const std::string name = read_answer(m);
      if (!names_none(name)) take_sim_file(m, name, named);
    } else if (!r.flowon && r.waveon) {
      con.say("Type name of HOV-Flow Card File");
      con.say("or type 0 for none and Press <RETURN>");
      const std::string name = read_answer(m);
      if (!names_none(name)) take_card_file(m, name);
    }
  }

  // Run mode. A wave model alone or a flow model alone asks nothing more.
  const bool f = r.flowon, w = r.waveon;
  bool coupled = true;
  if (w && !f && n <= 1) {
    r.irunmode = RunMode::wave_alone;
    coupled = false;
  } else if (f && !w && n <= 1) {
    r.irunmode = RunMode::flow_alone;
    coupled = false;
  } else if (f && w && n >= 2) {
    r.irunmode = RunMode::flow_with_waves;
  }  // otherwise as the names and the steering cards left it (3, or 4 with wave datasets)

  if (coupled) {
    // Steering interval.
    if (n >= 3) r.dtsteer = read_hours(m, args[2]) * 3600.0f;
    if (r.irunmode == RunMode::flow_with_waves && r.dtsteer < 0.0f) {
      if (n == 0) {
        con.say("Type the steering interval");
        con.say("in hours and Press <RETURN>");
        r.dtsteer = read_hours(m, read_answer(m)) * 3600.0f;
      } else {
        r.dtsteer = 10800.0f;
      }
    }
    // Flow-to-wave water-level method (only exactly four arguments give it).
    if (n == 4) r.iwsemeth = method_argument(m, args[3]);
    if (r.irunmode == RunMode::flow_with_waves && r.iwsemeth < 1) {
      if (n == 0) {
        con.say("Select the method for estimating the wave ");
        con.say("water levels from below and Press <RETURN>");
        con.say("  1 - wse2=wse1");
        con.say("  2 - wse2=tide2");
        con.say("  3 - wse2=tide2+wse1-tide1");
        r.iwsemeth = static_cast<int>(std::clamp<long long>(read_method(m, read_answer(m)), 1, 3));  // the menu's choice
      } else {
        r.iwsemeth = 3;
      }
    }
  }

  require_sim_file(m, named);

  // Diagnostics file: in the card file's folder, else in the ".sim" file's.
  if (r.simdir.empty() && !r.flowpath.empty()) r.simdir = r.flowpath;
  r.diagfile = "HOV_DIAG.txt";
  if (r.flowon && !r.flowpath.empty()) {
    r.diagfile = r.flowpath + "HOV_DIAG.txt";
  } else if (r.waveon && !r.simdir.empty()) {
    r.diagfile = r.simdir + "HOV_DIAG.txt";
  }
  require_diagnostics_file_apart(m);
  m.io.diag.set_path(native_path(r.diagfile));
}

void warn_unused_coupling_cards(Model& m) {
  const RunState& r = m.run;
  if (!r.lcardin) return;
  long last_dataset = 0;  // the line of the last wave dataset card
  const auto listed = [&](std::initializer_list<std::string_view> settings) {
    std::string list;
    for (const std::string_view setting : settings) {
      const auto it = r.cardlines.find(setting);
      if (it == r.cardlines.end()) continue;
      list += (list.empty() ? "" : ", ") + it->second.card + " (line " + std::to_string(it->second.line) + ")";
      if (setting.starts_with("WAVE_") && setting.ends_with("_DATASET"))
        last_dataset = std::max(last_dataset, it->second.line);
    }
    return list;
  };
  const std::string datasets = listed({"WAVE_HEIGHT_DATASET", "WAVE_PERIOD_DATASET", "WAVE_DIRECTION_DATASET",
                                       "WAVE_DISS_DATASET", "WAVE_RSTRESS_DATASET"});
  const auto sim = r.cardlines.find(std::string_view("HOV-WAVE_SIM_FILE"));
  const bool sim_card = sim != r.cardlines.end();
  if (r.irunmode == RunMode::flow_with_waves && !datasets.empty()) {
    const std::string why =
        sim_card && sim->second.line > last_dataset
            ? "card HOV-WAVE_SIM_FILE on line " + std::to_string(sim->second.line) + " comes after them"
            : "it is named on the command line";
    m.io.say_both("WARNING: The card file " + r.cardfile + " gives wave datasets, but the wave model runs in line " +
                  "(run mode 3) with the HOV-Wave Sim File " + r.wavsimfile + ", since " + why +
                  ": these cards are not used: " + datasets);
  } else if (r.irunmode == RunMode::flow_with_wave_datasets && sim_card) {
    m.io.say_both("WARNING: The card file " + r.cardfile + " names a HOV-Wave Sim File, but a wave dataset card " +
                  "comes after it, so the flow is forced by the wave datasets (run mode 4): these cards are not " +
                  "used: " +
                  listed({"HOV-WAVE_SIM_FILE", "STEERING_INTERVAL", "WAVE_WATER_LEVEL", "FLOW_EXTRAPOLATION_DISTANCE",
                          "WAVE_EXTRAPOLATION_DISTANCE"}));
  } else if (r.irunmode == RunMode::flow_with_wave_datasets && !r.wavsimfile.empty()) {
    m.io.say_both("WARNING: The card file " + r.cardfile + " gives wave datasets, so the flow is forced by them " +
                  "(run mode 4): the HOV-Wave Sim File " + r.wavsimfile + " named when hov started is not used");
  }
}

}  // namespace hov
