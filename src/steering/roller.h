// The surface roller: settings print-out and arrays.
#pragma once

namespace hov {

struct Model;

// Prints the surface roller settings to the console and the diagnostics file.
void ROLLER_PRINT(Model& m);
// Creates and zeroes the roller arrays on the wave grid.
void ROLLER_ALLOC(Model& m);

}  // namespace hov
