// Sediment settings: card-set values, their defaults and the option-word
// tables of the sediment cards (part of m.sed).
//
// The member initialisers are the defaults: SED_DEFAULTS resets the whole
// struct to a default-constructed one, so each default is written once, here.
// Lists that a card creates (class diameters, limits, fractions, fall
// velocities, layer thicknesses, cell-string paths) start empty: absent until
// their card is read.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/arrays.h"

namespace hov {

// One entry of the percentile dataset table: a data file, the dataset path in
// it, and whether a percentile card named it.
struct PercentileDataset {
  std::string file = "NONE";
  std::string path = "NONE";
  bool pcdset = false;
};

// The eleven percentiles of the percentile dataset table, in table order.
inline constexpr std::array<int, 11> kPercentiles{5, 10, 16, 20, 30, 35, 50, 65, 84, 90, 95};

// Entry (1..11) of the percentile dataset table that holds percentile p; 0 when none does.
constexpr int percentile_entry(int p) {
  for (int k = 1; k <= 11; ++k)
    if (kPercentiles[static_cast<std::size_t>(k) - 1] == p) return k;
  return 0;
}

struct SedimentSettings {
  // Switches and general settings.
  bool lsediment = false;   // sediment transport on (CALC_SEDIMENT_TRANSPORT)
  int isedform = 1;         // capacity formula, code of formulawords: 1 LUND-BRAX ... 5 WU
  int iformulation = 1;     // formulation, code of formulationwords: 1 NET, 2 A-D, 3 EXNER
  int iconcprof = 1;        // concentration profile, code of profilewords
  int ibtk = 1;             // total-load correction: 0 constant btkconst, 1 exponential table, 2 Rouse table
  float btkconst = 0.3f;    // constant total-load correction factor
  bool lmorphramp = true;   // bed change also during the ramp
  bool lsedcouple = true;   // coupling switch of the transport step
  bool lsedbal = false;     // sediment mass-balance report
  float morfac = 1.0f;      // morphologic acceleration factor
  float bedscale = 1.0f;    // bed-load scale factor
  float suspscale = 1.0f;   // suspended-load scale factor
  int sedmaxit = 20;        // iteration limit of the sediment step
  int bedmaxit = 10;        // bed iterations (printed by the summary only)
  float ctkrestol = 1e-8f;  // convergence tolerance of the concentration residual
  float pbkerrtol = 1e-8f;  // convergence tolerance of the bed-fraction change

  // Sediment and fluid properties.
  float rhosed = 2650.0f;  // grain density, kg/m^3
  int rhosedline = 0;      // card-file line of the last SEDIMENT_DENSITY card (0: none)
  float porosity = 0.4f;   // bed porosity
  float coreysf = 0.7f;    // Corey shape factor (WU fall velocity)
  int ifallvel = 1;        // fall-velocity formula: 1 SOULSBY, 2 WU
  float hidexp = 0.6f;     // hiding and exposure exponent
  float sigmag = 1.5f;     // geometric standard deviation of the bed material
  float awatanabe = 0.5f;  // coefficient A of the WATANABE formula
  float schmidt = 1.0f;    // Schmidt number of the sediment mixing coefficient
  bool lconstmix = false;  // the constant mixing coefficient constmix replaces the Schmidt form
  float constmix = 0.0f;   // constant sediment mixing coefficient, m^2/s

  // Grain size, size classes and bed composition.
  int nsed = 1;            // number of size classes
  bool singlesize = true;  // single grain size model
  bool vard50 = false;     // grain size varies from cell to cell
  bool ltransd50 = false;  // TRANSPORT_GRAIN_SIZE was read
  bool lconstd50 = false;  // CONSTANT_GRAIN_SIZE was read
  bool ld50dset = false;   // the single grain size was taken from the D50 dataset
  int ibedcomp = 1;        // bed-composition method, code of bedcompwords
  int npctread = 0;        // percentile datasets read so far
  Array1<PercentileDataset> pctdataset = Array1<PercentileDataset>(11);  // D05 ... D95
  Array1<float> diam;                  // class diameters (m after a single-size card; mm as read from the list cards)
  Array1<float> dlim;                  // nsed + 1 ascending class limits, mm as read
  Array1<float> classfrac;             // class fractions (SEDIMENT_SIZE_CLASS_FRACTIONS)
  Array1<float> wsfall;                // fall velocity per class, m/s (card, or the set-up)
  std::string fracfile, fracpath;      // class-fraction datasets
  std::string tracerfile, tracerpath;  // tracer bed-fraction dataset
  bool ltracer = false;
  std::string hardpath;      // hard-bottom dataset path inside the grid file
  bool lhardbottom = false;  // a hard-bottom dataset is given

  // Bed layers.
  int nlayer = 1;                // bed layers (card value; the set-up makes it the working count)
  int nlaythk = 1;               // number of listed layer thicknesses
  Array1<float> laythk;          // listed layer thicknesses, m
  bool llayconst = false;        // the layer thickness came as one constant
  int ilaythk = 0;               // layer-thickness method, code of laythkwords
  std::string layfile, laypath;  // layer-thickness datasets
  float dbmin = 0.01f;           // minimum layer thickness, m
  float dbmax = 0.5f;            // maximum layer thickness, m
  float dbmix = 0.01f;           // mixing-layer thickness, m
  bool lmixconst = false;        // MIXING_LAYER_CONSTANT_THICKNESS was read

  // Adaptation (lengths in m, times in s); methods are codes of the adapt*words tables.
  int iadapttot = 1, iadaptsusp = 1, iadaptbed = 1;
  float adaptlent = 10.0f, adapterost = 10.0f, adaptdepot = 5.0f, adapttimet = 2.0f;  // total load
  float adaptlenb = 10.0f, adapterosb = 10.0f, adaptdepob = 5.0f, adapttimeb = 2.0f;  // bed load
  float adaptdepthb = 10.0f;                                                          // bed-load depth factor
  float adaptlens = 10.0f, adapteross = 10.0f, adaptdepos = 5.0f, adapttimes = 2.0f;  // suspended load
  float adaptcoefs = 2.0f;                                                            // suspended coefficient
  std::string adlenfile, adlenpath;  // total-load adaptation length dataset

  // Bed slope and avalanching.
  bool lusebedslope = true;  // bed-slope term of the transport
  float slopecoef = 0.1f;    // bed-slope coefficient
  bool lavalanche = false;   // avalanching
  float repose = 32.0f;      // angle of repose, degrees (the set-up replaces it by its tangent)
  float avalrelax = 0.1f;    // relaxation coefficient of the avalanching
  int avalmaxit = 200;       // avalanching pass limit

  // Boundary inflow and cell strings.
  int iinflowbc = 1;                                   // 1 capacity times the loading factor, 2 given inflow rate
  float inflowfac = 1.0f;                              // inflow loading factor
  float sedinrate = 0.0f;                              // inflow transport rate (option 2)
  int nsedfluxstr = 0;                                 // sediment flux cell strings
  int nsedsrcstr = 0;                                  // sediment source cell strings
  int nsedstr = 0;                                     // flux plus source cell strings (set by the set-up)
  std::string sedfluxfile;                             // file of every flux cell string (the last card's)
  std::string sedsrcfile;                              // file of every source cell string (the last card's)
  std::vector<std::string> sedfluxpath;                // group paths of the flux strings, in card order
  std::vector<std::string> sedsrcpath;                 // group paths of the source strings, in card order
  std::vector<std::string> sedfluxfiles, sedsrcfiles;  // the file named on each cell-string card

  // Waves.
  bool wavesed = false;  // wave-induced sediment transport
  float onshorefac = 1.0f, offshorefac = 1.0f, asymfac = 1.0f, rollerfac = 1.0f, undertowfac = 1.0f;
  bool lwaveconst = false;    // constant waves instead of a wave model
  float waveconsth = 0.08f;   // m
  float waveconstt = 1.5f;    // s
  float waveconstdir = 0.0f;  // degrees

  // Option-word tables: the code of a word is its index (entry 0 unused and
  // blank, except laythkwords, whose entry 0 is NONE).
  std::array<std::string, 6> formulawords{"", "LUND-BRAX", "VAN_RIJN", "WATANABE", "SOULSBY", "WU"};
  std::array<std::string, 5> profilewords{"", "EXPONENTIAL", "ROUSE", "LUND-BRAX", "VAN_RIJN"};
  std::array<std::string, 6> formulationwords{"", "NET", "A-D", "EXNER", "WATANABE", "LUND_BRAX"};
  std::array<std::string, 7> adapttotwords{"",
                                           "CONSTANT_LENGTH",
                                           "CONSTANT_TIME",
                                           "SPATIAL_LENGTH",
                                           "CONSTANT_EROS_DEPO_LENGTH",
                                           "MAX_BED_SUSP_LENGTH",
                                           "WGHT_AVG_BED_SUSP_LENGTH"};
  std::array<std::string, 8> adaptsuspwords{
      "",    "CONSTANT_LENGTH", "CONSTANT_TIME", "CONSTANT_ALPHA", "CONSTANT_EROS_DEPO_LENGTH", "ARMANINI_DISILVIO",
      "LIN", "GALLAPPATTI"};
  std::array<std::string, 6> adaptbedwords{
      "", "CONSTANT_LENGTH", "CONSTANT_TIME", "SPATIAL_LENGTH", "CONSTANT_EROS_DEPO_LENGTH", "DEPTH_DEPENDANT"};
  std::array<std::string, 7> bedcompwords{
      "", "D50_SIGMA", "D16_D50_D84", "D35_D50_D90", "SIZE_CLASS_FRACTIONS", "FRACTIONS_DATASET", "PERCENTILES"};
  std::array<std::string, 4> laythkwords{"NONE", "CONSTANT", "LAYER_THICKNESS", "LAYER_DATASET"};
};

}  // namespace hov
