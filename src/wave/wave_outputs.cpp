/*
 * Prepares the wave run's output channels in three set-up steps that share the switches and
 * streams in m.wave. The cell-output step may change ixmdf and opens the wave field file, to which
 * the field-output step then adds a header. That second step settles iwet, ibk, irs and iview,
 * which decide the files that exist, and the last step writes the spectrum and nest headers.
 * Across steering cycles, small counter files and the cycle number in the ".sim" name tell whether
 * a file is started anew or continued.
 */
#include "wave/wave_outputs.h"

#include <array>
#include <cmath>

#include "platform/io.h"
#include "platform/paths.h"
#include "platform/records.h"
#include "wave/output_format.h"
#include "wave/spectrum_input.h"
#include "wave/state.h"
#include "wave/wave_messages.h"

namespace hov {
namespace {

// Opens an output channel anew ("unknown": an old file is replaced) or for append;
// a channel that cannot be opened stops the run naming the file.
void open_channel(WaveModel& m, std::ofstream& out, const std::string& name, bool append) {
  // A stream that is still open cannot be opened again, so it is closed first.
  // wave_open_field_outputs relies on this when it opens the set-up file twice.
  if (out.is_open()) out.close();
  out.clear();
  out.open(native_path(name), append ? std::ios::app : std::ios::trunc);
  if (!out) wave_stop(m, {" ERROR: Could not open the wave output file " + name}, name);
}

// Reads a cycle counter file (one integer); an unreadable one stops the run.
int read_counter(WaveModel& m, const std::string& name) {
  RecordReader in(native_path(name));
  std::array<long long, 1> n{};
  if (!in.ok() || !in.read_integers(n).ok())
    wave_stop(m, {" ERROR: Could not read the cycle count of " + name}, name, in.record_number());
  return static_cast<int>(n[0]);
}

// Replaces the old content, so the file holds the one integer that read_counter takes back in the
// next cycle.
void write_counter(WaveModel& m, const std::string& name, int n) {
  std::ofstream out(native_path(name), std::ios::trunc);
  out << ' ' << n << '\n';
  if (!out) wave_stop(m, {" ERROR: Could not write the cycle count to " + name}, name);
}

// The lines that ask the user to check a cycle counter.
void check_block(WaveModel& m, int cycle, const std::string& fifth) {
  for (const char* l : {" ", " *** Please check Cycle Number ***"}) m.io.con.line(l);
  m.io.con.line("     You are in Cycle " + free_num(cycle));
  m.io.con.line("     Check Cycle Number is correct not!!");
  m.io.con.line(fifth);
  m.io.con.line(" ");
}

// The cycle number written before "swsteer" in the ".sim" name: the text after the last
// folder separator (or from the start), at most seven characters, read as an integer.
int swsteer_cycle(const std::string& simname) {
  // The name must already have passed sim_name_ends_in with "swsteer", which guarantees the eleven
  // characters cut off here and below. For example, "run/12swsteer.sim" leaves "run/12" and gives
  // 12; text that is not an integer gives 0.
  const std::string stem = simname.substr(0, simname.size() - 4);
  const std::string head = stem.substr(0, stem.size() - 7);  // without "swsteer"
  const auto p = last_folder_separator(head);
  std::string num = p == std::string::npos ? head : head.substr(p + 1);
  if (num.size() > 7) num = num.substr(num.size() - 7);
  return static_cast<int>(parse_integer(num).value_or(0));
}

}  // namespace

// The last four characters are dropped without being checked. The separator test keeps cycle 11
// from passing as cycle 1: "a/11swsteer.sim" does end in "1swsteer", but the character before that
// is "1", not a separator.
bool sim_name_ends_in(const std::string& simname, const std::string& text, bool after_separator) {
  if (simname.size() < 4 + text.size()) return false;
  const std::string stem = simname.substr(0, simname.size() - 4);
  if (!stem.ends_with(text)) return false;
  if (!after_separator) return true;
  // "1swsteer.sim" without a folder is the first cycle too.
  const std::size_t p = stem.size() - text.size();
  return p == 0 || is_folder_separator(stem[p - 1]);
}

std::string wave_work_name(const WaveModel& m, const std::string& name) {
  // The folder is joined without adding a separator, so a workdir that is not empty has to end in
  // one.
  return has_folder(name) ? name : m.wave.workdir + name;
}

void wave_open_cell_outputs(WaveModel& m) {
  WaveState& w = m.wave;
  // Wind cycle counter.
  if (w.iwindf != 0) {
    const std::string wind1 = wave_work_name(m, "wind1.dat");
    int n = 0;
    if (file_exists(native_path(wind1))) n = read_counter(m, wind1);
    if (sim_name_ends_in(w.simname, "1swsteer", true)) {
      n = 0;
      m.io.con.say("*** Wind Steering No.1 Cycle ***");
    }
    // The file holds the number of the current cycle, while ncycwind keeps the count of those
    // before it. If 3 is read, 4 is written and shown and ncycwind becomes 3; a first cycle
    // restarts at 0 whatever the file held.
    write_counter(m, wind1, n + 1);
    check_block(m, n + 1, " *** Modify wind1.dat for correct cycle?");
    w.ncycwind = n;
  }
  // A steering cycle writes the text field files.
  if (sim_name_ends_in(w.simname, "swsteer", false)) w.ixmdf = 0;
  if (w.kout >= 1 && w.ixmdf != 2) {
    open_channel(m, w.obsout, w.names.obsfile, false);
    open_channel(m, w.selhtsout, wave_work_name(m, w.names.selhtsfile), true);
  }
  if (w.ixmdf == 0) open_channel(m, w.wavfldout, w.names.wavfldfile, false);
}

void wave_open_field_outputs(WaveModel& m) {
  WaveState& w = m.wave;
  auto header = [&](std::ofstream& out) { write_field_header(out, w.ni, w.nj, w.dxw); };
  if (w.wavfldout.is_open()) header(w.wavfldout);

  if (w.ixmdf <= 0) {
    // Tested before ibk is forced to 2 further down, so the breaking file is opened only if the
    // options asked for it.
    if (w.ibk >= 1) {
      open_channel(m, w.brkout, w.names.brkfile, false);
      header(w.brkout);
    }
    // Files already in the working folder override the iwet option. With both present the later
    // test wins and iwet is -3.
    if (file_exists(native_path(wave_work_name(m, "total.wav")))) w.iwet = -2;
    if (file_exists(native_path(wave_work_name(m, "swell.wav")))) w.iwet = -3;
    w.isteer = 0;
    const bool first_cycle = sim_name_ends_in(w.simname, "1swsteer", true);
    if (w.iwet < 0) {
      // A run outside a steering chain and the first cycle replace these files and write the
      // header; later cycles append without one, so a chain's file has a single header.
      bool fresh = true;
      if (sim_name_ends_in(w.simname, "swsteer", false)) {
        w.isteer = 1;
        w.ncycsw = swsteer_cycle(w.simname);
        fresh = first_cycle;
      }
      auto open_wav = [&](std::ofstream& out, const char* name) {
        open_channel(m, out, wave_work_name(m, name), !fresh);
        if (fresh) header(out);
      };
      // An iwet of -1 opens swell and sea, -2 only the total, and -3 all three.
      if (w.iwet != -1) open_wav(w.totalout, "total.wav");
      if (w.iwet != -2) {
        open_wav(w.swellout, "swell.wav");
        open_wav(w.seaout, "sea.wav");
      }
    }
    w.ibk = 2;
    // This also lowers an irs of 2 to 1, so a steered run opens no set-up file.
    if (steered(m)) w.irs = 1;
    if (w.irs >= 1) {
      open_channel(m, w.radsout, w.names.radsfile, false);
      header(w.radsout);
      if (w.irs >= 2) {
        const std::string setupname = wave_work_name(m, w.names.setupfile);
        // With iwet -2 the set-up file is appended to: a run outside a chain adds another header,
        // a later cycle adds none, and the first cycle reopens the file empty and writes its
        // header.
        if (w.iwet == -2) {
          open_channel(m, w.setupout, setupname, true);
          if (w.isteer != 1) header(w.setupout);
          if (w.isteer == 1 && first_cycle) {
            open_channel(m, w.setupout, setupname, false);
            header(w.setupout);
          }
        } else {
          open_channel(m, w.setupout, setupname, false);
          header(w.setupout);
        }
      }
    }
  }

  // Second spectrum file.
  if (w.iview == 1) {
    w.lwavspc = 0;
    const std::string spc = wave_work_name(m, "wave.spc");
    const bool have = file_exists(native_path(spc));
    if (have) {
      for (const char* l : {" *** 2nd Wave FILE FOUND ***", "     Read 2nd wave file", " "}) m.io.con.line(l);
      w.lwavspc = 1;
      w.spc2in = std::make_unique<RecordReader>(native_path(spc));
      w.spc2rec = 0;
      std::array<long long, 2> counts{};
      if (!w.spc2in->ok() || !w.spc2in->read_integers(counts).ok())
        wave_stop(m, {" ERROR: Could not read the header of " + spc}, spc, w.spc2in->record_number());
      // The frequencies are read only to move the reader past them to the first spectrum; the
      // values are dropped. A negative count is taken as zero.
      std::vector<double> f(static_cast<std::size_t>(std::max<long long>(counts[0], 0)));
      if (!f.empty() && !w.spc2in->read_reals(f).ok())
        wave_stop(m, {" ERROR: Could not read the frequencies of " + spc}, spc, w.spc2in->record_number());
    }
    int n = 0;
    const std::string wave1 = wave_work_name(m, "wave1.dat");
    if (!steered(m) && file_exists(native_path(wave1))) n = read_counter(m, wave1);
    if (sim_name_ends_in(w.simname, "1swsteer", true)) {
      n = 0;
      m.io.con.say("*** 2nd Wave Steering No.1 Cycle ***");
    }
    if (have) {
      // Cycle 2 counts from zero again, as cycle 1 does, so neither passes over a spectrum. Cycle
      // 3 then reads the 1 that cycle 2 wrote, passes over one spectrum and writes 2.
      if (sim_name_ends_in(w.simname, "2swsteer", true)) n = 0;
      if (sim_name_ends_in(w.simname, "swsteer", false)) {
        // Each spectrum passed over is a record of five reals followed by nfreq * ndir values; a
        // product of zero skips the second read.
        const std::ptrdiff_t per = static_cast<std::ptrdiff_t>(std::max(w.nfreq, 0)) * std::max(w.ndir, 0);
        std::vector<double> rec(5), mat(static_cast<std::size_t>(per));
        for (int k = 1; k <= n; ++k) {
          if (!w.spc2in->read_reals(rec).ok() || (per > 0 && !w.spc2in->read_reals(mat).ok())) {
            m.io.con.say("end of file encountered reading boundary spectrum");
            // Running out of spectra does not stop the run here: the flag is set, and the counter
            // below still advances by one.
            w.input_ended = true;
            break;
          }
        }
        write_counter(m, wave1, n + 1);
        check_block(m, n + 1, " *** Modify wave1.dat for correct cycle?");
      }
    }
  }
  // Without a second spectrum file, iprp 1 turns iview off. This has to follow the block above,
  // which sets lwavspc.
  if (w.iprp == 1 && w.lwavspc == 0) w.iview = 0;
}

void wave_output_headers(WaveModel& m) {
  WaveState& w = m.wave;
  if (w.obsout.is_open()) {
    w.obsout << free_record({free_num(w.nfreq), free_num(w.ndir)}) << '\n';
    write_frequencies(w.obsout, w.freq, w.nfreq);
  }

  // Steering restart: the records of the wave runs a continued run made, else those of
  // the wave times a hot-started flow run has already passed, read as those runs read
  // them (a file shorter than the runs starts again from its first record).
  const bool continued = steered(m) && w.call.continued > 0;
  if (continued || (steered(m) && w.call.ncycle == 1 && !w.call.coldstart && w.call.dtsteer > 0.0f)) {
    // The division drops the fraction: timesec 8000 with dtsteer 1800 gives 4 spectra. A continued
    // run uses its own count and never divides, so dtsteer matters only in the other case, where
    // it was tested to be positive.
    const int n =
        continued ? w.call.continued : static_cast<int>(w.call.timesec / static_cast<double>(w.call.dtsteer));
    m.io.line_both("");
    m.io.line_both("Skipping " + free_num(n) + " spectra");
    wave_skip_spectra(m, n);
  }

  // Nest output.
  if (w.knest_read) open_channel(m, w.nestout, w.names.nestfile, false);
  auto nest_header = [&](std::ostream& out) {
    out << free_record({free_num(w.nfreq), free_num(w.ndir), free_num(w.knest), free_num(w.azimuth)}) << '\n';
    write_frequencies(out, w.freq, w.nfreq);
  };
  if (w.knest >= 1) {
    nest_header(w.nestout);
    const std::string nst = wave_work_name(m, "nst.dat");
    // The first cycle creates "nst.dat" with its header, and the local stream closes at the end of
    // this block, before the file is reopened for append. Other runs append only if the file
    // already exists.
    if (sim_name_ends_in(w.simname, "1swsteer", true)) {
      w.inst = 1;
      std::ofstream out(native_path(nst), std::ios::trunc);
      nest_header(out);
      if (!out) wave_stop(m, {" ERROR: Could not write " + nst}, nst);
    }
    if (file_exists(native_path(nst))) open_channel(m, w.nstout, nst, true);
  }
}

}  // namespace hov
