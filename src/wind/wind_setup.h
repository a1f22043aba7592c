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
// Prints the wind and pressure settings to the console and the diagnostics file.
void WIND_SUMMARY(Model& m);

}  // namespace hov
