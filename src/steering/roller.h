// The surface roller: settings print-out and arrays.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct Model;

// Prints the surface roller settings to the console and the diagnostics file:
// an empty line, then "Roller Model:           OFF", or the ON line with the
// dissipation and efficiency coefficients (F6.2) and the scheme.
void ROLLER_PRINT(Model& m);

// Creates the roller arrays on the wave grid once the steering set-up has set
// niw, njw, xcolwav and yrowwav: rollwav (niw, njw) zero, and the column and
// row spacings dxspanwav, dxnextwav (niw) and dyspanwav, dynextwav (njw). A
// wave grid of a single column or row stops the run with an input error.
void ROLLER_ALLOC(Model& m);

// The surface roller solver: the roller energy rollwav on the wave grid and its
// forcing added to strxwav and strywav. GETWAVE calls it when calcroller is on.
void ROLLER(Model& m);

// The spacings of n positions x(1..n), n >= 2: span(i) the distance between
// the neighbours of i (one-sided at the two ends), next(i) the distance to
// i+1 (the last repeats the one before). With n < 2 both hold zeros.
void roller_spacings(const Array1<float>& x, int n, Array1<float>& span, Array1<float>& next);

}  // namespace hov
