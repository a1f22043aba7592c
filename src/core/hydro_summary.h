// The hydrodynamic summary: the flow model's settings as the cards, the grid and
// the flow initialisation left them, with its two checks.
#pragma once

#include <array>
#include <optional>

namespace hov {

struct Model;

// The observation cells as the summary shows them, handed in by the caller (they
// are output's settings): whether any observation cell was read, and the output
// increment (s) of each observation group that is on, in the order time series,
// flow rate, transport, bed.
struct SummaryObservations {
  bool any = false;
  std::array<std::optional<float>, 4> increment{};
};

// Writes the summary, line by line to the console and then the same line to the
// diagnostics file: debug mode, input version, files, grid parameters and cell
// counts, bottom friction, wall and bed-slope friction, drying depth, timing,
// observation-cell increments, the wave-current settings (with waves), the
// turbulence model and its coefficients, and the numerical methods. Numbers that
// do not fit their fields are shown as asterisks.
// Checks: a linear bottom friction given as a dataset writes "ERROR: Linear
// bottom friction must be spatially constant" and stops the run (non-zero
// exit); a time step below 1 s draws "WARNING: Extremely small time step for
// implicit scheme" twice, each followed by a wait for RETURN (at once when
// standard input is not a terminal), and the run goes on.
// Reads m.run, m.flow settings (itlim0 as the flow start-up completed it), m.grid counts, m.run.ldebug, and obs;
// writes nothing but the two outputs.
void HYDRO_SUMMARY(Model& m, const SummaryObservations& obs = {});

}  // namespace hov
