// The bundled wave example (examples/beach) run by the hov binary: a 1:50 beach from
// 10 m with a JONSWAP record at normal incidence. Heights are checked against linear
// theory seaward of breaking and against a 1-D surf-zone energy balance at the peak
// period inside it; the text field file and the data file agree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/h5_inspect.h"
#include "support/run_hov.h"
#include "support/temp_dir.h"
#include "surf_balance.h"

namespace hov {
namespace {

using test::read_text;
using test::run_hov;
using test::TempDir;

constexpr int kNi = 60, kNj = 12, kMid = 6;

double depth(int i) { return 10.0 - 0.2 * (i - 1); }

void copy_example(const TempDir& d) {
  std::filesystem::copy(std::string(HOV_EXAMPLES_DIR) + "/beach", d.path(),
                        std::filesystem::copy_options::recursive);
}

std::vector<double> numbers(const std::string& text) {
  std::istringstream s(text);
  std::vector<double> v;
  for (double x; s >> x;) v.push_back(x);
  return v;
}

// Hs of linear theory at depth h from the input spectrum at depth h0 (column 1): each
// frequency and direction keeps its energy flux E cg cos(theta), sin(theta) / c constant.
double linear_hs(const std::vector<double>& eng, double h0, double h) {
  const int nfreq = static_cast<int>(eng[0]), ndir = static_cast<int>(eng[1]);
  const double dth = M_PI / (ndir + 1), df = eng[3] - eng[2];
  const std::size_t m0 = 2 + static_cast<std::size_t>(nfreq) + 5;  // the matrix after the record header
  double e = 0.0;
  for (int k = 1; k <= nfreq; ++k) {
    const double T = 1.0 / eng[1 + static_cast<std::size_t>(k)];
    const test::Linear a = test::linear(T, h0), b = test::linear(T, h);
    for (int d = 1; d <= ndir; ++d) {
      const double s = eng[m0 + static_cast<std::size_t>((k - 1) * ndir + d - 1)];
      const double th0 = d * dth - M_PI / 2.0, th = std::asin(std::sin(th0) * b.c / a.c);
      e += s * df * dth * a.cg * std::cos(th0) / (b.cg * std::cos(th));
    }
  }
  return 4.0 * std::sqrt(e);
}

TEST(WaveBeachExample, RunsAndMatchesKnownAnswers) {
  TempDir d;
  copy_example(d);
  const auto r = run_hov({"beach.sim"}, d.path(), std::nullopt, 120);
  ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(" CREATED DATASET - Height\n"), std::string::npos);

  test::RawH5File h5(d.file("beach_out.h5"));
  ASSERT_TRUE(h5.ok());
  EXPECT_EQ(test::h5_read_doubles(h5.id(), "Dataset/Height/Times"), std::vector<double>{2024061512.0});
  const std::vector<double> h = test::h5_read_doubles(h5.id(), "Dataset/Height/Values");
  ASSERT_EQ(h.size(), static_cast<std::size_t>(kNi * kNj));
  for (const double v : h) ASSERT_TRUE(std::isfinite(v));
  for (const char* name : {"Wave", "Period", "Direction", "Breaking-Dissipation"})
    for (const double v : test::h5_read_doubles(h5.id(), std::string("Dataset/") + name + "/Values"))
      ASSERT_TRUE(std::isfinite(v)) << name;
  const auto hs = [&](int i) { return h[static_cast<std::size_t>((kMid - 1) * kNi + i - 1)]; };

  // Seaward of breaking: linear theory within 5 %.
  const std::vector<double> eng = numbers(read_text(d.file("beach.eng")));
  int first_breaking = 0;
  // (the balance's mean frequency is that of the period it runs at: 1/Tp)
  const std::vector<double> surf = test::surf_zone_heights(8.0, 1.5, 10.0, 46, depth, &first_breaking, 1.0 / 8.0);
  ASSERT_GT(first_breaking, 5);
  for (int i = 2; i <= first_breaking - 2; ++i) {
    const double expected = linear_hs(eng, depth(1), depth(i));
    EXPECT_NEAR(hs(i), expected, 0.05 * expected) << "column " << i;
  }
  // In the surf zone, from the first breaking column to 1 m depth (column 46): the 1-D
  // balance at Tp within 15 %. (Inshore the march falls below it, 0.89 of it at 1 m: the
  // march breaks with the height of the column behind on 10 m columns, which a one-bin
  // march shows as well; see surf_zone_test.cpp.)
  for (int i = first_breaking; i <= 46; ++i)
    EXPECT_NEAR(hs(i), surf[static_cast<std::size_t>(i)], 0.15 * surf[static_cast<std::size_t>(i)]) << "column " << i;

  // The two output cells: their summaries (102 columns) and spectra.
  const std::string sel = read_text(d.file("selhts.out"));
  ASSERT_EQ(sel.size(), 2u * 103u) << sel;
  EXPECT_EQ(sel.substr(0, 20), "2024061512   10    6");
  EXPECT_EQ(sel.substr(103, 20), "2024061512   40    6");
  EXPECT_EQ(read_text(d.file("spec.out")).substr(0, 7), " 30 35\n");

  // h5dump reads the file.
  const std::string cmd = "h5dump -d /Dataset/Height/Times " + d.file("beach_out.h5") + " > " + d.file("dump.txt");
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_NE(read_text(d.file("dump.txt")).find("DATASET"), std::string::npos);

  // The same run with text field files: "wavfld" heights equal the data file's.
  TempDir t;
  copy_example(t);
  std::string opts = read_text(t.file("beach.std"));
  const auto eol = opts.find('\n');
  ASSERT_EQ(opts.substr(eol - 8, 8), " 0 1 1 0");
  opts.replace(eol - 8, 8, " 0 0 1 0");
  test::write_text(t.file("beach.std"), opts);
  const auto r0 = run_hov({"beach.sim"}, t.path(), std::nullopt, 120);
  ASSERT_EQ(r0.exit_status, 0) << r0.out << r0.err;
  const std::vector<double> fld = numbers(read_text(t.file("wavfld")));
  ASSERT_GE(fld.size(), 4u + kNi * kNj);
  EXPECT_EQ(fld[0], kNi);
  EXPECT_EQ(fld[1], kNj);
  EXPECT_EQ(fld[3], 2024061512.0);
  for (int J = kNj; J >= 1; --J)
    for (int I = 1; I <= kNi; ++I) {
      const double text = fld[4 + static_cast<std::size_t>((kNj - J) * kNi + I - 1)];
      ASSERT_NEAR(text, h[static_cast<std::size_t>((J - 1) * kNi + I - 1)], 0.0005) << I << " " << J;
    }
  EXPECT_FALSE(std::filesystem::exists(t.file("beach_out.h5")));
}

}  // namespace
}  // namespace hov
