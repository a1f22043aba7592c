#include "run/run_reports.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/text_and_dates.h"
#include "model.h"
#include "platform/format.h"

namespace hov {
namespace {

using Lines = std::vector<std::string>;

// Lines to the console, then the same lines to the diagnostics file.
void console_then_file(Model& m, const Lines& lines) {
  for (const auto& l : lines) m.io.con.line(l);
  m.io.diag.append(lines);
}

// Lines to the diagnostics file, then the same lines to the console.
void file_then_console(Model& m, const Lines& lines) {
  m.io.diag.append(lines);
  for (const auto& l : lines) m.io.con.line(l);
}

// A label with a name: one blank, the label, one blank, the first 50 characters of the name.
std::string name_line(std::string_view label, std::string_view value) {
  std::string line(" ");
  line.append(label).append(" ").append(fw::A(value, 50));
  return line;
}

// A label with a number: one blank, the label, the number as F8.3, the unit.
std::string number_line(std::string_view label, double value, std::string_view unit) {
  std::string line(" ");
  line.append(label).append(fw::F(value, 8, 3)).append(unit);
  return line;
}

// "  month/day/year hour:minute:second", every number at minimal width.
std::string date_line(const DateTime& t) {
  return "  " + std::to_string(t.month) + "/" + std::to_string(t.day) + "/" + std::to_string(t.year) + " " +
         std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second);
}

// Hours on the JULIAN_DAY scale.
double clock_hours(const DateTime& t) {
  return 24.0 * JULIAN_DAY(t.year, t.month, t.day) + t.hour + t.minute / 60.0 + t.second / 3600.0;
}

// "<label>H hrs, M min, S s", or "<label>M min, S s" below one hour.
std::string duration_line(std::string_view label, long long h, long long mins, long long s) {
  std::string line(label);
  if (h >= 1) line += std::to_string(h) + " hrs, ";
  return line + std::to_string(mins) + " min, " + std::to_string(s) + " s";
}

Lines steering_settings(const Model& m) {
  const RunState& r = m.run;
  const SteeringState& st = m.steer;
  Lines l;
  l.push_back(" Steering Mode:       ON");
  l.push_back(number_line("Steering Interval: ", r.dtsteer / 3600.0f, " hrs"));
  l.push_back("");
  l.push_back(name_line("HOV-Flow Path:      ", r.flowpath));
  l.push_back(name_line("HOV-Flow Card File: ", r.cardfile));
  l.push_back("");
  l.push_back(name_line("HOV-Wave Path:      ", r.simdir));
  l.push_back(name_line("HOV-Wave Sim File:  ", r.wavsimfile));
  l.push_back("");
  l.push_back(" Wave-to-Flow variables interpolated in time");
  if (st.iextrapwv == 1) l.push_back(number_line("Wave Extrapolation Distance: ", st.extrapwv, " m"));
  l.push_back("");
  if (r.iwsemeth == 1) {
    l.push_back(" Flow-to-Wave Water Level:   wse2=wse1");
  } else if (r.iwsemeth == 2) {
    l.push_back(" Flow-to-Wave Water Level:   wse2=tide2");
  } else {
    l.push_back(" Flow-to-Wave Water Level:   wse2=tide2+wse1-tide1");
  }
  l.push_back(" Flow-to-Wave Currents:      u2=u1,v2=v1");
  l.push_back(" Flow-to-Wave Bed Elevation: z2=z1");
  if (st.iextrapfl == 1) l.push_back(number_line("Flow Extrapolation Distance: ", st.extrapfl, " m"));
  return l;
}

}  // namespace

void RUN_HEADER(Model& m) {
  // A run whose diagnostics cannot be written stops before it starts.
  if (!m.io.diag.create())
    fatal(m.io, "ERROR: Could not write the diagnostics file " + m.run.diagfile + ": " + m.io.diag.failure(),
          m.run.diagfile);

  const std::string stars = " " + std::string(55, '*');
  // "HOV" centred in a line of 56 columns.
  const std::string name = "HOV";
  const std::size_t left = (56 - name.size()) / 2;
  const std::string title = std::string(left, ' ') + name + std::string(56 - left - name.size(), ' ');
  const std::string version = "           HOV2D, Version " + fw::F(4.0, 5, 2) + "." + fw::I(8, 2, 2) + " RELEASE";
  console_then_file(m,
                    {"", stars, title, version, "               Last updated - 12/05/2011                ", stars, ""});

  const RunState& r = m.run;
  const SteeringState& st = m.steer;
  Lines settings;
  switch (r.irunmode) {
    case RunMode::flow_with_waves:
      settings = steering_settings(m);
      break;
    case RunMode::flow_alone:
      settings = {name_line("HOV-Flow Path:      ", r.flowpath), name_line("HOV-Flow Card File: ", r.cardfile)};
      break;
    case RunMode::wave_alone:
      settings = {name_line("HOV-Wave Path:     ", r.simdir), name_line("HOV-Wave Sim File: ", r.wavsimfile)};
      break;
    case RunMode::flow_with_wave_datasets:
      settings = {name_line("Wave Height Dataset:     ", st.wvdsetpath[kWaveHeightDset]),
                  name_line("Wave Period Dataset:     ", st.wvdsetpath[kWavePeriodDset]),
                  name_line("Wave Direction Dataset:  ", st.wvdsetpath[kWaveDirectionDset]),
                  name_line("Wave Dissipation Dataset:", st.wvdsetpath[kWaveDissDset]),
                  name_line("Radiation Stress Dataset:", st.wvdsetpath[kWaveRstressDset])};
      break;
  }
  settings.push_back("");
  file_then_console(m, settings);
}

void START_STAMP(Model& m) {
  const std::string stars(25, '*');
  console_then_file(m, {"", stars, "  START OF SIMULATION "});
  m.run.cpustart = m.clock.cpu_seconds();
  const DateTime t = m.clock.now();
  console_then_file(m, {date_line(t), stars});
  m.run.clockstart = clock_hours(t);
}

void RUN_END(Model& m) {
  const std::string stars(33, '*');
  console_then_file(m, {"", stars, "  END OF SIMULATION "});

  const DateTime t = m.clock.now();
  m.run.clockend = clock_hours(t);
  Lines report{date_line(t)};

  // Elapsed clock time. Both stamps are whole seconds, so the difference is
  // rounded to whole seconds before it is split (a plain floor of the hour
  // fractions can lose a second to rounding). A clock set back counts as zero.
  const long long secs = std::max(0LL, std::llround((m.run.clockend - m.run.clockstart) * 3600.0));
  report.push_back(duration_line("  - Clock time: ", secs / 3600, secs % 3600 / 60, secs % 60));

  // Model hours per clock hour; a run that ends within its first second has no
  // measurable speed, and the field is filled with asterisks.
  if (m.run.flowon) {
    const std::string speed = secs > 0 ? fw::F(m.run.timehrs / (secs / 3600.0), 7, 2) : std::string(7, '*');
    report.push_back("  - Computational Speed: " + speed);
  }

  // Listed output times the groups passed without output (the first of each
  // group drew a warning).
  std::string skipped;
  for (const OutputGroup& g : m.out.outgroup)
    if (g.nskipped > 0) skipped += (skipped.empty() ? "" : ", ") + g.name + " " + std::to_string(g.nskipped);
  if (!skipped.empty()) report.push_back("  - Listed output times skipped: " + skipped);

  m.run.cpuend = m.clock.cpu_seconds();
  const double c = m.run.cpuend - m.run.cpustart;
  const long long ch = static_cast<long long>(c / 3600.0);
  const double rest = c - 3600.0 * static_cast<double>(ch);
  const long long cm = static_cast<long long>(rest) / 60;
  const long long cs = static_cast<long long>(std::floor(rest - 60.0 * static_cast<double>(cm)));
  report.push_back(duration_line("  - CPU time: ", ch, cm, cs));
  report.push_back(stars);
  console_then_file(m, report);
}

}  // namespace hov
