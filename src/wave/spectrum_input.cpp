#include "wave/spectrum_input.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/io.h"
#include "platform/paths.h"
#include "platform/records.h"
#include "wave/grid_orientation.h"
#include "wave/state.h"
#include "wave/wave_messages.h"

namespace hov {
namespace {

// The strongest gust measured at the surface is about 113 m/s: a wind beyond 150 m/s
// blows on no sea.
constexpr double kMaxWindSpeed = 150.0;
// A density of 1e6 m2/(Hz rad) in one bin of 0.01 Hz by 5 degrees alone makes a wave
// of 117 m: no sea holds more.
constexpr double kMaxEnergyDensity = 1.0e6;
// Records without energy that a warning lists by name (the others it counts).
constexpr long kEmptyListed = 5;

[[noreturn]] void unreadable(WaveModel& m, const RecordReader& in, const std::string& what) {
  fatal(m.io, "ERROR: Could not read " + what + " on record " + std::to_string(in.record_number()) + " of " + in.name(),
        in.name(), in.record_number());
}

// Reads the record header istamp, wspd, wdir, fpk, wlev as one list-directed read.
// `begun` tells whether any of its values was read before an end of input.
ListStatus read_plain_header(WaveState& w, RecordReader& in, bool* begun = nullptr) {
  std::array<long long, 1> stamp{};
  ListRead r = in.read_integers(stamp);
  if (begun) *begun = r.count > 0;
  if (r.count > 0) w.spechead = in.record_number();
  if (!r.ok()) return r.status;
  std::array<double, 4> v{};
  r = in.read_reals(v, true);
  if (!r.ok()) return r.status;
  w.istamp = static_cast<int>(stamp[0]);
  w.wspd = static_cast<float>(v[0]);
  w.wdir = static_cast<float>(v[1]);
  w.fpk = static_cast<float>(v[2]);
  w.wlev = static_cast<float>(v[3]);
  return ListStatus::ok;
}

// Reads the nfreq x ndir values of a matrix into readbuf.
ListRead read_matrix_values(WaveState& w, RecordReader& in) {
  const auto n = static_cast<std::size_t>(w.nfreq * w.ndir);
  if (w.readbuf.size() < n) w.readbuf.resize(n);  // (sized once by the header)
  std::span<double> v(w.readbuf.data(), n);
  return in.read_reals(v);
}

// Reads the nfreq x ndir matrix into spec, frequency by frequency.
ListRead read_matrix(WaveState& w, RecordReader& in) {
  const ListRead r = read_matrix_values(w, in);
  if (!r.ok()) return r;
  std::size_t k = 0;
  for (int f = 1; f <= w.nfreq; ++f)
    for (int d = 1; d <= w.ndir; ++d) w.spec(f, d) = static_cast<float>(w.readbuf[k++]);
  return r;
}

// A nested header line: its first 150 characters read as istamp, wspd, wdir, fpk, wlev,
// xnest, ynest, hnest of nest point k (for k >= 2 the wind speed, peak frequency and
// level go to the point's own values, which start at the first point's; its wind
// direction is not used); a value missing or unreadable leaves it and the following ones
// unchanged. False at the end of the file.
bool read_nested_header(WaveState& w, RecordReader& in, int k) {
  if (!in.next_record()) return false;
  const auto items = split_items(in.record().substr(0, std::min<std::size_t>(150, in.record().size())));
  w.hnest(k) = 0.0f;
  if (k >= 2) {
    w.wspdnest(k) = w.wspd;
    w.fpknest(k) = w.fpk;
    w.wlevnest(k) = w.wlev;
  }
  if (items.empty()) return true;
  const auto stamp = parse_integer(items[0]);
  if (!stamp) return true;
  if (k == 1) w.istamp = static_cast<int>(*stamp);
  float* targets[] = {k == 1 ? &w.wspd : &w.wspdnest(k), k == 1 ? &w.wdir : nullptr,
                      k == 1 ? &w.fpk : &w.fpknest(k),   k == 1 ? &w.wlev : &w.wlevnest(k),
                      &w.xnest(k),                       &w.ynest(k),
                      &w.hnest(k)};
  for (std::size_t n = 0; n < 7; ++n) {
    const auto v = n + 1 < items.size() ? parse_real(items[n + 1]) : std::nullopt;
    if (!v) break;
    if (targets[n] != nullptr) *targets[n] = static_cast<float>(*v);
  }
  return true;
}

// After the header line of a record: a windless record with iprp 1, the console lines,
// and the grid back in its file orientation.
void announce_record(WaveModel& m) {
  WaveState& w = m.wave;
  if (w.iprpw == 1) w.wspd = 0.0f;
  wave_console(m, " Wave Input Index = " + free_num(w.istamp));
  wave_console(m, " ");
  wave_unturn(w);
}

// The spectrum input has ended where a step needs a record; `where` names the file,
// the record and the line. Every wave run of run mode 3 needs one: the run stops, naming
// them (`skipping`: the hot start's pass over the records of that many wave runs met the
// end). In run mode 1 the end of the input is the end of the run: inside a record
// (`inside`) with the message and a warning naming it at the end, else quietly.
SpectrumRead input_ends(WaveModel& m, const RecordReader& in, bool inside, const std::string& where, int skipping) {
  WaveState& w = m.wave;
  if (steered(m)) {
    std::string why = "wave run " + std::to_string(w.itms) + " has no spectrum to run";
    if (skipping > 0)
      why += " (the hot start passes over the spectra of the " + std::to_string(skipping) +
             " wave runs made before it, as those runs read them)";
    fatal(m.io, "ERROR: The " + where + ": " + why, in.name(), in.record_number());
  }
  if (!inside) return SpectrumRead::end_quietly;
  w.input_end = "WARNING: The " + where + ": that record is not run";
  return SpectrumRead::end_message;
}

// "spectrum record 2 (stamp 2, header on line 159)": the record of the spectrum file
// last begun.
std::string record_text(const WaveState& w) {
  return "spectrum record " + std::to_string(w.specrec) + " (stamp " + free_num(w.istamp) + ", header on line " +
         std::to_string(w.spechead) + ")";
}

// ", at line 11 after 5 of its 2 x 3 energy densities": where a matrix read ended.
std::string matrix_end_text(const WaveState& w, const RecordReader& in, const ListRead& r) {
  return ", at line " + std::to_string(in.record_number()) + " after " + std::to_string(r.count) + " of its " +
         std::to_string(w.nfreq) + " x " + std::to_string(w.ndir) + " energy densities";
}

// The matrix of a record: nothing when it was read, the end of input inside it
// otherwise (`what`: "<file> ends inside <the record>"); a value that is not a number
// stops the run.
std::optional<SpectrumRead> read_matrix_of_record(WaveModel& m, RecordReader& in, const std::string& what,
                                                  int skipping) {
  WaveState& w = m.wave;
  const ListRead r = read_matrix(w, in);
  if (r.status == ListStatus::bad_value) unreadable(m, in, "the spectrum matrix");
  if (r.status == ListStatus::end_of_input) return input_ends(m, in, true, what + matrix_end_text(w, in, r), skipping);
  return std::nullopt;
}

// Opens the spectrum file again and reads past its two leading records.
void rewind_spectrum(WaveModel& m) {
  WaveState& w = m.wave;
  const std::string name = w.specin->name();
  w.specin = std::make_unique<RecordReader>(name);
  if (!w.specin->ok()) fatal(m.io, "ERROR: Could not open the spectrum file " + name + " again", name);
  if (!w.specin->next_record()) unreadable(m, *w.specin, "the counts");
  std::span<double> f(w.readbuf.data(), static_cast<std::size_t>(w.nfreq));
  if (!w.specin->read_reals(f).ok()) unreadable(m, *w.specin, "the frequencies");
  w.specrec = 0;
}

}  // namespace

void WAVE_SPECTRUM_HEADER(WaveModel& m) {
  WaveState& w = m.wave;
  RecordReader& in = *w.specin;
  if (w.ibnd != 0) {
    std::array<long long, 3> n{};
    if (!in.read_integers(n).ok()) unreadable(m, in, "nfreq, ndir and nnest");
    std::array<double, 1> az{};
    if (!in.read_reals(az, true).ok()) unreadable(m, in, "the parent grid's azimuth");
    w.nfreq = static_cast<int>(n[0]);
    w.ndir = static_cast<int>(n[1]);
    w.nnest = static_cast<int>(n[2]);
    w.aznest = static_cast<float>(az[0]);
    if (w.nnest < 1 || w.nnest > kMaxWaveCells)
      fatal(m.io,
            "ERROR: nnest = " + std::to_string(w.nnest) + " on record " + std::to_string(in.record_number()) +
                " of " + in.name() + "; the wave model holds 1 to " + std::to_string(kMaxWaveCells),
            in.name(), in.record_number());
    for (Array1<float>* a : {&w.xnest, &w.ynest, &w.hnest, &w.enest, &w.dnest, &w.wspdnest, &w.fpknest, &w.wlevnest})
      a->assign(w.nnest + 2, 0.0f);
  } else {
    std::array<long long, 2> n{};
    if (!in.read_integers(n).ok()) unreadable(m, in, "nfreq and ndir");
    w.nfreq = static_cast<int>(n[0]);
    w.ndir = static_cast<int>(n[1]);
  }
  const long rec = in.record_number();
  auto limit = [&](const char* what, int v) {
    if (v < 1 || v > kMaxWaveBins)
      fatal(m.io,
            std::string("ERROR: ") + what + " = " + std::to_string(v) + " on record " + std::to_string(rec) + " of " +
                in.name() + "; the wave model holds 1 to " + std::to_string(kMaxWaveBins),
            in.name(), rec);
  };
  limit("nfreq", w.nfreq);
  limit("ndir", w.ndir);
  if (w.ibnd != 0) w.nestspec.assign(w.nfreq, w.ndir, w.nnest, 0.0f);
  w.readbuf.assign(static_cast<std::size_t>(kMaxWaveBins * kMaxWaveBins), 0.0);
  std::span<double> f(w.readbuf.data(), static_cast<std::size_t>(w.nfreq));
  if (!in.read_reals(f).ok()) unreadable(m, in, "the frequencies");
  for (std::size_t k = 0; k < f.size(); ++k) {
    const bool rising = k == 0 || f[k] > f[k - 1];
    if (f[k] > 0.0 && std::isfinite(static_cast<float>(f[k])) && rising) continue;
    fatal(m.io,
          "ERROR: Frequency " + std::to_string(k + 1) + " (" + free_num(f[k]) + " Hz) on record " +
              std::to_string(in.record_number()) + " of " + in.name() +
              ": the frequencies must be positive and increase",
          in.name(), in.record_number());
  }
  w.specrec = 0;
  w.freq.fill(0.0f);
  for (int k = 1; k <= w.nfreq; ++k) w.freq(k) = static_cast<float>(f[static_cast<std::size_t>(k - 1)]);
  // (The header of "spec.out" is written where the output files are opened.)
}

namespace {

// The next record of "wave.spc": index, wind speed, wind direction, peak frequency (a
// header that cannot be read keeps the previous values; "Wave Spc Input Index =" unless
// `skipping`), then the matrix.
SpectrumRead spc2_record(WaveModel& m, int skipping) {
  WaveState& w = m.wave;
  RecordReader& in = *w.spc2in;
  ++w.spc2rec;
  std::array<long long, 1> index{};
  std::array<double, 3> v{};
  if (in.read_integers(index).ok() && in.read_reals(v, true).ok()) {
    float ws = static_cast<float>(v[0]), wd = static_cast<float>(v[1]);
    const float fp = static_cast<float>(v[2]);
    if (std::fabs(ws) < 0.001f) wd = 0.0f;
    w.wdir = wd;
    w.wspd = ws;
    if (std::fabs(fp) > 0.001f) w.fpk = fp;
    if (w.iprpw == 1) w.wspd = 0.0f;
    if (skipping == 0) wave_console(m, " Wave Spc Input Index = " + free_num(index[0]));
  }
  const std::string what =
      "second-pass spectrum file " + in.name() + " ends inside its record " + std::to_string(w.spc2rec);
  if (const auto end = read_matrix_of_record(m, in, what, skipping)) return *end;
  return SpectrumRead::record;
}

// The record of the second pass of a two-pass step.
SpectrumRead second_pass_record(WaveModel& m) {
  WaveState& w = m.wave;
  if (w.wdir_rad) w.wdir /= w.deg2radw;  // the first pass's regrouping left it in radians
  w.wdir_rad = false;
  if (w.wdir < 0.0f) w.wdir += 360.0f;
  w.wdir -= 180.0f;  // the second pass looks along the reversed axis

  if (w.lwavspc == 0 || !w.spc2in) {
    w.hsin = 0.0f;
    if (std::fabs(w.wdir) < 120.0f || w.iwindf != 0) return SpectrumRead::calm_input;
    // Nothing to march: the results are cleared and the grid turned by 180 degrees.
    w.qwork.fill(0.0f);
    w.wperiod.fill(0.0f);
    w.wdirec.fill(0.0f);
    wave_unturn(w);
    w.imod = 2;
    const int ni = w.ni, nj = w.nj;
    wave_step_views(w, ni, nj);
    w.nim = ni;
    w.njm = nj;
    w.nip1 = ni + 1;
    w.njp1 = nj + 1;
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i) w.dwt(i, j) = w.depw(ni + 1 - i, nj + 1 - j) + w.wlev;
    for (int i = 1; i <= ni; ++i) w.dxm(i) = w.dxa(ni + 1 - i);
    for (int j = 1; j <= nj; ++j) w.dym(j) = w.dya(nj + 1 - j);
    return SpectrumRead::no_sea;
  }

  return spc2_record(m, 0);
}

// "nested spectrum file nest.dat ends inside point 2 of nested cycle 3": the end of the
// input inside point k of the cycle last begun.
std::string point_text(const WaveState& w, int k) {
  return "nested spectrum file " + w.specin->name() + " ends inside point " + std::to_string(k) + " of nested cycle " +
         std::to_string(w.specrec);
}

// Passes over one point's record (header line and matrix) of a cycle being skipped.
// With "nest.dat" the header is read as text and an end of file or a value that is not
// a number gives false (the reset follows); without it the header is passed as one line
// (an end of file there stops the run) and an end of file in the matrix ends the input.
std::optional<SpectrumRead> skip_point(WaveModel& m, bool& failed, int skipping) {
  WaveState& w = m.wave;
  RecordReader& in = *w.specin;
  if (!in.next_record()) {
    if (w.lnest) {
      failed = true;
      return std::nullopt;
    }
    unreadable(m, in, "a nested header line (end of file)");
  }
  const ListRead r = read_matrix_values(w, in);
  if (r.ok()) return std::nullopt;
  if (w.lnest) {
    failed = true;
    return std::nullopt;
  }
  if (r.status == ListStatus::bad_value) unreadable(m, in, "the spectrum matrix");
  return input_ends(m, in, true,
                    "nested spectrum file " + in.name() + " ends inside nested cycle " + std::to_string(w.specrec) +
                        " (one of the cycles before this run's, nest1.dat)" + matrix_end_text(w, in, r),
                    skipping);
}

// Passes over `cycles` cycles of nnest records; `cycle` is the number of the cycle
// being read when it returns.
std::optional<SpectrumRead> skip_cycles(WaveModel& m, int cycles, int& cycle, bool& failed, int skipping) {
  for (int c = 1; c <= cycles; ++c) {
    cycle = c;
    ++m.wave.specrec;
    for (int p = 1; p <= m.wave.nnest; ++p)
      if (const auto end = skip_point(m, failed, skipping); end || failed) return end;
  }
  cycle = std::max(cycles, 0) + 1;
  return std::nullopt;
}

// The record of a step of nested input: the cycles before this run's cycle (ncycnest)
// are passed over, then the first point's header line and matrix go to the step's
// record and the other points' to their own values and nestspec. With "nest.dat", input
// that runs out before the first point's header line starts again from the top and
// reads the cycle before the one that ran out (" *** Reset Input Spectrum to No." and
// its number, unless `skipping`); when not even the first cycle can be read the input
// ends inside it. Without "nest.dat" the end of the file at the first header is the
// end of the input (input_ends).
SpectrumRead nested_record(WaveModel& m, int skipping) {
  WaveState& w = m.wave;
  int cycle = 1;
  bool failed = false;
  if (const auto end = skip_cycles(m, w.ncycnest, cycle, failed, skipping)) return *end;
  ++w.specrec;
  if (!failed && !read_nested_header(w, *w.specin, 1)) {
    if (!w.lnest)
      return input_ends(m, *w.specin, false,
                        "nested spectrum file " + w.specin->name() + " ends after nested cycle " +
                            std::to_string(w.specrec - 1) + " (nested input is read once, without a reset)",
                        skipping);
    failed = true;
  }
  while (failed) {
    const int n = cycle;  // the cycle that could not be read
    if (n - 1 < 1)
      return input_ends(m, *w.specin, true,
                        "nested spectrum file " + w.specin->name() + " holds no complete cycle of " +
                            std::to_string(w.nnest) + " nested spectra after its frequencies",
                        skipping);
    if (skipping == 0) {
      wave_console(m, " ");
      wave_console(m, " *** Reset Input Spectrum to No. " + free_num(n - 1));
      wave_console(m, " ");
    }
    rewind_spectrum(m);
    failed = false;
    (void)skip_cycles(m, n - 2, cycle, failed, skipping);  // (with "nest.dat" a skip never ends the input)
    ++w.specrec;
    if (!failed && !read_nested_header(w, *w.specin, 1)) failed = true;
  }
  if (skipping == 0) announce_record(m);
  if (const auto end = read_matrix_of_record(m, *w.specin, point_text(w, 1), skipping)) return *end;

  // The other points of the cycle.
  for (int k = 2; k <= w.nnest; ++k) {
    RecordReader& in = *w.specin;
    const std::string point = point_text(w, k);
    if (!read_nested_header(w, in, k)) return input_ends(m, in, false, point + ", before its header line", skipping);
    const ListRead r = read_matrix_values(w, in);
    if (r.status == ListStatus::bad_value) unreadable(m, in, "the spectrum matrix");
    if (r.status == ListStatus::end_of_input)
      return input_ends(m, in, true, point + matrix_end_text(w, in, r), skipping);
    std::size_t q = 0;
    for (int f = 1; f <= w.nfreq; ++f)
      for (int d = 1; d <= w.ndir; ++d) w.nestspec(f, d, k) = static_cast<float>(w.readbuf[q++]);
  }
  return SpectrumRead::record;
}

// The next record of plain input: its header line and matrix. In run mode 3 the end of
// the file at the start of a record serves the first record again (the reset: " ***
// Reset Input Spectrum ***" unless `skipping`), its stamp raised by itms - 1.
SpectrumRead plain_record(WaveModel& m, int skipping) {
  WaveState& w = m.wave;
  bool begun = false;
  ++w.specrec;
  ListStatus s = read_plain_header(w, *w.specin, &begun);
  if (s == ListStatus::end_of_input && !begun && steered(m)) {
    if (skipping == 0) {
      wave_console(m, " ");
      wave_console(m, " *** Reset Input Spectrum ***");
      wave_console(m, " ");
    }
    rewind_spectrum(m);
    w.specrec = 1;
    s = read_plain_header(w, *w.specin, &begun);
    if (s == ListStatus::ok) w.istamp += w.itms - 1;
  }
  RecordReader& in = *w.specin;
  if (s == ListStatus::end_of_input) {
    const std::string file = "wave spectrum file " + in.name();
    if (!begun && w.specrec == 1)
      return input_ends(m, in, false, file + " holds no spectrum record after its frequencies", skipping);
    if (!begun)
      return input_ends(m, in, false, file + " ends after spectrum record " + std::to_string(w.specrec - 1), skipping);
    return input_ends(m, in, false,
                      file + " ends inside the header line of spectrum record " + std::to_string(w.specrec) +
                          " (line " + std::to_string(w.spechead) + ")",
                      skipping);
  }
  if (s == ListStatus::bad_value) unreadable(m, in, "the spectrum record header");

  if (skipping == 0) announce_record(m);
  if (const auto end =
          read_matrix_of_record(m, in, "wave spectrum file " + in.name() + " ends inside " + record_text(w), skipping))
    return *end;
  return SpectrumRead::record;
}

}  // namespace

namespace {

// The next value of a list-directed read: `fresh` starts it on a new record. Blank
// records are passed over; nullopt at the end of the file or at an item that is no
// number.
std::optional<double> next_listed(RecordReader& in, bool& fresh) {
  if (fresh) {
    fresh = false;
    if (!in.next_record()) return std::nullopt;
  }
  while (in.items_left() == 0)
    if (!in.next_record()) return std::nullopt;
  return in.next_real();
}

}  // namespace

void wave_check_spectrum_records(WaveModel& m) {
  const WaveState& w = m.wave;
  RecordReader in(w.specin->name());
  if (!in.ok()) return;
  const std::string& file = in.name();
  auto refuse = [&](const std::string& what, long record) {
    fatal(m.io, "ERROR: " + what + " on record " + std::to_string(record) + " of " + file, file, record);
  };
  auto check_wind = [&](double speed, long record) {
    if (std::fabs(speed) > kMaxWindSpeed)
      refuse("The wind speed " + free_num(speed) + " m/s is beyond any wind (at most " + free_num(kMaxWindSpeed) +
                 " m/s)",
             record);
  };

  // The two leading records, as the header read them.
  std::array<long long, 3> counts{};
  std::span<long long> c(counts.data(), w.ibnd != 0 ? 3u : 2u);
  std::array<double, 1> az{};
  std::vector<double> freqs(static_cast<std::size_t>(w.nfreq));
  if (!in.read_integers(c).ok() || (w.ibnd != 0 && !in.read_reals(az, true).ok()) || !in.read_reals(freqs).ok())
    return;

  // The file ends: a spectrum file without one complete record gives the wave model no
  // waves to run (an item that is not a number is left to the step reads; nested input
  // reports its own end).
  long complete = 0;
  const auto ended = [&](bool at_end) {
    if (!at_end || complete > 0 || w.ibnd != 0) return;
    fatal(m.io,
          "ERROR: The wave spectrum file " + file + " holds no complete spectrum record after its frequencies (a "
          "header line, then " + std::to_string(w.nfreq) + " x " + std::to_string(w.ndir) +
          " energy densities): the wave model has no waves to run",
          file, in.record_number());
  };
  // The time steps (records, with nested input cycles) whose energy densities are all
  // 0: their count and the first few (step, stamp, line of the header).
  struct Empty {
    long step;
    long long stamp;
    long line;
  };
  std::vector<Empty> empty;
  long nempty = 0;
  const int points = w.ibnd != 0 ? w.nnest : 1;
  const auto scan = [&] {
    while (true) {
      bool zero = true;
      Empty first{complete + 1, 0, 0};
      for (int p = 1; p <= points; ++p) {
        // The header line: istamp, wspd, ... (with nested input read as text).
        if (w.ibnd != 0) {
          if (!in.next_record()) return ended(true);
          const auto items = split_items(in.record().substr(0, std::min<std::size_t>(150, in.record().size())));
          const auto stamp = items.empty() ? std::nullopt : parse_integer(items[0]);
          const auto speed = items.size() > 1 && stamp ? parse_real(items[1]) : std::nullopt;
          if (speed) check_wind(*speed, in.record_number());
          if (p == 1) first.stamp = stamp.value_or(0), first.line = in.record_number();
        } else {
          std::array<long long, 1> stamp{};
          std::array<double, 4> head{};
          ListRead r = in.read_integers(stamp);
          first.stamp = stamp[0], first.line = in.record_number();
          if (r.ok()) r = in.read_reals(head, true);
          if (!r.ok()) return ended(r.status == ListStatus::end_of_input);
          check_wind(head[0], in.record_number());
        }
        // The matrix, frequency by frequency.
        bool fresh = true;
        for (int f = 1; f <= w.nfreq; ++f)
          for (int d = 1; d <= w.ndir; ++d) {
            const auto e = next_listed(in, fresh);
            if (!e) return ended(in.items_left() == 0);
            if (!(*e >= 0.0 && *e <= kMaxEnergyDensity))
              refuse("The energy density " + free_num(*e) + " of frequency " + std::to_string(f) + ", direction " +
                         std::to_string(d) + " lies outside 0 to " + free_num(kMaxEnergyDensity) + " m2/(Hz rad)",
                     in.record_number());
            if (*e != 0.0) zero = false;
          }
      }
      ++complete;
      if (zero && ++nempty <= kEmptyListed) empty.push_back(first);
    }
  };
  scan();

  // Records without energy run as calm input, which the user may not mean: said once.
  if (nempty == 0) return;
  const std::string step = w.ibnd != 0 ? "nested cycle" : "spectrum record";
  std::string list;
  for (const Empty& e : empty)
    list += (list.empty() ? "" : ", ") + (w.ibnd != 0 ? std::string("cycle ") : std::string("record ")) +
            std::to_string(e.step) + " (stamp " + std::to_string(e.stamp) + ", line " + std::to_string(e.line) + ")";
  if (nempty > kEmptyListed) list += " and " + std::to_string(nempty - kEmptyListed) + " more";
  m.io.say_both("WARNING: The wave spectrum file " + file + " holds no wave energy (every density 0) in " +
                std::to_string(nempty) + " of its " + std::to_string(complete) + " " + step + "s: " + list);
  m.io.say_both("  The wave model runs such a " + step +
                " as calm input from a seed of 1e-4 m2/(Hz rad) in one "
                "bin: without wind, on a grid deeper than 3 m, its step is calm, with waves of 0.01 m in every cell "
                "(docs/inputs.md)");
}

SpectrumRead WAVE_READ_SPECTRUM(WaveModel& m) {
  WaveState& w = m.wave;
  if (w.ipass == 2) return second_pass_record(m);
  if (w.ibnd >= 1) return nested_record(m, 0);
  return plain_record(m, 0);
}

void wave_skip_spectra(WaveModel& m, int runs) {
  WaveState& w = m.wave;
  const int itms = w.itms;
  for (int k = 1; k <= runs; ++k) {
    w.itms = k;  // the run whose records these are (the reset raises their stamps by it)
    const SpectrumRead r = w.ibnd >= 1 ? nested_record(m, runs) : plain_record(m, runs);
    HOV_VERIFY(r == SpectrumRead::record, "a steered skip meets the end of the spectrum input only to stop");
    if (w.iview == 1 && w.lwavspc == 1 && w.spc2in) (void)spc2_record(m, runs);
  }
  w.itms = itms;
}

}  // namespace hov
