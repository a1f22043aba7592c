/*
 * Builds the text of Oceanweather files and of plain wind and pressure files from values held in
 * memory. Each header line is filled in by column position, and each block is folded into lines of
 * fixed-width numbers. The Oceanweather lines are all gathered before the file is opened, so that
 * the end can be cut off and a block of the wrong size leaves the disk untouched.
 */
#include "support/met_files.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hov::test {

namespace {

std::string fixed(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

std::string integer(const char* format, int v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

}  // namespace

std::string ow_header(int rows, int cols, const OwSnapshot& s) {
  std::string line(80, ' ');
  // `first` is a column counted from 1, as in the format; the text overwrites the blanks there, so
  // the line keeps its 80 characters while every field fits its width.
  auto put = [&](std::size_t first, const std::string& text) { line.replace(first - 1, text.size(), text); };
  put(1, "iLat");
  put(6, integer("%4d", rows));
  put(11, "iLong");
  put(16, integer("%4d", cols));
  // This text fills columns 21-69, so the year must be put after it: its first digit takes column
  // 69.
  put(21, "DX=0.2500DY=0.2500SWLat=25.00000SWLon=-80.0000DT=");
  put(69, integer("%04d", s.year));
  put(73, integer("%02d", s.month));
  put(75, integer("%02d", s.day));
  put(77, integer("%02d", s.hour));
  put(79, integer("%02d", s.minute));
  return line;
}

void write_oceanweather(const std::string& path, int rows, int cols, const std::vector<OwSnapshot>& snapshots,
                        bool whole, int cut) {
  std::vector<std::string> lines{"Oceanweather WIN/PRE Format                            2000010100     2000010200"};
  for (const OwSnapshot& s : snapshots) {
    lines.push_back(ow_header(rows, cols, s));
    for (const auto& block : s.blocks) {
      if (block.size() != static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols))
        throw std::invalid_argument("an Oceanweather block of the wrong size");
      std::string line;
      for (std::size_t k = 0; k < block.size(); ++k) {
        line += whole ? integer("%10d", static_cast<int>(block[k])) : fixed("%10.3f", block[k]);
        // A line ends after eight values or at the end of the block, so ten values give lines of
        // eight and two, and the next block starts on a new line.
        if ((k + 1) % 8 == 0 || k + 1 == block.size()) {
          lines.push_back(line);
          line.clear();
        }
      }
    }
  }
  // `cut` may be at most the number of lines, as the subtraction is unsigned.
  lines.resize(lines.size() - static_cast<std::size_t>(cut));
  std::ofstream f(path);
  for (const auto& l : lines) f << l << "\n";
  if (!f) throw std::runtime_error("cannot write " + path);
}

void write_met_single(const std::string& path, const std::vector<std::vector<std::array<float, 3>>>& records) {
  std::ofstream f(path);
  for (const auto& record : records)
    for (const auto& node : record) f << fixed("%.6f", node[0]) << " " << fixed("%.6f", node[1]) << " " << fixed("%.3f", node[2]) << "\n";
  if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace hov::test
