/*
 * Gathers one salinity series per open boundary string at the start of a run, turns the series
 * into values at the clock, and fills the ghost cells around the grid from their inner neighbours.
 * SAL_BND_READ must come first, since it sizes the records and values that SAL_BND_VALUES then
 * walks through. Each record remembers the interval it last used, so successive times are found
 * without searching from the start. SAL_BND_GHOSTS uses none of the series: it works on the
 * salinity field alone and has to follow whatever changed that field.
 */
#include "salinity/salinity_boundary.h"

#include <hdf5.h>

#include <span>
#include <string>

#include "core/data_file_access.h"
#include "datafile/xmdf.h"
#include "model.h"

namespace hov {

namespace {

// One boundary string that must carry a salinity series.
struct StringSource {
  // Points into m.bnd, as does the cell list below, so a source is valid only while the boundary
  // strings stay unchanged.
  const std::string* path;  // group in the model parameters file
  const Array1<int>* cells;
  int ncells;
  const char* message;
};

// The kind's message, the file and group and the reason, then a wait and the stop.
[[noreturn]] void series_stop(Model& m, const StringSource& src, const std::string& why) {
  const std::string& file = m.run.paramsfile;
  m.io.say_both(src.message);
  m.io.say_both("       " + why);
  m.io.say_both("       in group \"" + *src.path + "\" of the model parameters file " + file);
  m.io.con.say("Press <RETURN> to continue");
  wait_and_stop(m.io, src.message, file);
}

// Sizes are checked before the values they govern are used; every failed check ends in
// series_stop, so a returned record is complete.
SalStr read_series(Model& m, const StringSource& src) {
  ReadOnlyDataFile data(m.run.paramsfile);
  if (!data.ok()) series_stop(m, src, "The file " + open_failure_cause(m.run.paramsfile, data.status()));
  hid_t group = -1;
  if (data.open_group(*src.path, group) < 0) series_stop(m, src, "The group is missing");

  const auto count = [&](const char* name) {
    int n = 0;
    XfStatus err = 0;
    XF_GET_PROPERTY_NUMBER(group, name, n, err);
    if (err < 0) series_stop(m, src, std::string("Missing dataset \"") + name + "\"");
    return n;
  };
  const auto reals = [&](const char* name, int n) {
    Array1<float> v(n);
    XfStatus err = 0;
    XF_READ_PROPERTY_FLOAT(group, name, n, std::span<float>(v.data(), v.storage().size()), err);
    if (err < 0) series_stop(m, src, std::string("Could not read the reals of dataset \"") + name + "\"");
    return v;
  };

  SalStr s;
  s.ntimes = count("Sal_Times");
  if (s.ntimes < 1) series_stop(m, src, "Dataset \"Sal_Times\" holds no time");
  const int nvals = count("Salinity");
  // Both arrays are read with the length ntimes, so the two counts must agree first.
  if (nvals != s.ntimes)
    series_stop(m, src,
                "Dataset \"Salinity\" holds " + std::to_string(nvals) + " values where \"Sal_Times\" holds " +
                    std::to_string(s.ntimes));
  s.times = reals("Sal_Times", s.ntimes);
  s.vals = reals("Salinity", s.ntimes);
  // Strict increase keeps the divisor in salinity_at above zero: times 0, 6, 6 stop at i = 3. The
  // negated comparison also stops on a NaN.
  for (int i = 2; i <= s.ntimes; ++i)
    if (!(s.times(i) > s.times(i - 1))) series_stop(m, src, "The times of dataset \"Sal_Times\" do not increase");
  s.nscells = count("Cells");
  if (s.nscells != src.ncells)
    series_stop(m, src,
                "Dataset \"Cells\" holds " + std::to_string(s.nscells) + " cells where the boundary string has " +
                    std::to_string(src.ncells));
  s.cells.assign(s.nscells);
  // Only the count of "Cells" is taken from the file; the cell numbers themselves are those of the
  // boundary string.
  for (int j = 1; j <= s.nscells; ++j) s.cells(j) = (*src.cells)(j);
  s.itime = 1;
  return s;
}

}  // namespace

// Reads m.bnd and the model parameters file; writes m.sal nsalstr, salstr, salbnd.
void SAL_BND_READ(Model& m) {
  const BoundaryState& b = m.bnd;
  // The order of the pushes fixes the record numbers: two water-level strings, the tidal string
  // and one flux string become records 1, 2, 3 and 4.
  std::vector<StringSource> sources;
  if (b.lwsebc)
    for (int i = 1; i <= b.nwsestr; ++i)
      sources.push_back({&b.wsebc(i).path, &b.wsebc(i).cells, b.wsebc(i).ncells,
                         "ERROR: Salinity must be specified at all wse boundary conditions"});
  if (b.ltide)
    sources.push_back({&b.tidestrname.path, &b.itidecell, b.ntidecell,
                       "ERROR: Salinity must be specified at tidal continuent boundary conditions"});
  if (b.lmwsebc)
    for (int i = 1; i <= b.nmwsestr; ++i)
      sources.push_back({&b.mwsebc(i).path, &b.mwsebc(i).cells, b.mwsebc(i).ncells,
                         "ERROR: Salinity must be specified at multi-wse boundary conditions"});
  if (b.lqbc)
    for (int i = 1; i <= b.nqstr; ++i)
      sources.push_back({&b.qbc(i).path, &b.qbc(i).cells, b.qbc(i).ncells,
                         "ERROR: Salinity must be specified at all flux boundary conditions"});

  SalinityState& s = m.sal;
  s.nsalstr = static_cast<int>(sources.size());
  s.salstr.assign(s.nsalstr);
  // The values stay zero until SAL_BND_VALUES is called for a time.
  s.salbnd.assign(s.nsalstr, 0.0f);
  for (int i = 1; i <= s.nsalstr; ++i) s.salstr(i) = read_series(m, sources[static_cast<std::size_t>(i - 1)]);
}

// salbnd = (1 − f)·vals(i) + f·vals(i + 1), f = (t − times(i))/(times(i + 1) − times(i)),
// with the interval i advanced while t + small ≥ times(i + 1); held at the ends.
float salinity_at(SalStr& s, double t, float small) {
  const int n = s.ntimes;
  if (n == 1 || t <= s.times(1)) return s.vals(1);
  // The search stops at n - 1 so that times(i + 1) exists. As it resumes from the stored interval,
  // the times passed for one record must not decrease.
  int i = s.itime;
  while (i < n - 1 && t + small >= s.times(i + 1)) ++i;
  s.itime = i;
  if (t >= s.times(n)) return s.vals(n);
  // With times 0, 6, 12 and values 30, 20, 26, t = 9 moves i to 2 and gives f = 0.5, hence 23.
  const double f = (t - s.times(i)) / (static_cast<double>(s.times(i + 1)) - s.times(i));
  return static_cast<float>((1.0 - f) * s.vals(i) + f * s.vals(i + 1));
}

// Reads m.run.timehrs, m.flow.small; writes m.sal salbnd and the records' itime.
void SAL_BND_VALUES(Model& m) {
  SalinityState& s = m.sal;
  for (int i = 1; i <= s.nsalstr; ++i) s.salbnd(i) = salinity_at(s.salstr(i), m.run.timehrs, m.flow.small);
}

void SAL_BND_GHOSTS(Model& m) {
  const BoundaryState& b = m.bnd;
  const GridState& g = m.grid;
  auto& sal = m.sal.sal;
  // Copying the cell's own value across the face leaves no salinity difference between cell and
  // ghost.
  const auto copy = [&](const Array1<int>& cell, const Array1<int>& face, int first, int last) {
    for (int e = first; e <= last; ++e) sal(g.cell2cell(cell(e), face(e))) = sal(cell(e));
  };
  // The pointer of the last boundary is the end of the whole entry list, so one call covers all
  // flux boundaries; the guard avoids looking up a pointer when there are none.
  if (b.nqbnd > 0) copy(b.iqbnd_cell, b.iqbnd_face, 1, b.iqbnd_ptr(b.nqbnd));
  copy(b.iwallbnd_cell, b.iwallbnd_face, 1, b.nwallbnd);
  if (b.nwsebnd > 0) copy(b.iwsebnd_cell, b.iwsebnd_face, 1, b.iwsebnd_ptr(b.nwsebnd));
  if (b.ncsbnd > 0) copy(b.icsbnd_cell, b.icsbnd_face, 1, b.icsbnd_ptr(b.ncsbnd));
}

}  // namespace hov
