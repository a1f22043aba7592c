// Writes the built-in nodal table of the tidal constituents
// (src/boundary/nodal_table.cpp): for every year 1970..2100 the node factor f
// and the Greenwich equilibrium argument V0+u (degrees, 0..360) of the 37
// constituents, at 0 h (Greenwich) on 1 January of the year.
//
//   make_nodal_table <output file>
//
// The astronomical arguments are Schureman's (Manual of Harmonic Analysis and
// Prediction of Tides, Table 4 form: years since 1900 and days since 1 January
// 1900 counted with the leap days before the year), the node factors and nodal
// angles his formulas: I, nu, xi, nu', 2nu'' of the lunar orbit; M1 with
// 1/Qa = sqrt(2.310 + 1.435 cos 2P) and tan Q = (5 cos I - 1)/(7 cos I + 1) tan P;
// L2 with 1/Ra = sqrt(1 - 12 tan^2(I/2) cos 2P + 36 tan^4(I/2)) and
// tan R = sin 2P / (1/(6 tan^2(I/2)) - cos 2P); P = p - xi. Compound
// constituents add the arguments and multiply the factors of their parts.
// Values are written rounded to three decimals.
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2100;
constexpr int kCount = 37;
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Mean longitudes at 0 h on 1 January of the year, degrees: moon s, sun h, lunar
// perigee p, ascending node N, solar perigee p1.
struct Astro {
  double s, h, p, N, p1;
};

Astro astro(int year) {
  const double Y = year - 1900;
  const double D = std::floor((year - 1901) / 4.0);  // leap days between 1900 and the year
  Astro a{};
  a.s = 277.0247 + 129.38481 * Y + 13.17639 * D;
  a.h = 280.1895 - 0.23872 * Y + 0.98565 * D;
  a.p = 334.3853 + 40.66249 * Y + 0.11140 * D;
  a.N = 259.1568 - 19.32818 * Y - 0.05295 * D;
  a.p1 = 281.2209 + 0.017192 * Y;
  return a;
}

double wrap360(double deg) {
  double r = std::fmod(deg, 360.0);
  if (r < 0.0) r += 360.0;
  if (r >= 359.9995) r = 0.0;  // would print as 360.000
  return r;
}

struct Row {
  double f[kCount];
  double vu[kCount];
};

Row constituents(int year) {
  const Astro a = astro(year);
  const double w = 23.452 * kDeg, i = 5.145 * kDeg, N = a.N * kDeg;
  // Inclination of the lunar orbit to the equator and the nodal angles.
  const double I = std::acos(std::cos(w) * std::cos(i) - std::sin(w) * std::sin(i) * std::cos(N));
  const double A = std::atan(std::cos(0.5 * (w - i)) / std::cos(0.5 * (w + i)) * std::tan(0.5 * N));
  const double B = std::atan(std::sin(0.5 * (w - i)) / std::sin(0.5 * (w + i)) * std::tan(0.5 * N));
  double nu = A - B;
  double xi = N - (A + B);
  nu = std::remainder(nu, 2.0 * 3.14159265358979323846);
  xi = std::remainder(xi, 2.0 * 3.14159265358979323846);
  const double nup = std::atan2(std::sin(2 * I) * std::sin(nu), std::sin(2 * I) * std::cos(nu) + 0.3347);
  const double nupp2 =
      std::atan2(std::sin(I) * std::sin(I) * std::sin(2 * nu), std::sin(I) * std::sin(I) * std::cos(2 * nu) + 0.0727);
  const double P = a.p * kDeg - xi;
  const double t2 = std::pow(std::tan(0.5 * I), 2);

  const double fM2 = std::pow(std::cos(0.5 * I), 4) / 0.9154;
  const double fO1 = std::sin(I) * std::pow(std::cos(0.5 * I), 2) / 0.3800;
  const double fK1 =
      std::sqrt(0.8965 * std::pow(std::sin(2 * I), 2) + 0.6001 * std::sin(2 * I) * std::cos(nu) + 0.1006);
  const double fK2 =
      std::sqrt(19.0444 * std::pow(std::sin(I), 4) + 2.7702 * std::pow(std::sin(I), 2) * std::cos(2 * nu) + 0.0981);
  const double fOO1 = std::sin(I) * std::pow(std::sin(0.5 * I), 2) / 0.01640;
  const double fJ1 = std::sin(2 * I) / 0.7214;
  const double fMm = (2.0 / 3.0 - std::pow(std::sin(I), 2)) / 0.5021;
  const double fMf = std::pow(std::sin(I), 2) / 0.1578;
  const double fM1 = fO1 * std::sqrt(2.310 + 1.435 * std::cos(2 * P));
  const double fL2 = fM2 * std::sqrt(1.0 - 12.0 * t2 * std::cos(2 * P) + 36.0 * t2 * t2);
  const double Q = std::atan2((5 * std::cos(I) - 1) * std::sin(P), (7 * std::cos(I) + 1) * std::cos(P)) / kDeg;
  const double R = std::atan2(std::sin(2 * P), 1.0 / (6.0 * t2) - std::cos(2 * P)) / kDeg;

  // Arguments in degrees; T is the hour angle of the mean sun, 180 at 0 h.
  const double T = 180.0, s = a.s, h = a.h, p = a.p, p1 = a.p1;
  const double x = xi / kDeg, n = nu / kDeg, n1 = nup / kDeg, n2 = nupp2 / kDeg;
  const double M2 = 2 * T - 2 * s + 2 * h + 2 * x - 2 * n;
  const double S2 = 2 * T;
  const double N2 = 2 * T - 3 * s + 2 * h + p + 2 * x - 2 * n;
  const double K1 = T + h - 90 - n1;
  const double O1 = T - 2 * s + h + 90 + 2 * x - n;
  const double K2 = 2 * T + 2 * h - n2;

  Row r{};
  auto set = [&](int no, double vu, double f) {
    r.vu[no - 1] = wrap360(vu);
    r.f[no - 1] = f;
  };
  set(1, M2, fM2);
  set(2, S2, 1.0);
  set(3, N2, fM2);
  set(4, K1, fK1);
  set(5, 2 * M2, fM2 * fM2);  // M4
  set(6, O1, fO1);
  set(7, 3 * M2, fM2 * fM2 * fM2);                                     // M6
  set(8, M2 + K1, fM2 * fK1);                                          // MK3
  set(9, 2 * S2, 1.0);                                                 // S4
  set(10, M2 + N2, fM2 * fM2);                                         // MN4
  set(11, 2 * T - 3 * s + 4 * h - p + 2 * x - 2 * n, fM2);             // NU2
  set(12, 3 * S2, 1.0);                                                // S6
  set(13, 2 * T - 4 * s + 4 * h + 2 * x - 2 * n, fM2);                 // MU2
  set(14, 2 * T - 4 * s + 2 * h + 2 * p + 2 * x - 2 * n, fM2);         // 2N2
  set(15, T + 2 * s + h - 90 - 2 * x - n, fOO1);                       // OO1
  set(16, 2 * T - s + p + 180 + 2 * x - 2 * n, fM2);                   // LDA2
  set(17, T, 1.0);                                                     // S1
  set(18, T - s + h - 90 + x - n + Q, fM1);                            // M1
  set(19, T + s + h - p - 90 - n, fJ1);                                // J1
  set(20, s - p, fMm);                                                 // MM
  set(21, 2 * h, 1.0);                                                 // SSA
  set(22, h, 1.0);                                                     // SA
  set(23, S2 - M2, fM2);                                               // MSF
  set(24, 2 * s - 2 * x, fMf);                                         // MF
  set(25, T - 3 * s + 3 * h - p + 90 + 2 * x - n, fO1);                // RHO1
  set(26, T - 3 * s + h + p + 90 + 2 * x - n, fO1);                    // Q1
  set(27, 2 * T - h + p1, 1.0);                                        // T2
  set(28, 2 * T + h - p1 + 180, 1.0);                                  // R2
  set(29, T - 4 * s + h + 2 * p + 90 + 2 * x - n, fO1);                // 2Q1
  set(30, T - h + 90, 1.0);                                            // P1
  set(31, 2 * S2 - M2, fM2);                                           // 2SM2
  set(32, 3 * T - 3 * s + 3 * h + 3 * x - 3 * n, std::pow(fM2, 1.5));  // M3
  set(33, 2 * T - s + 2 * h - p + 180 + 2 * x - 2 * n - R, fL2);       // L2
  set(34, 2 * M2 - K1, fM2 * fM2 * fK1);                               // 2MK3
  set(35, K2, fK2);
  set(36, 4 * M2, std::pow(fM2, 4));  // M8
  set(37, M2 + S2, fM2);              // MS4
  return r;
}

void write_table(std::FILE* out, const char* name, bool factors) {
  std::fprintf(out, "const float %s[kNodalYears][kNumConstituents] = {\n", name);
  for (int y = kFirstYear; y <= kLastYear; ++y) {
    const Row r = constituents(y);
    std::fprintf(out, "    // %d\n    {", y);
    for (int k = 0; k < kCount; ++k) {
      std::fprintf(out, "%s%.3ff", k == 0 ? "" : (k % 8 == 0 ? ",\n     " : ", "), factors ? r.f[k] : r.vu[k]);
    }
    std::fprintf(out, "},\n");
  }
  std::fprintf(out, "};\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_nodal_table <output file>\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  std::fprintf(out,
               "// Generated by tools/make_nodal_table.cpp (make_nodal_table src/boundary/nodal_table.cpp);\n"
               "// do not edit. Node factors f and equilibrium arguments V0+u (degrees) of the 37\n"
               "// constituents at 0 h on 1 January of each year %d..%d, in the order of the\n"
               "// constituent table.\n"
               "#include \"boundary/nodal_table.h\"\n\n// clang-format off\nnamespace hov {\n\n",
               kFirstYear, kLastYear);
  write_table(out, "nodal_factor", true);
  std::fprintf(out, "\n");
  write_table(out, "nodal_argument", false);
  std::fprintf(out, "\n}  // namespace hov\n// clang-format on\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
