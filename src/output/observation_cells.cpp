/*
 * Turns the cell ids of the observation groups into model cells and writes their values as text
 * time series. OBS_FILES_SETUP has to run first: it fills the file names, the kept cells and their
 * ids in m.out.obsgroup and writes the headers. WRITE_OBS_CELLS then tests each group against the
 * clock and appends its lines through append_line. Header and data walk the same kept list, so
 * column n belongs to the same cell in both. No stream stays open between lines.
 */
#include "output/observation_cells.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "model.h"
#include "output/run_inputs.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace hov {

namespace {

// Ids or values on one line at most.
constexpr int kPerLine = 255;

constexpr int kTimeSeries = 1, kFlowRate = 2, kTransport = 3, kBedComposition = 4;

// Whether variable j of group k has a file in this run.
bool applies(const Model& m, int k, int j) {
  if (k == kBedComposition) return m.sed.lsediment;
  if (k != kTransport) return true;
  // Variables 1 to 3 need sediment, variable 4 salinity. WRITE_OBS_CELLS repeats this choice and
  // the two must agree, because appending to a file that was not set up would create it without a
  // header.
  return j <= 3 ? m.sed.lsediment : m.sal.lsalinity;
}

std::ofstream open_file(Model& m, const std::string& name, std::ios::openmode mode) {
  std::ofstream f(native_path(name), std::ios::out | mode);
  if (!f) fatal(m.io, "ERROR: Could not open the observation-cell file " + name, name);
  return f;
}

void check_written(Model& m, std::ofstream& f, const std::string& name) {
  // Closing flushes the buffer, so a write that fails only then still shows in the stream state
  // tested next.
  f.close();
  if (!f) fatal(m.io, "ERROR: Could not write the observation-cell file " + name, name);
}

// "% time(hrs)" and the ids, I9 each, kPerLine to a line.
std::string header_text(const ObsCellGroup& g) {
  std::string text = "% time(hrs)";
  for (int n = 1; n <= g.ncells; ++n) {
    // With 300 ids the break comes before n = 256, as 255 % 255 = 0, and 45 ids go to the second
    // line.
    if (n > 1 && (n - 1) % kPerLine == 0) text += "\n% time(hrs)";
    text += fw::I(g.ids(n), 9);
  }
  return text + "\n";
}

// " " F10.4 time, then " " F9.4 per cell, kPerLine values to a line.
template <class Value>
void append_line(Model& m, const ObsCellGroup& g, int j, const Value& value_at) {
  std::string text = " " + fw::F(m.run.timehrs, 10, 4);
  for (int n = 1; n <= g.ncells; ++n) {
    if (n > 1 && (n - 1) % kPerLine == 0) text += "\n";
    text += " " + fw::F(value_at(g.cells(n)), 9, 4);
  }
  text += "\n";
  const std::string& name = g.filenames[static_cast<std::size_t>(j - 1)];
  std::ofstream f = open_file(m, name, std::ios::app);
  f << text;
  check_written(m, f, name);
}

// Keeps the ids that are grid records of active cells, as model cells; warns
// about each other id.
void convert_ids(Model& m, ObsCellGroup& g) {
  const GridState& grid = m.grid;
  Array1<int> cells(g.ncells), ids(g.ncells);
  int kept = 0;
  for (int n = 1; n <= g.ncells; ++n) {
    const int id = g.cells(n);
    // The range test comes before the lookup, so an id outside the grid records does not index
    // grid2cell; it gets 0 and fails the next test.
    const int c = id >= 1 && id <= grid.ncellsfull ? grid.grid2cell(id) : 0;
    if (c < 1 || c > grid.ncells) {
      m.io.say_both("WARNING: Observation cell " + std::to_string(id) + " of " + g.name +
                    " is not an active cell of the grid; it is ignored");
      continue;
    }
    ++kept;
    cells(kept) = c;
    ids(kept) = id;
  }
  // Up to here g.cells holds ids, afterwards model cells, so a second pass over the same group
  // would misread them.
  g.ncells = kept;
  g.cells.assign(kept);
  g.ids.assign(kept);
  for (int n = 1; n <= kept; ++n) {
    g.cells(n) = cells(n);
    g.ids(n) = ids(n);
  }
}

// Csus = idry Ct rsavg, rsavg = sum_k rsk Ctk / max(Ct, tiny).
float suspended_concentration(const Model& m, int c) {
  const SedimentState& s = m.sed;
  float sum = 0.0f;
  for (int k = 1; k <= s.nsed; ++k) sum += s.rsk(c, k) * s.Ctk(c, k);
  // The floor keeps the division defined where Ct is 0. With rsk 0.5 and 1, Ctk 1 and 3 and Ct 4,
  // the sum is 3.5, rsavg 0.875 and the result 3.5 for idry = 1.
  const float rsavg = sum / std::max(s.Ct(c), m.flow.tiny);
  return static_cast<float>(m.flow.idry(c)) * rsavg * s.Ct(c);
}

bool due(const Model& m, const ObsCellGroup& g) {
  // Has to come first: an inactive group has the increment -1, for which the remainder can be
  // below 0.5 too.
  if (!g.active) return false;
  // At 1800.3 s an increment of 600 leaves 0.3, so the group is due. An increment of 0 gives NaN,
  // which fails the comparison, so nothing is written.
  const float rem = std::fmod(static_cast<float>(m.run.timesec), g.increment);
  return rem < 0.5f;
}

}  // namespace

// Reads and writes: see the header.
void OBS_FILES_SETUP(Model& m) {
  OutputState& o = m.out;
  const std::string stem = std::string(fw::rtrim(m.run.flowpath)) + std::string(fw::rtrim(m.run.projname)) + "_";
  for (int k = 1; k <= kObsGroups; ++k) {
    ObsCellGroup& g = o.obsgroup(k);
    if (!g.active) {
      g.increment = -1.0f;
      continue;
    }
    g.nvar = static_cast<int>(g.varnames.size());
    g.units.assign(static_cast<std::size_t>(g.nvar), 0);
    g.filenames.assign(static_cast<std::size_t>(g.nvar), std::string());
    for (int j = 1; j <= g.nvar; ++j) {
      g.units[static_cast<std::size_t>(j - 1)] = 50 + k * j;
      g.filenames[static_cast<std::size_t>(j - 1)] = stem + std::string(fw::rtrim(g.varnames[j - 1])) + ".txt";
    }
    convert_ids(m, g);
    if (k == kBedComposition && !m.sed.lsediment)
      m.io.say_both("WARNING: Bed-composition observation cells need sediment transport; no file " +
                    g.filenames.front() + " is written");
    // Built after convert_ids, so that it lists the kept ids only.
    const std::string header = header_text(g);
    for (int j = 1; j <= g.nvar; ++j) {
      if (!applies(m, k, j)) continue;
      const std::string& name = g.filenames[static_cast<std::size_t>(j - 1)];
      if (o.coldstart && is_run_input(m, name))
        fatal(m.io, "ERROR: The observation-cell file " + name + " is an input of this run; it is not overwritten",
              name);
      // A hot start adds a further header below the lines already there.
      std::ofstream f = open_file(m, name, o.coldstart ? std::ios::trunc : std::ios::app);
      f << header;
      check_written(m, f, name);
    }
  }
}

// Reads and writes: see the header. Qx = h u, Qy = h v.
void WRITE_OBS_CELLS(Model& m) {
  const FlowState& f = m.flow;
  const SedimentState& s = m.sed;
  for (int k = 1; k <= kObsGroups; ++k) {
    const ObsCellGroup& g = m.out.obsgroup(k);
    if (!due(m, g)) continue;
    switch (k) {
      case kTimeSeries:
        append_line(m, g, 1, [&f](int c) { return f.u(c); });
        append_line(m, g, 2, [&f](int c) { return f.v(c); });
        append_line(m, g, 3, [&f](int c) { return f.eta(c); });
        break;
      case kFlowRate:
        append_line(m, g, 1, [&f](int c) { return f.h(c) * f.u(c); });
        append_line(m, g, 2, [&f](int c) { return f.h(c) * f.v(c); });
        break;
      case kTransport:
        if (s.lsediment) {
          append_line(m, g, 1, [&m](int c) { return suspended_concentration(m, c); });
          append_line(m, g, 2, [&s](int c) { return s.qtx(c); });
          append_line(m, g, 3, [&s](int c) { return s.qty(c); });
        }
        if (m.sal.lsalinity) append_line(m, g, 4, [&m](int c) { return m.sal.sal(c); });
        break;
      case kBedComposition:
        if (!s.lsediment) break;
        // The group has one file, so with nsed = 3 each output time adds three lines with the same
        // time, in size-class order.
        for (int n = 1; n <= s.nsed; ++n) append_line(m, g, 1, [&s, n](int c) { return s.pbk(c, n, 1); });
        break;
      default:
        break;
    }
  }
}

// Reads: the group's cells and files, timehrs. Writes: the file of variable j.
void WRITE_OBS_CELLS_OLD(Model& m, int k, int j, const Array1<float>& values) {
  append_line(m, m.out.obsgroup(k), j, [&values](int c) { return values(c); });
}

SummaryObservations summary_observations(const Model& m) {
  const OutputState& o = m.out;
  SummaryObservations obs;
  // The flag is set while the cards are read and setup does not clear it, so it stays true even if
  // every id was dropped.
  obs.any = o.lobscells;
  for (int k = 1; k <= kObsGroups; ++k)
    if (o.obsgroup(k).active) obs.increment[static_cast<std::size_t>(k - 1)] = o.obsgroup(k).increment;
  return obs;
}

}  // namespace hov
