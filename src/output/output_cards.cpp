/*
 * Reads the output cards into m.out and m.run.ldebug, driven by one table that pairs card names
 * with a handler and a description. READ_OUTPUT_CARDS passes this table to read_topic_card, and
 * output_card_entries lists the same table. Most handlers are templates whose argument is the
 * list, group or switch, so one body serves several cards. OUTPUT_DEFAULTS has to run before the
 * cards are read, since it overwrites switches and file names that they set. Observation blocks
 * and time series also consume lines after their card.
 */
#include "output/output_cards.h"

#include <algorithm>
#include <string_view>

#include "core/card_values.h"
#include "model.h"
#include "output/time_lists.h"
#include "platform/format.h"

namespace hov {

namespace {

// Indexed from 1 by group number, so the order has to match the constants such as kWseGroup that
// the card table uses; a swapped pair would put one group's name on another's settings.
constexpr FixedArray1<const char*, kOutputGroups> group_names{
    {"WSE", "VEL", "EDDY", "SED", "MORPH", "SALT", "WAVE", "WIND", "TRANS", "BED", "SEDMIX", "WAVEADV", "SHEAR"}};

// The observation groups: name and variables.
struct ObsTable {
  const char* name;
  // The position is the variable number j of the observation writer, and the word becomes part of
  // the file name: the file of u in the first group ends in _u.txt.
  std::vector<std::string> varnames;
};
// The position is the group number k, shared by the obs_block<k> and obs_increment<k> cards and by
// the switch in WRITE_OBS_CELLS, so moving an entry means changing those too. Transport has to
// keep its sediment variables first, because the writer asks for sediment for 1 to 3 and for
// salinity for 4.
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
    // The groups all start with the same file. projname is used here once, so it must be set
    // before this call, and a later change of it does not alter the names. With projname "inlet"
    // each group gets inlet_sol.h5.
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
  // Copied before the loop, because the reader's items then belong to the following lines while
  // the warnings still need the name of the begin card.
  const std::string card(fw::rtrim(r.items().front()));
  std::vector<int> ids;
  long extra = 0;
  bool ended = false;
  while (r.next_nonblank_record()) {
    // A negative id passes as an integer and is kept here; convert_ids drops it later with a
    // warning.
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
      // Reading goes on past the limit so that the surplus ids are not left over as card lines;
      // 1003 ids give 1000 kept and extra = 3.
      ++extra;
    }
  }
  if (!ended) m.io.say_both("WARNING: The card file ends inside the observation block of " + card);
  if (extra > 0)
    m.io.say_both("WARNING: " + std::to_string(extra) + " cell id(s) after the first " + std::to_string(kMaxObsCells) +
                  " of the observation block of " + card + " are ignored");
  // Replaces the cells of the group, so a second block for the same group supersedes the first and
  // does not add to it.
  grp.ncells = static_cast<int>(ids.size());
  grp.cells.assign(grp.ncells);
  std::copy(ids.begin(), ids.end(), grp.cells.begin());
  // Only switched on here: an empty block must not undo the flag set by an earlier group's cells.
  if (grp.ncells > 0) m.out.lobscells = true;
}

namespace {

// TIME_SERIES_n N t1 .. tN: the times as written (they may run on over the
// following lines). A negative count gives an empty list.
template <int n>
void time_series(Model& m, std::string_view card) {
  // The count decides how much is read: exactly this many times are taken, over line ends if
  // needed, so with N = 3 a fourth number is not stored.
  const int count = card_int(m, card);
  OutputTimeList& list = m.out.timelist(n);
  // A count of -2 becomes 0, so the array size is not negative and the loop below does not run.
  list.count = count > 0 ? count : 0;
  list.times.assign(list.count);
  for (int i = 1; i <= list.count; ++i) list.times(i) = card_double_continued(m, card);
  // TIME_LIST_n stores its name in the same field of the same list, so the field shows which of
  // the two cards came last.
  list.card = std::string(fw::rtrim(card));
}

template <int n>
void time_list(Model& m, std::string_view card) {
  READ_TIME_LIST(m, n);
  m.out.timelist(n).card = std::string(fw::rtrim(card));
}

// Hands the card name over together with the number, unlike sediment_list_number, which touches
// listno alone.
template <int g>
void list_number(Model& m, std::string_view card) {
  m.out.outgroup(g).set_list(card_int(m, card), card);
}

// The list cards of the sediment groups set the number alone: a list that does
// not exist is reported naming the group.
template <int g>
void sediment_list_number(Model& m, std::string_view card) {
  m.out.outgroup(g).listno = card_int(m, card);
}

// Replaces the default file of the group. The alternative names in one table row reach the same
// instance, so the last such card read decides.
template <int g>
void group_file(Model& m, std::string_view card) {
  m.out.outgroup(g).file = card_text(m, card);
}

// ON/OFF cards: exactly ON switches on, a word beginning with OFF off; any
// other word leaves the switch as it was.
void on_off(Model& m, std::string_view card, bool& sw) {
  // A word such as YES passes neither test and sw keeps its value, which is why the callers hand
  // in the current setting.
  const std::string word = card_text(m, card);
  if (word_is_on(word)) sw = true;
  if (word_begins(word, "OFF")) sw = false;
}

// The member pointer picks the switch at compile time, so one body serves the bool switches of
// OutputState. ldebug lies in m.run, so DEBUG_MODE calls on_off through a lambda of its own.
template <bool OutputState::*sw>
void switch_card(Model& m, std::string_view card) {
  on_off(m, card, m.out.*sw);
}

void compression_card(Model& m, std::string_view card) {
  // xfcompress is a number, so a bool stands in for it. Starting from the present state lets an
  // unrecognised word leave compression on or off as it was, and the result is stored as 1 or 0.
  bool on = m.out.xfcompress > 0;
  on_off(m, card, on);
  m.out.xfcompress = on ? 1 : 0;
}

// Sets the interval only; the begin card makes the group active. Without that card OBS_FILES_SETUP
// replaces the value by -1. The two cards may come in either order, since obs_block leaves the
// increment alone.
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
  // Set before an id is read, so a block without ids still makes an active group, whose data lines
  // hold a time and no values.
  grp.active = true;
  grp.varnames = t.varnames;
  grp.nvar = static_cast<int>(t.varnames.size());
  // Has to be called while the begin card is still the reader's current line, from which
  // READ_OBS_CELLS takes the name for its warnings.
  READ_OBS_CELLS(m, k);
}

// End cards come here when a 0 line has already closed their block or when no block was open;
// otherwise READ_OBS_CELLS has consumed them.
void accepted(Model&, std::string_view) {}

// Each row holds the accepted spellings, the handler and a description with the form of the value,
// the default, the text and, in some rows, a heading. The default is a fixed string or, for files
// and switches, a function that shows the model's own value. A heading such as "Output times"
// stands on the first row of a block of related cards, so a new row belongs after that row.
// Spelling and template argument have to be kept in step by hand: TIME_SERIES_2 fills list 2 only
// because its row names time_series<2>.
const TopicCard output_cards[] = {
    {{"TIME_SERIES_1"}, time_series<1>,
     {"N, then N times (hours)", "empty",
      "Output time list 1 as N times, kept in the order given; they may run on over the next lines. A group writes "
      "a listed time at the step that comes within a fifth of a time step of it (the clock moves onto the time); a "
      "time no step comes that close to, or one after a later time, is skipped without output: a warning before "
      "the run names the list, the first time a group skips one draws a warning, and the end of the run counts "
      "them. Choose times in ascending order that are multiples of `HYDRO_TIMESTEP`: a step always meets those.",
      nullptr, "Output times"}},
    {{"TIME_SERIES_2"}, time_series<2>,
     {"N, then N times (hours)", "empty", "Output time list 2, as `TIME_SERIES_1`."}},
    {{"TIME_SERIES_3"}, time_series<3>,
     {"N, then N times (hours)", "empty", "Output time list 3, as `TIME_SERIES_1`."}},
    {{"TIME_SERIES_4"}, time_series<4>,
     {"N, then N times (hours)", "empty", "Output time list 4, as `TIME_SERIES_1`."}},
    {{"TIME_LIST_1"}, time_list<1>,
     {"N, then N rows of start, end, interval (hours)", "empty",
      "Output time list 1 as N rows, each giving the times start, start + interval, ... up to end, merged in ascending "
      "order. Choose start and interval as multiples of `HYDRO_TIMESTEP`, so that every time falls on a step: a time "
      "no step comes within a fifth of a step of is skipped (as `TIME_SERIES_1` tells)."}},
    {{"TIME_LIST_2"}, time_list<2>,
     {"N, then N rows of start, end, interval (hours)", "empty", "Output time list 2, as `TIME_LIST_1`."}},
    {{"TIME_LIST_3"}, time_list<3>,
     {"N, then N rows of start, end, interval (hours)", "empty", "Output time list 3, as `TIME_LIST_1`."}},
    {{"TIME_LIST_4"}, time_list<4>,
     {"N, then N rows of start, end, interval (hours)", "empty", "Output time list 4, as `TIME_LIST_1`."}},
    {{"WSE_OUT_TIMES_LIST"}, list_number<kWseGroup>,
     {"integer 1 to 4", "0 (none)", "The time list of the water-level output.", nullptr,
      "Solution output: time lists and files"}},
    {{"VEL_OUT_TIMES_LIST"}, list_number<kVelGroup>,
     {"integer 1 to 4", "0 (none)", "The time list of the velocity output."}},
    {{"EDDY_OUT_TIMES_LIST", "VISC_OUT_TIMES_LIST", "EDDY_VISCOSITY_OUT_TIMES_LIST"}, list_number<kEddyGroup>,
     {"integer 1 to 4", "0 (none)", "The time list of the eddy-viscosity output."}},
    {{"WAVE_OUT_TIMES_LIST", "WAVES_OUT_TIMES_LIST"}, list_number<kWaveGroup>,
     {"integer 1 to 4", "0 (none)", "The time list of the wave output of a run with waves."}},
    {{"WAVE_DETAILS_OUT_TIMES_LIST"}, list_number<kWaveadvGroup>,
     {"integer 1 to 4", "0 (none)", "The time list of the detailed wave output (with `OUTPUT_WAVE_DETAILS`)."}},
    {{"STRESS_OUT_TIMES_LIST", "BED_SHEAR_STRESS_OUT_TIMES_LIST"}, list_number<kShearGroup>,
     {"integer 1 to 4", "0 (none)", "The time list of the bed shear stress output."}},
    {{"SALT_OUT_TIMES_LIST"}, list_number<kSaltGroup>,
     {"integer 1 to 4", "0 (none)", "The time list of the salinity output."}},
    {{"WIND_OUT_TIMES_LIST"}, list_number<kWindGroup>,
     {"integer 1 to 4", "0 (none)", "The time list of the wind output."}},
    {{"SED_OUT_TIMES_LIST"}, sediment_list_number<kSedGroup>,
     {"integer 1 to 4", "0 (none)", "The time list of the concentration and capacity output."}},
    {{"MORPH_OUT_TIMES_LIST"}, sediment_list_number<kMorphGroup>,
     {"integer 1 to 4", "0 (none)", "The time list of the depth and bed-change output."}},
    {{"TRANS_OUT_TIMES_LIST"}, sediment_list_number<kTransGroup>,
     {"integer 1 to 4", "0 (none)", "The time list of the transport-rate output."}},
    {{"BED_OUT_TIMES_LIST"}, sediment_list_number<kBedGroup>,
     {"integer 1 to 4", "0 (none)", "The time list of the bed-composition output."}},
    {{"SEDMIX_OUT_TIMES_LIST"}, sediment_list_number<kSedmixGroup>,
     {"integer 1 to 4", "0 (none)", "The time list of the mixing-layer output."}},
    {{"GLOBAL_WATER_LEVEL_OUTPUT", "WSE_OUT_FILE"}, group_file<kWseGroup>,
     {"file", [](const Model& m) { return card_shown(m.out.outgroup(kWseGroup).file); },
      "The data file of the water-level output."}},
    {{"GLOBAL_VELOCITY_OUTPUT", "VEL_OUT_FILE"}, group_file<kVelGroup>,
     {"file", [](const Model& m) { return card_shown(m.out.outgroup(kVelGroup).file); },
      "The data file of the velocity output."}},
    {{"GLOBAL_EDDY_VISCOSITY_OUTPUT", "EDDY_VISCOSITY_OUT_FILE", "VISC_OUT_FILE", "EDDY_OUT_FILE"},
     group_file<kEddyGroup>,
     {"file", [](const Model& m) { return card_shown(m.out.outgroup(kEddyGroup).file); },
      "The data file of the eddy-viscosity output."}},
    {{"SED_OUT_FILE"}, group_file<kSedGroup>,
     {"file", [](const Model& m) { return card_shown(m.out.outgroup(kSedGroup).file); },
      "The data file of the concentration and capacity output."}},
    {{"GLOBAL_MORPHOLOGY_OUTPUT", "MORPH_OUT_FILE"}, group_file<kMorphGroup>,
     {"file", [](const Model& m) { return card_shown(m.out.outgroup(kMorphGroup).file); },
      "The data file of the depth and bed-change output."}},
    {{"GLOBAL_SALINITY_OUTPUT", "SAL_OUT_FILE", "SALT_OUT_FILE"}, group_file<kSaltGroup>,
     {"file", [](const Model& m) { return card_shown(m.out.outgroup(kSaltGroup).file); },
      "The data file of the salinity output."}},
    {{"GLOBAL_WAVES_OUTPUT", "GLOBAL_WAVE_OUTPUT", "WAVES_OUT_FILE"}, group_file<kWaveGroup>,
     {"file", [](const Model& m) { return card_shown(m.out.outgroup(kWaveGroup).file); },
      "The data file of the wave output."}},
    {{"GLOBAL_WIND_OUTPUT", "WIND_OUT_FILE"}, group_file<kWindGroup>,
     {"file", [](const Model& m) { return card_shown(m.out.outgroup(kWindGroup).file); },
      "The data file of the wind output."}},
    {{"TRANS_OUT_FILE"}, group_file<kTransGroup>,
     {"file", [](const Model& m) { return card_shown(m.out.outgroup(kTransGroup).file); },
      "The data file of the transport-rate output."}},
    {{"BED_OUT_FILE"}, group_file<kBedGroup>,
     {"file", [](const Model& m) { return card_shown(m.out.outgroup(kBedGroup).file); },
      "The data file of the bed-composition output."}},
    {{"SEDMIX_OUT_FILE"}, group_file<kSedmixGroup>,
     {"file", [](const Model& m) { return card_shown(m.out.outgroup(kSedmixGroup).file); },
      "The data file of the mixing-layer output."}},
    {{"WAVEADV_OUT_FILE"}, group_file<kWaveadvGroup>,
     {"file", [](const Model& m) { return card_shown(m.out.outgroup(kWaveadvGroup).file); },
      "The data file of the detailed wave output."}},
    {{"SHEAR_OUT_FILE", "BED_SHEAR_STRESS_OUT_FILE"}, group_file<kShearGroup>,
     {"file", [](const Model& m) { return card_shown(m.out.outgroup(kShearGroup).file); },
      "The data file of the bed shear stress output."}},
    {{"XMDF_COMPRESSION"}, compression_card,
     {"ON or OFF", [](const Model& m) { return card_shown(m.out.xfcompress > 0); },
      "Compression of the datasets the run writes.", nullptr, "Output switches"}},
    {{"GLOBAL_TECPLOT_FILES"}, switch_card<&OutputState::ltecplot>,
     {"ON or OFF", [](const Model& m) { return card_shown(m.out.ltecplot); }, "Tecplot snapshots of the flow."}},
    {{"GLOBAL_SUPER_FILES", "GLOBAL_SUPER_ASCII"}, switch_card<&OutputState::lsuper>,
     {"ON or OFF", [](const Model& m) { return card_shown(m.out.lsuper); }, "SUPER ASCII files of the solution output."}},
    {{"WRITE_ASCII_INPUT_FILES"}, switch_card<&OutputState::lwrtascii>,
     {"ON or OFF", [](const Model& m) { return card_shown(m.out.lwrtascii); },
      "Writes the run's input as legacy ASCII model files."}},
    {{"OUTPUT_WAVE_DETAILS", "WAVE_OUTPUT_DETAILS"}, switch_card<&OutputState::lwavdet>,
     {"ON or OFF", [](const Model& m) { return card_shown(m.out.lwavdet); }, "The detailed wave output group."}},
    {{"DEBUG_MODE"}, [](Model& m, std::string_view c) { on_off(m, c, m.run.ldebug); },
     {"ON or OFF", [](const Model& m) { return card_shown(m.run.ldebug); },
      "Residual and wind-stress datasets in the solution output, ghost cells in the SUPER files."}},
    {{"TIME_SERIES_INCREMENT"}, obs_increment<1>,
     {"real, s", "0", "The output interval of the water-level and velocity observation cells.", nullptr,
      "Observation cells (text time series)"}},
    {{"FLOW_RATE_INCREMENT"}, obs_increment<2>,
     {"real, s", "0", "The output interval of the flow-rate observation cells."}},
    {{"Q_TRANS_RATE_INCREMENT"}, obs_increment<3>,
     {"real, s", "0", "The output interval of the transport observation cells."}},
    {{"BED_COMPOSITION_INCREMENT"}, obs_increment<4>,
     {"real, s", "0", "The output interval of the bed-composition observation cells."}},
    {{"ELEV_OBS_CELLS_BEGIN"}, obs_block<1>,
     {"nothing; then one cell id a line, and `ELEV_OBS_CELLS_END`", "none",
      "Cells whose u, v and water level are written as text time series (at most 1000 cells)."}},
    {{"FLOW_OBS_CELLS_BEGIN"}, obs_block<2>,
     {"nothing; then one cell id a line, and `FLOW_OBS_CELLS_END`", "none",
      "Cells whose flow rates Qx, Qy are written as text time series."}},
    {{"Q_TRANS_OBS_CELLS_BEGIN"}, obs_block<3>,
     {"nothing; then one cell id a line, and `Q_TRANS_OBS_CELLS_END`", "none",
      "Cells whose concentration, transport rates and salinity are written as text time series."}},
    {{"BED_OBS_CELLS_BEGIN"}, obs_block<4>,
     {"nothing; then one cell id a line, and `BED_OBS_CELLS_END`", "none",
      "Cells whose bed composition is written as a text time series."}},
    {{"ELEV_OBS_CELLS_END", "FLOW_OBS_CELLS_END", "Q_TRANS_OBS_CELLS_END", "BED_OBS_CELLS_END"}, accepted,
     {"nothing", "", "Ends an observation block."}},
    {{"GLOBAL_TRANS_RATE_OUTPUT", "GLBL_CONC_CAPAC_OUTPUT", "GLBL_CONCENTRATION_OUTPUT"}, accepted,
     {"anything", "", "Accepted without effect.", nullptr, "Accepted without effect"}},
    {{"U_TIME_SERIES_OUTPUT", "V_TIME_SERIES_OUTPUT", "ETA_TIME_SERIES_OUTPUT"}, accepted,
     {"anything", "", "Accepted without effect."}},
    {{"X_FLOW_RATE_OUTPUT", "Y_FLOW_RATE_OUTPUT", "QX_TRANS_RATE_OUTPUT", "QY_TRANS_RATE_OUTPUT"}, accepted,
     {"anything", "", "Accepted without effect."}},
};

}  // namespace

// Reads: the card's line (and the lines that follow a time series, a time list
// or an observation block). Writes: the setting(s) of the card.
void READ_OUTPUT_CARDS(Model& m, std::string& cardname, bool& foundcard) {
  // The table does the dispatch, so a new card needs a row and a handler but no change here.
  read_topic_card(m, output_cards, cardname, foundcard);
}

// Built from the table that also drives the reading, so a card added there is listed as well.
std::vector<CardEntry> output_card_entries() { return card_entries(output_cards); }

}  // namespace hov
