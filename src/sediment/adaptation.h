// The adaptation coefficient alphat of the exchange between the load and the bed.
#pragma once

namespace hov {

struct Model;

// alphat of every cell (1..ncellsD) from the total-load method iadapttot, with
// ws = wsfall(1) (single size) or wsfall50 (several classes):
//   1 alphat = h uv/(adaptlent ws), 2 h/(adapttimet ws), 3 h uv/(adaptlenc ws),
//   4 L = adaptdepot where dz > 0 else adapterost, 5 adaptlenc = max(bed, suspended length),
//   6 adaptlenc = rstot adaptlensc + (1 - rstot) adaptlenbc; then alphat *= icellmask idry.
// Every divisor (lengths, times, ws) is held at tiny or above: still water gives 0.
// Reads m.sed (settings, wsfall, wsfall50, dz, rstot, d90), m.flow (h, uv, ustar,
// idry, icellmask, hmin, grav, tiny). Writes m.sed alphat (and adaptlenc,
// adaptlensc, adaptlenbc for the combined methods). Parallel over cells.
void SED_ADAPTATION(Model& m);

// Suspended-load length adaptlensc by iadaptsusp: 2 h/T, 3 h uv/(ws a), 4
// erosion/deposition lengths, 5 ARMANINI_DISILVIO, 6 LIN, 7 GALLAPPATTI (their
// coefficient limited to 0.1..30, then h uv/(a ws)); never below 5 hmin.
// (The per-cell fall velocity is that of SED_ADAPTATION.)
void SUSP_ADAPT_LENGTH(Model& m);

// Bed-load length adaptlenbc by iadaptbed: 2 h/T, 4 erosion/deposition lengths,
// 5 h times the depth factor; never below 5 hmin.
void BED_ADAPT_LENGTH(Model& m);

}  // namespace hov
