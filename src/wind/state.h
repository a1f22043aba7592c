// State of the wind subsystem: the wind and atmospheric pressure settings read
// from the wind cards, the curves, the wind grid with its records and
// interpolation weights, the open field files, and the per-cell results.
#pragma once

#include <memory>
#include <string>

#include "platform/arrays.h"
#include "platform/records.h"

namespace hov {

// Formats of the wind and pressure field files (iwndfmt).
inline constexpr int kWindOceanweather = 0;    // Oceanweather wind and pressure files
inline constexpr int kWindPressureSingle = 6;  // single or fleet file of wind and pressure
inline constexpr int kStressPressureSingle = 7;  // single file of stress and pressure

struct WindState {
  bool lwindcurve = false;  // a spatially constant wind curve is given
  std::string wcurvepath;   // group of the wind curve in the model parameters file
  bool lprescurve = false;  // a spatially constant atmospheric pressure curve is given
  std::string presfile;     // pressure curve file (text), or Oceanweather pressure file
  bool lwindfld = false;    // a gridded wind field is given
  bool lpresfld = false;    // a gridded pressure field is given
  int iwndfmt = kWindOceanweather;  // format of the field files
  std::string wndfile;      // wind field file (Oceanweather wind file, or single or fleet file)
  bool lwndxy = false;      // a wind-grid coordinates file is given
  std::string wndxyfile;    // wind-grid coordinates file
  std::string wndxyname;    // its name as the card gives it
  int nrowwnd = 0, ncolwnd = 0;  // rows (along y) and columns (along x) of the wind grid
  float ywnd0 = 0.0f, xwnd0 = 0.0f, dywnd = 0.0f, dxwnd = 0.0f;  // regular wind grid: first row y, first column x, spacings, m
  float dtwnd = 0.0f;       // interval between the records of a single or fleet file, h
  bool llagwind = false;    // Lagrangian frame: stress from the wind relative to the current
  float cdwind = 0.4f;      // coefficient of the drag law
  float rhoratio = 0.0012f; // air to water density ratio
  float zanemo = 10.0f;     // anemometer height of the wind curve, m
  float patmamb = 1010.0f;  // ambient atmospheric pressure, hPa
  int nwcurve = 0, iwcurve = 1;  // wind curve length and bracket index
  int npcurve = 0, ipcurve = 1;  // pressure curve length and bracket index
  bool mwindefct = false;   // wind switched on by the legacy input files' wind control number

  // Curves (read at start-up): times in hours of model time.
  Array1<float> wcurvetime;  // nwcurve times
  Array2<float> wcurvevel;   // (1:2, nwcurve): x and y wind in the local frame, corrected to 10 m
  Array1<float> pcurvetime;  // npcurve times
  Array1<float> pcurvehead;  // npcurve pressures as heads of water, m (positive below the ambient pressure)
  float preshead = 0.0f;     // the pressure-curve head of the last pass, m

  // Derived file names.
  std::string wnddir;    // folder of the wind file, with its trailing separator
  std::string intpfile;  // cache of the interpolation weights, "Intpcoef_wndfl.bin" in wnddir

  // Wind grid (nrowwnd x ncolwnd, (row, column)): node coordinates in the local
  // frame of the cell centres, and the records before, after and at the model time.
  Array2<float> xwnd, ywnd;
  Array2<float> uwndnext, uwndprev, uwnd, vwndnext, vwndprev, vwnd;  // wind, m/s, local frame
  Array2<float> pwndnext, pwndprev, pwnd;                            // pressure, Pa
  float twndnext = 0.0f, twndprev = 0.0f;    // times of the wind records, h
  float tpresnext = 0.0f, tpresprev = 0.0f;  // times of the pressure records, h

  // The open field files: the wind (or single or fleet) file and the
  // Oceanweather pressure file; empty once their end is met.
  std::unique_ptr<RecordReader> wndunit, presunit;

  // Per cell (ncellsD): the quadrilateral of the wind grid holding the cell
  // centre ((n,1) row, (n,2) column, 0 for none) and its bilinear fractions
  // ((n,1) along the row from column j to j+1, (n,2) from row i to i+1).
  Array2<int> iwndcell;
  Array2<float> wndfrac;

  // Per-cell results (ncellsD, ghost cells keep 0).
  Array1<float> wndx, wndy;          // wind at the cell centre, m/s (field input)
  Array1<float> tauwindx, tauwindy;  // kinematic wind stress, m2/s2
  Array1<float> pressatm;            // atmospheric pressure, Pa (field input)
  Array1<float> dpatmx, dpatmy;      // its gradient, for the flow step's pressure-gradient force
  Array1<float> forcex0, forcey0;    // the flow step's surface forcing saved before the pressure field
};

}  // namespace hov
