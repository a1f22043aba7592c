// Bed shear stress from currents and waves.
#pragma once

#include "hydro/state.h"

namespace hov {

struct Model;
class RecordReader;

// Result of a per-cell stress law: speed uv, near-bed velocity uelwc (m/s), mean
// bed shear stress taub (Pa) and friction velocity ustar (m/s, set by CSTRESS and
// W09 only).
struct CellStress {
  float uv = 0, uelwc = 0, taub = 0, ustar = 0;
};

// Bottom friction of every active cell, in three steps:
//  1. friction fields by ifrictype (min(h,10)^0.3333 in the Manning laws):
//     1 drag:      cmann = sqrt(min(h,10)^0.3333·cfrict/grav), z0 = max(h/exp(1 + 0.4/sqrt(cfrict)), 1e-5)
//     2 Manning:   cfrict = grav·cmann²/(min(h,10)^0.3333 + tiny), z0 as above
//     3 roughness: cfrict = (0.4/max(ln(h/z0) − 1, 1))², cmann as for 1
//     4 linear:    cfrict = fricconst·h/max(S, 1e-15) with the speed S of this call,
//                  cmann = sqrt(h^0.3333·cfrict/grav), z0 as for 1
//  2. with BED_SLOPE_FRICTION_FACTOR the drag coefficient times frict1 (with a drag
//     input, of the input value, which is kept apart);
//  3. the stress: CSTRESS in run modes 1 and 2, else the model iwcstress selects
//     (1 W09, 2 DATA2, 3 DATA13, 4 HT91, other F84), ustar = sqrt(taub/rhow + tiny).
// Reads m.flow h, u, v, us, vs, friction settings, frict1; m.flow.waves waveob, wavet,
// waveangle (radians) in run modes 3 and 4. Writes m.flow cfrict, cmann, z0, uv,
// uelwc, taub, ustar of the active cells.
void UV_BEDSHEAR(Model& m);

// Loads the coefficient set of the model iwcstress into m.hydro.wcfit (3 DATA13,
// 4 HT91 with its drag table, other F84); once at start-up when iwcstress > 1.
void WCSTRESS_COEFS(Model& m);

// Current alone: uv = uelwc = S, taub = cfrict·rhow·S², ustar = sqrt(taub/rhow + 1e-15).
CellStress CSTRESS(float cfrict, float u, float v, float rhow);
// W09: uv = UE, uelwc = sqrt(cwfric·Uorb² + UE²), taub = cfrict·rhow·UE·uelwc (UE: Eulerian speed).
CellStress WCSTRESS_W09(float cfrict, float u, float v, float us, float vs, float uorb, float cwfric, float rhow);
// DATA2: tc = rhow·cfrict·UE², tw = 0.5·rhow·fw·Uorb², Y = 1 + 1.2·(tw/(tc + tw))^3.2,
// taub = tc·Y, uelwc = Y·UE (fw from the smooth and rough bed laws).
CellStress WCSTRESS_DATA2(float cfrict, float z0, float u, float v, float us, float vs, float uorb, float t,
                          float rhow);
// DATA13, HT91 (its own drag coefficient CD from the table), F84: the parametric fit
// Y = 1 + b·x^p·(1 − x)^q, x = tc/(tc + tw), taub = tc·Y, uelwc = Y·UE. In every law the
// friction of the momentum equations, rhow·cfrict·uelwc times the speed uv, is taub: HT91
// gives uelwc = (CD/cfrict)·Y·UE (and (CD/cfrict)·S without waves) while cfrict > 0.
CellStress WCSTRESS_DATA13(const WcFit& fit, float cfrict, float z0, float u, float v, float us, float vs,
                           float uorb, float t, float angle, float rhow);
CellStress WCSTRESS_HT91(const WcFit& fit, float cfrict, float h, float z0, float u, float v, float us, float vs,
                         float uorb, float t, float angle, float rhow);
CellStress WCSTRESS_F84(const WcFit& fit, float cfrict, float z0, float u, float v, float us, float vs, float uorb,
                        float t, float angle, float rhow);

// cfrict·uelwc of one cell by the model iwcstress selects (whatever the run mode).
float WCSTRESS_CELL(const Model& m, float h, float cfrict, float z0, float u, float v, float us, float vs, float uorb,
                    float t, float angle);

// Wave friction factor from the table, r = T·Uorb/(2π·z0), capped at 0.3.
float WCSTRESS_FWTABLE(const WcFit& fit, float z0, float t, float uorb);
// Drag coefficient from the table, r = max(h, 1e-5)/z0.
float WCSTRESS_CDTABLE(const WcFit& fit, float h, float z0);
// Mean-stress factor Y of the fit for the angle between waves and current; 1 when tc < 1e-15.
float WCSTRESS_MEANFACTOR(const WcFit& fit, float tc, float tw, float cd, float fw, float angle);
// Maximum bed shear stress of the fit, Pa: (1 + a·x^m·(1 − x)^n)·(tc + tw).
float WCSTRESS_MAX(const WcFit& fit, float tc, float tw, float cd, float fw, float angle);

// The cell counts of a legacy cell table (nothing in a run calls it): two
// list-directed reads from unit 7 (the ".geo" file that ASCII_FILE_NAMES opens, passed
// in as `unit7`), ncells from the first value of the next line, then ncellsD from the
// first value of the line after it. A value that is not a whole number, an early end,
// a negative ncells or an ncellsD below ncells stops the run naming file and line.
// Writes m.grid ncells, ncellsD.
void READ_CELL_COUNTS(Model& m, RecordReader& unit7);

}  // namespace hov
