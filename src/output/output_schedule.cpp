#include "output/output_schedule.h"

#include <cmath>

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

// Reads: the group's schedule, dtime, timehrs. Writes: the group's next; when
// due, timehrs and timesec.
bool IS_OUTPUT_TIME(Model& m, int g) {
  OutputGroup& G = m.out.outgroup(g);
  if (!G.active) return false;
  // A fifth of the time step in hours, formed in 32 bits.
  const double tol = static_cast<double>(m.run.dtime / 3600.0f / 5.0f);
  skip_passed(G, m.run.timehrs, tol);
  if (G.next > G.ntimes) return false;
  const double t = G.times(G.next);
  if (std::fabs(m.run.timehrs - t) >= tol) return false;
  ++G.next;
  m.run.timehrs = t;
  m.run.timesec = t * 3600.0;
  return true;
}

// Writes: the console and the diagnostics file; written.
void OUTPUT_MESSAGE(Model& m, bool& written, double time) {
  if (written) return;
  m.io.line_both("");
  m.io.line_both(" WRITING GLOBAL OUTPUT - " + fw::F(time, 10, 4) + " hrs.");
  written = true;
}

}  // namespace hov
