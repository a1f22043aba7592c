#include "output/legacy_readers.h"

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "boundary/tidal_constituents.h"
#include "core/text_and_dates.h"
#include "model.h"
#include "platform/paths.h"
#include "platform/records.h"

namespace hov {

namespace {

// A legacy file read list-directed; any failure stops the run naming the file
// and the line.
class LegacyReader {
 public:
  LegacyReader(Model& m, RecordReader& in) : m_(m), in_(in) {}

  [[noreturn]] void fail(const std::string& what) {
    fatal(m_.io,
          "ERROR: Could not read " + what + " from line " + std::to_string(in_.record_number()) +
              " of the legacy model file " + in_.name(),
          in_.name(), in_.record_number());
  }
  // Values of one read statement (they may run on over lines).
  std::vector<double> reals(std::size_t n, const char* what) {
    std::vector<double> v(n);
    if (!in_.read_reals(v).ok()) fail(what);
    return v;
  }
  double real(const char* what) { return reals(1, what)[0]; }
  std::vector<long long> integers(std::size_t n, const char* what) {
    std::vector<long long> v(n);
    if (!in_.read_integers(v).ok()) fail(what);
    return v;
  }
  long long integer(const char* what) { return integers(1, what)[0]; }
  // A value read that must lie in lo..hi.
  int in_range(long long v, long long lo, long long hi, const char* what) {
    if (v < lo || v > hi) fail(what);
    return static_cast<int>(v);
  }
  // A count, never negative.
  int count(const char* what) { return in_range(integer(what), 0, kMaxCount, what); }
  // A number in lo..hi on a line of its own.
  int within(const char* what, long long lo, long long hi) { return in_range(integer(what), lo, hi, what); }
  static constexpr long long kMaxCount = 1'000'000'000;
  // Passes over one line (the separator lines).
  void skip_line() {
    if (!in_.next_record()) fail("a separator line");
  }
  long line() const { return in_.record_number(); }
  // An item of text (a constituent code) at the start of the next record.
  std::string word(const char* what) {
    if (!in_.next_nonblank_record()) fail(what);
    return *in_.next_item();
  }
  // The rest of the current record, after word().
  double next_real(const char* what) {
    const auto v = in_.next_real();
    if (!v) fail(what);
    return *v;
  }

 private:
  Model& m_;
  RecordReader& in_;
};

RecordReader open_legacy(Model& m, const std::string& name) {
  RecordReader r(native_path(name));
  if (!r.ok()) fatal(m.io, "ERROR: Could not open the legacy model file " + name, name);
  return r;
}

// Stops with a message of the legacy readers' own, naming file and line.
[[noreturn]] void legacy_stop(Model& m, const std::vector<std::string>& lines, const std::string& file, long line) {
  fatal(m.io, lines, file, line);
}

// One boundary list of the ".bnd" file: entries of cell and face slot, the
// direction of each from idirface.
void read_entries(Model& m, LegacyReader& r, int n, Array1<int>& cell, Array1<int>& face, Array1<int>& dir) {
  const GridState& g = m.grid;
  cell.assign(n, 0);
  face.assign(n, 0);
  dir.assign(n, 0);
  for (int e = 1; e <= n; ++e) {
    const auto v = r.integers(2, "a boundary cell and face slot");
    cell(e) = r.in_range(v[0], 1, g.ncells, "a boundary cell");
    face(e) = r.in_range(v[1], 1, g.ncface(cell(e)), "a face slot");
    dir(e) = g.idirface(cell(e), face(e));
  }
}

// A list with start indices (0:n, element 0 = 0) read one per line.
int read_pointers(LegacyReader& r, int n, Array1<int>& ptr) {
  ptr.assign(n + 1, 0, 0);
  for (int j = 1; j <= n; ++j) ptr(j) = r.within("a start index", ptr(j - 1), LegacyReader::kMaxCount);
  return ptr(n);
}

void read_bnd(Model& m) {
  BoundaryState& b = m.bnd;
  RecordReader in = open_legacy(m, m.out.bndfile);
  LegacyReader r(m, in);
  b.nwallbnd = r.count("the number of wall faces");
  if (b.nwallbnd > 0) read_entries(m, r, b.nwallbnd, b.iwallbnd_cell, b.iwallbnd_face, b.iwallbnd_dir);
  r.skip_line();
  b.nqbnd = r.count("the number of flux boundaries");
  if (b.nqbnd > 0) {
    const int n = read_pointers(r, b.nqbnd, b.iqbnd_ptr);
    read_entries(m, r, n, b.iqbnd_cell, b.iqbnd_face, b.iqbnd_dir);
  }
  r.skip_line();
  b.nwsebnd = r.count("the number of water-level segments");
  if (b.nwsebnd > 0) {
    const int n = read_pointers(r, b.nwsebnd, b.iwsebnd_ptr);
    read_entries(m, r, n, b.iwsebnd_cell, b.iwsebnd_face, b.iwsebnd_dir);
    b.etabnd.assign(n, 0.0f);
  }
  r.skip_line();
  b.ncsbnd = r.count("the number of cross-shore strings");
  if (b.ncsbnd > 0) {
    b.icsbnd_seg.assign(b.ncsbnd, 0);
    b.icsbnd_wse.assign(b.ncsbnd, 0);
    const int n = read_pointers(r, b.ncsbnd, b.icsbnd_ptr);
    b.ucsbnd.assign(n, 0.0f);
    b.vcsbnd.assign(n, 0.0f);
    b.etacsbnd.assign(n, 0.0f);
    read_entries(m, r, n, b.icsbnd_cell, b.icsbnd_face, b.icsbnd_dir);
  }
}

// Lines 1 and 2 of a series file: the boundary count (not used: the lists
// read before rule) and the total of entries; the table sized for n boundaries.
void read_series_head(LegacyReader& r, int n, LegacySeries& t, const char* what) {
  (void)r.integer(what);
  t.ptr.assign(n + 1, 0, 0);
  t.ntimes = r.count("the total number of entries");
  t.times.assign(t.ntimes, 0.0f);
  t.vals.assign(t.ntimes, 0.0f);
}

// The entries of boundary j, one line of time (h, kept in s) and value each.
void read_series_entries(LegacyReader& r, LegacySeries& t, int j, const char* what) {
  for (int e = t.ptr(j - 1) + 1; e <= t.ptr(j); ++e) {
    const auto v = r.reals(2, what);
    t.times(e) = static_cast<float>(v[0] * 3600.0);
    t.vals(e) = static_cast<float>(v[1]);
  }
}

void read_riv(Model& m) {
  BoundaryState& b = m.bnd;
  RecordReader in = open_legacy(m, m.out.rivfile);
  LegacyReader r(m, in);
  const int nq = b.nqbnd;
  for (Array1<float>* a : {&b.qbnd, &b.qangle, &b.qpow}) a->assign(nq, 0.0f);
  LegacySeries& t = b.qseries;
  read_series_head(r, nq, t, "the number of flux boundaries");
  for (int j = 1; j <= nq; ++j) {
    r.skip_line();
    const long long no = r.integer("the boundary number");
    if (no != j)
      legacy_stop(m, {"In riv file, sequence of River No. " + std::to_string(no) + "  is wrong"}, in.name(), r.line());
    const auto head = r.reals(3, "the entry count, angle and exponent");
    if (head[0] < 0 || head[0] != std::floor(head[0])) r.fail("the entry count");
    const int n = static_cast<int>(head[0]);
    b.qangle(j) = static_cast<float>(head[1]);
    b.qpow(j) = static_cast<float>(head[2]);
    t.ptr(j) = t.ptr(j - 1) + n;
    if (t.ntimes < t.ptr(j)) legacy_stop(m, {"The Total Number in line 2 of *.riv is less"}, in.name(), r.line());
    read_series_entries(r, t, j, "a time and discharge");
  }
}

// The tidal constituents of a kind-2 segment: code, amplitude, phase per line.
void read_tide(Model& m, LegacyReader& r, int n) {
  BoundaryState& b = m.bnd;
  b.ntide = n;
  b.tidename.assign(n);
  for (Array1<float>* a : {&b.tideamp, &b.tidephase, &b.tidespeed, &b.tidenodef, &b.tideeqarg}) a->assign(n, 0.0f);
  b.tidespecies.assign(n, 0);
  for (int k = 1; k <= n; ++k) {
    b.tidename(k) = r.word("a constituent code");
    b.tideamp(k) = static_cast<float>(r.next_real("a constituent amplitude"));
    b.tidephase(k) = static_cast<float>(r.next_real("a constituent phase"));
  }
  TIDE_CHECK_LIST(m);
}

// The kind-3 segment k: a value, an interval (h, kept in s), three values per
// boundary cell of the segment.
void read_kind3(Model& m, LegacyReader& r, int k) {
  BoundaryState& b = m.bnd;
  OutputState& o = m.out;
  const int total = b.iwsebnd_ptr(b.nwsebnd);
  for (Array1<float>* a : {&b.ubnd, &b.vbnd, &b.ubnd0, &b.vbnd0}) a->assign(total, 0.0f);
  o.wse3value = static_cast<float>(r.real("the value of the kind-3 segment"));
  o.wse3interval = static_cast<float>(r.real("the interval of the kind-3 segment") * 3600.0);
  const int cells = b.iwsebnd_ptr(k) - b.iwsebnd_ptr(k - 1);
  o.wse3cells.assign(3, cells, 0.0f);
  for (int c = 1; c <= cells; ++c) {
    const auto v = r.reals(3, "the values of a boundary cell");
    for (int q = 1; q <= 3; ++q) o.wse3cells(q, c) = static_cast<float>(v[static_cast<std::size_t>(q - 1)]);
  }
}

void read_wse(Model& m) {
  BoundaryState& b = m.bnd;
  RecordReader in = open_legacy(m, m.out.wsefile);
  LegacyReader r(m, in);
  const int nw = b.nwsebnd;
  b.wsebnd.assign(nw, 0.0f);
  b.ibndkind.assign(nw, 0);
  LegacySeries& t = b.wseseries;
  read_series_head(r, nw, t, "the number of water-level segments");
  for (int k = 1; k <= nw; ++k) {
    r.skip_line();
    const long long no = r.integer("the segment number");
    if (no != k)
      legacy_stop(m, {"In WSE file, sequence of WSE No. " + std::to_string(no) + "  is wrong"}, in.name(), r.line());
    const auto head = r.integers(2, "the entry count and boundary kind");
    const int n = r.in_range(head[0], 0, LegacyReader::kMaxCount, "the entry count");
    const int kind = r.in_range(head[1], -LegacyReader::kMaxCount, LegacyReader::kMaxCount, "the boundary kind");
    b.ibndkind(k) = kind;
    t.ptr(k) = t.ptr(k - 1) + n;
    if (t.ntimes < t.ptr(k) && kind != 2)
      legacy_stop(m, {"Total Number in line 2 of *.wse is less"}, in.name(), r.line());
    if (kind == 1) {
      read_series_entries(r, t, k, "a time and water level");
    } else if (kind == 2) {
      read_tide(m, r, n);
    } else if (kind == 3) {
      if (k != nw)
        legacy_stop(m, {"Limit only one WSE boundary as type 3", "and it should be arranged as the last WSE"},
                    in.name(), r.line());
      read_kind3(m, r, k);
    }
  }
}

}  // namespace

// Reads: m.out.geounit. Writes: see the header.
void read_geo_header(Model& m) {
  HOV_VERIFY(m.out.geounit != nullptr, "ASCII_FILE_NAMES opens the cell table first");
  LegacyReader r(m, *m.out.geounit);
  GridState& g = m.grid;
  const auto n = r.integers(2, "the numbers of cells");
  g.ncells = r.in_range(n[0], 0, LegacyReader::kMaxCount, "the number of active cells");
  g.ncellsD = r.in_range(n[1], g.ncells, LegacyReader::kMaxCount, "the number of cells");
  const int nd = g.ncellsD;
  for (Array1<float>* a : {&g.x, &g.y, &g.dx, &g.dy, &m.flow.eta, &m.flow.zb, &m.flow.p, &m.flow.cmann})
    a->assign(nd, 0.0f);
  g.ncface.assign(nd, 0);
  g.cell2cell.assign(nd, kMaxFaces, 0);
  g.idirface.assign(nd, kMaxFaces, 0);
}

// Reads: the cell table after its first record, the ".bnd" file, grav.
// Writes: see the header. p = grav eta.
void READ_GEO_BND(Model& m) {
  GridState& g = m.grid;
  FlowState& f = m.flow;
  LegacyReader r(m, *m.out.geounit);
  for (int i = 1; i <= g.ncellsD; ++i) {
    const auto v = r.reals(6, "a cell line");
    g.x(i) = static_cast<float>(v[1]);
    g.y(i) = static_cast<float>(v[2]);
    f.eta(i) = static_cast<float>(v[3]);
    f.zb(i) = static_cast<float>(v[4]);
    f.cmann(i) = static_cast<float>(v[5]);
    f.p(i) = f.grav * f.eta(i);
    const auto d = r.reals(3, "a cell size and face count");
    g.dx(i) = static_cast<float>(d[0]);
    g.dy(i) = static_cast<float>(d[1]);
    if (d[2] != std::floor(d[2])) r.fail("a face count");
    g.ncface(i) = r.in_range(static_cast<long long>(d[2]), 0, kMaxFaces, "a face count");
  }
  for (int i = 1; i <= g.ncells; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      const auto v = r.integers(3, "a face line");
      g.cell2cell(i, k) = r.in_range(v[1], 0, g.ncellsD, "a neighbour cell");
      g.idirface(i, k) = r.in_range(v[2], 0, kMaxFaces, "a face direction");
    }
  }
  r.skip_line();
  const auto o = r.reals(3, "the origin and orientation");
  g.xoriginfl = static_cast<float>(o[0]);
  g.yoriginfl = static_cast<float>(o[1]);
  g.anglefl = static_cast<float>(o[2]);
  m.out.geounit.reset();
  read_bnd(m);
}

// Reads: the ".flp" file, ncellsD. Writes: see the header.
void READ_FLP(Model& m) {
  FlowState& f = m.flow;
  RunState& run = m.run;
  RecordReader in = open_legacy(m, m.out.flpfile);
  LegacyReader r(m, in);
  const auto date = r.reals(4, "the start date");
  f.iyr = static_cast<int>(date[0]);
  f.imonth = static_cast<int>(date[1]);
  f.iday = static_cast<int>(date[2]);
  f.ihour = static_cast<int>(date[3]);
  f.jhour0 = f.ihour + 24 * JULIAN_DAY(f.iyr, f.imonth, f.iday);
  f.jhouryear = 24 * JULIAN_DAY(f.iyr, 1, 1);
  m.out.legacystart = static_cast<int>(r.integer("the start kind"));
  f.turbul = static_cast<int>(r.integer("the turbulence model"));
  const auto cvis = r.reals(2, "the turbulence coefficients");
  f.cvisbot = static_cast<float>(cvis[0]);
  f.cvishor = static_cast<float>(cvis[1]);
  f.maxit = static_cast<int>(r.integer("the iteration limit"));
  run.dtime = static_cast<float>(r.real("the time step"));
  f.stime = static_cast<float>(r.real("the starting time"));
  run.stimet = static_cast<float>(r.real("the end time"));
  f.nramp = static_cast<int>(r.integer("the ramp period"));
  run.rampdur = static_cast<float>(f.nramp) * run.dtime / 3600.0f;
  run.dtcard = run.dtime;
  f.relax(1) = 1.0f;
  f.relax(10) = 0.6f;
  const auto relax = r.reals(3, "the relaxation coefficients");
  f.relax(2) = static_cast<float>(relax[0]);
  f.relax(3) = static_cast<float>(relax[1]);
  f.relax(8) = static_cast<float>(relax[2]);
  f.nsolv = static_cast<MatrixSolver>(r.within("the solver", 0, 5));
  f.ndsch = static_cast<int>(r.integer("the convection scheme"));
  const auto c = r.reals(5, "the physical parameters");
  f.rhow = static_cast<float>(c[0]);
  f.viskin = static_cast<float>(c[1]);
  f.grav = static_cast<float>(c[2]);
  f.ewall = static_cast<float>(c[3]);
  f.vonkarman = static_cast<float>(c[4]);
  f.sqrtgrav = std::sqrt(f.grav);
  f.vis.assign(m.grid.ncellsD, f.viskin);
  f.fcoriolis = static_cast<float>(r.real("the Coriolis coefficient"));
  f.hmin = static_cast<float>(r.real("the minimum depth"));
  const long long wind = r.integer("the wind control number");
  if (wind != 0 && wind != 1)
    legacy_stop(m, {"Wind control number only 0 or 1 allowed", "Check file *.fwp"}, in.name(), r.line());
  m.wind.mwindefct = wind == 1;
  const auto wav = r.reals(2, "the wave viscosity coefficients");
  f.cviswav = static_cast<float>(wav[0]);
  f.cvisbrk = static_cast<float>(wav[1]);
  f.ifrictype = static_cast<FrictionType>(r.within("the friction option", 0, 4));
}

// Reads: nqbnd, nwsebnd, iwsebnd_ptr, the ".riv" and ".wse" files. Writes: see the header.
void READ_RIV_WSE(Model& m) {
  if (m.bnd.nqbnd > 0) read_riv(m);
  if (m.bnd.nwsebnd >= 1) read_wse(m);
}

// Reads: qseries, timesec, ramp. Writes: qbnd.
//   q = Q(a) for t <= T(a); Q(b) for t > T(b);
//   Q(e) + (Q(e+1) - Q(e)) (t - T(e)) / (T(e+1) - T(e)) for T(e) < t <= T(e+1); times ramp.
void RIVER_FLUX_INTERP(Model& m) {
  BoundaryState& b = m.bnd;
  const LegacySeries& s = b.qseries;
  const float t = static_cast<float>(m.run.timesec);
  for (int j = 1; j <= b.nqbnd; ++j) {
    const int a = s.ptr(j - 1) + 1, last = s.ptr(j);
    if (last < a) continue;  // a boundary without a series keeps its discharge
    float q = s.vals(a);
    if (t > s.times(last)) {
      q = s.vals(last);
    } else {
      for (int e = a; e < last; ++e) {
        if (s.times(e) < t && t <= s.times(e + 1)) {
          q = s.vals(e) + (s.vals(e + 1) - s.vals(e)) * (t - s.times(e)) / (s.times(e + 1) - s.times(e));
          break;
        }
      }
    }
    b.qbnd(j) = q * m.run.ramp;
  }
}

}  // namespace hov
