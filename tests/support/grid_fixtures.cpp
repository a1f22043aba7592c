#include "support/grid_fixtures.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace hov::test {

namespace {

std::string num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

}  // namespace

double CartesianLayout::active_area() const {
  double a = 0.0;
  for (int j = 1; j <= nj(); ++j)
    for (int i = 1; i <= ni(); ++i)
      if (active(record(i, j)))
        a += (coordi[static_cast<std::size_t>(i - 1)] - west(i)) * (coordj[static_cast<std::size_t>(j - 1)] - south(j));
  return a;
}

void write_tel_file(const std::string& path, const std::vector<TelRecord>& records) {
  std::ofstream f(path, std::ios::out | std::ios::trunc);
  if (!f) throw std::runtime_error("cannot write " + path);
  f << "Telescoping grid written by the test support\n";
  f << "0.0 0.0 0.0 " << records.size() << "\n";
  for (const TelRecord& r : records) {
    f << r.id << ' ' << num(r.x) << ' ' << num(r.y) << ' ' << num(r.dx) << ' ' << num(r.dy);
    for (long s : r.slot) f << ' ' << s;
    f << ' ' << num(r.depth) << '\n';
  }
}

std::vector<TelRecord> tel_from_cartesian(const CartesianLayout& c) {
  std::vector<TelRecord> out;
  for (int j = 1; j <= c.nj(); ++j) {
    for (int i = 1; i <= c.ni(); ++i) {
      const int k = c.record(i, j);
      TelRecord r;
      r.id = k;
      r.dx = c.coordi[static_cast<std::size_t>(i - 1)] - c.west(i);
      r.dy = c.coordj[static_cast<std::size_t>(j - 1)] - c.south(j);
      r.x = c.west(i) + 0.5 * r.dx;
      r.y = c.south(j) + 0.5 * r.dy;
      r.slot[0] = j < c.nj() ? c.record(i, j + 1) : 0;
      r.slot[2] = i < c.ni() ? c.record(i + 1, j) : 0;
      r.slot[4] = j > 1 ? c.record(i, j - 1) : 0;
      r.slot[6] = i > 1 ? c.record(i - 1, j) : 0;
      r.depth = c.active(k) ? c.depth[static_cast<std::size_t>(k - 1)] : -999.0;
      out.push_back(r);
    }
  }
  return out;
}

}  // namespace hov::test
