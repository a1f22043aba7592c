/*
 * Turns the settled flow settings into a fixed sequence of labelled text lines, so the order of
 * the calls is the layout of the summary. The public function walks from files and grid through
 * friction, timing and waves to the numerical methods, and each line passes through one helper
 * that feeds both outputs. It changes no setting, so it must run after the steps that fill the
 * values, such as the Coriolis parameter and the iteration limits. Two checks sit within the
 * sequence: one can pause the run, the other leaves by an exception with the earlier lines already
 * written.
 */
#include "core/hydro_summary.h"

#include <span>
#include <string>

#include "model.h"
#include "platform/format.h"

namespace hov {

namespace {

// A line to the console, then the same line to the diagnostics file.
void put(Model& m, const std::string& line) { m.io.line_both(line); }

// A label and a name: the first 50 characters of the name after one blank.
std::string named(const char* label, const std::string& name) { return std::string(label) + " " + fw::A(name, 50); }

// The 32-character option word of a code, blank when the code is outside the table.
std::string option_word(std::span<const std::string> table, int code) {
  // The sign test comes first because a negative code cast to size_t would become a huge index.
  // With turbname, code 5 gives SUBGRID and code 6 gives blanks.
  const std::string word = code >= 0 && static_cast<std::size_t>(code) < table.size() ? table[code] : std::string();
  return fw::A(word, 32);
}

std::string on_off(bool on) { return on ? "ON" : "OFF"; }

// A step of exactly 1 s passes without a warning. The free_format flag only puts one extra blank
// before the text.
void small_step_warning(Model& m, bool free_format) {
  if (m.run.dtime >= 1.0f) return;
  put(m, "");
  const std::string text = "WARNING: Extremely small time step for implicit scheme";
  put(m, free_format ? " " + text : text);
  m.io.con.wait_for_return();
}

// Lines of the bottom friction; stops the run for a linear friction from a dataset.
void friction_lines(Model& m) {
  const FlowState& f = m.flow;
  struct Labels {
    const char* constant;
    const char* file;
    const char* path;
  };
  // Rows follow the numeric codes of FrictionType, with a blank row for 0, so the code indexes the
  // table directly. A reordered enum needs reordered rows.
  static constexpr Labels labels[] = {
      {"", "", ""},
      {"Bed Friction Coeff:  ", "Bed Friction Coeff File: ", "Bed Friction Coeff Path: "},
      {"Mannings N:      ", "Mannings N File: ", "Mannings N Path: "},
      {"Roughness Height: ", "Roughness Height File: ", "Roughness Height Path: "},
      {"Linear Bottom Friction Coeff: ", "", ""},
  };
  // Code 0 means no friction card was given and prints nothing; the range test also keeps the
  // index inside the five rows.
  const int type = static_cast<int>(f.ifrictype);
  if (type < 1 || type > 4) return;
  const Labels& l = labels[type];
  if (f.lfricconst) {
    // The roughness height is held in m and shown in mm.
    if (f.ifrictype == FrictionType::roughness) {
      // A height of 0.025 m prints as 25.000 mm. The field is six wide, so 0.1 m, which needs the
      // seven characters of 100.000, shows as asterisks.
      put(m, l.constant + fw::F(1000.0 * f.fricconst, 6, 3) + " mm");
    } else {
      put(m, l.constant + fw::F(f.fricconst, 6, 3) + " ");
    }
  } else if (f.ifrictype == FrictionType::linear) {
    const std::string msg = "ERROR: Linear bottom friction must be spatially constant";
    put(m, msg);
    // The message is written before the throw, because nothing after this point in the summary is
    // reached.
    throw RunStop(msg, 1, m.run.cardfile);
  } else {
    put(m, named(l.file, f.fricfile));
    put(m, named(l.path, f.fricpath));
  }
}

}  // namespace

void HYDRO_SUMMARY(Model& m, const SummaryObservations& obs) {
  const FlowState& f = m.flow;
  const RunState& r = m.run;
  const GridState& g = m.grid;

  if (r.ldebug) {
    put(m, "");
    put(m, "Debug Mode:        ON");
  }
  put(m, "");
  put(m, "Input Version:     " + fw::F(f.inpversion, 5, 2));
  put(m, named("Parameters File:  ", r.paramsfile));
  put(m, named("Simulation Label: ", f.simlabel));
  put(m, "");
  put(m, named("Grid File:          ", r.gridfile));
  put(m, named("Depth Dataset:      ", f.bathypath));
  put(m, "Grid Parameters");
  // The stored angle is 360 minus the card value, so a card value of 30 appears here as 330.000.
  put(m, "  Orientation:    " + fw::F(f.gridangle, 8, 3) + " deg");
  put(m, "  x-Origin:  " + fw::F(f.xorigin, 13, 3) + " m");
  put(m, "  y-Origin:  " + fw::F(f.yorigin, 13, 3) + " m");
  put(m, "  Average Latitude: " + fw::F(f.avglat, 6, 2) + " deg");
  put(m, "  Coriolis:   " + fw::ES(f.fcoriolis, 12, 3) + " 1/s");
  put(m, "  Total cells: " + fw::I(g.ncellsD, 10));
  put(m, "  Active cells: " + fw::I(g.ncells, 9));
  if (r.ltelgrid) {
    put(m, "  Telescoping:     ON");
    put(m, "  Regular cells: " + fw::I(g.nregcell, 7));
    put(m, "  Joint cells: " + fw::I(g.njointcell, 9));
  } else {
    put(m, "  Telescoping:     OFF");
  }
  put(m, "");
  friction_lines(m);
  put(m, "");
  put(m, "Wall Friction:             " + on_off(f.lwallfric));
  put(m, "");
  put(m, "Bed Slope Friction Factor:  " + on_off(f.lbedslope));
  put(m, "");
  put(m, "Drying Depth: " + fw::F(f.hmin, 6, 3) + " m");
  small_step_warning(m, false);
  put(m, "");
  put(m, "Timing");
  put(m, "  Hydrodynamic time step: " + fw::F(r.dtime, 9, 3) + " sec");
  put(m, std::string(" ") + "      Note: Same time step for sediment, morphology change and salinity");  // free format
  // Any value other than 1 is reported as three-level.
  put(m, f.iimplicit == 1 ? "  Implicit Scheme: Two-Level" : "  Implicit Scheme: Three-Level");
  if (f.ladapt) {
    put(m, "  Adaptive Timestep:         ON");
    put(m, "   Water level Tolerance:" + fw::F(f.adtolwse, 6, 3));
    put(m, "   U-velocity Tolerance: " + fw::F(f.adtolu, 6, 3));
    put(m, "   V-velocity Tolerance: " + fw::F(f.adtolv, 6, 3));
  }
  put(m, "  Simulation Duration:   " + fw::F(r.durrun, 10, 3) + " hours");
  put(m, "  Ramp Duration:         " + fw::F(r.rampdur, 10, 3) + " hours");
  if (obs.any) {
    static constexpr std::array<const char*, 4> increments{
        "    Time series increment: ", "    Flow rate increment: ", "    Transport increment: ", "    Bed increment: "};
    put(m, "  Observation Cells");
    // Label and increment share the index k, so both arrays must keep the same group order. The
    // test is for presence, so an increment of 0 would still print.
    for (std::size_t k = 0; k < increments.size(); ++k)
      if (obs.increment[k]) put(m, increments[k] + fw::F(*obs.increment[k], 10, 3) + " sec");
  }
  if (r.waveon) {
    put(m, "");
    put(m, "Wave-Current Mean Bottom Shear Stress Model: " + option_word(f.wcstressname, f.iwcstress));
    // The coefficient is shown only for code 1, the W09 entry of wcstressname.
    if (f.iwcstress == 1) put(m, "  Wave Bottom Friction Coefficient:        " + fw::F(f.cwfric, 6, 3));
    put(m, "Stokes Velocities:             " + on_off(f.iwavflux == 1));
  }
  put(m, "");
  put(m, "Turbulence Model:    " + option_word(f.turbname, f.turbul));
  put(m, " Coefficients");
  put(m, "   Constant:                 " + fw::E(f.visconst, 10, 3));
  // These thresholds rely on the order of turbname: code 1 shows the constant alone, code 2 adds
  // bottom shear, and codes 3 and above add horizontal shear too.
  if (f.turbul >= 2) put(m, "   Current Bottom Shear:     " + fw::F(f.cvisbot, 6, 3));
  if (f.turbul >= 3) put(m, "   Current Horizontal Shear: " + fw::F(f.cvishor, 6, 3));
  if (r.waveon) {
    put(m, "   Wave Bottom Shear:        " + fw::F(f.cviswav, 6, 3));
    put(m, "   Wave Breaking:            " + fw::F(f.cvisbrk, 6, 3));
  }
  put(m, "");
  put(m, "Hydro Numerical Methods");
  put(m, "  Solution Scheme:   IMPLICIT");
  small_step_warning(m, true);
  put(m, "  Advection Scheme:          " + option_word(f.advname, f.ndsch));
  put(m, "  Matrix Solver:             " + option_word(f.solvername, static_cast<int>(f.nsolv)));
  if (f.nsolv == MatrixSolver::gauss_seidel_sor || f.nsolv == MatrixSolver::hybrid)
    put(m, "  SOR Constant:          " + fw::F(f.wsor, 9, 3));
  put(m, "  Maximum Solver Iterations: " + fw::I(f.maxit, 3));
  // The limits are indexed by equation number from 1: entry 1 is pressure and entry 2 velocity. An
  // entry still at 0 means that no limit has been filled in.
  put(m, "  Pressure Iterations:       " + fw::I(f.itlim0(1), 3));
  put(m, "  Velocity Iterations:       " + fw::I(f.itlim0(2), 3));
  put(m, "  Maximum Number of Threads  " + fw::I(f.maxthreads, 3));
  put(m, "  Number of Threads used     " + fw::I(f.nthreads, 3));
}

}  // namespace hov
