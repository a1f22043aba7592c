#include "output/stats_cards.h"

#include "core/card_values.h"
#include "model.h"

namespace hov {

// Writes: the on flag, tstart and tend of the four statistics windows, and the
// three sample counters (tinc is left as it is).
void STATS_DEFAULTS(Model& m) {
  OutputState& o = m.out;
  for (StatsWindow* w : {&o.statglobal, &o.statflow, &o.statsed, &o.statsal}) {
    w->on = false;
    w->tstart = -1.0f;
    w->tend = -1.0f;
  }
  o.nstatflow = 0;
  o.nstatsed = 0;
  o.nstatsal = 0;
}

namespace {

// A statistics card: the start and the end of the window in hours, kept in seconds.
template <StatsWindow OutputState::*window>
void read_window(Model& m, std::string_view card) {
  StatsWindow& w = m.out.*window;
  w.tstart = card_real(m, card);
  w.tend = card_real(m, card);
  w.on = true;
  w.tstart *= 3600.0f;
  w.tend *= 3600.0f;
  w.tinc *= 3600.0f;
}

const TopicCard stats_cards[] = {
    {{"GLOBAL_STATISTICS"}, read_window<&OutputState::statglobal>,
     {"start, end (hours)", "off",
      "Statistics of flow, and of sediment and salinity where they are on, over this window; a kind with a card of its "
      "own keeps its own window."}},
    {{"SEDIMENT_STATISTICS"}, read_window<&OutputState::statsed>,
     {"start, end (hours)", "off", "Statistics of sediment transport over this window."}},
    {{"HYDRO_STATISTICS", "FLOW_STATISTICS"}, read_window<&OutputState::statflow>,
     {"start, end (hours)", "off",
      "Statistics of the flow over this window: current and level extremes, residual current, hydroperiod."}},
    {{"SALINITY_STATISTICS"}, read_window<&OutputState::statsal>,
     {"start, end (hours)", "off", "The mean salinity over this window."}},
};

}  // namespace

// Reads: the card's line of the card file. Writes: the card's statistics window.
void READ_STATS_CARDS(Model& m, std::string& cardname, bool& foundcard) {
  read_topic_card(m, stats_cards, cardname, foundcard);
}

std::vector<CardEntry> stats_card_entries() { return card_entries(stats_cards); }

}  // namespace hov
