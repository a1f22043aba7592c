#include "wind/wind_cards.h"

#include "core/card_values.h"
#include "core/file_names.h"
#include "model.h"
#include "platform/format.h"

namespace hov {

// Writes: every wind and pressure setting of m.wind.
void WIND_DEFAULTS(Model& m) { m.wind = WindState{}; }

namespace {

// A file named on a wind card: a bare name lies in the card file's folder. The
// file is one of the run's inputs.
std::string wind_file(Model& m, std::string_view card) {
  std::string name = in_card_folder(m, card_text(m, card));
  m.run.inputfiles.push_back(name);
  return name;
}

// WIND_REFERENCE_FRAME word: the Lagrangian frame when the word begins with LAG
// (upper case), else the Eulerian frame.
void reference_frame(Model& m, std::string_view card) { m.wind.llagwind = word_begins(card_text(m, card), "LAG"); }

// The field files of a single or fleet file (format 6 or 7) hold wind and pressure together.
void both_fields(Model& m, int format) {
  m.wind.lwindfld = true;
  m.wind.lpresfld = true;
  m.wind.iwndfmt = format;
}

void single_file(Model& m, std::string_view card, int format) {
  m.wind.wndfile = wind_file(m, card);
  both_fields(m, format);
}

// Rows, columns, y0, x0, dy, dx of a regular wind grid.
void grid_param(Model& m, std::string_view card, int format) {
  WindState& w = m.wind;
  w.nrowwnd = card_int(m, card);
  w.ncolwnd = card_int(m, card);
  w.ywnd0 = card_real(m, card);
  w.xwnd0 = card_real(m, card);
  w.dywnd = card_real(m, card);
  w.dxwnd = card_real(m, card);
  both_fields(m, format);
}

// The record interval of a single or fleet file, given in seconds, kept in hours.
void time_increment(Model& m, std::string_view card, int format) {
  m.wind.dtwnd = card_real(m, card) / 3600.0f;
  both_fields(m, format);
}

// The coordinates file: the name as given is kept too, since the set-up puts a
// bare name in the wind file's folder.
void coordinates_file(Model& m, std::string_view card) {
  m.wind.wndxyname = card_text(m, card);
  m.wind.wndxyfile = in_card_folder(m, m.wind.wndxyname);
  m.run.inputfiles.push_back(m.wind.wndxyfile);
  m.wind.lwndxy = true;
}

const TopicCard wind_cards[] = {
    {{"WIND_REFERENCE_FRAME", "WIND_RELATIVE_VELOCITY"}, reference_frame,
     {"word", [](const Model& m) { return std::string(m.wind.llagwind ? "LAGRANGIAN" : "EULERIAN"); },
      "A word beginning with LAG takes the stress from the wind relative to the current (Lagrangian frame); any other "
      "word the wind itself."}},
    {{"WIND_DRAG_COEFFICIENT"}, [](Model& m, std::string_view c) { m.wind.cdwind = card_real(m, c); },
     {"real", [](const Model& m) { return card_shown(m.wind.cdwind); }, "The coefficient of the wind drag law."}},
    {{"WIND_DRAG_SCALE_FACTOR"}, [](Model& m, std::string_view c) { m.wind.cdwind = 0.4f * card_real(m, c); },
     {"real", "1", "Scales the coefficient of the wind drag law (0.4 times the value)."}},
    {{"ANEMOMETER_HEIGHT"}, [](Model& m, std::string_view c) { m.wind.zanemo = card_real(m, c); },
     {"real, m", [](const Model& m) { return card_shown(m.wind.zanemo); },
      "The height at which the wind curve's speeds were measured."}},
    {{"AMBIENT_ATM_PRESSURE"}, [](Model& m, std::string_view c) { m.wind.patmamb = card_real(m, c); },
     {"real, hPa", [](const Model& m) { return card_shown(m.wind.patmamb); }, "The ambient atmospheric pressure."}},
    {{"WIND_INPUT_CURVE"},
     [](Model& m, std::string_view c) {
       (void)card_text(m, c);  // a word, not used
       m.wind.wcurvepath = card_text(m, c);
       m.wind.lwindcurve = true;
     },
     {"word (not used), path", "none",
      "A wind curve (time, speed, direction) in the model parameters file: the same wind on every cell."}},
    {{"ATM_PRESSURE_INPUT_CURVE"},
     [](Model& m, std::string_view c) {
       (void)card_text(m, c);  // a word, not used
       m.wind.presfile = wind_file(m, c);
       m.wind.lprescurve = true;
     },
     {"word (not used), file", "none",
      "A pressure curve from a text file: the same atmospheric pressure on every cell."}},
    {{"OCEANWEATHER_WIND_FILE"},
     [](Model& m, std::string_view c) {
       m.wind.wndfile = wind_file(m, c);
       m.wind.lwindfld = true;
       m.wind.iwndfmt = kWindOceanweather;
     },
     {"file", "none", "A wind field from an Oceanweather wind file."}},
    {{"OCEANWEATHER_PRES_FILE"},
     [](Model& m, std::string_view c) {
       m.wind.presfile = wind_file(m, c);
       m.wind.lpresfld = true;
       m.wind.iwndfmt = kWindOceanweather;
     },
     {"file", "none", "A pressure field from an Oceanweather pressure file."}},
    {{"OCEANWEATHER_XY_FILE"},
     [](Model& m, std::string_view c) {
       coordinates_file(m, c);
       m.wind.iwndfmt = kWindOceanweather;
     },
     {"file", "none", "The coordinates of the Oceanweather wind grid."}},
    {{"WIND_PRESSURE_SINGLE_FILE", "WIND_PRESSURE_FLEET_FILE"},
     [](Model& m, std::string_view c) { single_file(m, c, kWindPressureSingle); },
     {"file", "none", "Wind and pressure fields from one file of records."}},
    {{"STRESS_PRESSURE_SINGLE_FILE"}, [](Model& m, std::string_view c) { single_file(m, c, kStressPressureSingle); },
     {"file", "none", "Wind stress and pressure fields from one file of records."}},
    {{"WIND_PRESSURE_COORDINATES_FILE", "WIND_PRESSURE_XY_FILE", "WIND_PRES_XY_FILE"}, coordinates_file,
     {"file", "none", "The coordinates of the nodes of the wind grid."}},
    {{"WIND_PRESSURE_GRID_PARAM"}, [](Model& m, std::string_view c) { grid_param(m, c, kWindPressureSingle); },
     {"rows, columns, y0, x0, dy, dx", "none", "A regular wind grid for the wind and pressure file (m)."}},
    {{"STRESS_PRESSURE_GRID_PARAM"}, [](Model& m, std::string_view c) { grid_param(m, c, kStressPressureSingle); },
     {"rows, columns, y0, x0, dy, dx", "none", "A regular wind grid for the stress and pressure file (m)."}},
    {{"WIND_PRESSURE_TIME_INCREMENT"}, [](Model& m, std::string_view c) { time_increment(m, c, kWindPressureSingle); },
     {"real, s", "none", "The time between the records of the wind and pressure file."}},
    {{"STRESS_PRESSURE_TIME_INCREMENT"},
     [](Model& m, std::string_view c) { time_increment(m, c, kStressPressureSingle); },
     {"real, s", "none", "The time between the records of the stress and pressure file."}},
};

}  // namespace

// Reads: the card's line of the card file. Writes: the wind setting(s) of the
// card, m.run.inputfiles (files named).
void READ_WIND_CARDS(Model& m, std::string& cardname, bool& foundcard) {
  read_topic_card(m, wind_cards, cardname, foundcard);
}

// Reads and writes nothing but foundcard.
void READ_TPXO_CARD(Model&, std::string& cardname, bool& foundcard) {
  foundcard = fw::rtrim(cardname) == "TPXO_INPUT_FILE";
}

std::vector<CardEntry> wind_card_entries() { return card_entries(wind_cards); }

}  // namespace hov
