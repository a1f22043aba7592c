// The fields of one momentum component (U or V) and its cell sources, shared by
// the momentum coefficient routines and the source routines of the flow step.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct Model;

// The U and V equations are one routine on different fields:
//   item                          U            V
//   old-time velocity   phi1      u1           v1
//   Coriolis            fcor·crs  +fcor·v      −fcor·u
//   pressure gradient   dp        dpx          dpy
//   surface forcing     force     forcex       forcey
//   Stokes velocity     stokes    us           vs
//   tangential deriv.   tanx/tany duy, dux     dvy, dvx   (across east/west, north/south faces)
//   normal deriv.       nrmx/nrmy dux, duy     dvx, dvy   (across east/west, north/south faces)
struct MomentumTerms {
  const Array1<float>& phi1;
  const Array1<float>& cross;
  float fcor;
  const Array1<float>& dp;
  const Array1<float>& force;
  const Array1<float>& stokes;
  const Array1<float>& tanx;
  const Array1<float>& tany;
  const Array1<float>& nrmx;
  const Array1<float>& nrmy;
  // Shared by both components.
  const Array1<int>& idry;
  const Array1<float>& area;
  const Array1<float>& cfrict;
  const Array1<float>& uelwc;
  const Array1<float>& h;
  const Array1<float>& h1;
  float dtime;

  // Cell sources of cell c, with A = idry·area, apf = cfrict·uelwc·A, apt = h1·A/dtime:
  //   sp = −(apf + apt)
  //   su = ((fcor·cross − dp)·h + force)·A + phi1·apt + stokes·apf
  // (time term h1·A·(φ − φ1)/dtime; bottom friction −cfrict·uelwc·A·(φ − stokes)).
  void sources(int c, float& spc, float& suc) const {
    const float A = static_cast<float>(idry(c)) * area(c);
    const float apf = cfrict(c) * uelwc(c) * A;
    const float apt = h1(c) * A / dtime;
    spc = -(apf + apt);
    suc = ((fcor * cross(c) - dp(c)) * h(c) + force(c)) * A + phi1(c) * apt + stokes(c) * apf;
  }
};

// The fields of the U (eq = 2) or V (eq = 3) momentum equation.
MomentumTerms momentum_terms(const Model& m, int eq);

}  // namespace hov
