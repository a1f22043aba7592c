/*
 * Turns a coarse grid with one refined box into numbered records that name their neighbours. The
 * cells are listed first, then sorted to fix their ids, then painted onto a lattice of half-size
 * squares, where a coarse cell covers four squares and a fine cell one. Neighbours are found by
 * looking up the squares just outside each side, so the whole lattice must be painted before the
 * first record is built.
 */
#include "support/nested_grid.h"

#include <algorithm>
#include <stdexcept>

namespace hov::test {

namespace {

// Which record covers each fine square (fi, fj), 1-based, of a 2nx x 2ny lattice.
class FineMap {
 public:
  // Squares start at 0, which is no record's id, as ids count from 1.
  FineMap(int nfx, int nfy) : nfx_(nfx), nfy_(nfy), id_(static_cast<std::size_t>(nfx * nfy), 0) {}
  long& at(int fi, int fj) { return id_[static_cast<std::size_t>((fj - 1) * nfx_ + (fi - 1))]; }
  // Squares beyond the lattice give 0, so sides on the outer boundary name no neighbour and need
  // no special case.
  long get(int fi, int fj) const {
    if (fi < 1 || fj < 1 || fi > nfx_ || fj > nfy_) return 0;
    return id_[static_cast<std::size_t>((fj - 1) * nfx_ + (fi - 1))];
  }

 private:
  int nfx_, nfy_;
  std::vector<long> id_;
};

struct Cell {
  int fi, fj, span;  // south-west fine square and the number of fine squares on a side (1 or 2)
  double x, y, size;
};

}  // namespace

std::vector<TelRecord> nested_records(const NestedGrid& g, const DepthAt& depth) {
  if (g.nx < 1 || g.ny < 1 || g.coarse <= 0) throw std::invalid_argument("nested grid without cells");
  const double s = 0.5 * g.coarse;
  std::vector<Cell> cells;
  for (int cj = 1; cj <= g.ny; ++cj) {
    for (int ci = 1; ci <= g.nx; ++ci) {
      const bool split = ci >= g.fine_i0 && ci <= g.fine_i1 && cj >= g.fine_j0 && cj <= g.fine_j1;
      // The south-west fine square of the coarse cell: cell 3 starts at square 5 and also covers
      // square 6.
      const int fi = 2 * ci - 1, fj = 2 * cj - 1;
      if (!split) {
        cells.push_back({fi, fj, 2, (ci - 0.5) * g.coarse, (cj - 0.5) * g.coarse, g.coarse});
        continue;
      }
      for (int b = 0; b < 2; ++b)
        for (int a = 0; a < 2; ++a) cells.push_back({fi + a, fj + b, 1, (fi + a - 0.5) * s, (fj + b - 0.5) * s, s});
    }
  }
  // Ids follow this order. Centres of one row come from the same expression, so comparing y
  // exactly is enough. With 2 x 1 cells of 10 m and the second split, the fine centres at y = 2.5
  // get ids 1 and 2, the coarse cell at y = 5 gets 3, and those at y = 7.5 get 4 and 5.
  std::stable_sort(cells.begin(), cells.end(),
                   [](const Cell& p, const Cell& q) { return p.y != q.y ? p.y < q.y : p.x < q.x; });
  FineMap map(2 * g.nx, 2 * g.ny);
  for (std::size_t k = 0; k < cells.size(); ++k)
    for (int b = 0; b < cells[k].span; ++b)
      for (int a = 0; a < cells[k].span; ++a) map.at(cells[k].fi + a, cells[k].fj + b) = static_cast<long>(k + 1);

  std::vector<TelRecord> out;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const Cell& c = cells[k];
    // The lattice columns and rows just outside the cell; `top` and `right` are its own last row
    // and column. In the example above, coarse record 3 looks east into column 3 and finds 4
    // (north) and 1 (south), while fine record 1 looks west, finds 3 twice and keeps it once.
    const int w = c.fi - 1, e = c.fi + c.span, so = c.fj - 1, n = c.fj + c.span;
    const int top = c.fj + c.span - 1, right = c.fi + c.span - 1;
    // Two fine squares along a side name one neighbour (slot 1 of the pair) or two.
    auto pair = [](long first, long second) -> std::array<long, 2> {
      if (second == first) second = 0;
      return {first, second};
    };
    const auto north = pair(map.get(c.fi, n), map.get(right, n));   // from the west
    const auto east = pair(map.get(e, top), map.get(e, c.fj));      // from the north
    const auto south = pair(map.get(right, so), map.get(c.fi, so)); // from the east
    const auto west = pair(map.get(w, c.fj), map.get(w, top));      // from the south
    TelRecord r;
    r.id = static_cast<long>(k + 1);
    r.x = c.x;
    r.y = c.y;
    r.dx = r.dy = c.size;
    r.slot = {north[0], north[1], east[0], east[1], south[0], south[1], west[0], west[1]};
    r.depth = depth(c.x, c.y, c.size);
    out.push_back(r);
  }
  return out;
}

std::vector<int> record_ids(const std::vector<TelRecord>& records, const std::function<bool(const TelRecord&)>& keep) {
  std::vector<int> ids;
  // Inactive records carry a depth of -999; the bound of -998 spares an exact comparison. They are
  // dropped before `keep` is asked.
  for (const TelRecord& r : records)
    if (r.depth > -998.0 && keep(r)) ids.push_back(static_cast<int>(r.id));
  return ids;
}

}  // namespace hov::test
