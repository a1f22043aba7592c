// Wind and atmospheric pressure forcing brought up to date every flow step.
#pragma once

namespace hov {

struct Model;

// Wind stress of every cell from the wind curve at the current time.
void WINDCURVE(Model& m);
// Wind stress of every cell from the gridded wind field.
void WINDFIELD(Model& m);
// Atmospheric pressure head from the pressure curve, added to the water-level segments.
void PRESCURVE(Model& m);
// Atmospheric pressure of every cell from the gridded pressure field.
void PRESFIELD(Model& m);

}  // namespace hov
