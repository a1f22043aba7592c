#include "boundary/tidal_constituents.h"

#include <cmath>
#include <numbers>

#include "boundary/nodal_table.h"
#include "core/card_values.h"
#include "model.h"
#include "platform/format.h"

namespace hov {

namespace {

// Speeds in degrees per hour as the table holds them (32-bit values).
constexpr FixedArray1<Constituent, 37> kTable{{{
    {"M2", 28.984104f, 2},   {"S2", 30.000002f, 2},  {"N2", 28.43973f, 2},    {"K1", 15.041069f, 1},
    {"M4", 57.96821f, 4},    {"O1", 13.943036f, 1},  {"M6", 86.95232f, 6},    {"MK3", 44.025173f, 3},
    {"S4", 60.000004f, 4},   {"MN4", 57.423832f, 4}, {"NU2", 28.512583f, 2},  {"S6", 90.0f, 6},
    {"MU2", 27.968208f, 2},  {"2N2", 27.895355f, 2}, {"OO1", 16.139101f, 1},  {"LDA2", 29.455626f, 2},
    {"S1", 15.000002f, 1},   {"M1", 14.496693f, 1},  {"J1", 15.585444f, 1},   {"MM", 0.544375f, 0},
    {"SSA", 0.082137f, 0},   {"SA", 0.041067f, 0},   {"MSF", 1.015896f, 0},   {"MF", 1.098033f, 0},
    {"RHO1", 13.471514f, 1}, {"Q1", 13.398661f, 1},  {"T2", 29.958935f, 2},   {"R2", 30.041065f, 2},
    {"2Q1", 12.854287f, 1},  {"P1", 14.958932f, 1},  {"2SM2", 31.015896f, 2}, {"M3", 43.47616f, 3},
    {"L2", 29.528479f, 2},   {"2MK3", 42.92714f, 3}, {"K2", 30.082138f, 2},   {"M8", 115.93642f, 8},
    {"MS4", 58.984104f, 4},
}}};

// The code of a constituent line: characters 19.. of its first word (the first
// 18, "TIDAL_CONSTITUENT_", are not examined), at most four, without trailing blanks.
std::string line_code(const std::string& word) {
  if (word.size() <= 18) return {};
  return std::string(fw::rtrim(word.substr(18, 4)));
}

[[noreturn]] void unknown_constituent(Model& m, const std::string& code, const std::string& file, long line) {
  fatal(
      m.io,
      {"Error: the following constituent is not available" + code, "-- Correct or remove this constituent and restart"},
      file, line);
}

// Phase reduced to 0..2 pi in 64-bit arithmetic, then stored as a 32-bit real.
float reduced_phase(double phi) {
  double r = std::fmod(phi, 2.0 * std::numbers::pi);
  if (r < 0.0) r += 2.0 * std::numbers::pi;
  return static_cast<float>(r);
}

void allocate_constituents(BoundaryState& b) {
  b.ntide = 0;
  b.tidename.assign(kMaxTide, std::string());
  b.tidespeed.assign(kMaxTide, 0.0f);
  b.tideamp.assign(kMaxTide, 0.0f);
  b.tidephase.assign(kMaxTide, 0.0f);
  b.tidenodef.assign(kMaxTide, 1.0f);
  b.tideeqarg.assign(kMaxTide, 0.0f);
  b.tidespecies.assign(kMaxTide, 0);
}

}  // namespace

const FixedArray1<Constituent, 37>& constituent_table() { return kTable; }

int constituent_number(std::string_view code) {
  const std::string_view c = fw::rtrim(code);
  for (int k = 1; k <= kTable.size(); ++k)
    if (!c.empty() && kTable(k).code == c) return k;
  return 0;
}

bool nodal_row(int year, FixedArray1<float, 37>& f, FixedArray1<float, 37>& vu) {
  f.fill(1.0f);
  vu.fill(0.0f);
  if (year < kNodalFirstYear || year > kNodalLastYear) return false;
  const int row = year - kNodalFirstYear;
  for (int k = 1; k <= kNumConstituents; ++k) {
    f(k) = nodal_factor[row][k - 1];
    vu(k) = nodal_argument[row][k - 1];
  }
  return true;
}

// Reads: the card file after the TIDAL_CONSTITUENTS_BEGIN line. Writes: m.bnd's
// ntide and constituent arrays (name, speed, species, amplitude, phase), m.run.iline.
// Remark lines inside the block are passed over. A card that is no constituent
// line before TIDAL_CONSTITUENTS_END stops the run (the block was never closed),
// and so does an amplitude or phase that cannot be a tide's; the end of the file
// inside the block warns and keeps the constituents read.
void READ_TIDE_CARDS(Model& m) {
  BoundaryState& b = m.bnd;
  HOV_VERIFY(m.run.cards != nullptr, "no card file is open");
  RecordReader& r = *m.run.cards;
  const std::string& file = r.name();
  const long begin = r.record_number();
  const std::string block = "The tidal constituent block that begins on line " + std::to_string(begin) + " of " + file;
  allocate_constituents(b);
  b.tideprepared = false;
  for (int n = 1; n <= kMaxTide;) {
    if (!r.next_nonblank_record()) {
      m.io.say_both("WARNING: " + block +
                    " has no TIDAL_CONSTITUENTS_END; its constituents up to the end of the file are used");
      return;
    }
    require_text_line(m);
    ++m.run.iline;
    const std::string word = r.items().front();
    if (word.starts_with('!') || word.starts_with('#')) continue;
    const std::string code = line_code(word);
    if (code == "_END") return;  // TIDAL_CONSTITUENTS_END, consumed here
    if (!word.starts_with("TIDAL_CONSTITUENT_"))
      fatal(m.io,
            "ERROR: " + block + " has no TIDAL_CONSTITUENTS_END: line " + std::to_string(r.record_number()) +
                " holds card " + word,
            file, r.record_number());
    const int k = constituent_number(code);
    if (k == 0) unknown_constituent(m, code, file, r.record_number());
    r.reread();
    (void)r.next_item();
    const auto a = r.next_real();
    const auto p = r.next_real();
    if (!a || !p) card_error(m, word, "A tidal constituent line needs its amplitude and phase");
    const double amp = *a, phase = *p;
    // The largest tidal range on Earth is about 16 m (Bay of Fundy): an amplitude of
    // more than 100 m is no tide.
    constexpr double kMaxAmplitude = 100.0;
    if (!(std::fabs(amp) <= kMaxAmplitude))
      card_refuse(m, word, "is beyond any tidal amplitude: " + card_number(amp) + " m (at most " +
                               card_number(kMaxAmplitude) + " m)");
    // Beyond a million degrees a 32-bit real no longer holds a phase to a tenth of a degree.
    constexpr double kMaxPhase = 1.0e6;
    if (!(std::fabs(phase) <= kMaxPhase))
      card_refuse(m, word, "is beyond any tidal phase: " + card_number(phase) + " degrees (at most " +
                               card_number(kMaxPhase) + " either way)");
    const Constituent& c = kTable(k);
    b.ntide = n;
    b.tidename(n) = code;
    b.tidespeed(n) = c.speed;
    b.tidespecies(n) = c.species;
    b.tideamp(n) = static_cast<float>(amp);
    b.tidephase(n) = static_cast<float>(phase);
    ++n;
  }
  m.io.con.say("Tidal Constituents read");
}

// Reads: m.flow.iyr, m.bnd.ntide, tidename. Writes: m.bnd.tidenodef, tideeqarg.
void TIDE_YEAR_FACTORS(Model& m) {
  BoundaryState& b = m.bnd;
  if (b.ntide <= 0) return;
  FixedArray1<float, 37> f{}, vu{};
  if (!nodal_row(m.flow.iyr, f, vu) && b.ltidecorr) {
    m.io.say_both("WARNING: No nodal corrections for the start year " + std::to_string(m.flow.iyr) +
                  " (the table holds " + std::to_string(kNodalFirstYear) + " to " + std::to_string(kNodalLastYear) +
                  ")");
    m.io.say_both("         Node factors 1 and equilibrium arguments 0 are used");
  }
  for (int n = 1; n <= b.ntide; ++n) {
    const int k = constituent_number(b.tidename(n));
    b.tidenodef(n) = f(k);
    b.tideeqarg(n) = vu(k);
  }
}

// Reads: m.bnd's constituents and ltidecorr, m.flow.jhour0, jhouryear, deg2rad.
// Writes: m.bnd.tidespeed (rad/h), tideamp, tidephase (rad), tideprepared.
//   omega = speed deg2rad;  with corrections: phi = (V0+u - g) deg2rad + omega dh,
//   A = A f;  without: phi = g deg2rad.  The boundary then sums A cos(omega t + phi).
void TIDE_PREPARE(Model& m) {
  BoundaryState& b = m.bnd;
  HOV_VERIFY(!b.tideprepared, "the tidal constituents are converted once per run");
  b.tideprepared = true;
  const float deg2rad = m.flow.deg2rad;
  const double dh = static_cast<double>(m.flow.jhour0 - m.flow.jhouryear);
  for (int n = 1; n <= b.ntide; ++n) {
    b.tidespeed(n) = b.tidespeed(n) * deg2rad;
    const double omega = b.tidespeed(n);
    if (b.ltidecorr) {
      const double g = b.tidephase(n);
      b.tidephase(n) = reduced_phase((static_cast<double>(b.tideeqarg(n)) - g) * deg2rad + omega * dh);
      b.tideamp(n) = b.tideamp(n) * b.tidenodef(n);
    } else {
      b.tidephase(n) = reduced_phase(static_cast<double>(b.tidephase(n)) * deg2rad);
    }
  }
}

// Reads: m.flow.iyr, m.bnd.ntide, tidename. Writes: m.bnd.tidespeed, tidespecies,
// tidenodef, tideeqarg; console lines.
void TIDE_CHECK_LIST(Model& m) {
  BoundaryState& b = m.bnd;
  FixedArray1<float, 37> f{}, vu{};
  (void)nodal_row(m.flow.iyr, f, vu);
  m.io.con.say("Reading Tidal Constituents");
  for (int n = 1; n <= b.ntide; ++n) {
    const std::string code(fw::rtrim(b.tidename(n)));
    const int k = constituent_number(code);
    if (k == 0) unknown_constituent(m, code, {}, 0);
    b.tidespeed(n) = kTable(k).speed;
    b.tidespecies(n) = kTable(k).species;
    b.tidenodef(n) = f(k);
    b.tideeqarg(n) = vu(k);
    m.io.con.say("--Using " + code + " constituent");
  }
  m.io.con.say("Finished Reading Tidal Constituents");
}

void TIDE_YEAR_LOOKUP(int year, FixedArray1<std::string, 37>& codes, FixedArray1<float, 37>& speeds,
                      FixedArray1<int, 37>& species, FixedArray1<float, 37>& nodef, FixedArray1<float, 37>& eqarg) {
  (void)nodal_row(year, nodef, eqarg);
  for (int k = 1; k <= kTable.size(); ++k) {
    codes(k) = std::string(kTable(k).code);
    speeds(k) = kTable(k).speed;
    species(k) = kTable(k).species;
  }
}

// Reads: m.bnd's prepared constituents, m.run.timehrs, m.flow.deg2rad.
//   sum_k A_k L(s_k) cos(omega_k t + s_k lambda + phi_k)
float TIDE_POTENTIAL(const Model& m, float latitude, float longitude) {
  const BoundaryState& b = m.bnd;
  const double lat = static_cast<double>(latitude) * m.flow.deg2rad;
  const double lambda = static_cast<double>(longitude) * m.flow.deg2rad;
  const double c2 = std::cos(lat) * std::cos(lat);
  double sum = 0.0;
  for (int n = 1; n <= b.ntide; ++n) {
    const int s = b.tidespecies(n);
    double factor = 0.0;
    if (s == 0) factor = 1.5 * c2 - 1.0;
    if (s == 1) factor = std::sin(2.0 * lat);
    if (s == 2) factor = c2;
    sum += b.tideamp(n) * factor *
           std::cos(static_cast<double>(b.tidespeed(n)) * m.run.timehrs + s * lambda + b.tidephase(n));
  }
  return static_cast<float>(sum);
}

}  // namespace hov
