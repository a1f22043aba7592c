#include "output/hotstart_cards.h"

#include "core/card_values.h"
#include "core/file_names.h"
#include "core/text_and_dates.h"
#include "model.h"
#include "platform/format.h"

namespace hov {

// Writes: coldstart, icfile, icpath, ictime, hsfile, hspath, hstime, lhstime,
// hsinterval, lhsinterval, lhotstart, hottime, lceqstart.
void HOTSTART_DEFAULTS(Model& m) {
  OutputState& o = m.out;
  o.coldstart = true;
  o.icfile = "Initial_Cond_File.h5";
  o.icpath = "Datasets";
  o.ictime = -999.0;
  o.hsfile = "Hot_Start.h5";
  o.hspath = "Datasets";
  o.hstime = 0.0f;
  o.lhstime = false;
  o.hsinterval = 0.0f;
  o.lhsinterval = false;
  o.lhotstart = false;
  o.hottime = -1.0;
  o.lceqstart = false;
}

namespace {

// The start rule of both initial-condition cards: DEFAULT or NONE (any case)
// means a cold start and icfile "NONE"; any other name a hot start from that
// file, a bare name lying in the card file's folder.
void initial_condition_file(Model& m, const std::string& file) {
  const std::string word(fw::rtrim(UPPERCASE(file)));
  if (word == "DEFAULT" || word == "NONE") {
    m.out.icfile = "NONE";
    m.out.coldstart = true;
    return;
  }
  m.out.coldstart = false;
  m.out.icfile = in_card_folder(m, file);
}

// The hours of HOT_START_TIME or AUTO_HOT_START_INTERVAL: a negative value is
// refused; 0, with which no file is ever written, draws a warning saying so.
float hot_start_hours(Model& m, std::string_view card, std::string_view at_zero) {
  const float hours = card_real(m, card);
  if (hours < 0.0f) card_refuse(m, card, "must not be negative (it is " + card_number(hours) + ")");
  if (hours == 0.0f) card_doubt(m, card, "is 0: " + std::string(at_zero));
  return hours;
}

const TopicCard hotstart_cards[] = {
    {{"INITIAL_STARTUP_FILE"}, [](Model& m, std::string_view c) { initial_condition_file(m, card_text(m, c)); },
     {"file", "none (a cold start)",
      "A hot start from this initial-condition file (a data file of an earlier run's state); DEFAULT or NONE (any "
      "case) is a cold start."}},
    {{"INITIAL_CONDITION_FILE"},
     [](Model& m, std::string_view c) {
       const std::string file = card_text(m, c);
       if (card_has_value(m)) m.out.icpath = card_text(m, c);  // "DEFAULT" and "NONE" need no group
       initial_condition_file(m, file);
     },
     {"file, group path", [](const Model& m) { return "none (a cold start); group " + card_shown(m.out.icpath); },
      "As `INITIAL_STARTUP_FILE`, with the group of the datasets inside the file."}},
    {{"INITIAL_CONDITION_TIME"}, [](Model& m, std::string_view c) { m.out.ictime = card_double(m, c); },
     {"real, hours", "the file's time", "The model time at which the run starts from the initial condition."}},
    {{"HOT_START_OUTPUT_FILE"},
     [](Model& m, std::string_view c) { m.out.hsfile = in_card_folder(m, card_text(m, c)); },
     {"file", [](const Model& m) { return card_shown(m.out.hsfile); },
      "The hot-start file the run writes (with `HOT_START_TIME` or `AUTO_HOT_START_INTERVAL`); the default lies in "
      "the folder the run starts in."}},
    {{"HOT_START_TIME"},
     [](Model& m, std::string_view c) {
       m.out.hstime = hot_start_hours(m, c, "a hot start file is never written at the start of a run");
       m.out.lhstime = true;
       m.out.lhotstart = true;
     },
     {"real, hours", "none", "Writes the hot-start file once, at this model time."}},
    {{"AUTO_HOT_START_INTERVAL"},
     [](Model& m, std::string_view c) {
       m.out.hsinterval = hot_start_hours(m, c, "no hot start file is written at intervals");
       m.out.lhsinterval = true;
       m.out.lhotstart = true;
     },
     {"real, hours", "none", "Writes the hot-start file again every so many model hours."}},
};

}  // namespace

// Reads: the card's line of the card file. Writes: the hot-start setting(s) of the card.
void READ_HOTSTART_CARDS(Model& m, std::string& cardname, bool& foundcard) {
  read_topic_card(m, hotstart_cards, cardname, foundcard);
}

void check_hot_start_time(Model& m) {
  const OutputState& o = m.out;
  if (!o.lhstime || !card_noted(m, "HOT_START_TIME") || !card_noted(m, "DURATION_RUN")) return;
  const double end = static_cast<double>(m.run.stimet) / 3600.0;
  if (static_cast<double>(o.hstime) <= end + 1e-6) return;  // the writer's tolerance
  card_doubt_noted(m, "HOT_START_TIME",
                   "lies beyond the end of the run (" + card_number(o.hstime) + " h; the run ends at " +
                       card_number(end) + " h): no hot start file is written at that time");
}

std::vector<CardEntry> hotstart_card_entries() { return card_entries(hotstart_cards); }

}  // namespace hov
