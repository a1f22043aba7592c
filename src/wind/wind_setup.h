// Wind and atmospheric pressure set-up at the start of a flow run.
#pragma once

namespace hov {

struct Model;

// Creates the wind and pressure arrays.
void WIND_ALLOC(Model& m);
// Reads the wind time curve (when m.wind.lwindcurve).
void READ_WIND_CURVE(Model& m);
// Reads the atmospheric pressure curve (when m.wind.lprescurve).
void READ_PRES_CURVE(Model& m);
// Sets up spatially varying wind and pressure fields (when m.wind.lwindfld or lpresfld).
void WIND_SETUP(Model& m);
// Prints the wind and pressure settings to the console and the diagnostics
// file: "Wind Forcing:" ON or OFF, the curve or the field file with the wind
// options, and the pressure field (Oceanweather format) or curve. A wind field
// file, or an Oceanweather pressure file, that does not exist stops the run
// (message on the console and in the diagnostics file, a wait for RETURN).
void WIND_SUMMARY(Model& m);

}  // namespace hov
