#include "output/debug_output.h"

#include <cmath>

#include "model.h"
#include "output/dataset_writers.h"
#include "output/super_files.h"
#include "platform/format.h"
#include "sediment/sediment_percentile.h"

namespace hov {

namespace {

// The SED group's file, in the card folder like the files of active groups
// (the output set-up puts the folder in front of those only).
std::string sediment_file(const Model& m) {
  const OutputGroup& g = m.out.outgroup(kSedGroup);
  return g.active ? g.file : std::string(fw::rtrim(m.run.flowpath)) + g.file;
}

// The writes of one DEBUG_OUTPUT call: path prefix, clock, files.
struct DebugCall {
  Model& m;
  std::string prefix, sol, sed;
  double t;

  void scalar(const std::string& file, const char* name, const Array1<float>& v, const char* units, int mapflag) {
    WRITE_SCALAR_DSET(m, file, prefix, name, v, units, t, mapflag);
  }
  void vector(const std::string& file, const char* name, const Array1<float>& x, const Array1<float>& y,
              const char* units, int mapflag) {
    WRITE_VECTOR_DSET(m, file, prefix, name, x, y, units, t, mapflag);
  }
};

void flow_rows(DebugCall& d) {
  const FlowState& f = d.m.flow;
  auto& depth = d.m.out.work1;
  for (int i = 1; i <= d.m.grid.ncellsD; ++i) depth(i) = -f.zb(i);
  d.scalar(d.sol, "Depth_Debug", depth, "m", kAllCells);
  d.scalar(d.sol, "Water_Elevation_Debug", f.eta, "m", kWetCells);
  d.vector(d.sol, "Current_Velocity_Debug", f.u, f.v, "m/s", kWetCells);
  d.scalar(d.sol, "Current_Magnitude_Debug", f.uv, "m/s", kWetCells);
  d.scalar(d.sol, "Eddy_Viscosity_Debug", f.vis, "m^2/s", kWetCells);
  d.scalar(d.sol, "Vx_Norm_Res_Debug", f.resnu, "none", kAllCells);
  d.scalar(d.sol, "Vy_Norm_Res_Debug", f.resnv, "none", kAllCells);
  d.scalar(d.sol, "Pres_Norm_Res_Debug", f.resnp, "none", kAllCells);
}

// A percentile p of the surface layer into the shared array, written in mm.
void percentile_row(DebugCall& d, const char* name, int p, Array1<float>& target) {
  Model& m = d.m;
  if (target.size() != m.grid.ncellsD) target.assign(m.grid.ncellsD, 0.0f);
  SEDPERCENTILE(m, p, target);
  auto& mm = m.out.work1;
  for (int i = 1; i <= m.grid.ncellsD; ++i) mm(i) = 1000.0f * target(i);
  d.scalar(d.sed, name, mm, "mm", kAllCells);
}

void sediment_rows(DebugCall& d) {
  Model& m = d.m;
  SedimentState& s = m.sed;
  d.scalar(d.sed, "Concentration_Debug", s.Ct, "kg/m^3", kWetCells);
  if (s.iformulation != 3) d.scalar(d.sed, "Capacity_Debug", s.Ctstar, "kg/m^3", kWetCells);
  d.vector(d.sed, "Total_Sediment_Transport_Debug", s.qtx, s.qty, "m^2/s", kWetCells);
  if (m.out.lsuper) {
    WRITE_SUPER_SCALAR(m, "Concentration_Debug", "Ct_Debug", s.Ct);
    WRITE_SUPER_VECTOR(m, "Sediment_Transport_Debug", "Qt_Debug", s.qtx, s.qty);
  }
  if (s.singlesize) return;
  auto& mm = m.out.work1;
  for (int i = 1; i <= m.grid.ncellsD; ++i) mm(i) = 1000.0f * s.d50(i);
  d.scalar(d.sed, "D50_Debug", mm, "mm", kAllCells);
  if (s.ibedcomp == 2) {
    percentile_row(d, "D16_Debug", 16, s.d16);
    percentile_row(d, "D84_Debug", 84, s.d84);
  } else {
    percentile_row(d, "D35_Debug", 35, s.d35);
    percentile_row(d, "D90_Debug", 90, s.d90);
  }
}

// Wave height vector waveh (wunitx, wunity) on the active cells (0 elsewhere);
// radiation-stress magnitude sqrt(wavestrx^2 + wavestry^2).
void wave_rows(DebugCall& d) {
  Model& m = d.m;
  const WaveForcing& wf = m.flow.waves;
  auto& hx = m.out.work1;
  auto& hy = m.out.work2;
  auto& mag = m.out.work3;
  d.scalar(d.sol, "Wave_Height_Debug", wf.waveh, "m", kWetCells);
  d.scalar(d.sol, "Wave_Period_Debug", wf.wavet, "s", kWetCells);
  for (int i = 1; i <= m.grid.ncells; ++i) {
    hx(i) = wf.waveh(i) * wf.wunitx(i);
    hy(i) = wf.waveh(i) * wf.wunity(i);
  }
  d.vector(d.sol, "Wave_Height_Vec_Debug", hx, hy, "m", kWetCells);
  d.vector(d.sol, "Wave_Rad_Stress_Debug", wf.wavestrx, wf.wavestry, "none", kWetCells);
  for (int i = 1; i <= m.grid.ncellsD; ++i)
    mag(i) = std::sqrt(wf.wavestrx(i) * wf.wavestrx(i) + wf.wavestry(i) * wf.wavestry(i));
  d.scalar(d.sol, "Wave_Rad_Str_Mag_Debug", mag, "none", kWetCells);
}

// The group of a single-array dataset: the path argument up to its first blank,
// then "/" (the dataset name follows). An empty group puts the dataset at the
// top of the file ("/name" would name the same place, which the data-file
// library does not accept).
std::string cell_dataset_group(const std::string& path) {
  const std::string group = path.substr(0, path.find(' '));
  return group.empty() ? group : group + "/";
}

}  // namespace

// Reads and writes: see the header.
void DEBUG_OUTPUT(Model& m) {
  DebugCall d{m, std::string(fw::rtrim(m.flow.simlabel)) + "/", m.run.solfile, sediment_file(m), m.run.timehrs};
  for (Array1<float>* a : {&m.out.work1, &m.out.work2, &m.out.work3}) a->assign(m.grid.ncellsD, 0.0f);
  flow_rows(d);
  if (m.sed.lsediment) sediment_rows(d);
  if (m.run.waveon) wave_rows(d);
  if (m.wind.lwindcurve || m.wind.lwindfld)
    d.vector(d.sol, "Wind_Stress_Debug", m.wind.tauwindx, m.wind.tauwindy, "none", kWetCells);
}

// Reads: solfile, ncellsfull, grid2cell, idry, values. Writes: solfile.
void WRITE_CELL_IDSET(Model& m, float time, const std::string& path, const std::string& name, bool allcells,
                      const Array1<float>& values) {
  WRITE_SCALAR_DSET(m, m.run.solfile, cell_dataset_group(path), name, values, "Hours", static_cast<double>(time),
                    allcells ? kAllCells : kWetCells);
}

// Reads: solfile, ncellsfull, grid2cell, idry, x, y. Writes: solfile.
void WRITE_CELL_VECSET(Model& m, float time, const std::string& path, const std::string& name, bool allcells,
                       const Array1<float>& x, const Array1<float>& y) {
  WRITE_VECTOR_DSET(m, m.run.solfile, cell_dataset_group(path), name, x, y, "Hours", static_cast<double>(time),
                    allcells ? kAllCells : kWetCells);
}

// Reads: icell, jcell, idry, values. Writes: the console, last_timestep.h5, work3.
void WRITE_PHI_DEBUG(Model& m, float time, const Array1<float>& values, int cell) {
  const GridState& g = m.grid;
  m.io.con.say("Column (i): " + std::to_string(g.icell(cell)) + " Row (j): " + std::to_string(g.jcell(cell)));
  auto& phi = m.out.work3;
  phi.assign(g.ncellsD, 0.0f);
  for (int i = 1; i <= g.ncellsD; ++i) phi(i) = std::isnan(values(i)) ? -99.0f : values(i);
  WRITE_SCALAR_DSET(m, "last_timestep.h5", "Datasets/Simulation/", "phi", phi, "Hours", static_cast<double>(time),
                    kWetCells);
}

}  // namespace hov
