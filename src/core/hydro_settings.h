// Hydrodynamic settings: physical constants, card-set values and option word
// tables (part of m.flow).
//
// The member initialisers are the defaults: HYDRO_DEFAULTS resets the whole
// struct to a default-constructed one, so each default is written once, here.
#pragma once

#include <array>
#include <string>

#include "platform/arrays.h"

namespace hov {

// Matrix solver (m.flow.nsolv): the code of its word in solvername.
enum class MatrixSolver {
  none = 0,  // no solve: the dispatcher relaxes the equation only
  gauss_seidel = 1,
  gauss_seidel_sor = 2,
  bicgstab = 3,
  gmres = 4,
  hybrid = 5,  // GMRES for the pressure correction early and near convergence, Gauss-Seidel otherwise
};

// Bottom friction input (m.flow.ifrictype): the code of its word in fricname.
enum class FrictionType {
  none = 0,       // not given
  drag = 1,       // drag coefficient
  manning = 2,    // Manning's n
  roughness = 3,  // roughness height
  linear = 4,     // linear friction coefficient (a constant only)
};

struct HydroSettings {
  // Physical and numerical constants (only rhow and viskin change, by their cards).
  float grav = 9.81f;
  float sqrtgrav = 3.132092f;
  float pi = 3.1415927f;
  float twopi = 6.2831855f;
  float deg2rad = 0.017453292f;
  float earthrot = 7.2722054e-5f;  // rad/s
  float vonkarman = 0.41f;
  float ewall = 8.432f;
  float rhow = 1025.0f;
  float viskin = 1e-6f;
  float tiny = 1e-15f;
  float small = 1e-20f;

  // Card-set values and their defaults.
  float inpversion = 0.0f;  // input version of the card file
  std::string simlabel = "Simulation";
  float hmin = 0.02f;       // drying depth, m
  float gridangle = 0.0f;   // degrees, held as 360 minus the card value
  float xorigin = 0.0f, yorigin = 0.0f;
  float avglat = 0.0f;      // degrees
  std::string latpath, lonpath;
  std::string bathypath;      // path of the depth dataset inside the grid file
  std::string celltypespath;  // path of the cell-type dataset inside the grid file
  int igridmod = 0;
  float stime = 0.0f;       // starting time, s
  int nramp = 0;
  bool ladapt = false;      // adaptive time step (shown by the summary only)

  // Start date. The cards give a two-digit year iyr and a day of the year iday
  // (YYDDD) and an hour; after the card loop iyr holds the full year and iday
  // the day of the month.
  bool lstartdate = false;  // STARTING_JDATE given
  bool lstarthour = false;  // STARTING_JDATE_HOUR given
  float starthour = 0.0f;   // STARTING_JDATE_HOUR, h
  int iyr = 0, imonth = 0, iday = 0, ihour = 0;
  FixedArray1<int, 12> cumdays{};  // day of the year at the end of each month
  double reftime = 0.0;           // Julian date of the start (reference time of the output datasets)
  int jhour0 = 0;                 // start in whole hours on the JULIAN_DAY scale
  int jhouryear = 0;              // 1 January of the start year, h on the JULIAN_DAY scale

  // Water, drying and walls.
  float watertemp = 0.0f;   // water temperature, degrees C (0 = not given)
  bool lponding = false;    // ponding of isolated wet cells
  bool lonecell = false;    // one-cell-wide channels
  bool lwallfric = false;   // wall friction terms
  float fcoriolis = 0.0f;   // Coriolis parameter, 1/s (set by the flow initialisation)
  int xfcompress = 0;       // dataset compression level of the data-file writers
  FrictionType ifrictype = FrictionType::none;  // code of fricname (4 linear has no word)
  bool lfricconst = false;
  float fricconst = 0.0f;
  std::string fricfile, fricpath;
  bool lbedslope = false;
  int ndsch = 2;            // advection scheme, code of advname
  MatrixSolver nsolv = MatrixSolver::gmres;  // matrix solver, code of solvername
  int turbul = 5;           // turbulence model, code of turbname
  int iwcstress = 1;        // wave-current mean stress, code of wcstressname
  int iwavflux = 0;
  float visconst = 1e-6f;
  float cvisbot = 0.0667f, cvishor = 0.2f, cviswav = 0.5f, cvisbrk = 0.1f;
  float vismax = 20.0f;
  float cwfric = 0.5f;
  float wsor = 1.8f;
  int maxit = 0, maxit0 = 0;
  // Iteration limits by equation number 1..5: the iteration cards' values (0 = not
  // given), completed by the flow start-up, which hands them to the solvers.
  FixedArray1<int, 5> itlim0{};
  FixedArray1<float, 5> rnorm{};  // residual norm by equation number 1..5
  int iimplicit = 1;
  bool lexplicit = false;
  int iexplorder = 2, iriemann = 1, ilimiter = 1;
  int nthreads = 1;
  int maxthreads = 0;       // threads the run time offers (set by the thread cards)
  int imake1d = 0;          // row averaging of the flow (MAKE_FLOW_1D)
  int nsmoothstr = 3, nsmoothbrk = 5, nsmoothper = 5;
  int nprtiter = 10;
  float adtolwse = 0.01f, adtolu = 0.01f, adtolv = 0.01f;

  // Under-relaxation factors by equation number 1..10.
  FixedArray1<float, 10> relax{1.0f, 0.8f, 0.8f, 0.8f, 0.8f, 0.6f, 0.6f, 0.8f, 0.6f, 0.6f};

  // Option word tables: the code of a word is its index (advname and turbname start at 0,
  // the others at 1; entry 0 of those is unused and blank).
  std::array<std::string, 6> solvername{"", "GAUSS-SEIDEL", "GAUSS-SEIDEL-SOR", "BICGSTAB", "GMRES", "HYBRID"};
  std::array<std::string, 6> advname{"NONE", "HYBRID", "EXPONENTIAL", "HLPA", "LINEAR", "QUADRATIC"};
  std::array<std::string, 6> turbname{"CONSTANT", "FALCONER", "PARABOLIC", "SUBGRID-WU", "MIXING-LENGTH", "SUBGRID"};
  std::array<std::string, 6> wcstressname{"", "W09", "DATA2", "DATA13", "HT91", "F84"};
  std::array<std::string, 4> fricname{"", "DRAG_COEF", "MANNING_COEF", "ROUGHNESS_HEIGHT"};
  std::array<std::string, 4> riemannname{"", "ROE", "HLL", "HLLC"};
  std::array<std::string, 7> limitername{"", "MINMOD", "SUPERBEE", "FROMM", "VAN_LEER", "VAN_ALBADA", "DOUBLE_MINMOD"};
};

}  // namespace hov
