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

[[noreturn]] void unreadable(WaveModel& m, const RecordReader& in, const std::string& what) {
  fatal(m.io, "ERROR: Could not read " + what + " on record " + std::to_string(in.record_number()) + " of " + in.name(),
        in.name(), in.record_number());
}

// Reads the record header istamp, wspd, wdir, fpk, wlev as one list-directed read.
ListStatus read_plain_header(WaveState& w, RecordReader& in) {
  std::array<long long, 1> stamp{};
  ListRead r = in.read_integers(stamp);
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
ListStatus read_matrix_values(WaveState& w, RecordReader& in) {
  const auto n = static_cast<std::size_t>(w.nfreq * w.ndir);
  if (w.readbuf.size() < n) w.readbuf.resize(n);  // (sized once by the header)
  std::span<double> v(w.readbuf.data(), n);
  return in.read_reals(v).status;
}

// Reads the nfreq x ndir matrix into spec, frequency by frequency.
ListStatus read_matrix(WaveState& w, RecordReader& in) {
  const ListStatus s = read_matrix_values(w, in);
  if (s != ListStatus::ok) return s;
  std::size_t k = 0;
  for (int f = 1; f <= w.nfreq; ++f)
    for (int d = 1; d <= w.ndir; ++d) w.spec(f, d) = static_cast<float>(w.readbuf[k++]);
  return ListStatus::ok;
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

// The matrix of a record: nothing when it was read, the end of input inside it
// otherwise; a value that is not a number stops the run.
std::optional<SpectrumRead> read_matrix_of_record(WaveModel& m, RecordReader& in) {
  WaveState& w = m.wave;
  const ListStatus s = read_matrix(w, in);
  if (s == ListStatus::bad_value) unreadable(m, in, "the spectrum matrix");
  if (s == ListStatus::end_of_input) return SpectrumRead::end_message;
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
  w.freq.fill(0.0f);
  for (int k = 1; k <= w.nfreq; ++k) w.freq(k) = static_cast<float>(f[static_cast<std::size_t>(k - 1)]);
  // (The header of "spec.out" is written where the output files are opened.)
}

namespace {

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

  // "wave.spc": index, wind speed, wind direction, peak frequency; a header that cannot
  // be read keeps the previous values.
  RecordReader& in = *w.spc2in;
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
    wave_console(m, " Wave Spc Input Index = " + free_num(index[0]));
  }
  if (const auto end = read_matrix_of_record(m, in)) return *end;
  return SpectrumRead::record;
}

// Passes over one point's record (header line and matrix) of a cycle being skipped.
// With "nest.dat" the header is read as text and an end of file or a value that is not
// a number gives false (the reset follows); without it the header is passed as one line
// (an end of file there stops the run) and an end of file in the matrix ends the input.
std::optional<SpectrumRead> skip_point(WaveModel& m, bool& failed) {
  WaveState& w = m.wave;
  RecordReader& in = *w.specin;
  if (!in.next_record()) {
    if (w.lnest) {
      failed = true;
      return std::nullopt;
    }
    unreadable(m, in, "a nested header line (end of file)");
  }
  const ListStatus s = read_matrix_values(w, in);
  if (s == ListStatus::ok) return std::nullopt;
  if (w.lnest) {
    failed = true;
    return std::nullopt;
  }
  if (s == ListStatus::bad_value) unreadable(m, in, "the spectrum matrix");
  return SpectrumRead::end_message;
}

// Passes over `cycles` cycles of nnest records; `cycle` is the number of the cycle
// being read when it returns.
std::optional<SpectrumRead> skip_cycles(WaveModel& m, int cycles, int& cycle, bool& failed) {
  for (int c = 1; c <= cycles; ++c) {
    cycle = c;
    for (int p = 1; p <= m.wave.nnest; ++p)
      if (const auto end = skip_point(m, failed); end || failed) return end;
  }
  cycle = std::max(cycles, 0) + 1;
  return std::nullopt;
}

// The record of a step of nested input: the cycles before this run's cycle (ncycnest)
// are passed over, then the first point's header line and matrix go to the step's
// record and the other points' to their own values and nestspec. With "nest.dat", input
// that runs out before the first point's header line starts again from the top and
// reads the cycle before the one that ran out (" *** Reset Input Spectrum to No." and
// its number); when not even the first cycle can be read the input ends with the
// message. Without "nest.dat" the end of the file at the first header ends quietly.
SpectrumRead nested_record(WaveModel& m) {
  WaveState& w = m.wave;
  int cycle = 1;
  bool failed = false;
  if (const auto end = skip_cycles(m, w.ncycnest, cycle, failed)) return *end;
  if (!failed && !read_nested_header(w, *w.specin, 1)) {
    if (!w.lnest) return SpectrumRead::end_quietly;
    failed = true;
  }
  while (failed) {
    const int n = cycle;  // the cycle that could not be read
    if (n - 1 < 1) return SpectrumRead::end_message;
    wave_console(m, " ");
    wave_console(m, " *** Reset Input Spectrum to No. " + free_num(n - 1));
    wave_console(m, " ");
    rewind_spectrum(m);
    failed = false;
    (void)skip_cycles(m, n - 2, cycle, failed);  // (with "nest.dat" a skip never ends the input)
    if (!failed && !read_nested_header(w, *w.specin, 1)) failed = true;
  }
  announce_record(m);
  if (const auto end = read_matrix_of_record(m, *w.specin)) return *end;

  // The other points of the cycle.
  for (int k = 2; k <= w.nnest; ++k) {
    RecordReader& in = *w.specin;
    if (!read_nested_header(w, in, k)) return SpectrumRead::end_quietly;
    const ListStatus s = read_matrix_values(w, in);
    if (s == ListStatus::bad_value) unreadable(m, in, "the spectrum matrix");
    if (s == ListStatus::end_of_input) return SpectrumRead::end_message;
    std::size_t q = 0;
    for (int f = 1; f <= w.nfreq; ++f)
      for (int d = 1; d <= w.ndir; ++d) w.nestspec(f, d, k) = static_cast<float>(w.readbuf[q++]);
  }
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
  const int points = w.ibnd != 0 ? w.nnest : 1;
  while (true) {
    for (int p = 1; p <= points; ++p) {
      // The header line: istamp, wspd, ... (with nested input read as text).
      if (w.ibnd != 0) {
        if (!in.next_record()) return ended(true);
        const auto items = split_items(in.record().substr(0, std::min<std::size_t>(150, in.record().size())));
        const auto speed = items.size() > 1 && parse_integer(items[0]) ? parse_real(items[1]) : std::nullopt;
        if (speed) check_wind(*speed, in.record_number());
      } else {
        std::array<long long, 1> stamp{};
        std::array<double, 4> head{};
        ListRead r = in.read_integers(stamp);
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
        }
    }
    ++complete;
  }
}

SpectrumRead WAVE_READ_SPECTRUM(WaveModel& m) {
  WaveState& w = m.wave;
  if (w.ipass == 2) return second_pass_record(m);

  if (w.ibnd >= 1) return nested_record(m);

  ListStatus s = read_plain_header(w, *w.specin);
  if (s == ListStatus::end_of_input && steered(m)) {
    wave_console(m, " ");
    wave_console(m, " *** Reset Input Spectrum ***");
    wave_console(m, " ");
    rewind_spectrum(m);
    s = read_plain_header(w, *w.specin);
    if (s == ListStatus::end_of_input) return SpectrumRead::end_message;
    if (s == ListStatus::ok) w.istamp += w.itms - 1;
  }
  if (s == ListStatus::end_of_input) return SpectrumRead::end_quietly;
  if (s == ListStatus::bad_value) unreadable(m, *w.specin, "the spectrum record header");

  announce_record(m);
  if (const auto end = read_matrix_of_record(m, *w.specin)) return *end;
  return SpectrumRead::record;
}

}  // namespace hov
