#include "wind/wind_setup.h"

#include "model.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace hov {

// Placeholders: each is replaced when wind and atmospheric pressure forcing is built.
void WIND_ALLOC(Model& /*m*/) {}
void READ_WIND_CURVE(Model& /*m*/) {}
void READ_PRES_CURVE(Model& /*m*/) {}
void WIND_SETUP(Model& /*m*/) {}

namespace {

// A field file named on a card is missing: the message and the name on the
// console and in the diagnostics file, a wait for RETURN, and the run stops.
[[noreturn]] void missing_field_file(Model& m, const std::string& what, const std::string& name) {
  m.io.say_both("ERROR: Could not find " + what + " file:");
  m.io.say_both(name);
  wait_and_stop(m.io, "ERROR: Could not find " + what + " file: " + name, name);
}

}  // namespace

// Reads: m.wind (switches, files, options, nwcurve). Writes: the console and
// the diagnostics file.
void WIND_SUMMARY(Model& m) {
  const WindState& w = m.wind;
  const bool windon = w.lwindcurve || w.lwindfld;
  m.io.line_both("");
  m.io.line_both(windon ? "Wind Forcing:           ON" : "Wind Forcing:           OFF");
  if (w.lwindcurve) {
    m.io.line_both("Wind Curve:,  " + w.wcurvepath);
    m.io.line_both("  Length of Wind Data: " + fw::I(w.nwcurve, 8));
  } else if (w.lwindfld) {
    m.io.line_both("Wind Field:             " + w.wndfile);
    if (!file_exists(w.wndfile)) missing_field_file(m, "wind", w.wndfile);
  }
  if (windon) {
    m.io.line_both(" Wind Options");
    m.io.line_both("  Anemometer Height: " + fw::F(w.zanemo, 10, 3) + " m");
    m.io.line_both("  Drag Coefficient: " + fw::F(w.cdwind, 10, 3));
    m.io.line_both(w.llagwind ? "  Reference frame:   Lagrangian" : "  Reference frame:   Eulerian");
  }
  if (w.lpresfld && w.iwndfmt == kWindOceanweather) {
    if (!file_exists(w.presfile)) missing_field_file(m, "pressure", w.presfile);
    m.io.line_both("");
    m.io.line_both("Atm Pressure Forcing:   ON");
    m.io.line_both("Pressure Field:         " + w.presfile);
    m.io.line_both("");
  } else if (w.lprescurve) {
    m.io.line_both("");
    m.io.line_both("Atm Pressure Forcing:   ON");
    m.io.line_both("Pressure Curve:          " + w.presfile);
  }
}

}  // namespace hov
