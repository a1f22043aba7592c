#include "wind/wind_curves.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/data_file_access.h"
#include "datafile/xmdf_properties.h"
#include "model.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace hov {

namespace {

// Bounds beyond which no wind or air has ever been: the strongest gust measured at
// the surface is about 113 m/s; sea-level pressure has stayed within 870 to
// 1,084 hPa, and no water lies where the air is below 300 hPa (Everest's summit
// has 330 hPa); a direction beyond two turns either way is no compass direction.
constexpr float kMaxWindSpeed = 150.0f;     // m/s
constexpr float kMinPressure = 300.0f;      // hPa
constexpr float kMaxPressure = 1500.0f;     // hPa
constexpr float kMaxDirection = 720.0f;     // degrees

[[noreturn]] void wind_curve_error(Model& m, const std::string& what) {
  fatal(m.io,
        "ERROR: The wind curve " + m.wind.wcurvepath + " of card WIND_INPUT_CURVE in " + m.run.paramsfile + " " + what,
        m.run.paramsfile);
}

[[noreturn]] void pressure_curve_error(Model& m, const std::string& what, long line) {
  const std::string& f = m.wind.presfile;
  std::string where = line > 0 ? " on line " + std::to_string(line) : std::string();
  fatal(m.io, "ERROR: The pressure curve file " + f + " of card ATM_PRESSURE_INPUT_CURVE " + what + where, f, line);
}

// The times of a curve must increase; the index of the first time that does not
// follow its predecessor, 0 when all do.
template <class Times>
int first_not_increasing(const Times& time, int n) {
  for (int k = 2; k <= n; ++k)
    if (!(time(k) > time(k - 1))) return k;
  return 0;
}

// The index of the first time that is not a number (an infinity, a NaN), 0 when
// all are numbers.
template <class Times>
int first_not_finite(const Times& time, int n) {
  for (int k = 1; k <= n; ++k)
    if (!std::isfinite(time(k))) return k;
  return 0;
}

// A one-dimensional float dataset of the curve group, of length n.
void read_curve_dataset(Model& m, hid_t group, const char* name, int n, std::vector<float>& values) {
  int count = 0;
  XfStatus err = 0;
  XF_GET_PROPERTY_NUMBER(group, name, count, err);
  if (err < 0) wind_curve_error(m, std::string("has no dataset \"") + name + "\"");
  if (count != n)
    wind_curve_error(m, std::string("has ") + std::to_string(count) + " values in \"" + name + "\" and " +
                            std::to_string(n) + " in \"Times\"");
  values.assign(static_cast<std::size_t>(n), 0.0f);
  XF_READ_PROPERTY_FLOAT(group, name, n, values, err);
  if (err < 0) wind_curve_error(m, std::string("could not be read: dataset \"") + name + "\"");
}

}  // namespace

// Wind of curve point k in the local frame, from the direction it comes from
// (clockwise from the y axis) and its speed at the anemometer height z:
//   F = (10/z)^(1/7), theta = (dir + 180 + gridangle) deg2rad,
//   (wx, wy) = F speed (sin theta, cos theta).
void READ_WIND_CURVE(Model& m) {
  WindState& w = m.wind;
  const std::string& file = m.run.paramsfile;
  ReadOnlyDataFile f(file);
  if (!f.ok()) wind_curve_error(m, "cannot be read: the file " + open_failure_cause(file, f.status()));
  hid_t group = -1;
  if (f.open_group(w.wcurvepath, group) < 0) wind_curve_error(m, "is missing");
  int n = 0;
  XfStatus err = 0;
  XF_GET_PROPERTY_NUMBER(group, "Times", n, err);
  if (err < 0) wind_curve_error(m, "has no dataset \"Times\"");
  std::vector<float> times, speed, dir;
  read_curve_dataset(m, group, "Times", n, times);
  read_curve_dataset(m, group, "Magnitude", n, speed);
  read_curve_dataset(m, group, "Direction", n, dir);
  (void)f.close();
  if (n < 2) wind_curve_error(m, "has " + std::to_string(n) + " point(s); a curve needs two at least");
  for (std::size_t i = 0; i < times.size(); ++i) {
    const std::string point = " at point " + std::to_string(i + 1);
    if (!(speed[i] >= 0.0f && speed[i] <= kMaxWindSpeed))
      wind_curve_error(m, "has the speed " + fw::G(speed[i]) + " m/s in \"Magnitude\"" + point +
                              ": a wind speed lies within 0 to " + fw::G(kMaxWindSpeed) + " m/s");
    if (!(std::fabs(dir[i]) <= kMaxDirection))
      wind_curve_error(m, "has the direction " + fw::G(dir[i]) + " degrees in \"Direction\"" + point +
                              ": a direction lies within " + fw::G(-kMaxDirection) + " to " + fw::G(kMaxDirection) +
                              " degrees");
  }

  w.nwcurve = n;
  w.iwcurve = 1;
  w.wcurvetime.assign(n);
  w.wcurvevel.assign(2, n);
  const float factor = std::pow(10.0f / w.zanemo, 0.14285715f);
  for (int k = 1; k <= n; ++k) {
    const std::size_t i = static_cast<std::size_t>(k) - 1;  // the datasets are 0-based vectors
    w.wcurvetime(k) = times[i];
    const float theta = (dir[i] + 180.0f + m.flow.gridangle) * m.flow.deg2rad;
    w.wcurvevel(1, k) = factor * speed[i] * std::sin(theta);
    w.wcurvevel(2, k) = factor * speed[i] * std::cos(theta);
  }
  if (const int k = first_not_finite(w.wcurvetime, n))
    wind_curve_error(m, "has a time that is not a number at point " + std::to_string(k));
  if (const int k = first_not_increasing(w.wcurvetime, n))
    wind_curve_error(m, "has times that do not increase at point " + std::to_string(k));
}

// Head of curve point k: (patmamb - p) 100 / (rhow grav), m of water.
void READ_PRES_CURVE(Model& m) {
  WindState& w = m.wind;
  RecordReader r(w.presfile);
  if (!r.ok()) pressure_curve_error(m, file_exists(w.presfile) ? "cannot be opened" : "does not exist", 0);
  // A list-directed read: starts on the next record and may go on over the following ones.
  std::vector<std::string> items;
  auto read = [&](std::size_t count) {
    items.clear();
    if (!r.next_record()) pressure_curve_error(m, "ends early", r.record_number() + 1);
    while (true) {
      while (items.size() < count) {
        auto item = r.next_item();
        if (!item) break;
        items.push_back(*item);
      }
      if (items.size() == count) return;
      if (!r.next_record()) pressure_curve_error(m, "ends early", r.record_number() + 1);
    }
  };
  auto real = [&](std::size_t i) {
    auto v = parse_real(items[i]);
    if (!v || !std::isfinite(*v)) pressure_curve_error(m, "has no number \"" + items[i] + "\"", r.record_number());
    return static_cast<float>(*v);
  };
  read(3);  // a word and an integer, not used, then the count
  const auto count = parse_integer(items[2]);
  if (!count || *count < 2 || *count > 100000000)
    pressure_curve_error(m, "has no usable count of points (two at least) \"" + items[2] + "\"", r.record_number());
  const int n = static_cast<int>(*count);
  w.npcurve = n;
  w.ipcurve = 1;
  w.pcurvetime.assign(n);
  w.pcurvehead.assign(n);
  const float tohead = 100.0f / m.flow.rhow / m.flow.grav;
  for (int k = 1; k <= n; ++k) {
    read(2);
    w.pcurvetime(k) = real(0);
    const float p = real(1);
    if (!(p >= kMinPressure && p <= kMaxPressure))
      pressure_curve_error(m,
                           "has the pressure " + fw::G(p) + " hPa (an air pressure lies within " +
                               fw::G(kMinPressure) + " to " + fw::G(kMaxPressure) + " hPa) at point " +
                               std::to_string(k),
                           r.record_number());
    w.pcurvehead(k) = (w.patmamb - p) * tohead;
  }
  if (const int k = first_not_finite(w.pcurvetime, n))
    pressure_curve_error(m, "has a time that is not a number at point " + std::to_string(k), 0);
  if (const int k = first_not_increasing(w.pcurvetime, n))
    pressure_curve_error(m, "has times that do not increase at point " + std::to_string(k), 0);
}

}  // namespace hov
