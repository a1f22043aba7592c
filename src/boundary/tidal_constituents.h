// Tidal constituents: the built-in table of 37 constituents, the reader of the
// constituent block of the card file, their conversion to working units, the
// check of the legacy boundary reader, the year lookup and the tidal potential.
#pragma once

#include <string>
#include <string_view>

#include "platform/arrays.h"

namespace hov {

struct Model;

// One constituent of the built-in table.
struct Constituent {
  std::string_view code;  // up to four characters
  float speed;            // degrees per hour
  int species;            // 0 long period, 1 diurnal, 2 semidiurnal, 3, 4, 6, 8 overtides
};

// The 37 constituents by number (1..37).
const FixedArray1<Constituent, 37>& constituent_table();

// Number (1..37) of the code in the table, compared exactly on the code without
// trailing blanks (case-sensitive); 0 when the table has no such code.
int constituent_number(std::string_view code);

// The year lookup: node factors f and equilibrium arguments V0+u (degrees) of
// the 37 constituents for the year; false (and f = 1, V0+u = 0) when the
// built-in table has no row for it.
bool nodal_row(int year, FixedArray1<float, 37>& f, FixedArray1<float, 37>& vu);

// Reads the constituent lines after TIDAL_CONSTITUENTS_BEGIN from the card file
// up to TIDAL_CONSTITUENTS_END (consumed here) or the 37th line; fills ntide,
// tidename, tidespeed, tideamp, tidephase and tidespecies of m.bnd. An unknown
// code or a line without its amplitude and phase stops the run naming the line.
void READ_TIDE_CARDS(Model& m);

// After the card file: looks the constituents up in the nodal table for the
// start year m.flow.iyr (tidenodef, tideeqarg); a year outside the table gives a
// warning on the console and in the diagnostics file and f = 1, V0+u = 0.
void TIDE_YEAR_FACTORS(Model& m);

// Converts the constituents to working units, once: speeds to rad/h; with
// nodal corrections amplitude A f and phase (V0+u - g) + omega dh, dh the hours
// from 0 h on 1 January of the start year to the start of the run; without
// them phase g. Phases are reduced to 0..2 pi. Reads m.flow.jhour0, jhouryear,
// deg2rad and m.bnd.ltidecorr.
void TIDE_PREPARE(Model& m);

// Looks up the codes tidename(1..ntide) already stored (the legacy boundary
// reader), fills speed, species, node factor and equilibrium argument and lists
// them on the console; an unknown code stops the run.
void TIDE_CHECK_LIST(Model& m);

// The table's codes, speeds and species with the node factors and equilibrium
// arguments of the year (1 and 0 when the year is not in the table).
void TIDE_YEAR_LOOKUP(int year, FixedArray1<std::string, 37>& codes, FixedArray1<float, 37>& speeds,
                      FixedArray1<int, 37>& species, FixedArray1<float, 37>& nodef, FixedArray1<float, 37>& eqarg);

// Tidal potential at the latitude and longitude (degrees): the sum over the
// prepared constituents of A L(s) cos(omega timehrs + s lambda + phi), with
// L(0) = 1.5 cos^2(lat) - 1, L(1) = sin(2 lat), L(2) = cos^2(lat); constituents of
// other species have no latitude factor and add nothing.
float TIDE_POTENTIAL(const Model& m, float latitude, float longitude);

}  // namespace hov
