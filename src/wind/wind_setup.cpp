#include "wind/wind_setup.h"

#include <cmath>
#include <memory>

#include "core/card_values.h"
#include "core/file_names.h"
#include "model.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "wind/met_files.h"
#include "wind/wind_forcing.h"
#include "wind/wind_interp.h"
#include "wind/wind_stress.h"

namespace hov {

void WIND_ALLOC(Model& m) {
  WindState& w = m.wind;
  const int nd = m.grid.ncellsD;
  if (w.lwindfld || w.lwindcurve || w.mwindefct) {
    w.wndx.assign(nd, 0.0f);
    w.wndy.assign(nd, 0.0f);
    w.tauwindx.assign(nd, 0.0f);
    w.tauwindy.assign(nd, 0.0f);
  }
  if (w.lwindfld || w.lpresfld) {
    w.iwndcell.assign(nd, 2, 0);
    w.wndfrac.assign(nd, 2, 0.0f);
  }
  if (w.lpresfld) {
    for (auto* a : {&w.pressatm, &w.dpatmx, &w.dpatmy, &w.forcex0, &w.forcey0}) a->assign(nd, 0.0f);
  }
}

namespace {

// The set-up stops: the message (free format) to the console and the
// diagnostics file, naming the file when there is one.
[[noreturn]] void setup_error(Model& m, const std::string& message, const std::string& file = {}) {
  fatal(m.io, message, file);
}

// A file of the field set-up that must exist: " <what>: <name> not found", and
// the run stops.
void require_file(Model& m, const std::string& what, const std::string& name) {
  if (!file_exists(name)) fatal(m.io, what + ": " + name + " not found", name);
}

// The folder of a name (through its last "/" or "\"), empty when it has none.
std::string folder_of(const std::string& name) {
  std::string dir, base, ext;
  FILEPARTS(name, dir, base, ext);
  return dir;
}

// Regular wind grid: node (i, j) at x = xwnd0 + (j - 1) dxwnd, y = ywnd0 - (i - 1) dywnd.
void WIND_GRID_FROM_PARAM(Model& m) {
  WindState& w = m.wind;
  for (int j = 1; j <= w.ncolwnd; ++j)
    for (int i = 1; i <= w.nrowwnd; ++i) {
      w.xwnd(i, j) = w.xwnd0 + static_cast<float>(j - 1) * w.dxwnd;
      w.ywnd(i, j) = w.ywnd0 - static_cast<float>(i - 1) * w.dywnd;
    }
}

// Coordinates file: x and y of every node, rows ascending, columns fastest, one
// list-directed read per node.
void READ_WIND_XY(Model& m) {
  WindState& w = m.wind;
  RecordReader r(w.wndxyfile);
  if (!r.ok()) setup_error(m, "ERROR: Could not open the wind grid coordinates file " + w.wndxyfile, w.wndxyfile);
  for (int i = 1; i <= w.nrowwnd; ++i)
    for (int j = 1; j <= w.ncolwnd; ++j) {
      double xy[2];
      int got = 0;
      if (!r.next_record()) got = -1;
      while (got >= 0 && got < 2) {
        auto item = r.next_item();
        if (!item) {
          if (!r.next_record()) got = -1;
          continue;
        }
        auto v = parse_real(*item);
        if (!v || !std::isfinite(*v))
          fatal(m.io, "ERROR: The wind grid coordinates file " + w.wndxyfile + " has no number \"" + *item +
                          "\" on line " + std::to_string(r.record_number()),
                w.wndxyfile, r.record_number());
        xy[got++] = *v;
      }
      if (got < 0)
        setup_error(m,
                    "ERROR: The wind grid coordinates file " + w.wndxyfile + " ends before node " + std::to_string(i) +
                        " " + std::to_string(j) + " of " + std::to_string(w.nrowwnd) + " x " +
                        std::to_string(w.ncolwnd),
                    w.wndxyfile);
      w.xwnd(i, j) = static_cast<float>(xy[0]);
      w.ywnd(i, j) = static_cast<float>(xy[1]);
    }
}

// Into the frame of the cell centres, theta = gridangle deg2rad:
//   x' = cos theta (x - xorigin) + sin theta (y - yorigin), y' = -sin theta (x - xorigin) + cos theta (y - yorigin).
void WIND_GRID_TO_LOCAL(Model& m) {
  WindState& w = m.wind;
  const float theta = m.flow.gridangle * m.flow.deg2rad;
  const float c = std::cos(theta), s = std::sin(theta);
  for (std::ptrdiff_t k = 0; k < w.xwnd.size(); ++k) {
    const float dx = w.xwnd.data()[k] - m.flow.xorigin, dy = w.ywnd.data()[k] - m.flow.yorigin;
    w.xwnd.data()[k] = c * dx + s * dy;
    w.ywnd.data()[k] = -s * dx + c * dy;
  }
}

// The stress single file has no reader: the card that chose it is named.
[[noreturn]] void no_stress_reader(Model& m) {
  const char* rule = "selects a stress and pressure single file, which cannot be read; give the wind and pressure "
                     "in a wind and pressure single file instead";
  for (const char* card : {"STRESS_PRESSURE_SINGLE_FILE", "STRESS_PRESSURE_GRID_PARAM", "STRESS_PRESSURE_TIME_INCREMENT"})
    if (card_noted(m, card)) card_refuse_noted(m, card, rule);
  setup_error(m, std::string("ERROR: The wind input ") + rule);
}

}  // namespace

void WIND_SETUP(Model& m) {
  WindState& w = m.wind;
  if (w.iwndfmt == kStressPressureSingle) no_stress_reader(m);
  if (w.lpresfld && !w.lwindfld) {
    m.io.diag.append({"", "ERROR: Cannot have variable pressure field without variable wind field"});
  }
  // Names: the wind file's folder holds the cache and a coordinates file named without a folder.
  if (w.lwindfld) {
    w.wnddir = folder_of(w.wndfile);
    if (w.wnddir.empty()) {
      w.wnddir = m.run.flowpath;
      w.wndfile = w.wnddir + w.wndfile;
    }
    require_file(m, "Wind file", w.wndfile);
    w.wndunit = std::make_unique<RecordReader>(w.wndfile);
    if (!w.wndunit->ok()) setup_error(m, "ERROR: Could not open the wind file " + w.wndfile, w.wndfile);
  }
  if (w.lpresfld && w.iwndfmt == kWindOceanweather) {
    if (folder_of(w.presfile).empty()) w.presfile = m.run.flowpath + w.presfile;
    require_file(m, "Pressure file", w.presfile);
    w.presunit = std::make_unique<RecordReader>(w.presfile);
    if (!w.presunit->ok()) setup_error(m, "ERROR: Could not open the pressure file " + w.presfile, w.presfile);
  }
  w.intpfile = w.wnddir + "Intpcoef_wndfl.bin";
  if (w.lwndxy && folder_of(w.wndxyname).empty()) w.wndxyfile = w.wnddir + w.wndxyname;

  if (w.iwndfmt == kWindOceanweather) {
    // The size from the first snapshot header; the pressure file's wins. The
    // readers start again after the file's first line.
    auto size_from = [&](std::unique_ptr<RecordReader>& unit) {
      if (!oceanweather_grid_size(unit->name().c_str(), w.nrowwnd, w.ncolwnd))
        setup_error(m, "ERROR: Could not read the wind grid size from the first snapshot header of " + unit->name(),
                    unit->name());
      (void)unit->next_record();  // the file header
    };
    if (w.lwindfld) size_from(w.wndunit);
    if (w.lpresfld) size_from(w.presunit);
  } else if (!(w.dtwnd > 0.0f) && w.lwindfld) {
    card_refuse_noted(m, card_noted(m, "WIND_PRESSURE_TIME_INCREMENT") ? "WIND_PRESSURE_TIME_INCREMENT"
                                                                        : "WIND_PRESSURE_SINGLE_FILE",
                      "needs a positive record interval (card WIND_PRESSURE_TIME_INCREMENT)");
  }
  if (w.nrowwnd == 0 || w.ncolwnd == 0) stop_after_wait(m.io, {"ERROR: Must specify wind grid size"});
  if (w.nrowwnd < 2 || w.ncolwnd < 2 || w.nrowwnd > 1000000 || w.ncolwnd > 1000000 ||
      static_cast<long long>(w.nrowwnd) * w.ncolwnd > 100000000LL)
    setup_error(m, "ERROR: The wind grid of " + std::to_string(w.nrowwnd) + " rows and " + std::to_string(w.ncolwnd) +
                       " columns cannot be used: it needs 2 to 1000000 of each and at most 100000000 nodes");
  if (!w.lwndxy && w.iwndfmt != kWindOceanweather && (w.dxwnd == 0.0f || w.dywnd == 0.0f))
    card_refuse_noted(m, "WIND_PRESSURE_GRID_PARAM", "has a zero wind grid spacing");

  // Wind-grid arrays.
  const int nr = w.nrowwnd, nc = w.ncolwnd;
  w.xwnd.assign(nr, nc, 0.0f);
  w.ywnd.assign(nr, nc, 0.0f);
  if (w.lwindfld)
    for (auto* a : {&w.uwndnext, &w.uwndprev, &w.uwnd, &w.vwndnext, &w.vwndprev, &w.vwnd}) a->assign(nr, nc, 0.0f);
  if (w.lpresfld)
    for (auto* a : {&w.pwndnext, &w.pwndprev, &w.pwnd}) a->assign(nr, nc, 0.0f);

  if (w.lwndxy) {
    READ_WIND_XY(m);
  } else {
    WIND_GRID_FROM_PARAM(m);
  }
  WIND_GRID_TO_LOCAL(m);
  WIND_INTPCOEF(m);
  bool inside = false;
  for (int n = 1; n <= m.grid.ncells && !inside; ++n) inside = w.iwndcell(n, 1) != 0;
  if (!inside && m.grid.ncells > 0) setup_error(m, "ERROR: No active cell lies inside the wind grid");

  // First records (a single or fleet file's first record belongs to dtwnd).
  if (w.iwndfmt == kWindOceanweather) {
    if (w.lwindfld) (void)READ_OW_WIND(m);
    if (w.lpresfld) (void)READ_OW_PRES(m);
  } else {
    w.twndnext = 0.0f;
    w.tpresnext = 0.0f;
    (void)READ_MET_RECORD(m);
  }
  if (w.lwindfld) {
    w.uwndprev = w.uwndnext;
    w.vwndprev = w.vwndnext;
    WIND_TIME_INTERP(m);
    WIND_INTERP(m);
    WINDSPD2SHEAR(m);
  }
  if (w.lpresfld) {
    w.pwndprev = w.pwndnext;
    PRES_TIME_INTERP(m);
    PRES_INTERP(m);
  }
}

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
