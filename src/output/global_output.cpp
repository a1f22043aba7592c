#include "output/global_output.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "model.h"
#include "output/dataset_writers.h"
#include "output/output_schedule.h"
#include "output/process_group_output.h"
#include "output/super_files.h"
#include "platform/format.h"

namespace hov {

namespace {

// What the writes of one call share: the dataset path prefix and the notice flag.
struct OutputCall {
  std::string prefix;
  bool written = false;
};

void scalar(Model& m, const OutputCall& call, int g, const char* name, const Array1<float>& values, const char* units) {
  WRITE_SCALAR_DSET(m, m.out.outgroup(g).file, call.prefix, name, values, units, m.run.timehrs, kWetCells);
}

void vector(Model& m, const OutputCall& call, int g, const char* name, const Array1<float>& x, const Array1<float>& y,
            const char* units) {
  WRITE_VECTOR_DSET(m, m.out.outgroup(g).file, call.prefix, name, x, y, units, m.run.timehrs, kWetCells);
}

// The three work arrays of ncellsD cells, created once for the run.
void work_arrays(Model& m) {
  const int nd = m.grid.ncellsD;
  for (Array1<float>* a : {&m.out.work1, &m.out.work2, &m.out.work3})
    if (a->size() != nd) a->assign(nd);
}

void water_level_group(Model& m, OutputCall& call) {
  const FlowState& f = m.flow;
  OUTPUT_MESSAGE(m, call.written, m.run.timehrs);
  scalar(m, call, kWseGroup, "Water_Elevation", f.eta, "m");
  if (m.out.lsuper) WRITE_SUPER_SCALAR(m, "Water_Elevation", "eta", f.eta);
  if (m.run.ldebug) scalar(m, call, kWseGroup, "Pres_Norm_Res", f.resnp, "none");
}

// Current velocity = (u - us, v - vs): the current without the wave mass flux.
void velocity_group(Model& m, OutputCall& call) {
  const FlowState& f = m.flow;
  auto& cx = m.out.work1;
  auto& cy = m.out.work2;
  OUTPUT_MESSAGE(m, call.written, m.run.timehrs);
  scalar(m, call, kVelGroup, "Current_Magnitude", f.uv, "m/s");
  for (int i = 1; i <= m.grid.ncellsD; ++i) {
    cx(i) = f.u(i) - f.us(i);
    cy(i) = f.v(i) - f.vs(i);
  }
  vector(m, call, kVelGroup, "Current_Velocity", cx, cy, "m/s");
  if (m.out.lsuper) WRITE_SUPER_VECTOR(m, "Current_Velocity", "vel", cx, cy);
  if (m.run.ldebug) {
    scalar(m, call, kVelGroup, "Vx_Norm_Res", f.resnu, "none");
    scalar(m, call, kVelGroup, "Vy_Norm_Res", f.resnv, "none");
  }
}

void eddy_group(Model& m, OutputCall& call) {
  OUTPUT_MESSAGE(m, call.written, m.run.timehrs);
  scalar(m, call, kEddyGroup, "Eddy_Viscosity", m.flow.vis, "m^2/s");
  if (m.out.lsuper) WRITE_SUPER_SCALAR(m, "Eddy_Viscosity", "vis", m.flow.vis);
}

// Wave height vector = waveh (wunitx, wunity).
void wave_group(Model& m, OutputCall& call) {
  const WaveForcing& wf = m.flow.waves;
  auto& hx = m.out.work1;
  auto& hy = m.out.work2;
  OUTPUT_MESSAGE(m, call.written, m.run.timehrs);
  scalar(m, call, kWaveGroup, "Wave_Height", wf.waveh, "m");
  scalar(m, call, kWaveGroup, "Wave_Period", wf.wavet, "s");
  for (int i = 1; i <= m.grid.ncellsD; ++i) {
    hx(i) = wf.waveh(i) * wf.wunitx(i);
    hy(i) = wf.waveh(i) * wf.wunity(i);
  }
  vector(m, call, kWaveGroup, "Wave_Height_Vec", hx, hy, "m");
  if (m.out.lsuper) {
    WRITE_SUPER_SCALAR(m, "Wave_Height", "Hs", wf.waveh);
    WRITE_SUPER_SCALAR(m, "Wave_Period", "Tp", wf.wavet);
    WRITE_SUPER_VECTOR(m, "Wave_Vector", "wav", hx, hy);
  }
}

// Wave details; the stress magnitude sqrt(wavestrx^2 + wavestry^2), the Stokes
// velocity and the roller energy go to the solution file.
void wave_details_group(Model& m, OutputCall& call) {
  const SteeringState& s = m.steer;
  const WaveForcing& wf = m.flow.waves;
  const double t = m.run.timehrs;
  const std::string& sol = m.run.solfile;
  scalar(m, call, kWaveadvGroup, "Wave_Dissipation", wf.wavediss, "none");
  scalar(m, call, kWaveadvGroup, "Wave_Breaking", wf.wbrk, "none");
  scalar(m, call, kWaveadvGroup, "Wave_Bot_Orb_Vel", wf.waveob, "m/s");
  scalar(m, call, kWaveadvGroup, "Wave_Length", wf.wlen, "m");
  vector(m, call, kWaveadvGroup, "Wave_Rad_Str", wf.wavestrx, wf.wavestry, "none");
  auto& mag = m.out.work3;
  for (int i = 1; i <= m.grid.ncellsD; ++i)
    mag(i) = std::sqrt(wf.wavestrx(i) * wf.wavestrx(i) + wf.wavestry(i) * wf.wavestry(i));
  WRITE_SCALAR_DSET(m, sol, call.prefix, "Wave_Rad_Str_Mag", mag, "none", t, kWetCells);
  if (m.flow.iwavflux == 1) {
    WRITE_VECTOR_DSET(m, sol, call.prefix, "Stokes_Velocity", m.flow.us, m.flow.vs, "m/s", t, kWetCells);
    if (s.calcroller) WRITE_SCALAR_DSET(m, sol, call.prefix, "Roller_Energy", wf.rollflow, "", t, kWetCells);
  }
}

void shear_group(Model& m, OutputCall& call) { scalar(m, call, kShearGroup, "Bed_Shear_Stress", m.flow.taub, "Pa"); }

// One or more decimal digits and nothing else.
bool digits(std::string_view s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Removes the prefix from s when s starts with it.
bool eat(std::string_view& s, std::string_view prefix) {
  if (!s.starts_with(prefix)) return false;
  s.remove_prefix(prefix.size());
  return true;
}

// Removes the suffix from s when s ends with it.
bool eat_last(std::string_view& s, std::string_view suffix) {
  if (!s.ends_with(suffix)) return false;
  s.remove_suffix(suffix.size());
  return true;
}

// A layer label "(j)": the whole of s.
bool layer_label(std::string_view s) { return eat(s, "(") && eat_last(s, ")") && digits(s); }

// The names of the sediment mixing group: "Concentration_<k>", "Capacity_<k>",
// "Thickness (<j>)", "Fraction_<k> (<j>)".
bool mixing_name(std::string_view s) {
  if (eat(s, "Concentration_") || eat(s, "Capacity_")) return digits(s);
  if (eat(s, "Thickness ")) return layer_label(s);
  if (!eat(s, "Fraction_")) return false;
  const std::size_t blank = s.find(' ');
  return blank != std::string_view::npos && digits(s.substr(0, blank)) && layer_label(s.substr(blank + 1));
}

}  // namespace

// The names as the group writers above and in process_group_output.cpp give them.
OutputDatasetHome output_dataset_home(std::string_view name) {
  struct Entry {
    std::string_view name;
    int group;
  };
  static constexpr Entry kNamed[] = {
      {"Water_Elevation", kWseGroup},          {"Pres_Norm_Res", kWseGroup},
      {"Current_Magnitude", kVelGroup},        {"Current_Velocity", kVelGroup},
      {"Vx_Norm_Res", kVelGroup},              {"Vy_Norm_Res", kVelGroup},
      {"Eddy_Viscosity", kEddyGroup},          {"Concentration", kSedGroup},
      {"Capacity", kSedGroup},                 {"Total_Sediment_Transport", kSedGroup},
      {"Wave_Sed_Trans_Onshore", kSedGroup},   {"Wave_Sed_Trans", kSedGroup},
      {"Depth", kMorphGroup},                  {"Morphology_Change", kMorphGroup},
      {"Salinity", kSaltGroup},                {"Wave_Height", kWaveGroup},
      {"Wave_Period", kWaveGroup},             {"Wave_Height_Vec", kWaveGroup},
      {"Wind_Velocity", kWindGroup},           {"Wind_Magnitude", kWindGroup},
      {"Wind_Stress_Vec", kWindGroup},         {"Wind_Stress_Magnitude", kWindGroup},
      {"Atm_Pressure", kWindGroup},            {"Wave_Dissipation", kWaveadvGroup},
      {"Wave_Breaking", kWaveadvGroup},        {"Wave_Bot_Orb_Vel", kWaveadvGroup},
      {"Wave_Length", kWaveadvGroup},          {"Wave_Rad_Str", kWaveadvGroup},
      {"Bed_Shear_Stress", kShearGroup},
  };
  for (const Entry& e : kNamed)
    if (e.name == name) return {e.group, false};
  for (std::string_view s : {"Wave_Rad_Str_Mag", "Stokes_Velocity", "Roller_Energy"})
    if (s == name) return {kWaveadvGroup, true};
  if (name.size() == 3 && name[0] == 'D' && digits(name.substr(1))) return {kBedGroup, false};
  if (mixing_name(name)) return {kSedmixGroup, false};
  return {};
}

// Reads: the output groups' schedules and files, simlabel, solfile, lsuper,
// m.run.ldebug, the fields written. Writes: the data and SUPER files, timehrs and
// timesec when the schedule snaps the clock, the work arrays.
void GLOBAL_OUTPUT(Model& m) {
  OutputCall call{std::string(fw::rtrim(m.flow.simlabel)) + "/"};
  work_arrays(m);
  if (IS_OUTPUT_TIME(m, kWseGroup)) water_level_group(m, call);
  if (IS_OUTPUT_TIME(m, kVelGroup)) velocity_group(m, call);
  if (IS_OUTPUT_TIME(m, kEddyGroup)) eddy_group(m, call);
  if (IS_OUTPUT_TIME(m, kSedGroup)) {
    OUTPUT_MESSAGE(m, call.written, m.run.timehrs);
    sediment_group_datasets(m, call.prefix);
  }
  if (IS_OUTPUT_TIME(m, kMorphGroup)) {
    OUTPUT_MESSAGE(m, call.written, m.run.timehrs);
    morphology_group_datasets(m, call.prefix);
  }
  if (IS_OUTPUT_TIME(m, kSaltGroup)) salinity_group_datasets(m, call.prefix);
  if (IS_OUTPUT_TIME(m, kWaveGroup)) wave_group(m, call);
  if (IS_OUTPUT_TIME(m, kWindGroup)) {
    if (m.wind.lwindfld || m.wind.lwindcurve) OUTPUT_MESSAGE(m, call.written, m.run.timehrs);
    wind_group_datasets(m, call.prefix);
  }
  if (IS_OUTPUT_TIME(m, kBedGroup)) bed_group_datasets(m, call.prefix);
  if (IS_OUTPUT_TIME(m, kSedmixGroup)) sediment_mixing_group_datasets(m, call.prefix);
  if (IS_OUTPUT_TIME(m, kWaveadvGroup)) wave_details_group(m, call);
  if (IS_OUTPUT_TIME(m, kShearGroup)) shear_group(m, call);
}

}  // namespace hov
