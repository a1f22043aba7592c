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
    {{"WIND_OUT_TIMES_LIST"},
     [](Model& m, std::string_view c) { m.out.outgroup(kWindGroup).set_list(card_int(m, c), c); }},
    {{"WIND_REFERENCE_FRAME", "WIND_RELATIVE_VELOCITY"}, reference_frame},
    {{"WIND_DRAG_COEFFICIENT"}, [](Model& m, std::string_view c) { m.wind.cdwind = card_real(m, c); }},
    {{"WIND_DRAG_SCALE_FACTOR"}, [](Model& m, std::string_view c) { m.wind.cdwind = 0.4f * card_real(m, c); }},
    {{"ANEMOMETER_HEIGHT"}, [](Model& m, std::string_view c) { m.wind.zanemo = card_real(m, c); }},
    {{"AMBIENT_ATM_PRESSURE"}, [](Model& m, std::string_view c) { m.wind.patmamb = card_real(m, c); }},
    {{"WIND_INPUT_CURVE"},
     [](Model& m, std::string_view c) {
       (void)card_text(m, c);  // a word, not used
       m.wind.wcurvepath = card_text(m, c);
       m.wind.lwindcurve = true;
     }},
    {{"ATM_PRESSURE_INPUT_CURVE"},
     [](Model& m, std::string_view c) {
       (void)card_text(m, c);  // a word, not used
       m.wind.presfile = wind_file(m, c);
       m.wind.lprescurve = true;
     }},
    {{"OCEANWEATHER_WIND_FILE"},
     [](Model& m, std::string_view c) {
       m.wind.wndfile = wind_file(m, c);
       m.wind.lwindfld = true;
       m.wind.iwndfmt = kWindOceanweather;
     }},
    {{"OCEANWEATHER_PRES_FILE"},
     [](Model& m, std::string_view c) {
       m.wind.presfile = wind_file(m, c);
       m.wind.lpresfld = true;
       m.wind.iwndfmt = kWindOceanweather;
     }},
    {{"OCEANWEATHER_XY_FILE"},
     [](Model& m, std::string_view c) {
       coordinates_file(m, c);
       m.wind.iwndfmt = kWindOceanweather;
     }},
    {{"WIND_PRESSURE_SINGLE_FILE", "WIND_PRESSURE_FLEET_FILE"},
     [](Model& m, std::string_view c) { single_file(m, c, kWindPressureSingle); }},
    {{"STRESS_PRESSURE_SINGLE_FILE"}, [](Model& m, std::string_view c) { single_file(m, c, kStressPressureSingle); }},
    {{"WIND_PRESSURE_COORDINATES_FILE", "WIND_PRESSURE_XY_FILE", "WIND_PRES_XY_FILE"}, coordinates_file},
    {{"WIND_PRESSURE_GRID_PARAM"}, [](Model& m, std::string_view c) { grid_param(m, c, kWindPressureSingle); }},
    {{"STRESS_PRESSURE_GRID_PARAM"}, [](Model& m, std::string_view c) { grid_param(m, c, kStressPressureSingle); }},
    {{"WIND_PRESSURE_TIME_INCREMENT"}, [](Model& m, std::string_view c) { time_increment(m, c, kWindPressureSingle); }},
    {{"STRESS_PRESSURE_TIME_INCREMENT"},
     [](Model& m, std::string_view c) { time_increment(m, c, kStressPressureSingle); }},
};

}  // namespace

// Reads: the card's line of the card file. Writes: the wind setting(s) of the
// card, m.out.outgroup(kWindGroup).listno, m.run.inputfiles (files named).
void READ_WIND_CARDS(Model& m, std::string& cardname, bool& foundcard) {
  read_topic_card(m, wind_cards, cardname, foundcard);
}

// Reads and writes nothing but foundcard.
void READ_TPXO_CARD(Model&, std::string& cardname, bool& foundcard) {
  foundcard = fw::rtrim(cardname) == "TPXO_INPUT_FILE";
}

}  // namespace hov
