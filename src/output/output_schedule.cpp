#include "output/output_schedule.h"

#include <cmath>
#include <limits>
#include <string>

#include "model.h"
#include "platform/format.h"

namespace hov {

namespace {

// Times within 1e-5 h before the clock at set-up still lie ahead.
constexpr double kPassedTolerance = 1.0e-5;

// Advances next past every time that lies more than tol before the clock; next
// may end at ntimes + 1 (nothing left).
void skip_passed(OutputGroup& g, double timehrs, double tol) {
  while (g.next <= g.ntimes && timehrs > g.times(g.next) + tol) ++g.next;
}

}  // namespace

// Reads: the groups' listno and file, the four time lists, timehrs, flowpath,
// waveon, lwavdet, lsediment, singlesize, lsalinity, lwindcurve, lwindfld,
// mwindefct, lprescurve, lpresfld. Writes: every group's listno (processes off), active, ntimes,
// times, next, file; a warning for a list number outside 1..4 or a list without times.
void OUTPUT_LISTS_SETUP(Model& m) {
  OutputState& o = m.out;
  auto& grp = o.outgroup;
  const bool sed = m.sed.lsediment, sal = m.sal.lsalinity, wave = m.run.waveon;

  // Groups of processes that are off.
  auto clear = [&](std::initializer_list<int> groups) {
    for (int g : groups) grp(g).listno = 0;
  };
  if (!sed) clear({kSedGroup, kMorphGroup, kBedGroup, kSedmixGroup});
  if (sed && m.sed.singlesize) clear({kBedGroup, kSedmixGroup});
  if (!sal) clear({kSaltGroup});
  if (!sed && !sal) clear({kTransGroup});
  if (!wave) clear({kWaveGroup, kWaveadvGroup});
  // Pressure input alone still has its "Atm_Pressure" in the wind group.
  const WindState& w = m.wind;
  if (!w.lwindcurve && !w.lwindfld && !w.mwindefct && !w.lprescurve && !w.lpresfld) clear({kWindGroup});

  for (int g = 1; g <= kOutputGroups; ++g) {
    OutputGroup& G = grp(g);
    G.active = false;
    G.ntimes = 0;
    if (G.listno == 0) continue;
    if (G.listno < 1 || G.listno > o.timelist.size()) {
      m.io.say_both("WARNING: Output time list " + std::to_string(G.listno) + " does not exist (card " +
                    (G.listcard.empty() ? std::string("of group ") + G.name : G.listcard) + "); the group " + G.name +
                    " writes nothing");
      continue;
    }
    const OutputTimeList& list = o.timelist(G.listno);
    G.ntimes = list.count;
    if (G.ntimes <= 0) {
      const std::string n = std::to_string(G.listno);
      m.io.say_both("WARNING: Output time list " + n + " holds no times (card " +
                    (G.listcard.empty() ? std::string("of group ") + G.name : G.listcard) + "): no TIME_LIST_" + n +
                    " or TIME_SERIES_" + n + " card gives it any; the group " + G.name + " writes nothing");
      G.ntimes = 0;
      continue;
    }
    G.times = list.times;
    G.next = 1;
    G.lastdue = std::numeric_limits<double>::quiet_NaN();
    G.nskipped = 0;
    G.active = true;
    skip_passed(G, m.run.timehrs, kPassedTolerance);
    G.file = std::string(fw::rtrim(m.run.flowpath)) + G.file;
  }

  // Inheritance: a group without a list of its own takes a whole copy.
  if (grp(kTransGroup).listno > 0) {
    if (grp(kSedGroup).listno == 0 && sed) grp(kSedGroup) = grp(kTransGroup);
    if (grp(kSaltGroup).listno == 0 && sal) grp(kSaltGroup) = grp(kTransGroup);
  }
  if (grp(kWaveGroup).listno > 0 && grp(kWaveadvGroup).listno == 0 && o.lwavdet && wave)
    grp(kWaveadvGroup) = grp(kWaveGroup);
}

double schedule_tolerance(float dtime) { return static_cast<double>(dtime / 3600.0f / 5.0f); }

bool schedule_due(const Array1<double>& times, int ntimes, int& next, double& lastdue, double from, double& timehrs,
                  double& timesec, float dtime, const std::function<void(double t, PassedTime why)>& passed) {
  const double tol = schedule_tolerance(dtime);
  // Times stepped over are dropped without output.
  while (next <= ntimes && timehrs > times(next) + tol) {
    const double t = times(next);
    PassedTime why = PassedTime::stepped_over;
    if (t <= from + kPassedTolerance) {
      why = PassedTime::before_run;
    } else if (!std::isnan(lastdue) && std::fabs(t - lastdue) <= kPassedTolerance) {
      why = PassedTime::repeated;
    } else if (!std::isnan(lastdue) && t < lastdue) {
      why = PassedTime::out_of_order;
    }
    passed(t, why);
    ++next;
  }
  if (next > ntimes) return false;
  const double t = times(next);
  if (std::fabs(timehrs - t) >= tol) return false;
  ++next;
  lastdue = t;
  timehrs = t;
  timesec = t * 3600.0;
  return true;
}

namespace {

// The list that drives a group, as messages name it.
std::string list_name(const Model& m, const OutputGroup& G) {
  const std::string n = std::to_string(G.listno);
  if (G.listno < 1 || G.listno > m.out.timelist.size() || m.out.timelist(G.listno).card.empty())
    return "time list " + n;
  return "time list " + n + ", card " + m.out.timelist(G.listno).card;
}

// A listed time group G passes without output: counted, and the first of the
// run draws a warning (later ones are counted at the end of the run).
void note_passed(Model& m, OutputGroup& G, double t, PassedTime why) {
  if (why == PassedTime::before_run || why == PassedTime::repeated) return;
  if (G.nskipped++ > 0) return;
  const float dt = m.run.dtime;
  const std::string reason =
      why == PassedTime::out_of_order
          ? "it comes after the later time " + fw::G(G.lastdue) + " h in the list, at which the group wrote already"
          : "no step came within a fifth of a step (" + fw::G(dt / 5.0f) + " s) of it; the clock is at " +
                fw::G(m.run.timehrs) + " h with steps of " + fw::G(dt) + " s";
  m.io.say_both("WARNING: Output group " + G.name + " skips its listed time " + fw::G(t) + " h (" + list_name(m, G) +
                "): " + reason);
  m.io.say_both("         further times the group skips are counted at the end of the run");
}

}  // namespace

// Reads: the group's schedule, dtime, timehrs, m.out.skipfrom. Writes: the
// group's next, lastdue and nskipped; when due, timehrs and timesec; the
// warning of the first skipped time.
bool IS_OUTPUT_TIME(Model& m, int g) {
  OutputGroup& G = m.out.outgroup(g);
  if (!G.active) return false;
  return schedule_due(G.times, G.ntimes, G.next, G.lastdue, m.out.skipfrom, m.run.timehrs, m.run.timesec, m.run.dtime,
                      [&](double t, PassedTime why) { note_passed(m, G, t, why); });
}

// Writes: the console and the diagnostics file; written.
void OUTPUT_MESSAGE(Model& m, bool& written, double time) {
  if (written) return;
  m.io.line_both("");
  m.io.line_both(" WRITING GLOBAL OUTPUT - " + fw::F(time, 10, 4) + " hrs.");
  written = true;
}

}  // namespace hov
