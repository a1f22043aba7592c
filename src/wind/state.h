// State of the wind subsystem: the wind and atmospheric pressure settings read
// from the wind cards.
#pragma once

#include <string>

namespace hov {

// Formats of the wind and pressure field files (iwndfmt).
inline constexpr int kWindOceanweather = 0;      // Oceanweather wind and pressure files
inline constexpr int kWindPressureSingle = 6;    // single or fleet file of wind and pressure
inline constexpr int kStressPressureSingle = 7;  // single file of stress and pressure

struct WindState {
  bool lwindcurve = false;          // a spatially constant wind curve is given
  std::string wcurvepath;           // group of the wind curve in the model parameters file
  bool lprescurve = false;          // a spatially constant atmospheric pressure curve is given
  std::string presfile;             // pressure curve file (text), or Oceanweather pressure file
  bool lwindfld = false;            // a gridded wind field is given
  bool lpresfld = false;            // a gridded pressure field is given
  int iwndfmt = kWindOceanweather;  // format of the field files
  std::string wndfile;              // wind field file (Oceanweather wind file, or single or fleet file)
  bool lwndxy = false;              // a wind-grid coordinates file is given
  std::string wndxyfile;            // wind-grid coordinates file
  int nrowwnd = 0, ncolwnd = 0;     // rows (along y) and columns (along x) of the wind grid
  float ywnd0 = 0.0f, xwnd0 = 0.0f, dywnd = 0.0f,
        dxwnd = 0.0f;            // regular wind grid: first row y, first column x, spacings, m
  float dtwnd = 0.0f;            // interval between the records of a single or fleet file, h
  bool llagwind = false;         // Lagrangian frame: stress from the wind relative to the current
  float cdwind = 0.4f;           // coefficient of the drag law
  float rhoratio = 0.0012f;      // air to water density ratio
  float zanemo = 10.0f;          // anemometer height of the wind curve, m
  float patmamb = 1010.0f;       // ambient atmospheric pressure, hPa
  int nwcurve = 0, iwcurve = 1;  // wind curve length and bracket index
  int npcurve = 0, ipcurve = 1;  // pressure curve length and bracket index
  bool mwindefct = false;        // wind switched on by the legacy input files' wind control number
};

}  // namespace hov
