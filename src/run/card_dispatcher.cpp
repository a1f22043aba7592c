#include "run/card_dispatcher.h"

#include <memory>

#include "boundary/boundary_cards.h"
#include "core/card_values.h"
#include "core/hydro_cards.h"
#include "core/steering_card_list.h"
#include "hydro/vegetation_cards.h"
#include "model.h"
#include "output/hotstart_cards.h"
#include "output/output_cards.h"
#include "output/stats_cards.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "run/old_output.h"
#include "salinity/salinity_cards.h"
#include "sediment/sediment_cards.h"
#include "steering/roller_cards.h"
#include "wind/wind_cards.h"

namespace hov {

namespace {

// After the hot-start cards: the time of the hot-start output, and no hot-start
// file over an input.
void finish_hot_start_cards(Model& m) {
  check_hot_start_time(m);
  refuse_hot_start_over_input(m);
}

constexpr CardTopic topics[] = {
    {"hydrodynamics", HYDRO_DEFAULTS, READ_HYDRO_CARD, finish_hydro_cards, hydro_card_entries,
     "The files, the grid's place, time and run length, water, friction, eddy viscosity, scheme, solver and threads."},
    {"boundary conditions", BND_DEFAULTS, READ_BND_CARDS, finish_bnd_cards, bnd_card_entries,
     "Boundary cell strings, tides and tidal gates. A cell string is a group of the model parameters file (its "
     "cells and time series); the file named on the card is not read."},
    {"hot start", HOTSTART_DEFAULTS, READ_HOTSTART_CARDS, finish_hot_start_cards, hotstart_card_entries,
     "Starting from an earlier run's state, and writing such a state for a later run."},
    {"sediment", SED_DEFAULTS, SED_CARDS, finish_sed_cards, sed_card_entries,
     "Sediment transport and bed change (on with `CALC_SEDIMENT_TRANSPORT`): formulas, grain sizes, bed "
     "composition and bed layers."},
    {"salinity", SAL_DEFAULTS, READ_SAL_CARDS, nullptr, sal_card_entries,
     "Salinity transport (on with `CALC_SALINITY`)."},
    {"wind", WIND_DEFAULTS, READ_WIND_CARDS, nullptr, wind_card_entries,
     "Wind and atmospheric pressure: curves that act on every cell alike, or fields on a grid of their own."},
    {"vegetation", VEG_DEFAULTS, VEG_CARDS, nullptr, veg_card_entries, "The drag of vegetation on the flow."},
    {"roller", ROLLER_DEFAULTS, ROLLER_CARDS, nullptr, roller_card_entries,
     "The surface roller of breaking waves, in runs coupled to the wave model."},
    {"output", OUTPUT_DEFAULTS, READ_OUTPUT_CARDS, nullptr, output_card_entries,
     "Output times, the data files of the solution output, output switches and observation cells. A group of the "
     "solution output is written at the times of the time list its card names."},
    {"statistics", STATS_DEFAULTS, READ_STATS_CARDS, nullptr, stats_card_entries,
     "Statistics over a window of model time, written to the solution file at the window's end."},
};

}  // namespace

std::span<const CardTopic> card_topics() { return topics; }

// Reads: flowpath, projname, cardfile (as the start-up left it), the card file.
// Writes: cardfile (with its folder), the derived file names, iline, ltelgrid,
// and through the topics every configuration setting of the flow model.
void READ_CARDS(Model& m) {
  RunState& run = m.run;
  const std::string fp = run.flowpath + run.projname;
  run.cardfile = run.flowpath + run.cardfile;
  run.gridfile = fp + "_grid.h5";
  run.paramsfile = fp + "_mp.h5";
  run.solfile = fp + "_sol.h5";
  run.telfile = fp + ".tel";
  run.hisfile = fp + ".his";
  run.datfile = fp + ".dat";
  run.sedfile = fp + "_sed.h5";
  run.bedfile = fp + "_bed.h5";

  for (const CardTopic& t : topics) t.defaults(m);

  CardFileScope cards(m, run.cardfile);
  if (!cards.ok()) fatal(m.io, "ERROR: Could not open the card file " + run.cardfile, run.cardfile);
  clear_card_lines(m);

  // Blank lines are passed over and not counted; remark lines count.
  run.iline = 0;
  bool ended = false;
  while (run.cards->next_nonblank_record()) {
    require_text_line(m);
    ++run.iline;
    std::string word = run.cards->items().front();
    if (word.starts_with("END_PARAMETERS")) {
      ended = true;
      break;
    }
    if (word.starts_with('!') || word.starts_with('#')) continue;
    if (IS_STEERING_CARD(word)) continue;
    bool found = false;
    for (const CardTopic& t : topics) {
      t.reader(m, word, found);
      if (found) break;
    }
    if (!found) m.io.say_both(fw::pad(word, 34) + " not found");
  }
  run.cards.reset();
  // A file cut short and a file that was never closed by its end line look the
  // same: the cards read are used, and the user hears that the end line is missing.
  if (!ended)
    m.io.say_both("WARNING: The card file " + run.cardfile +
                  " has no END_PARAMETERS line; every card up to the end of the file is used");

  for (const CardTopic& t : topics)
    if (t.after_cards != nullptr) t.after_cards(m);

  // The telescoping grid is used exactly when its file exists.
  run.ltelgrid = file_exists(run.telfile);
}

}  // namespace hov
