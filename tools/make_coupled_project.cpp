// Writes the coupled example project (examples/coupled/): a plane beach where the
// flow model runs with the wave model in line (run mode 3), a tide on its offshore
// boundary and a wave run every hour.
//
//   make_coupled_project <output folder>
//
// Files: beach.hvcards (the card file), beach_grid.h5 (the flow grid and its depths),
// beach_mp.h5 (the offshore tide), waves.sim, waves.std, waves.dep, waves.eng (the wave
// model's simulation, options, depth and spectrum files). They are written with the
// same builder as the end-to-end tests of run mode 3 (tests/support/coupled_beach.h);
// the card file is then laid out again, card by card, in sections with remarks that
// say what each card does, the way examples/inlet.hvcards reads.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/coupled_beach.h"
#include "support/temp_dir.h"

namespace {

using hov::test::CoupledBeach;

std::string num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// One section of the card file: its remark lines and its cards, in order.
struct Section {
  std::vector<std::string> remarks;
  std::vector<std::string> cards;
};

std::vector<Section> sections(const CoupledBeach& b) {
  const double turn = b.anglefl;
  return {
      {{"! HOV coupled example: a plane beach with a tide, where the wave model runs in",
        "! line with the flow (run mode 3). One card per line: the card word, then its",
        "! values. Lines beginning with \"!\" or \"#\" are remarks."},
       {"SIMULATION_LABEL"}},
      {{"! The flow grid (beach_grid.h5): " + std::to_string(b.nx) + " x " + std::to_string(b.ny) + " cells of " +
            num(b.dx) + " m across the shore by " + num(b.dy) + " m along it,",
        "! depths and cell types in the file. Its x axis points shoreward along the beach's",
        "! normal, " + num(turn) + " degrees counter-clockwise from the world's x axis; GRID_ANGLE counts",
        "! clockwise, so it reads 360 - " + num(turn) + " = " + num(360.0 - turn) +
            ". GRID_ORIGIN_X and GRID_ORIGIN_Y place the grid's",
        "! origin, the south-west corner of its first cell, at the world point",
        "! (" + num(b.flow_x) + ", " + num(b.flow_y) + "), on the line where the beach starts to rise from " +
            num(b.h0) + " m."},
       {"BATHYMETRY_DATASET", "GRID_CELL_TYPES", "GRID_ANGLE", "GRID_ORIGIN_X", "GRID_ORIGIN_Y"}},
      {{"! Time: a " + num(b.timestep) + " s step, " + num(b.duration) + " hours, the forcing ramped up over the first " +
        num(b.ramp * 24.0) + " hours (" + num(b.ramp) + " days)."},
       {"HYDRO_TIMESTEP", "DURATION_RUN", "DURATION_RAMP"}},
      {{"! Water: one Manning's n for every cell; the beach face dries and floods."},
       {"MANNINGS_N_CONSTANT", "DRYING_DEPTH"}},
      {{"! The sea: the offshore column, cell string \"Sea\" of the parameters file,",
        "! follows a tide of " + num(b.tide) + " m amplitude given every quarter hour. The two ends of",
        "! the grid are closed."},
       {"PARAMS_FILE", "HDRIVER_CELLSTRING"}},
      {{"! The waves: the wave model of waves.sim (its grid of " + num(b.dxw) + " m cells turned " +
            num(b.azimuth - b.anglefl) + " degrees",
        "! against the flow grid; a swell of Hs " + num(b.spectrum.hs) + " m, Tp " + num(b.spectrum.tp) + " s, " +
            num(b.wave_dir - b.shore_normal) + " degrees oblique) runs every",
        "! " + num(b.interval) + " hour of flow time (STEERING_INTERVAL, hours); between two runs the flow is",
        "! forced by the wave forcing interpolated in time. The wave model gets the water",
        "! level of method 3: the tide at the time of the wave run plus the flow's",
        "! departure from the tide now (1: the flow's level as it is; 2: the tide alone)."},
       {"HOV-WAVE_SIM_FILE", "STEERING_INTERVAL", "WAVE_WATER_LEVEL"}},
      {{"! The surface roller: the energy the breaking waves lose feeds a roller first,",
        "! which carries it shoreward before it forces the flow, so the longshore current",
        "! and the set-up peak closer to the shore."},
       {"CALC_ROLLER"}},
      {{"! Output every " + num(b.output) + " hour: water level, velocity, the waves on the flow cells",
        "! and the wave details (among them the wave forcing \"Wave_Rad_Str\"). One thread."},
       {"TIME_LIST_1", "WSE_OUT_TIMES_LIST", "VEL_OUT_TIMES_LIST", "WAVE_OUT_TIMES_LIST",
        "WAVE_DETAILS_OUT_TIMES_LIST", "NUM_THREADS"}},
  };
}

// The card file the builder wrote, laid out in the sections: every card of it in its
// section, each word padded to 36 columns; a card the sections do not place, or a
// section card the file lacks, is an error.
std::string with_remarks(const std::string& written, const CoupledBeach& b) {
  std::map<std::string, std::string> values;
  std::istringstream in(written);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '!' || line[0] == '#' || line == "END_PARAMETERS") continue;
    const auto blank = line.find(' ');
    const std::string word = line.substr(0, blank);
    if (!values.emplace(word, blank == std::string::npos ? std::string() : line.substr(blank + 1)).second)
      throw std::runtime_error("card " + word + " given twice");
  }
  std::string out;
  bool first = true;
  for (const Section& s : sections(b)) {
    if (!first) out += "\n";
    first = false;
    for (const std::string& r : s.remarks) out += r + "\n";
    for (const std::string& word : s.cards) {
      const auto at = values.find(word);
      if (at == values.end()) throw std::runtime_error("the card file has no " + word);
      std::string line = word;
      line.resize(std::max<std::size_t>(36, word.size() + 1), ' ');
      out += line + at->second + "\n";
      values.erase(at);
    }
  }
  if (!values.empty()) throw std::runtime_error("no section for the card " + values.begin()->first);
  return out + "END_PARAMETERS\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_coupled_project <output folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  try {
    // The data files are written anew (the writers add to a data file that exists).
    for (const char* name : {"/beach_grid.h5", "/beach_mp.h5"}) std::filesystem::remove(dir + name);
    const CoupledBeach b = hov::test::coupled_example();
    hov::test::write_coupled_beach(dir, b);
    const std::string cards = hov::test::read_text(dir + "/beach.hvcards");
    hov::test::write_text(dir + "/beach.hvcards", with_remarks(cards, b));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_coupled_project: %s\n", e.what());
    return 1;
  }
  return 0;
}
