// Sediment at the edges of the domain: the inflow load of open boundaries and of
// the sediment boundary strings, and the boundary terms of the concentration equation.
#pragma once

namespace hov {

struct Model;

// Once per sediment step. A face admits inflow when the boundary cell's velocity
// points into the domain through it (north v < 0, east u < 0, south v > 0, west u > 0).
// 1. Inflow ghosts of the water-level, flux and cross-shore entries, every class:
//      iinflowbc 1: CtstarP(g) = inflowfac ramp CtstarP(c); 2: CtstarP(g) = ramp rhosed sedinrate/(uv h)
// 2. Each sediment flux string: the weight l of its series held in 0..1 (the interval
//    pointer steps back when the clock moved before its interval); class rates
//    sedinrk = inflowfac ramp P (total rate split by the mean surface fractions pbk1 of the
//    string's cells, whose ghosts take those fractions) or per class; kept in qsedstr;
//    over the wet inflow cells of total face length L: Ctkstar(g) = C = sedinrk/(uv L h),
//    CtstarP(g) = C/pbk(c,.,1) (C where the class is absent), marked as a string inflow
//    ghost; other wet cells' ghosts take the cell's CtstarP and Ctkstar. Lines
//    "Specified Total Inflow Sediment Transport Rate: " (console) and "Calculated ..."
//    (console and diagnostics file), in kg/sec.
// Reads m.flow, m.grid, m.bnd lists, m.run (timehrs, ramp), m.sed. Writes m.sed (CtstarP,
// Ctkstar, pbk of ghost cells, sedstr itime, qsedstr, strghost).
void SED_INFLOW_LOAD(Model& m);

// Boundary terms of class k after the coefficients and before the solve:
//   walls: Ctk(g) = Ctk(c), acoef 0;
//   water-level, flux, cross-shore entries: inflow (|velocity| > small): Ctk(g) = the
//     inflow value (C of a string's inflow ghost; else pbk(g) CtstarP(g), pbk(c) CtstarP(g),
//     pbk(c) CtstarP(c) by list), su += Ctk(g) acoef, sp -= acoef; outflow: Ctk(g) = Ctk(c),
//     pbk(g) = pbk(c); acoef 0;
//   open gate cells: the mean of the upstream side passed to the downstream neighbours,
//     the cell itself the mean of its wet ordinary neighbours (sp = -tiny, su = 0).
// Reads m.grid, m.flow (u, v, cdflux, idry, icellmask, small, tiny), m.bnd, m.sed.
// Writes m.flow (acoef, su, sp), m.sed (Ctk, pbk of ghost cells).
void BOUND_C(Model& m, int k);

}  // namespace hov
