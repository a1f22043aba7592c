// Hydrodynamic settings: constants, switches and card values (part of m.flow).
#pragma once

namespace hov {

struct HydroSettings {
  // Physical constants.
  float grav = 9.81f;
  float pi = 3.14159265f;
};

}  // namespace hov
