/*
 * Composes the text of wave model input files and writes them out as a project. The small
 * formatters below fix how numbers and columns look, the text builders use them, and
 * write_wave_project puts the chosen texts in one folder. The builders touch no files, so a test
 * can alter a text before handing it over in a WaveProject.
 */
#include "support/wave_projects.h"

#include <cmath>
#include <cstdio>

#include "support/temp_dir.h"

namespace hov::test {

namespace {
std::string num(double v) {
  char buf[32];
  // %g keeps six significant digits and drops trailing zeros, so 5.0 is written as 5.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
std::string pad(std::string s, std::size_t w) {
  // Longer text is not cut, so a key of more than 6 characters would push the file name out of its
  // column.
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
    // Lines break after every tenth value and at the end of each row, so a new row always starts
    // on a new line. The defaults with ni = 4 give "5 4.5 4 3.5".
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
        // Leaves out one value of the last record; the line end after it is still written.
        if (short_last && r == records && f == nfreq && d == ndir) break;
        s += num(0.01 * f + 0.001 * d) + " ";
      }
      s += "\n";
    }
  }
  return s;
}

namespace {
std::string sci(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", v);
  return buf;
}
// A header value: one decimal when that shows it whole, else six significant digits.
std::string header_num(double v) {
  char buf[32];
  // 7.5 becomes "7.5" and 0 becomes "0.0", while 7.25 takes the second format and stays "7.25".
  std::snprintf(buf, sizeof buf, std::round(v * 10.0) == v * 10.0 ? "%.1f" : "%.6g", v);
  return buf;
}
}  // namespace

std::string jonswap_spectrum_text(const Jonswap& j, const std::vector<long long>& stamps) {
  const double fp = 1.0 / j.tp;
  const auto shape = [&](double f) {
    const double sigma = f <= fp ? 0.07 : 0.09;
    const double r = std::exp(-(f - fp) * (f - fp) / (2.0 * sigma * sigma * fp * fp));
    return std::pow(f, -5.0) * std::exp(-1.25 * std::pow(fp / f, 4.0)) * std::pow(j.gamma, r);
  };
  // One element more than needed, so that k and d can count from 1 as in the bin formulas.
  std::vector<double> f(static_cast<std::size_t>(j.nfreq) + 1), df(f.size());
  for (int k = 1; k <= j.nfreq; ++k) f[static_cast<std::size_t>(k)] = j.f0 + j.df * (k - 1);
  for (int k = 1; k <= j.nfreq; ++k) df[static_cast<std::size_t>(k)] = j.df;
  const double dth = M_PI / (j.ndir + 1);
  const double mean = j.dir * M_PI / 180.0;
  std::vector<double> spread(static_cast<std::size_t>(j.ndir) + 1);
  for (int d = 1; d <= j.ndir; ++d) {
    const double a = d * dth - M_PI / 2.0 - mean;
    // The cut-off is needed because the exponent is even: a negative cosine would otherwise give
    // energy to directions more than 90 degrees from the mean.
    spread[static_cast<std::size_t>(d)] = std::abs(a) >= M_PI / 2.0 ? 0.0 : std::pow(std::cos(a), 2 * j.spread);
  }
  double m0 = 0.0;
  for (int k = 1; k <= j.nfreq; ++k)
    for (int d = 1; d <= j.ndir; ++d)
      m0 += shape(f[static_cast<std::size_t>(k)]) * spread[static_cast<std::size_t>(d)] *
            df[static_cast<std::size_t>(k)] * dth;
  // hs = 4 sqrt(m0) means m0 must become hs² / 16, which is 0.140625 for the default 1.5. Summing
  // over the same bins that are written makes the height hold for the discrete spectrum, not just
  // the continuous one.
  const double scale = m0 > 0.0 ? j.hs * j.hs / 16.0 / m0 : 0.0;
  std::string s = std::to_string(j.nfreq) + " " + std::to_string(j.ndir) + "\n";
  for (int k = 1; k <= j.nfreq; ++k) s += sci(f[static_cast<std::size_t>(k)]) + (k % 5 == 0 || k == j.nfreq ? "\n" : " ");
  // Every record repeats the same energies and wind; just the stamp differs.
  for (const long long stamp : stamps) {
    s += std::to_string(stamp) + " " + header_num(j.wspd) + " " + header_num(j.wdir) + " " + sci(fp) + " 0.0\n";
    for (int k = 1; k <= j.nfreq; ++k)
      for (int d = 1; d <= j.ndir; ++d)
        s += sci(scale * shape(f[static_cast<std::size_t>(k)]) * spread[static_cast<std::size_t>(d)]) +
             (d % 7 == 0 || d == j.ndir ? "\n" : " ");
  }
  return s;
}

std::string write_wave_project(const std::string& dir, const WaveProject& p) {
  // The default text names case.std, case.dep and case.eng, the fixed names used below, so
  // changing p.sim renames the ".sim" file alone.
  const std::string sim = p.sim_text ? *p.sim_text
                                     : sim_header() + sim_key_line("OPTS", "case.std") +
                                           sim_key_line("DEP", "case.dep") + sim_key_line("SPEC", "case.eng");
  write_text(dir + "/" + p.sim, sim);
  // A nullopt file is skipped, not deleted: one left by an earlier call in the same folder stays
  // there.
  if (p.options) write_text(dir + "/case.std", *p.options);
  if (p.depth) write_text(dir + "/case.dep", *p.depth);
  if (p.spectrum) write_text(dir + "/case.eng", *p.spectrum);
  return dir + "/" + p.sim;
}

}  // namespace hov::test
