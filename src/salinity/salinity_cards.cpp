/*
 * Ties the words of the salinity cards to the settings they change in m.sal. One table holds the
 * words, the handler and the help text of each card; the topic reader and the card reference both
 * work from it. SAL_DEFAULTS has to run before any card is read, because it replaces the whole
 * salinity state.
 */
#include "salinity/salinity_cards.h"

#include "core/card_values.h"
#include "core/dataset_cards.h"
#include "core/file_names.h"
#include "model.h"

namespace hov {

// Writes: every salinity setting of m.sal.
void SAL_DEFAULTS(Model& m) { m.sal = SalinityState{}; }

namespace {

// Value and type are set together, because SAL_INIT chooses its starting field by salictype; a
// salic left by an earlier card is ignored once another type is set.
void constant_ic(Model& m, std::string_view card) {
  m.sal.salic = card_real(m, card);
  m.sal.salictype = kSalicConstant;
}

// The measurement-point file: a bare name lies in the card file's folder.
void points_ic(Model& m, std::string_view card) {
  m.sal.salscatfile = in_card_folder(m, card_text(m, card));
  m.run.inputfiles.push_back(m.sal.salscatfile);
  m.sal.salictype = kSalicPoints;
}

// Words in one row are synonyms sharing a handler. A new card needs only a new row here to be both
// read and listed.
const TopicCard sal_cards[] = {
    {{"CALC_SALINITY"}, [](Model& m, std::string_view c) { m.sal.lsalinity = word_begins(card_text(m, c), "ON"); },
     {"ON or OFF", [](const Model& m) { return card_shown(m.sal.lsalinity); },
      "Salinity transport; any word beginning with ON switches it on, any other off."}},
    {{"SALINITY_MAX_ITER", "SALINITY_MAX_ITERATIONS"},
     [](Model& m, std::string_view c) { m.sal.salmaxiter = card_int(m, c); },
     {"integer", [](const Model& m) { return card_shown(m.sal.salmaxiter); }, "The most iterations of a salinity step."}},
    {{"SALINITY_IC", "SALINITY_IC_CONSTANT"}, constant_ic,
     {"real, ppt", [](const Model& m) { return card_shown(m.sal.salic); }, "A constant initial salinity."}},
    {{"SALINITY_IC_DATASET"},
     [](Model& m, std::string_view) {
       // The dataset reader takes the card's values from m itself, so the card word passed in is
       // not needed.
       READ_DATASET_CARD(m, m.sal.salicfile, m.sal.salicpath);
       m.sal.salictype = kSalicDataset;
     },
     {"file, path; or a path in the grid file", "none", "The initial salinity from a dataset."}},
    {{"SALINITY_IC_ASCII", "SALINITY_IC_SCATTERSET"}, points_ic,
     {"file", "none", "The initial salinity from measurement points in a text file, filled in between."}},
    {{"SALINITY_CELLSTRING"},
     [](Model& m, std::string_view c) { m.sal.salstrname.push_back(card_text(m, c)); },
     {"text", "none", "Kept, not used: the salinity boundary series belong to the boundary cell strings."},
     kCardRepeats},
};

}  // namespace

// Reads: the card's line of the card file. Writes: the salinity setting(s) of
// the card, m.run.inputfiles (files named).
void READ_SAL_CARDS(Model& m, std::string& cardname, bool& foundcard) {
  // The handlers run from here.
  read_topic_card(m, sal_cards, cardname, foundcard);
}

std::vector<CardEntry> sal_card_entries() { return card_entries(sal_cards); }

}  // namespace hov
