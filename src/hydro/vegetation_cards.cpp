#include "hydro/vegetation_cards.h"

#include "core/card_values.h"
#include "core/file_names.h"
#include "model.h"

namespace hov {

// Writes m.hydro cdveg, vegfactor, stemdiam, vegheight; lveg and the dataset names
// keep their values.
void VEG_DEFAULTS(Model& m) {
  HydroState& h = m.hydro;
  h.cdveg = 0.75f;
  h.vegfactor = 1.0f;
  h.stemdiam = 0.0064f;
  h.vegheight = 1.0f;
}

namespace {

// The stem-density dataset: a data file (a bare name lies in the card file's folder)
// and the dataset's path inside it.
void stem_density(Model& m, std::string_view card) {
  HydroState& h = m.hydro;
  h.stemdensfile = in_card_folder(m, card_text(m, card));
  h.stemdenspath = card_text(m, card);
  m.run.inputfiles.push_back(h.stemdensfile);
}

const TopicCard veg_cards[] = {
    // Only the word "ON", exactly, switches the drag on; any other word leaves it, so
    // the card may be given again without a warning that a later value is used.
    {{"INCLUDE_VEGETATION"},
     [](Model& m, std::string_view c) {
       if (card_text(m, c) == "ON") m.hydro.lveg = true;
     },
     {"ON", [](const Model& m) { return card_shown(m.hydro.lveg); },
      "The drag of vegetation stems on the flow; only the word ON acts."},
     kCardRepeats},
    {{"VEGETATION_STEM_DENSITY"}, stem_density,
     {"file, path", "none", "The stems per square metre of each cell, from a dataset."}},
    {{"VEGETATION_DIAMETER"}, [](Model& m, std::string_view c) { m.hydro.stemdiam = card_real(m, c); },
     {"real, m", [](const Model& m) { return card_shown(m.hydro.stemdiam); }, "The diameter of a stem."}},
    {{"VEGETATION_HEIGHT"}, [](Model& m, std::string_view c) { m.hydro.vegheight = card_real(m, c); },
     {"real, m", [](const Model& m) { return card_shown(m.hydro.vegheight); },
      "The height of the vegetation above the bed."}},
};

}  // namespace

// Reads: the card's line of the card file. Writes: m.hydro lveg, stemdensfile,
// stemdenspath, stemdiam, vegheight; m.run.inputfiles (the stem-density file).
void VEG_CARDS(Model& m, std::string& cardname, bool& foundcard) {
  read_topic_card(m, veg_cards, cardname, foundcard);
}

std::vector<CardEntry> veg_card_entries() { return card_entries(veg_cards); }

}  // namespace hov
