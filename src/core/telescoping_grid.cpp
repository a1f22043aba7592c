#include "core/telescoping_grid.h"

#include <algorithm>
#include <array>
#include <map>
#include <cmath>
#include <limits>

#include "core/file_names.h"
#include "core/hydro_settings.h"
#include "model.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/records.h"

namespace hov {

namespace {

[[noreturn]] void tel_error(Model& m, const std::string& path, long line, const std::string& detail) {
  fatal(m.io, std::vector<std::string>{"ERROR reading telescoping file " + path, detail}, path, line);
}

std::string record_at(int k, long line) {
  return "Record " + std::to_string(k) + " (line " + std::to_string(line) + ")";
}

// One cell record of the file as read.
struct TelLine {
  long long id = 0;
  float x = 0, y = 0, dx = 0, dy = 0, depth = 0;
  FixedArray1<int, 8> slot{};
  long line = 0;
};

// A cell record from the reader's current line; false when an item is missing or
// is not a number of its kind.
bool read_cell_record(RecordReader& in, TelLine& r) {
  const auto id = in.next_integer();
  if (!id) return false;
  r.id = *id;
  const auto x = in.next_real(), y = in.next_real(), dx = in.next_real(), dy = in.next_real();
  if (!x || !y || !dx || !dy) return false;
  for (int& s : r.slot) {
    const auto v = in.next_integer();
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return false;
    s = static_cast<int>(*v);
  }
  const auto depth = in.next_real();
  if (!depth) return false;
  r.x = static_cast<float>(*x);
  r.y = static_cast<float>(*y);
  r.dx = static_cast<float>(*dx);
  r.dy = static_cast<float>(*dy);
  r.depth = static_cast<float>(*depth);
  r.line = in.record_number();
  return true;
}

constexpr const char* kSideName[] = {"", "north", "east", "south", "west"};

// True when cell b borders side d (1 north, 2 east, 3 south, 4 west) of cell a:
// its centre lies half the two sizes beyond that side and the two cells share
// part of the side, to a tenth of the smallest size (the tolerance of the face
// geometry; 32-bit centres far from the origin carry rounding).
bool borders(const GridRecords& r, int a, int b, int d) {
  const bool ns = d == 1 || d == 3;
  const float sign = (d == 1 || d == 2) ? 1.0f : -1.0f;
  const float across = ns ? r.y(b) - r.y(a) : r.x(b) - r.x(a);
  const float along = ns ? r.x(b) - r.x(a) : r.y(b) - r.y(a);
  const float sa = ns ? r.dy(a) : r.dx(a), sb = ns ? r.dy(b) : r.dx(b);  // sizes across the side
  const float la = ns ? r.dx(a) : r.dy(a), lb = ns ? r.dx(b) : r.dy(b);  // sizes along it
  const float tol = 0.1f * std::min({sa, sb, la, lb});
  return std::fabs(sign * across - 0.5f * (sa + sb)) <= tol && std::fabs(along) < 0.5f * (la + lb) - tol;
}

// The neighbour slots must describe a grid: no record is its own neighbour or
// fills both slots of one side; an active cell has a finite centre, a positive
// size and a finite depth; an active neighbour borders the side its slot names
// and names the cell back on its opposite side; no two active cells share a
// centre. The first fault stops the run naming the record and its line.
void check_tel_records(Model& m, const std::string& path, const GridRecords& rec, const Array1<long>& line_of) {
  const int nrec = rec.count();
  auto line = [&](int k) { return line_of(k); };
  auto stop = [&](int k, const std::string& what) { tel_error(m, path, line(k), record_at(k, line(k)) + ": " + what); };
  for (int k = 1; k <= nrec; ++k) {
    for (int s = 1; s <= 8; ++s) {
      const int v = rec.nbrec(k, s);
      if (v == k) stop(k, "neighbour slot " + std::to_string(s) + " names the record itself");
      if (s % 2 == 1 && v > 0 && rec.nbrec(k, s + 1) == v)
        stop(k, "neighbour slots " + std::to_string(s) + " and " + std::to_string(s + 1) + " (its " +
                    kSideName[(s + 1) / 2] + " side) both name record " + std::to_string(v));
    }
    if (rec.active(k) == 0) continue;
    if (!std::isfinite(rec.x(k)) || !std::isfinite(rec.y(k)))
      stop(k, "the centre " + fw::G(rec.x(k)) + ", " + fw::G(rec.y(k)) + " is not a pair of numbers");
    if (!(std::isfinite(rec.dx(k)) && rec.dx(k) > 0.0f && std::isfinite(rec.dy(k)) && rec.dy(k) > 0.0f))
      stop(k, "the cell size " + fw::G(rec.dx(k)) + " x " + fw::G(rec.dy(k)) + " must be finite and positive");
    if (!std::isfinite(rec.depth(k))) stop(k, "the depth " + fw::G(rec.depth(k)) + " is not a number");
  }
  std::map<std::pair<float, float>, int> centres;
  for (int k = 1; k <= nrec; ++k) {
    if (rec.active(k) == 0) continue;
    const auto [it, added] = centres.emplace(std::pair{rec.x(k), rec.y(k)}, k);
    if (!added)
      stop(k, "its centre " + fw::G(rec.x(k)) + ", " + fw::G(rec.y(k)) + " is that of record " +
                  std::to_string(it->second) + " (line " + std::to_string(line(it->second)) + ")");
  }
  for (int k = 1; k <= nrec; ++k) {
    if (rec.active(k) == 0) continue;
    for (int s = 1; s <= 8; ++s) {
      const int v = rec.nbrec(k, s);
      if (v <= 0 || rec.active(v) == 0) continue;
      const int d = (s + 1) / 2;
      if (!borders(rec, k, v, d))
        stop(k, "record " + std::to_string(v) + " in neighbour slot " + std::to_string(s) + " does not border the " +
                    kSideName[d] + " side of the cell (its centre is " + fw::G(rec.x(v)) + ", " + fw::G(rec.y(v)) +
                    ")");
      const int o = FaceDirTable::iopposite(d);
      if (rec.nbrec(v, 2 * o - 1) != k && rec.nbrec(v, 2 * o) != k)
        stop(k, "record " + std::to_string(v) + " (line " + std::to_string(line(v)) + ") is its " + kSideName[d] +
                    " neighbour, but does not name record " + std::to_string(k) + " on its " + kSideName[o] + " side");
    }
  }
}

}  // namespace

GridRecords read_tel_records(Model& m, const std::string& path, Array1<long>& line_of) {
  RecordReader in(native_path(path));
  if (!in.ok()) fatal(m.io, "ERROR: Could not open telescoping grid file " + path, path);

  long n = -1;
  if (in.next_record() && in.next_nonblank_record()) {
    const bool numbers = in.next_real() && in.next_real() && in.next_real();
    const auto v = in.next_integer();
    if (numbers && v && *v >= 0 && *v <= std::numeric_limits<int>::max()) n = static_cast<long>(*v);
  }
  if (n < 0)
    tel_error(m, path, in.record_number(),
              "Line 2 must hold three numbers and then the number of cell records (0 or more)");

  // Records are gathered one by one, so that a wrong count in a short file does
  // not allocate for records that are not there.
  Array1<TelLine> lines;
  for (long k = 1; k <= n; ++k) {
    if (!in.next_nonblank_record())
      tel_error(m, path, in.record_number(),
                "The file ends after " + std::to_string(k - 1) + " of " + std::to_string(n) + " cell records");
    TelLine r;
    if (!read_cell_record(in, r))
      tel_error(m, path, in.record_number(),
                record_at(static_cast<int>(k), in.record_number()) +
                    " cannot be read: it needs an id, x, y, dx, dy, eight neighbour slots and the depth");
    lines.push_back(r);
  }

  // Ids name the cells to the user and to the files made from the grid: two
  // records with one id make a grid in which a cell cannot be told from another.
  std::map<long long, int> ids;
  for (int k = 1; k <= lines.size(); ++k) {
    const TelLine& r = lines(k);
    const auto [it, added] = ids.emplace(r.id, k);
    if (!added)
      tel_error(m, path, r.line,
                record_at(k, r.line) + ": its id " + std::to_string(r.id) + " is that of record " +
                    std::to_string(it->second) + " (line " + std::to_string(lines(it->second).line) + ")");
  }

  const int nrec = static_cast<int>(n);
  GridRecords rec(nrec);
  rec.source = path;
  line_of.assign(nrec, 0);
  for (int k = 1; k <= nrec; ++k) {
    const TelLine& r = lines(k);
    line_of(k) = r.line;
    rec.x(k) = r.x;
    rec.y(k) = r.y;
    rec.dx(k) = r.dx;
    rec.dy(k) = r.dy;
    rec.depth(k) = r.depth;
    // Inactive: the depth is the marker -999.
    rec.active(k) = std::fabs(r.depth + 999.0f) < m.flow.tiny ? 0 : 1;
    for (int s = 1; s <= 8; ++s) {
      const int v = r.slot(s);
      if (v < 0 || v > nrec)
        tel_error(m, path, r.line,
                  record_at(k, r.line) + ": neighbour slot " + std::to_string(s) + " holds " + std::to_string(v) +
                      "; it must be 0 or a record number 1 to " + std::to_string(nrec));
      rec.nbrec(k, s) = v;
    }
  }

  // The face tables hold six faces: at most two sides of a cell may have two.
  for (int k = 1; k <= nrec; ++k) {
    if (rec.active(k) == 0) continue;
    int faces = 0;
    for (int s = 1; s <= 7; s += 2) {
      int a = rec.nbrec(k, s), b = rec.nbrec(k, s + 1);
      plan_side(rec.active, a, b);
      faces += (a != 0) + (b != 0);
    }
    if (faces > kMaxFaces) {
      const long line = line_of(k);
      tel_error(m, path, line,
                record_at(k, line) + ": the cell would have " + std::to_string(faces) +
                    " faces; at most two of its sides may have two neighbours");
    }
  }
  check_tel_records(m, path, rec, line_of);
  return rec;
}

void READ_TELGRID(Model& m) {
  const std::string& path = m.run.telfile;
  Array1<long> line_of;
  GridRecords rec = read_tel_records(m, path, line_of);
  number_cells(m, rec);

  GridState& g = m.grid;
  g.recline = line_of;
  g.ncoordi = 0;
  g.ncoordj = 0;
  // No rows and columns on a telescoping grid; the arrays exist so that every
  // reader of them finds zeros.
  g.icell.assign(g.ncellsD, 0);
  g.jcell.assign(g.ncellsD, 0);

  if (const int n = first_isolated_cell(g); n > 0) {
    const FlowState& f = m.flow;
    const float a = f.gridangle * f.deg2rad;
    const float xg = f.xorigin + g.x(n) * std::cos(a) - g.y(n) * std::sin(a);
    const float yg = f.yorigin + g.x(n) * std::sin(a) + g.y(n) * std::cos(a);
    const std::string msg = "ERROR: Invalid ocean cell at id=" + fw::I(g.mapid(n), 6);
    m.io.line_both(msg);
    m.io.say_both("   Coordinates: " + fw::F(xg, 0, 3) + "  " + fw::F(yg, 0, 3));
    PRESS_RETURN(m);
    throw RunStop(msg, 1, path, line_of(g.mapid(n)));
  }
}

}  // namespace hov
