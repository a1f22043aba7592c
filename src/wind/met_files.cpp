#include "wind/met_files.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "core/text_and_dates.h"
#include "model.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace hov {

namespace {

// A fixed-width integer field of a line (Iw): blanks count as nothing, a
// field beyond the line's end or all blank is 0. nullopt when it is no integer.
std::optional<long long> int_field(const std::string& line, std::size_t first, std::size_t width) {
  if (first >= line.size()) return 0;
  std::string text;
  for (char c : line.substr(first, width))
    if (c != ' ') text += c;
  if (text.empty()) return 0;
  return parse_integer(text);
}

// A fixed-width real field (F10.0); blank is 0.
std::optional<double> real_field(const std::string& line, std::size_t first, std::size_t width) {
  if (first >= line.size()) return 0.0;
  std::string text;
  for (char c : line.substr(first, width))
    if (c != ' ') text += c;
  if (text.empty()) return 0.0;
  auto v = parse_real(text);
  if (v && !std::isfinite(*v)) return std::nullopt;
  return v;
}

// The end of a field file: it is closed and reported once.
int file_ended(Model& m, std::unique_ptr<RecordReader>& unit, const std::string& warning, bool blank_line) {
  unit.reset();
  if (blank_line) m.io.con.line("");
  m.io.con.say(warning);
  m.io.diag.say(warning);
  return kMetFileEnded;
}

// A record with missing or malformed data stops the run, naming file and line.
[[noreturn]] void bad_record(Model& m, std::unique_ptr<RecordReader>& unit, const std::string& error) {
  const std::string file = unit->name();
  const long line = unit->record_number();
  unit.reset();
  fatal(m.io, std::vector<std::string>{error, "  File: " + file + ", line " + std::to_string(line)}, file, line);
}

// Snapshot time from a header line read with (68X,I4,4I2), hours from the run's
// start: hour + minute/60 + 24 JULIAN_DAY(year, month, day) - jhour0, summed in
// 64 bits (24 JULIAN_DAY is near 10^6 h, where a 32-bit real keeps only
// sixteenths of an hour). False when a field is no integer.
bool header_time(const Model& m, const std::string& line, float& t) {
  auto year = int_field(line, 68, 4), month = int_field(line, 72, 2), day = int_field(line, 74, 2);
  auto hour = int_field(line, 76, 2), minute = int_field(line, 78, 2);
  if (!year || !month || !day || !hour || !minute) return false;
  if (*year > 99999 || *month > 99 || *day > 99) return false;
  const double jd = JULIAN_DAY(static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day));
  t = static_cast<float>(static_cast<double>(*hour) + static_cast<double>(*minute) / 60.0 + 24.0 * jd -
                         static_cast<double>(m.flow.jhour0));
  return true;
}

// A block of the wind grid in the grid order (row 1 first, columns fastest),
// eight values to a line in fields of 10 characters. False at an end of file
// or an unreadable value.
bool read_block(RecordReader& r, Array2<float>& field, int rows, int cols) {
  int i = 1, j = 1;
  const long long total = static_cast<long long>(rows) * cols;
  for (long long done = 0; done < total;) {
    if (!r.next_record()) return false;
    const std::string& line = r.record();
    for (int k = 0; k < 8 && done < total; ++k, ++done) {
      auto v = real_field(line, static_cast<std::size_t>(10 * k), 10);
      if (!v) return false;
      field(i, j) = static_cast<float>(*v);
      if (++j > cols) j = 1, ++i;
    }
  }
  return true;
}

// Rotation of a wind record into the local frame:
//   W = |(u, v)|, theta = atan2(v, u) - gridangle deg2rad, (u, v) = W (cos theta, sin theta).
void rotate_to_local(const Model& m, Array2<float>& u, Array2<float>& v) {
  const float turn = m.flow.gridangle * m.flow.deg2rad;
  for (std::ptrdiff_t k = 0; k < u.size(); ++k) {
    float& uk = u.data()[k];
    float& vk = v.data()[k];
    const float w = std::sqrt(uk * uk + vk * vk);
    const float theta = std::atan2(vk, uk) - turn;
    uk = w * std::cos(theta);
    vk = w * std::sin(theta);
  }
}

}  // namespace

namespace {

// The next snapshot of an Oceanweather file: its header (an end of the file or
// an unreadable header ends the file), its time, then the blocks.
int read_snapshot(Model& m, std::unique_ptr<RecordReader>& unit, float& time, const char* reading,
                  const char* ended, bool blank_line, const char* missing, std::initializer_list<Array2<float>*> blocks) {
  if (!unit) return kMetFileEnded;
  float t = 0.0f;
  if (!unit->next_record() || !header_time(m, unit->record(), t)) return file_ended(m, unit, ended, blank_line);
  time = t;
  m.io.con.line(reading);
  for (Array2<float>* b : blocks)
    if (!read_block(*unit, *b, m.wind.nrowwnd, m.wind.ncolwnd)) bad_record(m, unit, missing);
  return kMetRecordRead;
}

}  // namespace

int READ_OW_WIND(Model& m) {
  WindState& w = m.wind;
  const int status = read_snapshot(m, w.wndunit, w.twndnext, " Reading wind field",
                                   "WARNING: End of Oceanweather Wind File Reached", true,
                                   "ERROR: Missing data in Oceanweather Wind File", {&w.uwndnext, &w.vwndnext});
  if (status == kMetRecordRead) rotate_to_local(m, w.uwndnext, w.vwndnext);
  return status;
}

int READ_OW_PRES(Model& m) {
  WindState& w = m.wind;
  const int status = read_snapshot(m, w.presunit, w.tpresnext, " Reading pressure field",
                                   "WARNING: End of Oceanweather Pressure File Reached", false,
                                   "ERROR: Missing data in Oceanweather Pressure File", {&w.pwndnext});
  if (status == kMetRecordRead)
    for (std::ptrdiff_t k = 0; k < w.pwndnext.size(); ++k) w.pwndnext.data()[k] *= 100.0f;  // hPa to Pa
  return status;
}

int READ_MET_RECORD(Model& m) {
  WindState& w = m.wind;
  w.twndnext += w.dtwnd;
  w.tpresnext += w.dtwnd;
  if (!w.wndunit) return kMetFileEnded;
  RecordReader& r = *w.wndunit;
  const char* ended = "WARNING: End of Meteorologic Single File Reached";
  for (int i = 1; i <= w.nrowwnd; ++i)
    for (int j = 1; j <= w.ncolwnd; ++j) {
      // One list-directed read per node: x wind, y wind, pressure, from a new
      // line, going on over the following lines when one holds fewer.
      float value[3];
      int got = 0;
      if (!r.next_record()) return file_ended(m, w.wndunit, ended, true);
      while (got < 3) {
        auto item = r.next_item();
        if (!item) {
          if (!r.next_record()) return file_ended(m, w.wndunit, ended, true);
          continue;
        }
        auto v = parse_real(*item);
        if (!v || !std::isfinite(*v)) bad_record(m, w.wndunit, "ERROR: Invalid format for Meteorologic Single File");
        value[got++] = static_cast<float>(*v);
      }
      w.uwndnext(i, j) = value[0];
      w.vwndnext(i, j) = value[1];
      w.pwndnext(i, j) = value[2];
    }
  rotate_to_local(m, w.uwndnext, w.vwndnext);
  return kMetRecordRead;
}

bool oceanweather_grid_size(const char* file, int& rows, int& cols) {
  RecordReader r{std::string(file)};
  if (!r.ok() || !r.next_record() || !r.next_record()) return false;
  auto nr = int_field(r.record(), 5, 4), nc = int_field(r.record(), 15, 4);
  if (!nr || !nc || *nr > 1000000 || *nc > 1000000) return false;
  rows = static_cast<int>(*nr);
  cols = static_cast<int>(*nc);
  return true;
}

std::string global_wind_file() {
  char name[40];
  std::snprintf(name, sizeof name, "global_wind_%04d%02d%02d.bin", 2003, 1, 1);
  return name;
}

namespace {

// One record of a sequential binary file: its leading length (bytes), the values
// of the two arrays, the rest of a longer record passed over, and its trailing
// length, which must equal the leading one. False when the file holds less than
// the record says (or than the two arrays need) or the lengths disagree.
bool read_pair_record(std::ifstream& in, std::uintmax_t size, std::span<float> a, std::span<float> b) {
  const auto remaining = [&] { return size - static_cast<std::uintmax_t>(in.tellg()); };
  std::int32_t lead = 0, trail = 0;
  if (remaining() < 2 * sizeof lead || !in.read(reinterpret_cast<char*>(&lead), sizeof lead)) return false;
  const std::uintmax_t need = (a.size() + b.size()) * sizeof(float);
  if (lead < 0 || static_cast<std::uintmax_t>(lead) < need ||
      remaining() < static_cast<std::uintmax_t>(lead) + sizeof trail)
    return false;
  in.read(reinterpret_cast<char*>(a.data()), static_cast<std::streamsize>(a.size_bytes()));
  in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size_bytes()));
  in.seekg(static_cast<std::streamoff>(static_cast<std::uintmax_t>(lead) - need), std::ios::cur);
  in.read(reinterpret_cast<char*>(&trail), sizeof trail);
  return static_cast<bool>(in) && trail == lead;
}

}  // namespace

// Reads: the file. Writes: g, the console.
void READ_GLOBAL_WIND(Model& m, GlobalWind& g, const std::string& file) {
  const std::string name = file.empty() ? global_wind_file() : file;
  const int im = kGlobalWindLon, jm = kGlobalWindLat;
  g.xs.assign(im, 0.0f);
  g.ys.assign(jm, 0.0f);
  for (int i = 1; i <= im; ++i) g.xs(i) = 0.25f * static_cast<float>(i - 1);
  for (int j = 1; j <= jm; ++j) g.ys(j) = -89.75f + 0.25f * static_cast<float>(j - 1);
  m.io.con.say("xs(1,im)= " + fw::G(g.xs(1)) + " " + fw::G(g.xs(im)));
  m.io.con.say("ys(1,jm)= " + fw::G(g.ys(1)) + " " + fw::G(g.ys(jm)));
  m.io.con.say("in file = " + name);
  if (!file_exists(name)) fatal(m.io, "ERROR: Could not find the global wind file " + name, name);
  std::ifstream in(native_path(name), std::ios::binary);
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(native_path(name), ec);
  if (!in || ec) fatal(m.io, "ERROR: Could not open the global wind file " + name, name);
  for (Array2<float>& f : g.fields) f.assign(im, jm, 0.0f);
  for (int p = 1; p <= 4; ++p) {
    Array2<float>& a = g.fields[static_cast<std::size_t>(2 * p - 2)];
    Array2<float>& b = g.fields[static_cast<std::size_t>(2 * p - 1)];
    if (!read_pair_record(in, size, std::span(a.data(), static_cast<std::size_t>(a.size())),
                          std::span(b.data(), static_cast<std::size_t>(b.size()))))
      fatal(m.io,
            "ERROR: Record " + std::to_string(p) + " of the global wind file " + name +
                " is short or malformed (each of its four records holds two arrays of 1440 x 719 values)",
            name, p);
  }
  m.io.con.say("done!");
}

}  // namespace hov
