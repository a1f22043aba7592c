/*
 * Reads solution datasets back by two routes and offers the numeric checks made on them. The
 * data-file library route gives the visible steps, while read_solution takes the raw arrays and
 * cuts the flat values into steps itself. Failures are not thrown here: the readers return empty
 * results, so a caller must test for them before comparing steps or fitting a harmonic.
 */
#include "support/solution_files.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "datafile/xmdf.h"
#include "support/h5_inspect.h"

namespace hov::test {

std::vector<double> visible_times(const std::string& file, const std::string& dataset) {
  hid_t f = -1, g = -1;
  XfStatus err = 0;
  std::vector<double> times;
  XF_OPEN_FILE(file, true, f, err);
  if (err < 0) return times;
  XF_OPEN_GROUP(f, dataset, g, err);
  int n = 0;
  if (err >= 0) XF_GET_DATASET_NUM_TIMES(g, n, err);
  if (err >= 0 && n > 0) {
    times.assign(static_cast<std::size_t>(n), 0.0);
    XF_READ_DATASET_TIMES(g, n, times, err);
    if (err < 0) times.clear();
  }
  // The times are settled by now, so reusing err for the closing calls cannot change the result.
  if (g >= 0) XF_CLOSE_GROUP(g, err);
  XF_CLOSE_FILE(f, err);
  return times;
}

StepDifference compare_steps(const std::vector<float>& a, const std::vector<float>& b, double null_value) {
  StepDifference d;
  for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) {
    const double x = a[k], y = b[k];
    // The test is exact after widening to double, so null_value must be a number a float holds
    // exactly, as -999.0 is.
    if ((x == null_value) != (y == null_value)) {
      ++d.wetness;
    } else if (x != null_value) {
      d.largest = std::max(d.largest, std::abs(x - y));
      d.size = std::max(d.size, std::abs(x));
    }
  }
  return d;
}

VisibleSteps read_visible_steps(const std::string& file, const std::string& path, int ncomp) {
  VisibleSteps s;
  hid_t f = -1, d = -1;
  XfStatus err = 0;
  XF_OPEN_FILE(file, true, f, err);
  if (err < 0) return s;
  XF_OPEN_GROUP(f, path, d, err);
  int n = 0, nvalues = 0;
  if (err >= 0) XF_GET_DATASET_NUM_TIMES(d, n, err);
  if (err >= 0) XF_GET_DATASET_NUM_VALUES(d, nvalues, err);
  if (err >= 0 && n > 0) {
    s.times.assign(static_cast<std::size_t>(n), 0.0);
    XF_READ_DATASET_TIMES(d, n, s.times, err);
    // A failed read of the times or of a step leaves err negative, which ends the loop.
    for (int k = 1; k <= n && err >= 0; ++k) {
      std::vector<float> v(static_cast<std::size_t>(nvalues) * static_cast<std::size_t>(ncomp));
      if (ncomp == 1) {
        XF_READ_SCALAR_VALUES_TIMESTEP(d, k, nvalues, v, err);
      } else {
        XF_READ_VECTOR_VALUES_TIMESTEP(d, k, nvalues, ncomp, v, err);
      }
      s.values.push_back(std::move(v));
    }
  }
  s.ok = err >= 0 && n > 0;
  // Drops the steps read before a failure, so a caller never sees a partial series.
  if (!s.ok) s = VisibleSteps{};
  XfStatus closed = 0;
  if (d >= 0) XF_CLOSE_GROUP(d, closed);
  XF_CLOSE_FILE(f, closed);
  return s;
}

SolutionSeries read_solution(const std::string& file, const std::string& group, const std::string& name) {
  SolutionSeries s;
  RawH5File f(file);
  if (!f.ok()) return s;
  const std::string base = group + "/" + name;
  const std::vector<double> times = h5_read_doubles(f.id(), base + "/Times");
  const std::vector<double> flat = h5_read_doubles(f.id(), base + "/Values");
  // Values must divide evenly among the times: 12 values at 3 times give 4 per step, while 13 are
  // refused.
  if (times.empty() || flat.empty() || flat.size() % times.size() != 0) return s;
  const std::size_t per = flat.size() / times.size();
  s.times = times;
  for (std::size_t t = 0; t < times.size(); ++t)
    s.values.emplace_back(flat.begin() + static_cast<std::ptrdiff_t>(t * per),
                          flat.begin() + static_cast<std::ptrdiff_t>((t + 1) * per));
  return s;
}

// A cos(wt - p) equals A cos p cos wt + A sin p sin wt, so the linear fit's b and c give A =
// hypot(b, c) and p = atan2(c, b). For b = 3 and c = 4 the amplitude is 5 and the phase about
// 0.927.
HarmonicFit fit_harmonic(const std::vector<double>& t, const std::vector<double>& v, double omega) {
  // Normal equations of v = a + b cos(w t) + c sin(w t), solved by Cramer's rule.
  std::array<std::array<double, 3>, 3> n{};
  std::array<double, 3> r{};
  for (std::size_t k = 0; k < t.size() && k < v.size(); ++k) {
    const std::array<double, 3> basis{1.0, std::cos(omega * t[k]), std::sin(omega * t[k])};
    for (int i = 0; i < 3; ++i) {
      r[i] += basis[i] * v[k];
      for (int j = 0; j < 3; ++j) n[i][j] += basis[i] * basis[j];
    }
  }
  auto det = [](const std::array<std::array<double, 3>, 3>& a) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  const double d = det(n);
  HarmonicFit fit;
  // With no samples, or with omega 0 (the sine column is zero), the matrix is singular and the fit
  // stays all zero.
  if (d == 0.0) return fit;
  std::array<double, 3> x{};
  for (int c = 0; c < 3; ++c) {
    // Each unknown needs a fresh copy, since only its own column is replaced by the right-hand
    // side.
    auto m = n;
    for (int i = 0; i < 3; ++i) m[i][c] = r[i];
    x[c] = det(m) / d;
  }
  fit.mean = x[0];
  fit.amplitude = std::hypot(x[1], x[2]);
  fit.phase = std::atan2(x[2], x[1]);
  return fit;
}

}  // namespace hov::test
