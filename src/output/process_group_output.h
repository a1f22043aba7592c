// The solution datasets of the sediment, salinity and wind output groups, written
// by GLOBAL_OUTPUT at each group's place in its visiting order (the due check
// and the output notice are GLOBAL_OUTPUT's). Each appends one step at the
// clock timehrs to <prefix><name> in the group's file, and the SUPER files of
// its SUPER fields when SUPER output is on. They use m.out's work arrays, which
// GLOBAL_OUTPUT sizes to ncellsD.
#pragma once

#include <string>

namespace hov {

struct Model;

// SED: "Concentration" Ct, "Capacity" Ctstar (not with iformulation 3),
// "Total_Sediment_Transport" (qtx, qty), SUPER "Ct" and "Qt"; with wave-induced
// transport qw = sum over the classes of qwk as "Wave_Sed_Trans_Onshore" and
// qw (wunitx, wunity) as "Wave_Sed_Trans". Reads m.sed, m.flow.waves.
void sediment_group_datasets(Model& m, const std::string& prefix);
// MORPH: "Depth" -zb and "Morphology_Change" zb - zb0, every cell kept; SUPER
// "dep" and "dz". Reads m.flow.zb, m.sed.zb0.
void morphology_group_datasets(Model& m, const std::string& prefix);
// SALT: "Salinity" sal (dry cells -999); SUPER "sal". Reads m.sal.sal.
void salinity_group_datasets(Model& m, const std::string& prefix);
// WIND, every cell kept: a wind field gives "Wind_Velocity" and
// "Wind_Magnitude" (and, with DEBUG_MODE, the stress rhow (tauwindx, tauwindy)
// in N/m^2 as "Wind_Stress_Vec" and "Wind_Stress_Magnitude"); otherwise a wind
// curve gives the curve's wind at timehrs (weight clamped to 0..1, as the
// forcing applies it) in every cell; pressure input gives "Atm_Pressure" =
// pressatm / 100 (mbar). Reads m.wind, m.flow.rhow, m.run.timehrs.
void wind_group_datasets(Model& m, const std::string& prefix);
// BED, in mm, every cell kept: "D50"; then by ibedcomp: 2 "D16", "D84"; 6 each
// flagged percentile of the percentile dataset table but D50 (into a work
// array); any other "D35", "D90". SEDPERCENTILE refreshes d16, d84, d35, d90.
void bed_group_datasets(Model& m, const std::string& prefix);
// SEDMIX: per class k "Concentration_kk" Ctk and "Capacity_kk" Ctkstar (not
// with iformulation 3); then per layer j "Thickness (j)" db and, per class,
// "Fraction_kk (j)" pbk (kept).
void sediment_mixing_group_datasets(Model& m, const std::string& prefix);

// The two-digit label of size class k ("01" ... "99").
std::string size_class_label(int k);

}  // namespace hov
