#include "output/output_cards.h"

#include <algorithm>
#include <string_view>

#include "core/card_values.h"
#include "core/time_lists.h"
#include "model.h"
#include "platform/format.h"

namespace hov {

namespace {

constexpr FixedArray1<const char*, kOutputGroups> group_names{
    {"WSE", "VEL", "EDDY", "SED", "MORPH", "SALT", "WAVE", "WIND", "TRANS", "BED", "SEDMIX", "WAVEADV", "SHEAR"}};

// The observation groups: name and variables.
struct ObsTable {
  const char* name;
  std::vector<std::string> varnames;
};
const FixedArray1<ObsTable, kObsGroups> obs_table{
    {ObsTable{"Time_Series", {"u", "v", "eta"}}, ObsTable{"Flow_Rate", {"Qx", "Qy"}},
     ObsTable{"Transport", {"Csus", "qtx", "qty", "sal"}}, ObsTable{"Bed_Composition", {"bed"}}}};

// The most cell ids an observation block keeps.
constexpr int kMaxObsCells = 1000;

}  // namespace

// Writes: the output switches (the debug switch in m.run, where the flow step reads
// it), the thirteen output groups (inactive, named,
// next 1, file projname + "_sol.h5"); list numbers, time lists and observation
// groups keep their start values.
void OUTPUT_DEFAULTS(Model& m) {
  OutputState& o = m.out;
  o.lobscells = o.lsuper = o.lwrtascii = o.ltecplot = o.lwavdet = false;
  m.run.ldebug = false;
  o.xfcompress = 0;
  m.flow.imake1d = 0;
  for (int g = 1; g <= kOutputGroups; ++g) {
    OutputGroup& grp = o.outgroup(g);
    grp.active = false;
    grp.name = group_names(g);
    grp.next = 1;
    grp.file = std::string(fw::rtrim(m.run.projname)) + "_sol.h5";
  }
}

// Reads: the lines after a begin card. Writes: the group's ncells and cells,
// lobscells. Each line gives one cell id (its first item); a line that does not
// begin with an integer (the end card) ends the block and is consumed; a line
// 0 ends it and is read again as a card line. Ids beyond the first 1000 are
// passed over with one warning.
void READ_OBS_CELLS(Model& m, int k) {
  RecordReader& r = *m.run.cards;
  ObsCellGroup& grp = m.out.obsgroup(k);
  const std::string card(fw::rtrim(r.items().front()));
  std::vector<int> ids;
  long extra = 0;
  bool ended = false;
  while (r.next_nonblank_record()) {
    const auto id = parse_integer(r.items().front());
    if (!id) {
      ended = true;
      break;
    }
    if (*id == 0) {
      r.back_one_record();
      ended = true;
      break;
    }
    if (static_cast<int>(ids.size()) < kMaxObsCells) {
      ids.push_back(static_cast<int>(*id));
    } else {
      ++extra;
    }
  }
  if (!ended) m.io.say_both("WARNING: The card file ends inside the observation block of " + card);
  if (extra > 0)
    m.io.say_both("WARNING: " + std::to_string(extra) + " cell id(s) after the first " + std::to_string(kMaxObsCells) +
                  " of the observation block of " + card + " are ignored");
  grp.ncells = static_cast<int>(ids.size());
  grp.cells.assign(grp.ncells);
  std::copy(ids.begin(), ids.end(), grp.cells.begin());
  if (grp.ncells > 0) m.out.lobscells = true;
}

namespace {

// TIME_SERIES_n N t1 .. tN: the times as written (they may run on over the
// following lines). A negative count gives an empty list.
template <int n>
void time_series(Model& m, std::string_view card) {
  const int count = card_int(m, card);
  OutputTimeList& list = m.out.timelist(n);
  list.count = count > 0 ? count : 0;
  list.times.assign(list.count);
  for (int i = 1; i <= list.count; ++i) list.times(i) = card_double_continued(m, card);
}

template <int n>
void time_list(Model& m, std::string_view) {
  READ_TIME_LIST(m, n);
}

template <int g>
void list_number(Model& m, std::string_view card) {
  m.out.outgroup(g).set_list(card_int(m, card), card);
}

template <int g>
void group_file(Model& m, std::string_view card) {
  m.out.outgroup(g).file = card_text(m, card);
}

// ON/OFF cards: exactly ON switches on, a word beginning with OFF off; any
// other word leaves the switch as it was.
void on_off(Model& m, std::string_view card, bool& sw) {
  const std::string word = card_text(m, card);
  if (word_is_on(word)) sw = true;
  if (word_begins(word, "OFF")) sw = false;
}

template <bool OutputState::*sw>
void switch_card(Model& m, std::string_view card) {
  on_off(m, card, m.out.*sw);
}

void compression_card(Model& m, std::string_view card) {
  bool on = m.out.xfcompress > 0;
  on_off(m, card, on);
  m.out.xfcompress = on ? 1 : 0;
}

template <int k>
void obs_increment(Model& m, std::string_view card) {
  m.out.obsgroup(k).increment = card_real(m, card);
}

// A begin card: the group is active with its variables; the cell ids follow.
template <int k>
void obs_block(Model& m, std::string_view) {
  ObsCellGroup& grp = m.out.obsgroup(k);
  const ObsTable& t = obs_table(k);
  grp.name = t.name;
  grp.active = true;
  grp.varnames = t.varnames;
  grp.nvar = static_cast<int>(t.varnames.size());
  READ_OBS_CELLS(m, k);
}

void accepted(Model&, std::string_view) {}

const TopicCard output_cards[] = {
    {{"TIME_SERIES_1"}, time_series<1>},
    {{"TIME_SERIES_2"}, time_series<2>},
    {{"TIME_SERIES_3"}, time_series<3>},
    {{"TIME_SERIES_4"}, time_series<4>},
    {{"TIME_LIST_1"}, time_list<1>},
    {{"TIME_LIST_2"}, time_list<2>},
    {{"TIME_LIST_3"}, time_list<3>},
    {{"TIME_LIST_4"}, time_list<4>},
    {{"WSE_OUT_TIMES_LIST"}, list_number<kWseGroup>},
    {{"VEL_OUT_TIMES_LIST"}, list_number<kVelGroup>},
    {{"EDDY_OUT_TIMES_LIST", "VISC_OUT_TIMES_LIST", "EDDY_VISCOSITY_OUT_TIMES_LIST"}, list_number<kEddyGroup>},
    {{"WAVE_OUT_TIMES_LIST", "WAVES_OUT_TIMES_LIST"}, list_number<kWaveGroup>},
    {{"WAVE_DETAILS_OUT_TIMES_LIST"}, list_number<kWaveadvGroup>},
    {{"STRESS_OUT_TIMES_LIST", "BED_SHEAR_STRESS_OUT_TIMES_LIST"}, list_number<kShearGroup>},
    {{"GLOBAL_WATER_LEVEL_OUTPUT", "WSE_OUT_FILE"}, group_file<kWseGroup>},
    {{"GLOBAL_VELOCITY_OUTPUT", "VEL_OUT_FILE"}, group_file<kVelGroup>},
    {{"GLOBAL_EDDY_VISCOSITY_OUTPUT", "EDDY_VISCOSITY_OUT_FILE", "VISC_OUT_FILE", "EDDY_OUT_FILE"},
     group_file<kEddyGroup>},
    {{"SED_OUT_FILE"}, group_file<kSedGroup>},
    {{"GLOBAL_MORPHOLOGY_OUTPUT", "MORPH_OUT_FILE"}, group_file<kMorphGroup>},
    {{"GLOBAL_SALINITY_OUTPUT", "SAL_OUT_FILE", "SALT_OUT_FILE"}, group_file<kSaltGroup>},
    {{"GLOBAL_WAVES_OUTPUT", "GLOBAL_WAVE_OUTPUT", "WAVES_OUT_FILE"}, group_file<kWaveGroup>},
    {{"GLOBAL_WIND_OUTPUT", "WIND_OUT_FILE"}, group_file<kWindGroup>},
    {{"TRANS_OUT_FILE"}, group_file<kTransGroup>},
    {{"BED_OUT_FILE"}, group_file<kBedGroup>},
    {{"SEDMIX_OUT_FILE"}, group_file<kSedmixGroup>},
    {{"WAVEADV_OUT_FILE"}, group_file<kWaveadvGroup>},
    {{"SHEAR_OUT_FILE", "BED_SHEAR_STRESS_OUT_FILE"}, group_file<kShearGroup>},
    {{"XMDF_COMPRESSION"}, compression_card},
    {{"GLOBAL_TECPLOT_FILES"}, switch_card<&OutputState::ltecplot>},
    {{"GLOBAL_SUPER_FILES", "GLOBAL_SUPER_ASCII"}, switch_card<&OutputState::lsuper>},
    {{"WRITE_ASCII_INPUT_FILES"}, switch_card<&OutputState::lwrtascii>},
    {{"OUTPUT_WAVE_DETAILS", "WAVE_OUTPUT_DETAILS"}, switch_card<&OutputState::lwavdet>},
    {{"DEBUG_MODE"}, [](Model& m, std::string_view c) { on_off(m, c, m.run.ldebug); }},
    {{"TIME_SERIES_INCREMENT"}, obs_increment<1>},
    {{"FLOW_RATE_INCREMENT"}, obs_increment<2>},
    {{"Q_TRANS_RATE_INCREMENT"}, obs_increment<3>},
    {{"BED_COMPOSITION_INCREMENT"}, obs_increment<4>},
    {{"ELEV_OBS_CELLS_BEGIN"}, obs_block<1>},
    {{"FLOW_OBS_CELLS_BEGIN"}, obs_block<2>},
    {{"Q_TRANS_OBS_CELLS_BEGIN"}, obs_block<3>},
    {{"BED_OBS_CELLS_BEGIN"}, obs_block<4>},
    {{"ELEV_OBS_CELLS_END", "FLOW_OBS_CELLS_END", "Q_TRANS_OBS_CELLS_END", "BED_OBS_CELLS_END"}, accepted},
    {{"GLOBAL_TRANS_RATE_OUTPUT", "GLBL_CONC_CAPAC_OUTPUT", "GLBL_CONCENTRATION_OUTPUT"}, accepted},
    {{"U_TIME_SERIES_OUTPUT", "V_TIME_SERIES_OUTPUT", "ETA_TIME_SERIES_OUTPUT"}, accepted},
    {{"X_FLOW_RATE_OUTPUT", "Y_FLOW_RATE_OUTPUT", "QX_TRANS_RATE_OUTPUT", "QY_TRANS_RATE_OUTPUT"}, accepted},
};

}  // namespace

// Reads: the card's line (and the lines that follow a time series, a time list
// or an observation block). Writes: the setting(s) of the card.
void READ_OUTPUT_CARDS(Model& m, std::string& cardname, bool& foundcard) {
  read_topic_card(m, output_cards, cardname, foundcard);
}

}  // namespace hov
