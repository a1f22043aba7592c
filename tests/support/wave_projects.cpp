#include "support/wave_projects.h"

#include <cstdio>

#include "support/temp_dir.h"

namespace hov::test {

namespace {
std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
std::string pad(std::string s, std::size_t w) {
  if (s.size() < w) s.append(w - s.size(), ' ');
  return s;
}
}  // namespace

std::string sim_header(const std::string& model, double x, double y, double azimuth) {
  return pad(model, 10) + num(x) + " " + num(y) + " " + num(azimuth) + "\n";
}

std::string sim_key_line(const std::string& key, const std::string& name) { return pad(key, 6) + name + "\n"; }

std::string wave_depth_text(int ni, int nj, double dx, const std::string& dy, double base, double slope) {
  std::string s = std::to_string(ni) + " " + std::to_string(nj) + " " + num(dx) + (dy.empty() ? "" : " " + dy) + "\n";
  for (int j = nj; j >= 1; --j) {
    for (int i = 1; i <= ni; ++i) s += num(base + slope * (i - 1)) + (i % 10 == 0 || i == ni ? "\n" : " ");
  }
  return s;
}

std::string wave_spectrum_text(int nfreq, int ndir, int records, bool short_last) {
  std::string s = std::to_string(nfreq) + " " + std::to_string(ndir) + "\n";
  for (int f = 1; f <= nfreq; ++f) s += num(0.05 * f) + (f == nfreq ? "\n" : " ");
  for (int r = 1; r <= records; ++r) {
    s += std::to_string(r) + " 0.0 0.0 0.0 0.0\n";
    for (int f = 1; f <= nfreq; ++f) {
      for (int d = 1; d <= ndir; ++d) {
        if (short_last && r == records && f == nfreq && d == ndir) break;
        s += num(0.01 * f + 0.001 * d) + " ";
      }
      s += "\n";
    }
  }
  return s;
}

std::string write_wave_project(const std::string& dir, const WaveProject& p) {
  const std::string sim = p.sim_text ? *p.sim_text
                                     : sim_header() + sim_key_line("OPTS", "case.std") +
                                           sim_key_line("DEP", "case.dep") + sim_key_line("SPEC", "case.eng");
  write_text(dir + "/" + p.sim, sim);
  if (p.options) write_text(dir + "/case.std", *p.options);
  if (p.depth) write_text(dir + "/case.dep", *p.depth);
  if (p.spectrum) write_text(dir + "/case.eng", *p.spectrum);
  return dir + "/" + p.sim;
}

}  // namespace hov::test
