#include "salinity/salinity_cards.h"

#include "core/card_values.h"
#include "core/dataset_cards.h"
#include "core/file_names.h"
#include "model.h"

namespace hov {

// Writes: every salinity setting of m.sal.
void SAL_DEFAULTS(Model& m) { m.sal = SalinityState{}; }

namespace {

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

const TopicCard sal_cards[] = {
    {{"SALT_OUT_TIMES_LIST"},
     [](Model& m, std::string_view c) { m.out.outgroup(kSaltGroup).set_list(card_int(m, c), c); }},
    {{"CALC_SALINITY"}, [](Model& m, std::string_view c) { m.sal.lsalinity = word_begins(card_text(m, c), "ON"); }},
    {{"SALINITY_MAX_ITER", "SALINITY_MAX_ITERATIONS"},
     [](Model& m, std::string_view c) { m.sal.salmaxiter = card_int(m, c); }},
    {{"SALINITY_IC", "SALINITY_IC_CONSTANT"}, constant_ic},
    {{"SALINITY_IC_DATASET"},
     [](Model& m, std::string_view) {
       READ_DATASET_CARD(m, m.sal.salicfile, m.sal.salicpath);
       m.sal.salictype = kSalicDataset;
     }},
    {{"SALINITY_IC_ASCII", "SALINITY_IC_SCATTERSET"}, points_ic},
    {{"SALINITY_CELLSTRING"},
     [](Model& m, std::string_view c) { m.sal.salstrname.push_back(card_text(m, c)); },
     kCardRepeats},
};

}  // namespace

// Reads: the card's line of the card file. Writes: the salinity setting(s) of
// the card, m.out.outgroup(kSaltGroup).listno, m.run.inputfiles (files named).
void READ_SAL_CARDS(Model& m, std::string& cardname, bool& foundcard) {
  read_topic_card(m, sal_cards, cardname, foundcard);
}

}  // namespace hov
