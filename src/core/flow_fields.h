// Per-cell fields of the flow model and the scalars the flow initialisation
// derives (part of m.flow).
#pragma once

#include <array>

#include "core/wave_forcing.h"
#include "platform/arrays.h"

namespace hov {

struct FlowFields {
  Array1<int> idry, idry1;  // wet flag, 1 wet; previous time level
  Array1<int> ifluxcell, iwetedge, icellmask;
  Array1<int> iqghost;  // 1: ghost cell behind a flux-boundary face, or a tidal-gate cell
  Array2<float> cdflux, cdflux1;  // face volume flux and its previous time level
  Array1<float> zb, eta, uv;
  Array1<float> p, p1, dpx, dpy;
  Array2<float> pk;
  Array1<float> h, h1, dhx, dhy;
  Array2<float> hk;
  Array1<float> u, u1, dux, duy;
  Array2<float> uk;
  Array1<float> v, v1, dvx, dvy;
  Array2<float> vk;
  Array1<float> forcex, forcey;
  Array2<float> acoef;  // neighbour coefficient of each face of the discrete equation
  Array1<float> pp, ppx, ppy;
  Array2<float> ppk;
  Array1<float> rapu, rapv, dcu, dcv, sanbu, sanbv;
  Array1<float> su, sp;  // explicit source and linearised implicit source
  Array1<float> uhat, vhat;
  Array1<float> resnp, resnu, resnv;
  Array1<float> vis;
  Array2<float> fvar6a, visk;
  Array1<float> cmann, cfrict, uelwc, taub, ustar;
  Array2<float> cwall;
  Array1<float> drydist, z0;

  // Created by the flow initialisation.
  Array1<float> frict1;  // bed-slope friction factor; only with the bed-slope friction card
  Array1<float> us, vs;  // Stokes (wave mass-flux) velocities, m/s

  // The wave forcing on the flow cells, with its two levels (core/wave_forcing.h).
  WaveForcing waves;

  // Derived by the flow initialisation.
  float cvisarea = 0.0f;          // areamean * cvishor^2
  float cvisarea2 = 0.0f;         // cvisarea^2
};

}  // namespace hov
