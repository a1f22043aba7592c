#include "core/telescoping_grid.h"

#include <cmath>
#include <limits>

#include "core/file_names.h"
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
  float x = 0, y = 0, dx = 0, dy = 0, depth = 0;
  FixedArray1<int, 8> slot{};
  long line = 0;
};

// A cell record from the reader's current line; false when an item is missing or
// is not a number of its kind.
bool read_cell_record(RecordReader& in, TelLine& r) {
  if (!in.next_integer()) return false;  // the id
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
  return rec;
}

void READ_TELGRID(Model& m) {
  const std::string& path = m.run.telfile;
  Array1<long> line_of;
  GridRecords rec = read_tel_records(m, path, line_of);
  number_cells(m, rec);

  GridState& g = m.grid;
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
