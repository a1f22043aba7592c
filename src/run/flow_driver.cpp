#include "run/flow_driver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/card_values.h"
#include "hydro/flow_step.h"
#include "hydro/step_recovery.h"
#include "model.h"
#include "output/global_output.h"
#include "output/observation_cells.h"
#include "output/output_schedule.h"
#include "output/output_steps.h"
#include "output/statistics.h"
#include "output/tecplot_files.h"
#include "platform/format.h"
#include "platform/io.h"
#include "platform/threads.h"
#include "run/prestart.h"
#include "salinity/salinity_step.h"
#include "sediment/sediment_step.h"

namespace hov {

void FLOW_DRIVER(Model& m) {
  RunState& r = m.run;
  const OutputState& o = m.out;
  PRESTART(m);
  while (static_cast<double>(r.stimet) > r.timesec) {
    threads::adapt();  // the team follows the processors other programs leave free
    TIMESTEP(m);
    FLOW_IMP(m);
    if (m.sed.lsediment) SEDIMENT(m);
    if (m.sal.lsalinity) SAL_TRANSPORT(m);
    if (o.lhotstart) WRITE_HOTSTART(m);
    if (r.timehrs > o.hottime) {
      if (o.ltecplot) {
        if (r.ntime % 2 == 0) WRITE_TECPLOT(m);
        if (r.ntime % 12 == 0) APPEND_TECPLOT(m);
      }
      GLOBAL_OUTPUT(m);
      if (o.lobscells) WRITE_OBS_CELLS(m);
      if (o.statflow.on) FLOW_STAT(m);
      if (o.statsed.on) SED_STAT(m);
      if (o.statsal.on) SAL_STAT(m);
    }
    UPDATE(m);
    sediment_update(m);
    salinity_update(m);
  }
  finish_statistics_at_end(m);
}

bool advance_step(StepClock& c, bool halve) {
  // Spin-up: the step grows to the card step while the clock stands still.
  if (c.ntime <= c.nspinup) {
    c.dtime = static_cast<float>(c.ntime + 1) * c.dtcard / static_cast<float>(c.nspinup + 1);
    return false;
  }
  if (halve) {
    c.dtime = 0.5f * c.dtime;
    c.nquiet = 0;
  } else {
    // Double back after more than five quiet steps, when the clock lies on the
    // doubled step's grid (so the steps fall on the card step's grid again).
    const float g = std::min(2.0f * c.dtime, c.dtcard);
    if (c.nquiet >= 6 && std::fmod(c.timesec + static_cast<double>(g), static_cast<double>(g)) < 1e-4) {
      c.dtime = g;
      c.nquiet = 0;
    }
  }
  c.nquiet += 1;
  c.timesec += static_cast<double>(c.dtime);
  return true;
}

void TIMESTEP(Model& m) {
  RunState& r = m.run;
  r.ntime += 1;
  m.io.con.line("");

  const bool halve = r.ntime > r.nspinup && m.hydro.lhalvedt;
  if (halve) {
    if (0.5f * r.dtime <= r.dtcard / 1024.0f) stop_model_divergent(m.io);
    m.io.con.say("Time Step Reduced");
  }
  StepClock c{r.ntime, r.nspinup, r.nquiet, r.dtime, r.dtcard, r.timesec};
  const bool moved = advance_step(c, halve);
  r.dtime = c.dtime;
  if (!moved) return;
  r.nquiet = c.nquiet;
  r.timesec = c.timesec;
  r.timehrs = r.timesec / 3600.0;
  const float elapsed = std::min(static_cast<float>(r.timehrs), r.rampdur);
  r.ramp = 0.5f - 0.5f * std::cos(m.flow.pi * elapsed / r.rampdur);
}

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// What the check of the output times finds for one group: its place in its
// schedule, and the listed times it passes without output, by cause, with the
// first of each.
struct GroupReach {
  int next = 1;
  double lastdue = kNone;
  int stepped = 0, disordered = 0;
  double first_stepped = kNone, first_disordered = kNone;
};

// "group WSE" or "groups WSE, VEL".
std::string group_names(const std::vector<std::string>& names) {
  std::string s = names.size() == 1 ? "group " : "groups ";
  for (std::size_t k = 0; k < names.size(); ++k) s += (k == 0 ? "" : ", ") + names[k];
  return s;
}

}  // namespace

Array1<int> check_output_times(Model& m) {
  const RunState& r = m.run;
  OutputState& o = m.out;
  o.skipfrom = std::max(r.timehrs, o.hottime);

  Array1<int> passes(o.timelist.size(), 0);
  std::vector<GroupReach> reach(static_cast<std::size_t>(kOutputGroups) + 1);
  bool any = false;
  for (int g = 1; g <= kOutputGroups; ++g) {
    const OutputGroup& G = o.outgroup(g);
    reach[static_cast<std::size_t>(g)].next = G.next;
    reach[static_cast<std::size_t>(g)].lastdue = G.lastdue;
    any = any || G.active;
  }
  if (!any) return passes;

  // The outputs' questions at the clock (timehrs, timesec) with step dtime, in
  // the groups' order; a due group moves the clock onto its time. Returns the
  // earliest clock at which a group can next be due or drop a time (infinity
  // when no group has a time left).
  double timehrs = r.timehrs, timesec = r.timesec;
  auto outputs = [&](float dtime) {
    const double tol = schedule_tolerance(dtime);
    double ahead = std::numeric_limits<double>::infinity();
    for (int g = 1; g <= kOutputGroups; ++g) {
      const OutputGroup& G = o.outgroup(g);
      if (!G.active) continue;
      GroupReach& a = reach[static_cast<std::size_t>(g)];
      (void)schedule_due(G.times, G.ntimes, a.next, a.lastdue, o.skipfrom, timehrs, timesec, dtime,
                         [&](double t, PassedTime why) {
                           if (why == PassedTime::stepped_over) {
                             if (a.stepped++ == 0) a.first_stepped = t;
                           } else if (why == PassedTime::out_of_order) {
                             if (a.disordered++ == 0) a.first_disordered = t;
                           }
                         });
      if (a.next <= G.ntimes) ahead = std::min(ahead, G.times(a.next) - tol);
    }
    return ahead;
  };

  // The initial output, then the steps of the time loop with the card step;
  // between two events only the clock moves.
  double ahead = -std::numeric_limits<double>::infinity();
  if (timehrs > o.hottime) ahead = outputs(r.dtime);
  StepClock c{r.ntime, r.nspinup, r.nquiet, r.dtime, r.dtcard, timesec};
  while (static_cast<double>(r.stimet) > c.timesec && ahead < std::numeric_limits<double>::infinity()) {
    c.ntime += 1;
    (void)advance_step(c, false);
    timesec = c.timesec;
    timehrs = timesec / 3600.0;
    if (timehrs > o.hottime && timehrs >= ahead) {
      ahead = outputs(c.dtime);
      c.timesec = timesec;
    }
  }

  // One warning for each list whose groups pass times (the groups of one list
  // pass the same times).
  for (int n = 1; n <= o.timelist.size(); ++n) {
    const GroupReach* found = nullptr;
    std::vector<std::string> names;
    for (int g = 1; g <= kOutputGroups; ++g) {
      const OutputGroup& G = o.outgroup(g);
      const GroupReach& a = reach[static_cast<std::size_t>(g)];
      if (!G.active || G.listno != n || a.stepped + a.disordered == 0) continue;
      names.push_back(G.name);
      if (found == nullptr) found = &a;
    }
    if (found == nullptr) continue;
    passes(n) = found->stepped + found->disordered;
    const OutputTimeList& list = o.timelist(n);
    auto times = [&](int k, double first) {
      return std::to_string(k) + " of its " + std::to_string(list.count) + " times (the first " + fw::G(first) + " h)";
    };
    const std::string who = ", which " + group_names(names) + " would pass without output";
    std::string note = "lists times the run cannot reach:";
    if (found->stepped > 0)
      note += " no step of " + fw::G(r.dtcard) + " s (HYDRO_TIMESTEP) comes within a fifth of a step (" +
              fw::G(r.dtcard / 5.0f) + " s) of " + times(found->stepped, found->first_stepped) + who +
              "; list times that are multiples of the time step are always met";
    if (found->disordered > 0)
      note += std::string(found->stepped > 0 ? ";" : "") + " " + times(found->disordered, found->first_disordered) +
              (found->disordered == 1 ? " comes" : " come") + " after a later time of the list" + who +
              "; the times must follow each other";
    if (!list.card.empty() && card_noted(m, list.card)) {
      card_doubt_noted(m, list.card, note);
    } else {
      m.io.say_both("WARNING: Output time list " + std::to_string(n) + " " + note);
    }
  }
  return passes;
}

}  // namespace hov
