#include "wave/wave_model.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

#include "platform/io.h"
#include "platform/paths.h"
#include "platform/records.h"
#include "wave/depth_grid.h"
#include "wave/grid_orientation.h"
#include "wave/pass_setup.h"
#include "wave/side_files.h"
#include "wave/spectrum_bins.h"
#include "wave/sim_file.h"
#include "wave/spectrum_input.h"
#include "wave/state.h"
#include "wave/wave_march.h"
#include "wave/wave_messages.h"
#include "wave/wave_options.h"
#include "wave/wave_outputs.h"

namespace hov {
namespace {

// Opens an input file that must exist, or stops naming it (a folder opens, but
// holds no records).
// `source` says where the name came from (wave_name_source).
std::unique_ptr<RecordReader> open_old(WaveModel& m, const std::string& name, const char* what,
                                       const std::string& source = {}) {
  if (is_folder(name))
    fatal(m.io, std::string("ERROR: The wave ") + what + " file " + name + " is a folder, not a file" + source, name);
  auto in = std::make_unique<RecordReader>(native_path(name));
  if (!in->ok()) fatal(m.io, std::string("ERROR: Could not open the wave ") + what + " file " + name + source, name);
  return in;
}

// An input file named by the ".sim" file (or its default name).
std::unique_ptr<RecordReader> open_named(WaveModel& m, std::string WaveFileNames::*name, const char* what) {
  const WaveFileNames& n = m.wave.names;
  return open_old(m, n.*name, what, wave_name_source(n, name));
}

void banner(WaveModel& m) {
  Console& con = m.io.con;
  const std::string stars(39, '*');
  con.say("HOV-Wave V-3.2, last update 5 Dec 2010");
  con.say(stars);
  con.say("Point of Contact:");
  con.say("  HOV development team");
  con.say("  (see README.md of the HOV distribution)");
  con.say(stars);
  con.line("");
}

// Nested input: "nest.dat" (working folder) replaces the spectrum file, and the
// nesting cycle counter "nest1.dat" is read and advanced.
void nested_input(WaveModel& m) {
  WaveState& w = m.wave;
  if (w.ibnd == 0) return;
  const std::string nestdat = w.workdir + "nest.dat";
  const std::string nest1 = w.workdir + "nest1.dat";
  if (file_exists(native_path(nestdat))) {
    w.lnest = true;
    w.specin = open_old(m, nestdat, "nested spectrum");
    m.io.con.line(" ");
    m.io.con.line(" *** nest.dat FILE FOUND ***");
    m.io.con.line("     Read new nested spectral input file");
    m.io.con.line(" ");
  }
  w.ncycnest = 0;
  if (file_exists(native_path(nest1))) {
    RecordReader in(native_path(nest1));
    std::array<long long, 1> n{};
    if (!in.ok() || !in.read_integers(n).ok())
      fatal(m.io, "ERROR: Could not read the cycle count of " + nest1, nest1, in.record_number());
    w.ncycnest = static_cast<int>(n[0]);
  }
  if (sim_name_ends_in(w.simname, "1swsteer", true)) {
    w.ncycnest = 0;
    m.io.con.say("*** Start Steering No.1 Cycle ***");
  }
  if (w.lnest) {
    std::ofstream out(native_path(nest1));
    out << ' ' << w.ncycnest + 1 << '\n';
    if (!out) fatal(m.io, "ERROR: Could not write the cycle count to " + nest1, nest1);
    for (const char* l : {" ", " *** Please check Cycle Number ***"}) m.io.con.line(l);
    m.io.con.line("     You are in Cycle " + free_num(w.ncycnest + 1));
    for (const char* l : {"     Check Cycle Number is correct not!!", " *** Modify nest1.dat for correct cycle?", " "})
      m.io.con.line(l);
  }
}

// The full set-up, in its fixed order. Returns the options file, which stays open
// until the call returns.
std::unique_ptr<RecordReader> full_setup(WaveModel& m) {
  WaveState& w = m.wave;
  wave_constants(w);
  w.cfr.fill(0.5f);
  w.cbr.fill(0.3f);
  w.wsetup.fill(0.0f);
  w.lnest = false;
  w.input_ended = false;
  w.input_end.clear();
  w.setup_done = false;

  // File names.
  if (steered(m)) {
    w.simname = STEER_WAVE_NAMES(m);
  } else {
    banner(m);
    w.simname = GET_SIM_ARG(m);
    READ_SIM_FILE(m, w.simname);
  }

  // Input files that must exist.
  auto opts = open_named(m, &WaveFileNames::optsfile, "options");
  w.specin = open_named(m, &WaveFileNames::specfile, "spectrum");
  auto dep = open_named(m, &WaveFileNames::depfile, "depth");
  w.spc2in.reset();
  w.lwavspc = 0;
  wave_open_structures(m);
  wave_detect_wind(m);

  WAVE_OPTIONS(m, *opts);
  wave_open_cell_outputs(m);
  WAVE_DEPTH_GRID(m, *dep);
  dep.reset();
  wave_structures(m);
  wave_side_fields(m);
  WAVE_CELL_LISTS(m, *opts);
  wave_open_field_outputs(m);
  nested_input(m);
  WAVE_SPECTRUM_HEADER(m);
  wave_check_spectrum_records(m);
  wave_output_headers(m);

  // A continued steered run counts its steps on from the earlier run's.
  w.itms0 = steered(m) ? std::max(w.call.continued, 0) : 0;
  w.itms = w.itms0;
  w.imod = 0;
  if ((w.iprp == 1 || w.iwnd == 1) && w.iwindf != 0) w.iwindf = 0;  // (the wind file is closed by the wind input)
  w.setup_done = true;
  return opts;
}

// The exit sequence: the second spectrum file is closed, and callers see the grid
// in its file orientation.
void wave_return(WaveModel& m) { wave_file_counts(m.wave); }

// The end of the spectrum input (run mode 1: the end of the run): inside a record the
// message, then the warning naming the record that is not run.
void end_of_input(WaveModel& m, bool message) {
  WaveState& w = m.wave;
  if (message) m.io.con.say("end of file encountered reading boundary spectrum");
  if (message && !w.input_end.empty()) m.io.say_both(w.input_end);
  w.input_ended = true;
  if (w.lwavspc == 1) w.spc2in.reset();
}

}  // namespace

void wave_constants(WaveState& w) {
  w.gravw = 9.806f;
  w.piw = static_cast<float>(M_PI);
  w.halfpiw = static_cast<float>(M_PI / 2.0);
  w.twopiw = static_cast<float>(2.0 * M_PI);
  w.deg2radw = static_cast<float>(M_PI / 180.0);
}

void HOV_WAVE(WaveModel& m, const WaveCall& call) {
  WaveState& w = m.wave;
  w.call = call;
  std::unique_ptr<RecordReader> opts;
  if (!(steered(m) && w.call.ncycle >= 2 && w.setup_done && w.call.continued == 0)) opts = full_setup(m);
  // A hot start that continues the wave runs of an earlier run: the set-up alone (the
  // continued run's levels stand for the runs it made).
  if (steered(m) && w.call.continued > 0) {
    wave_return(m);
    return;
  }

  // Step loop: one step per input spectrum; a run-mode-3 call runs one step.
  while (!w.input_ended) {
    wave_unturn(w);
    w.iwvbk = 2;  // every step breaks by formula 2
    if (steered(m) && w.irs == 0) w.irs = 1;
    w.itms += 1;
    if (w.lnest && w.itms >= 2) {
      // A nested run does one step: the second step ends it, normally in run mode 1;
      // a steered run, whose every wave run needs a spectrum, stops.
      const int run = w.itms;
      w.itms = 2;
      m.io.con.line(" ");
      m.io.con.line(" inside time loop, itms = " + free_num(w.itms));
      m.io.con.line(" ");
      if (steered(m)) {
        const std::string& nest = w.specin->name();
        std::string why = "serve one wave run, and the steering asks for wave run " + std::to_string(run);
        why += ": without nest.dat each wave run reads the next cycle of the spectrum file " + w.names.specfile;
        fatal(m.io, "ERROR: The nested spectra of " + nest + " " + why, nest);
      }
      break;
    }

    const int npass = w.iview == 1 ? 2 : 1;
    bool ended = false;
    for (int pass = 1; pass <= npass && !ended; ++pass) {
      w.ipass = npass == 1 ? 0 : pass;
      if (w.ipass == 1) w.imod = 0;
      wave_pass_reset(m);
      wave_step_depth(m);
      const SpectrumRead r = WAVE_READ_SPECTRUM(m);
      if (r == SpectrumRead::end_quietly || r == SpectrumRead::end_message) {
        end_of_input(m, r == SpectrumRead::end_message);
        ended = true;
        break;
      }
      // A calm pass, and a second pass with no sea to march, go to the output.
      bool march = false;
      int kdeep = 1;
      if (r == SpectrumRead::record || r == SpectrumRead::calm_input) {
        march = wave_spectrum_bins(m, r == SpectrumRead::calm_input);
        if (march) {
          wave_orientation(m);
          wave_pass_fields(m, kdeep);
        }
      }
      if (march) {
        WAVE_BOUNDARY_INIT(m);
        WAVE_MARCH(m, kdeep);
        if (w.irs >= 1) RSTRESS_GRADIENT(m);
      }
      WAVE_STEP_OUTPUT(m);
      if (w.ipass == 1 && (w.iwet == -1 || w.iwet == -3)) wave_turn_combined_fields(m);
    }
    if (ended) break;
    if (w.ixmdf >= 1) WAVE_XMDF_OUT(m, w.call.lsediment);
    if (steered(m)) break;
  }
  wave_return(m);
}

}  // namespace hov
