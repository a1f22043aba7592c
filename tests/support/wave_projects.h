// Tiny wave projects for the wave model: a ".sim" file with its options, depth and
// spectrum files, written into a folder.
#pragma once

#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace hov::test {

// A ".sim" header: the model field in columns 1-10, then origin x, y and azimuth.
std::string sim_header(const std::string& model = "HOV", double x = 0.0, double y = 0.0, double azimuth = 0.0);
// A ".sim" key line: the key in columns 1-6, the file name from column 7.
std::string sim_key_line(const std::string& key, const std::string& name);

// A depth file of ni x nj cells of dx metres ("dy" text appended to the header when
// given): rows from j = nj down to 1, depth = base + slope * (i - 1).
std::string wave_depth_text(int ni, int nj, double dx, const std::string& dy = {}, double base = 5.0,
                            double slope = -0.5);

// A spectrum file of nfreq frequencies and ndir directions with `records` records
// (time stamps 1, 2, ...); with `short_last` the last matrix lacks its final value.
std::string wave_spectrum_text(int nfreq, int ndir, int records, bool short_last = false);

// A JONSWAP spectrum: frequencies f0 + df (k - 1), k = 1..nfreq, and ndir directions
// (bin d at d pi/(ndir + 1) - pi/2 from the grid's x axis); density per Hz and radian,
// f^-5 exp(-5/4 (fp/f)^4) gamma^r times cos^(2 spread) of the direction from `dir`
// (degrees in the grid's frame; 0 beyond 90 degrees), scaled so that 4 sqrt(m0) = hs
// with the model's bin widths (df, pi/(ndir + 1)); hs 0 gives a calm record.
struct Jonswap {
  int nfreq = 30, ndir = 35;
  double f0 = 0.05, df = 0.01;
  double hs = 1.5, tp = 8.0, gamma = 3.3;
  int spread = 10;
  double dir = 0.0;
  double wspd = 0.0, wdir = 0.0;  // the record's wind: speed (m/s), direction (degrees, grid frame)
};
// The spectrum file: the frequency line, then one record per stamp (header "stamp wspd
// wdir fp 0.0", the energies seven to a line).
std::string jonswap_spectrum_text(const Jonswap& j, const std::vector<long long>& stamps);

// The files of a wave project; a file whose text is nullopt is not written.
struct WaveProject {
  std::string sim = "case.sim";
  std::optional<std::string> sim_text;  // default: header HOV, then OPTS case.std, DEP case.dep, SPEC case.eng
  std::optional<std::string> options = std::string("0 0 0 0 0\n");  // case.std
  std::optional<std::string> depth = wave_depth_text(4, 3, 10.0);     // case.dep
  std::optional<std::string> spectrum = wave_spectrum_text(2, 3, 3);  // case.eng

  // Setters for a project that differs from the default in one file.
  WaveProject& sim_name(std::string v) { sim = std::move(v); return *this; }
  WaveProject& sim_file(std::optional<std::string> v) { sim_text = std::move(v); return *this; }
  WaveProject& options_file(std::optional<std::string> v) { options = std::move(v); return *this; }
  WaveProject& depth_file(std::optional<std::string> v) { depth = std::move(v); return *this; }
  WaveProject& spectrum_file(std::optional<std::string> v) { spectrum = std::move(v); return *this; }
};

// Writes the project into the folder (which must exist); returns the ".sim" path.
std::string write_wave_project(const std::string& dir, const WaveProject& p = {});

}  // namespace hov::test
