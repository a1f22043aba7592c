// Writes the two built-in tables of the total-load correction factor
// (src/sediment/btk_tables.cpp): the suspended-load factor F on 120 rows of
// relative roughness z0/h (1e-4 + (i-1) 1e-4) and 100 columns of the profile
// parameter, for the exponential concentration profile (columns ws h/eps_s =
// 0.01 + (j-1) 1.01) and the Rouse profile (columns Z = ws/(kappa u*) = 0.001 +
// (j-1) 0.05; 108 rows, rows 109..120 being 1.0 by definition).
//
//   make_btk_tables <output file>
//
// F is the depth average of ln(z/z0) c(z) over that of c(z), divided by
// ln(h/z0) - 1, from the reference level 30 z0 to the surface:
// - exponential: c = exp(-A z/h), the closed form with the exponential integral
//   (the same routine the model uses, in 64 bits);
// - Rouse: c = ((h - z)/z za/(h - za))^Z, za = 30 z0, by Gauss-Legendre
//   quadrature on panels graded towards the bed and the surface.
// The raw values are then made to pass through the published entries (rows 1,
// 10, 50, 100 and 120 (108 Rouse) at columns 1, 2, 3, 5, 10, 20, 50, 100, and
// 0.967 at row 2, column 2 of the exponential table): the differences at those
// nodes are interpolated bilinearly in the table indices and added. The result
// is rounded to 0.001, kept between the smallest published entry and 1, kept
// between the published neighbours of its row, and made non-increasing along
// each row.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "sediment/btk_tables.h"
#include "sediment/sediment_auxiliary.h"

namespace {

constexpr int kRows = hov::kBtkRows;
constexpr int kCols = hov::kBtkCols;
constexpr std::array<int, 8> kGivenCols{1, 2, 3, 5, 10, 20, 50, 100};

struct Given {
  std::array<int, 5> rows;
  std::array<std::array<int, 8>, 5> milli;  // F in thousandths
};

// The published rows of the two tables.
constexpr Given kExponential{{1, 10, 50, 100, 120},
                             {{{999, 966, 933, 873, 777, 683, 567, 492},
                               {1000, 980, 943, 878, 783, 706, 635, 601},
                               {1000, 1000, 1000, 970, 898, 849, 814, 800},
                               {1000, 1000, 1000, 1000, 1000, 982, 958, 950},
                               {1000, 1000, 1000, 1000, 1000, 1000, 1000, 999}}}};
constexpr Given kRouse{{1, 10, 50, 100, 108},
                       {{{998, 987, 976, 950, 863, 629, 422, 414},
                         {1000, 1000, 994, 973, 916, 809, 646, 594},
                         {1000, 1000, 1000, 1000, 1000, 958, 872, 828},
                         {1000, 1000, 1000, 1000, 1000, 1000, 1000, 978},
                         {1000, 1000, 1000, 1000, 1000, 1000, 1000, 998}}}};

double row_value(int i) { return 1e-4 + (i - 1) * 1e-4; }

// F of the Rouse profile for a = z0/h and the Rouse number Z.
double rouse_factor(double a, double Z) {
  static constexpr std::array<double, 8> x{-0.9602898564975363, -0.7966664774136267, -0.5255324099163290,
                                           -0.1834346424956498, 0.1834346424956498,  0.5255324099163290,
                                           0.7966664774136267,  0.9602898564975363};
  static constexpr std::array<double, 8> w{0.1012285362903763, 0.2223810344533745, 0.3137066458778873,
                                           0.3626837833783620, 0.3626837833783620, 0.3137066458778873,
                                           0.2223810344533745, 0.1012285362903763};
  const double za = 30.0 * a;
  // Panel ends: geometric from za to 0.5, then halving the distance to 1.
  std::vector<double> ends;
  const int nlow = 200;
  for (int k = 0; k <= nlow; ++k) ends.push_back(za * std::pow(0.5 / za, static_cast<double>(k) / nlow));
  for (int k = 1; k <= 60; ++k) ends.push_back(1.0 - 0.5 * std::pow(0.5, k));
  double num = 0.0, den = 0.0;
  for (std::size_t p = 0; p + 1 < ends.size(); ++p) {
    const double lo = ends[p], hi = ends[p + 1], half = 0.5 * (hi - lo), mid = 0.5 * (hi + lo);
    for (std::size_t q = 0; q < x.size(); ++q) {
      const double z = mid + half * x[q];
      const double c = std::pow((1.0 - z) / z * za / (1.0 - za), Z);
      num += w[q] * half * std::log(z / a) * c;
      den += w[q] * half * c;
    }
  }
  return num / ((std::log(1.0 / a) - 1.0) * den);
}

// The table (rows x kCols, thousandths) from the raw values and the published entries.
std::vector<int> make_table(const Given& g, int rows, double (*raw)(double, int), int extra_row = 0,
                            int extra_col = 0, int extra_milli = 0) {
  std::vector<double> r(static_cast<std::size_t>(rows) * kCols);
  auto at = [](int i, int j) { return static_cast<std::size_t>(i - 1) * kCols + static_cast<std::size_t>(j - 1); };
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= kCols; ++j) r[at(i, j)] = raw(row_value(i), j);
  // Differences at the published nodes, interpolated bilinearly in the indices.
  auto bracket = [](const auto& nodes, int v, std::size_t& p, double& t) {
    p = 0;
    while (p + 2 < nodes.size() && v > nodes[p + 1]) ++p;
    t = static_cast<double>(v - nodes[p]) / (nodes[p + 1] - nodes[p]);
  };
  auto diff = [&](std::size_t pr, std::size_t pc) {
    return g.milli[pr][pc] / 1000.0 - r[at(g.rows[pr], kGivenCols[pc])];
  };
  std::vector<int> t(r.size());
  const int lowest = g.milli[0][7];
  for (int i = 1; i <= rows; ++i) {
    std::size_t pr = 0;
    double tr = 0.0;
    bracket(g.rows, i, pr, tr);
    for (int j = 1; j <= kCols; ++j) {
      std::size_t pc = 0;
      double tc = 0.0;
      bracket(kGivenCols, j, pc, tc);
      const double d = (1.0 - tr) * ((1.0 - tc) * diff(pr, pc) + tc * diff(pr, pc + 1)) +
                       tr * ((1.0 - tc) * diff(pr + 1, pc) + tc * diff(pr + 1, pc + 1));
      const long v = std::lround((r[at(i, j)] + d) * 1000.0);
      t[at(i, j)] = static_cast<int>(std::clamp<long>(v, lowest, 1000));
    }
  }
  // The published entries of each row bound the entries between them; then
  // every row is made non-increasing.
  std::vector<std::vector<std::pair<int, int>>> fixed(static_cast<std::size_t>(rows) + 1);
  for (std::size_t pr = 0; pr < g.rows.size(); ++pr)
    for (std::size_t pc = 0; pc < kGivenCols.size(); ++pc)
      fixed[static_cast<std::size_t>(g.rows[pr])].push_back({kGivenCols[pc], g.milli[pr][pc]});
  if (extra_row > 0) fixed[static_cast<std::size_t>(extra_row)].push_back({extra_col, extra_milli});
  for (int i = 1; i <= rows; ++i) {
    const auto& f = fixed[static_cast<std::size_t>(i)];
    for (int j = 1; j <= kCols; ++j) {
      int hi = 1000, lo = lowest;
      for (const auto& [col, milli] : f) {
        if (col == j) hi = lo = milli;
        if (col < j) hi = std::min(hi, milli);
        if (col > j) lo = std::max(lo, milli);
      }
      int& v = t[at(i, j)];
      v = std::clamp(v, lo, hi);
      if (j > 1) v = std::min(v, t[at(i, j - 1)]);
    }
  }
  return t;
}

double exponential_raw(double a, int j) { return hov::exp_profile_factor(a, 0.01 + (j - 1) * 1.01); }
double rouse_raw(double a, int j) { return rouse_factor(a, 0.001 + (j - 1) * 0.05); }

void write_table(std::FILE* out, const char* name, const std::vector<int>& t, int rows) {
  std::fprintf(out, "const float %s[%d][kBtkCols] = {\n", name, rows);
  for (int i = 1; i <= rows; ++i) {
    std::fprintf(out, "    // row %d\n    {", i);
    for (int j = 1; j <= kCols; ++j) {
      const int v = t[static_cast<std::size_t>(i - 1) * kCols + static_cast<std::size_t>(j - 1)];
      std::fprintf(out, "%d.%03df%s", v / 1000, v % 1000, j == kCols ? "},\n" : (j % 10 == 0 ? ",\n     " : ", "));
    }
  }
  std::fprintf(out, "};\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_btk_tables <output file>\n");
    return 2;
  }
  const std::vector<int> exponential = make_table(kExponential, kRows, exponential_raw, 2, 2, 967);
  const std::vector<int> rouse = make_table(kRouse, hov::kBtkRouseRows, rouse_raw);
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out,
               "// Generated by tools/make_btk_tables.cpp (make_btk_tables src/sediment/btk_tables.cpp); do not edit.\n"
               "// The suspended-load factor F of the exponential and the Rouse concentration\n"
               "// profiles, row i: z0/h = 1e-4 + (i-1) 1e-4; column j: ws h/eps_s = 0.01 + (j-1) 1.01\n"
               "// (exponential) or ws/(kappa u*) = 0.001 + (j-1) 0.05 (Rouse).\n"
               "#include \"sediment/btk_tables.h\"\n\n// clang-format off\nnamespace hov {\n\n");
  write_table(out, "btk_exponential_table", exponential, kRows);
  std::fprintf(out, "\n");
  write_table(out, "btk_rouse_table", rouse, hov::kBtkRouseRows);
  std::fprintf(out, "\n}  // namespace hov\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
