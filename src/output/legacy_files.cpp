/*
 * Turns the grid, boundary and flow state of a run into five plain-text model files, and prepares
 * the names and the open cell table for a run that starts from such files. WRITE_ASCII_INPUT makes
 * sure that names and series tables exist, then calls one writer per file; each writer sends its
 * records through a LegacyFile and ends with close(), where a failed write is detected. The
 * readers take values by position, so the order of records, counts and blank separator lines must
 * stay in step with them.
 */
#include "output/legacy_files.h"

#include <charconv>
#include <fstream>
#include <memory>
#include <string>

#include "boundary/boundary_setup.h"
#include "model.h"
#include "output/run_inputs.h"
#include "output/tecplot_files.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/records.h"

namespace hov {

namespace {

using fw::F;
using fw::I;

// A legacy file being written: created (never over an input of the run),
// checked when closed.
class LegacyFile {
 public:
  LegacyFile(Model& m, const std::string& name) : m_(m), name_(name) {
    // The check has to come before the open, because opening with trunc empties an existing file
    // at once.
    if (is_run_input(m, name))
      fatal(m.io, "ERROR: The legacy model file " + name + " is an input of this run; it is not overwritten", name);
    out_.open(native_path(name), std::ios::out | std::ios::trunc);
    if (!out_) fatal(m.io, "ERROR: Could not create the legacy model file " + name, name);
  }
  // One record.
  void line(const std::string& text) { out_ << text << '\n'; }
  // Closes the file; a failed write stops the run.
  void close() {
    // Stream errors stay set, so one test after closing covers the earlier line() calls as well as
    // the buffered text flushed here. The stream's destructor would also close the file, but
    // without reporting a failure.
    out_.close();
    if (!out_) fatal(m_.io, "ERROR: Could not write the legacy model file " + name_, name_);
  }

 private:
  Model& m_;
  std::string name_;
  std::ofstream out_;
};

// A free-format real: the shortest text that reads back the same value.
std::string real(float v) {
  char buf[32];
  // to_chars writes no terminating null, so the end pointer it returns gives the string its
  // length.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// A free-format record: one blank before each item.
template <class... T>
std::string items(const T&... v) {
  // The fold below appends in argument order: items("3", "0.5") gives " 3 0.5".
  std::string s;
  ((s += " " + v), ...);
  return s;
}
std::string item(int v) { return std::to_string(v); }
std::string item(float v) { return real(v); }

// The friction column: the drag coefficient or Manning's n, else 0.
float friction(const Model& m, int i) {
  const FlowState& f = m.flow;
  if (f.ifrictype == FrictionType::drag) return f.cfrict(i);
  if (f.ifrictype == FrictionType::manning) return f.cmann(i);
  return 0.0f;
}

void write_geo(Model& m) {
  const GridState& g = m.grid;
  const FlowState& f = m.flow;
  LegacyFile out(m, m.out.geofile);
  // The reader sizes its arrays and loops from these two counts: cell records follow for
  // 1..ncellsD, face records only for 1..ncells.
  out.line(I(g.ncells, 12) + " " + I(g.ncellsD, 12));
  for (int i = 1; i <= g.ncellsD; ++i) {
    // The constant 0.0 fills the column that READ_GEO_BND loads as eta, so the present water level
    // is not carried over.
    out.line(I(i, 7) + " " + F(g.x(i), 14, 4) + " " + F(g.y(i), 14, 4) + " " + F(0.0, 8, 3) + " " + F(f.zb(i), 8, 3) +
             " " + F(friction(m, i), 6, 3));
    out.line(F(g.dx(i), 12, 6) + " " + F(g.dy(i), 12, 6) + " " + I(g.ncface(i), 3));
  }
  for (int i = 1; i <= g.ncells; ++i)
    for (int k = 1; k <= g.ncface(i); ++k)
      out.line(I(i, 8) + " " + I(g.cell2cell(i, k), 8) + " " + I(g.idirface(i, k), 3));
  // READ_GEO_BND passes over this blank line with skip_line before it reads the origin.
  out.line("");
  out.line(F(f.xorigin, 13, 4) + " " + F(f.yorigin, 13, 4) + " " + F(f.gridangle, 10, 4));
  out.close();
}

// A count (I5), the start indices (I6) and the entries (I8, I4) of one list.
void write_list(LegacyFile& out, int n, const Array1<int>* ptr, const Array1<int>& cell, const Array1<int>& face) {
  out.line(I(n, 5));
  if (ptr != nullptr)
    for (int j = 1; j <= n; ++j) out.line(I((*ptr)(j), 6));
  // Each index holds the last entry number of its list, so the final one is the total: indices 3
  // and 5 mean entries 1-3 and 4-5, hence five entry lines. Without indices n is itself the number
  // of entries.
  const int entries = ptr != nullptr ? (n > 0 ? (*ptr)(n) : 0) : n;
  for (int e = 1; e <= entries; ++e) out.line(I(cell(e), 8) + I(face(e), 4));
}

void write_bnd(Model& m) {
  const BoundaryState& b = m.bnd;
  LegacyFile out(m, m.out.bndfile);
  // read_bnd expects this order: walls, flux, water level, cross-shore. An empty list still writes
  // its count of 0 and its separator.
  write_list(out, b.nwallbnd, nullptr, b.iwallbnd_cell, b.iwallbnd_face);
  out.line("");
  write_list(out, b.nqbnd, &b.iqbnd_ptr, b.iqbnd_cell, b.iqbnd_face);
  out.line("");
  write_list(out, b.nwsebnd, &b.iwsebnd_ptr, b.iwsebnd_cell, b.iwsebnd_face);
  out.line("");
  write_list(out, b.ncsbnd, &b.icsbnd_ptr, b.icsbnd_cell, b.icsbnd_face);
  out.close();
}

// Entries of boundary j of a series table (0 when the table has none).
int entries(const LegacySeries& t, int j) { return t.ptr.size() > j ? t.ptr(j) - t.ptr(j - 1) : 0; }

void write_riv(Model& m) {
  const BoundaryState& b = m.bnd;
  const LegacySeries& t = b.qseries;
  LegacyFile out(m, m.out.rivfile);
  out.line(items(item(b.nqbnd)));
  out.line(items(item(t.ntimes)));
  for (int j = 1; j <= b.nqbnd; ++j) {
    const int n = entries(t, j);
    out.line("");
    out.line(items(item(j)));
    out.line(items(item(n), item(b.qangle(j)), item(b.qpow(j))));
    // Entries are numbered through the whole table: with ptr(j - 1) = 4 and n = 2 the loop covers
    // 5 and 6. Times are held in seconds, so 7200 goes out as 2 hours.
    for (int e = t.ptr(j - 1) + 1; e <= t.ptr(j - 1) + n; ++e)
      out.line(items(item(t.times(e) / 3600.0f), item(t.vals(e))));
  }
  out.close();
}

void write_wse(Model& m) {
  const BoundaryState& b = m.bnd;
  const LegacySeries& t = b.wseseries;
  LegacyFile out(m, m.out.wsefile);
  out.line(items(item(b.nwsebnd)));
  out.line(items(item(t.ntimes)));
  // Counts the string blocks so that the tidal block takes the next number: 3 after two strings, 1
  // when lwsebc is false. read_wse stops on a number out of sequence.
  int blocks = 0;
  if (b.lwsebc) {
    for (int s = 1; s <= b.nwsestr; ++s) {
      const int n = entries(t, s);
      out.line("");
      out.line(I(s, 3));
      out.line(I(n, 5) + " " + I(b.ibndkind(s), 3));
      for (int e = t.ptr(s - 1) + 1; e <= t.ptr(s - 1) + n; ++e)
        out.line(F(t.times(e) / 3600.0f, 10, 4) + " " + F(t.vals(e), 10, 4));
      ++blocks;
    }
  }
  if (b.ltide) {
    out.line("");
    out.line(items(item(blocks + 1)));
    // Kind 2 makes read_wse hand the count to read_tide, so it is the number of constituents, not
    // of series entries.
    out.line(I(b.ntide, 5) + " " + I(2, 3));
    for (int k = 1; k <= b.ntide; ++k)
      out.line(fw::A(b.tidename(k), 4) + " " + fw::PE(b.tideamp(k), 15, 6) + " " + fw::PE(b.tidephase(k), 15, 6) + " ");
  }
  out.close();
}

void write_flp(Model& m) {
  const FlowState& f = m.flow;
  const RunState& r = m.run;
  const float dt = r.dtcard;
  // A step count already set wins; otherwise the ramp hours are converted and truncated: 2 h at dt
  // = 900 s gives 8 steps. A zero dt gives 0 instead of a division by zero.
  const int nramp = f.nramp > 0 ? f.nramp : (dt > 0.0f ? static_cast<int>(3600.0f * r.rampdur / dt) : 0);
  LegacyFile out(m, m.out.flpfile);
  out.line(I(f.iyr, 4) + "," + I(f.imonth, 2) + " ," + I(f.iday, 2) + " ," + I(f.ihour, 2) +
           " !YYYY,MM,DD,HH, Simulation start time");
  out.line(I(0, 2) + std::string(12, ' ') + "!0-mstar, toggle, 0-cold start, 1-hot start");
  out.line(I(f.turbul, 2) + std::string(12, ' ') + "!turbul, toggle, 1-Falconer, 2-Parabolic Model, 3-Subgrid Model");
  out.line(F(f.cvisbot, 4, 2) + " " + F(f.cvishor, 4, 2) + "     !cvisbot,cvishor, Turbulence model coefficients");
  out.line(I(f.maxit, 4) + std::string(10, ' ') + "!maxit, Maximum number of iterations, integer");
  out.line(F(dt, 8, 1) + std::string(6, ' ') + "!dtime, Hydro time step, seconds");
  out.line(F(f.stime, 8, 1) + std::string(6, ' ') + "!stime, Starting time, seconds");
  out.line(F(r.stimet, 10, 1) + std::string(4, ' ') + "!stimet, End time, seconds");
  out.line(I(nramp, 3) + std::string(11, ' ') + "!nramp, Ramp period, iterations");
  // Only these three coefficients are stored; READ_FLP sets relax(1) and relax(10) to constants
  // itself.
  out.line(F(f.relax(2), 3, 1) + "," + F(f.relax(3), 3, 1) + "," + F(f.relax(8), 3, 1) +
           "   !Relaxation coefficients for u, v, and p");
  out.line(I(static_cast<int>(f.nsolv), 3) + std::string(11, ' ') +
           "!nsolv, Solver, 1-Gauss-Seidel, 2-GS with SOR, 3-BiCGSTAB, 4-GMRES");
  out.line(I(f.ndsch, 3) + std::string(11, ' ') + "!ndsch, Convection scheme, 1-hybrid,  2-exponential, 3-hlpa");
  // The last three numbers are literals, not taken from m.flow; READ_FLP loads them into grav,
  // ewall and vonkarman.
  out.line(F(f.rhow, 6, 1) + "," + F(f.viskin, 10, 6) +
           ",9.81,8.432,0.41    !densit,viscos,grav,elog,cappa, Parameters");
  out.line(F(f.fcoriolis, 11, 8) + "   !fcoriolis,  Corriolis Coefficient");
  out.line(F(f.hmin, 4, 2) + std::string(10, ' ') + "!hmin, Minimum water depth, m");
  out.line(I(m.wind.mwindefct ? 1 : 0, 3) + std::string(11, ' ') + "!mwindefct, Include wind effects");
  out.line(F(f.cviswav, 6, 3) + "," + F(f.cvisbrk, 6, 3) + " !viscosity coef due to waves");
  out.line(I(static_cast<int>(f.ifrictype), 3) + std::string(11, ' ') + "!bottom friction coeficient option");
  out.close();
}

// flowpath + the project name up to its first blank.
std::string legacy_stem(const Model& m) {
  const std::string& p = m.run.projname;
  // Without a blank, find returns npos and substr keeps the whole name. No separator is inserted,
  // so flowpath must bring its own.
  return std::string(fw::rtrim(m.run.flowpath)) + p.substr(0, p.find(' '));
}

void name_files(Model& m) {
  const std::string stem = legacy_stem(m);
  OutputState& o = m.out;
  o.geofile = stem + ".geo";
  o.bndfile = stem + ".bnd";
  o.rivfile = stem + ".riv";
  o.wsefile = stem + ".wse";
  o.flpfile = stem + ".flp";
}

}  // namespace

// Reads and writes: see the header.
void ASCII_FILE_NAMES(Model& m) {
  m.io.con.say("Case name for this run: " + std::string(fw::rtrim(m.run.projname)));
  name_files(m);
  const std::string stem = legacy_stem(m);
  m.run.hisfile = stem + ".his";
  m.run.datfile = stem + ".dat";
  // The reader stays open in the model because read_geo_header takes the first record and
  // READ_GEO_BND continues from there, then releases it.
  m.out.geounit = std::make_shared<RecordReader>(native_path(m.out.geofile));
  if (!m.out.geounit->ok()) fatal(m.io, "ERROR: Could not open the legacy cell table " + m.out.geofile, m.out.geofile);
  if (m.out.ltecplot) open_tecplot_history(m);
}

// Reads and writes: see the header.
void WRITE_ASCII_INPUT(Model& m) {
  // An empty geofile stands for all five names, which name_files sets together.
  if (m.out.geofile.empty()) name_files(m);
  BoundaryState& b = m.bnd;
  // Must precede write_riv and write_wse, which index the tables' ptr arrays.
  if ((b.nqstr > 0 && b.qseries.ptr.empty()) || (b.nwsestr > 0 && b.wseseries.ptr.empty())) BND_SERIES_TABLE(m);
  write_geo(m);
  write_bnd(m);
  write_riv(m);
  write_wse(m);
  write_flp(m);
}

}  // namespace hov
