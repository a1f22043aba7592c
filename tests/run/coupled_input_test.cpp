// End-to-end runs of the hov binary on input of the coupled runs that a run cannot
// use, or can use only in part: the wave model alone (run mode 1), the flow model
// with the wave model in line (run mode 3), and the cards and files around them.
// Every run ends by itself: refused with a non-zero status and a message naming the
// file, card or value, or, where the input is valid but odd, with a warning that says
// what the run does and a normal end. No input file changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/checksums.h"
#include "support/grid_files.h"
#include "support/h5_inspect.h"
#include "support/coupled_beach.h"
#include "support/projects.h"
#include "support/run_hov.h"
#include "support/temp_dir.h"
#include "support/wave_projects.h"

namespace hov {
namespace {

namespace fs = std::filesystem;
using test::read_text;
using test::write_text;

constexpr double kDeg = M_PI / 180.0;

// A short run of the coupled beach (tests/support/coupled_beach.h): 40 x 5 flow cells
// of 5 x 20 m, a wave run at the start; the card file is beach.hvcards.
test::CoupledBeach short_beach() {
  test::CoupledBeach b;
  b.duration = 0.01;
  b.output = 0.01;
  b.ramp = 0.0;
  return b;
}

// The files a case writes into the run's folder, and the arguments of its run.
using Make = std::function<std::vector<std::string>(const std::string& dir)>;

// The coupled beach, then a change of its files (the wave grid's place is given).
Make beach(const test::CoupledBeach& b,
           const std::function<void(const std::string&, const test::WaveGridPlace&)>& change = {},
           std::vector<std::string> args = {"beach.hvcards"}) {
  return [b, change, args](const std::string& dir) {
    const test::WaveGridPlace p = test::write_coupled_beach(dir, b);
    if (change) change(dir, p);
    return args;
  };
}

// The beach with more cards.
Make beach_cards(std::vector<std::string> cards) {
  test::CoupledBeach b = short_beach();
  b.cards = std::move(cards);
  return beach(b);
}

// The beach whose ".sim" file holds the given text.
Make beach_sim(std::string text) {
  return beach(short_beach(), [text](const std::string& dir, const test::WaveGridPlace&) {
    write_text(dir + "/waves.sim", text);
  });
}

// The beach's ".sim" file with the wave grid's origin at (x0, y0) (world, m).
void place_wave_grid(const std::string& dir, const test::CoupledBeach& b, double x0, double y0) {
  write_text(dir + "/waves.sim", test::sim_header("HOV", x0, y0, b.azimuth) + test::sim_key_line("OPTS", "waves.std") +
                                     test::sim_key_line("DEP", "waves.dep") + test::sim_key_line("SPEC", "waves.eng"));
}

// The wave model alone on a ".sim" project (tests/support/wave_projects.h): case.sim.
Make waves(const test::WaveProject& p) {
  return [p](const std::string& dir) {
    test::write_wave_project(dir, p);
    return std::vector<std::string>{"case.sim"};
  };
}

// A flow project of 4 x 3 cells: bay.hvcards holds, by line, 1 a remark, 2 and 3 the
// grid cards, 4 HYDRO_TIMESTEP 60, 5 DURATION_RUN 1, then the given cards from line 6.
Make flow(std::vector<std::string> extra) {
  return [extra](const std::string& dir) {
    std::vector<std::string> cards = test::basic_cards();
    cards.insert(cards.end(), extra.begin(), extra.end());
    test::write_cartesian_project(dir, "bay", test::channel(4, 3, 10.0), cards);
    return std::vector<std::string>{"bay.hvcards"};
  };
}

// A number with seven significant digits, as the messages give it.
std::string g7(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return buf;
}

// "x A to B m, y C to D m": the box of world points, as the messages give it (seven
// significant digits).
std::string box_text(const std::vector<std::pair<double, double>>& corners) {
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  for (const auto& [x, y] : corners) {
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  return "x " + g7(x0) + " to " + g7(x1) + " m, y " + g7(y0) + " to " + g7(y1) + " m";
}

// The four corners in the world of a rectangle of lx x ly m of a frame (origin, angle).
std::vector<std::pair<double, double>> corners(double x0, double y0, double angle, double lx, double ly) {
  std::vector<std::pair<double, double>> c;
  for (const double x : {0.0, lx})
    for (const double y : {0.0, ly})
      c.emplace_back(x0 + x * std::cos(angle * kDeg) - y * std::sin(angle * kDeg),
                     y0 + x * std::sin(angle * kDeg) + y * std::cos(angle * kDeg));
  return c;
}

// The beach forced by stored waves (run mode 4): the five wave dataset cards after the
// beach's own, and datasets of two steps (0 and 1 h) of its 200 records in
// beach_grid.h5: heights 0.5 m, periods 8 s, directions 200 degrees, dissipation 1 W/m2
// and a forcing (1e-4, 0) m2/s2 (each "Waves/<name>"), then a change of the grid file.
// With `sim` the card file names the ".sim" file too, before the dataset cards.
constexpr int kBeachRecords = 200;
const std::vector<double> kTwoSteps{0.0, 1.0};
std::vector<std::vector<float>> uniform(const std::vector<double>& times, float v, int ncomp = 1) {
  return std::vector<std::vector<float>>(times.size(), std::vector<float>(kBeachRecords * ncomp, v));
}
void stored_height(const std::string& grid, const std::vector<double>& times, float v) {
  test::write_scalar_dataset(grid, "Waves/Height", times, uniform(times, v));
}
Make stored_waves(const std::function<void(const std::string& grid)>& change = {}, bool sim = false,
                  std::vector<std::string> args = {"beach.hvcards"}, const std::vector<std::string>& after = {}) {
  test::CoupledBeach b = short_beach();
  b.steered = sim;
  for (const char* name : {"WAVE_HEIGHT_DATASET Waves/Height", "WAVE_PERIOD_DATASET Waves/Period",
                           "WAVE_DIRECTION_DATASET Waves/Direction", "WAVE_DISS_DATASET Waves/Dissipation",
                           "WAVE_RSTRESS_DATASET Waves/Stress"}) {
    const std::string card(name);
    b.cards.push_back(card.substr(0, card.find(' ')) + " beach_grid.h5" + card.substr(card.find(' ')));
  }
  b.cards.insert(b.cards.end(), after.begin(), after.end());
  return beach(b, [change](const std::string& dir, const test::WaveGridPlace&) {
    const std::string grid = dir + "/beach_grid.h5";
    stored_height(grid, kTwoSteps, 0.5f);
    test::write_scalar_dataset(grid, "Waves/Period", kTwoSteps, uniform(kTwoSteps, 8.0f));
    test::write_scalar_dataset(grid, "Waves/Direction", kTwoSteps, uniform(kTwoSteps, 200.0f));
    test::write_scalar_dataset(grid, "Waves/Dissipation", kTwoSteps, uniform(kTwoSteps, 1.0f));
    std::vector<std::vector<float>> stress = uniform(kTwoSteps, 0.0f, 2);
    for (auto& step : stress)
      for (std::size_t k = 0; k < step.size(); k += 2) step[k] = 1e-4f;
    test::write_vector_dataset(grid, "Waves/Stress", kTwoSteps, stress);
    if (change) change(grid);
  }, std::move(args));
}

// The values of the scalar dataset at path: every record of every step v, record
// `record` of step 1 w.
void poke_scalar(const std::string& grid, const std::string& path, float v, int record, float w) {
  std::vector<std::vector<float>> steps = uniform(kTwoSteps, v);
  steps[0][static_cast<std::size_t>(record - 1)] = w;
  test::write_scalar_dataset(grid, path, kTwoSteps, steps);
}

// A change that makes a folder of the name in the run's folder.
std::function<void(const std::string&, const test::WaveGridPlace&)> folder(std::string name) {
  return [name](const std::string& dir, const test::WaveGridPlace&) { fs::create_directory(dir + "/" + name); };
}

enum class Outcome { refused, warned };
// Where the message must appear: start-up stops come before the diagnostics file is named.
enum class Seen { console, both };

struct Case {
  std::string name;
  Make make;
  Outcome outcome;
  std::vector<std::string> messages;  // texts of the console (and the diagnostics file)
  Seen seen = Seen::both;
  bool once = false;  // each message appears once on the console
};

TEST(CoupledInput, BadInputIsRefusedAndOddInputWarnedNamingWhatIsWrong) {
  const test::CoupledBeach b = short_beach();
  const std::string card = "ERROR: The value of card ";
  // The beach's cards take lines 2 to 23 of beach.hvcards; a card of its own is line 24.
  const std::string line24 = " on line 24 of beach.hvcards ";

  // The wave grid moved 900 km east: its box and the flow grid's in the world, and its
  // place and cells as the refusal gives them.
  std::string far_wave, far_flow, far_place;
  // The wave grid turned like the flow grid and moved shoreward along it, so that its
  // first column's centres lie at x = 80 m of the flow grid: the flow cells of the
  // first 14 columns (x up to 67.5 m, 3 m deep or more) lie more than the extrapolation
  // distance (twice the wave cells' 5 m) from it, 70 wet cells without waves.
  test::CoupledBeach turned = short_beach();
  turned.azimuth = turned.anglefl;
  // The beach writing a hot-start file hs.h5 during its run.
  test::CoupledBeach hot_start = short_beach();
  hot_start.cards = {"HOT_START_TIME 0.005", "HOT_START_OUTPUT_FILE hs.h5"};

  // The key lines of the beach's ".sim" file and of a wave project's, and the layout
  // that a refused ".sim" header is given with.
  const std::string beach_keys = test::sim_key_line("OPTS", "waves.std") + test::sim_key_line("DEP", "waves.dep") +
                                 test::sim_key_line("SPEC", "waves.eng");
  const std::string wave_keys = test::sim_key_line("OPTS", "case.std") + test::sim_key_line("DEP", "case.dep") +
                                test::sim_key_line("SPEC", "case.eng");
  const std::string sim_layout =
      "  Line 1 of a \".sim\" file holds the model word (HOV, TEVOK or PLUMAR) in columns 1-10, then the grid origin "
      "x, y (m) and azimuth (degrees) in columns 11-90, separated by blanks or commas\n";

  const Case cases[] = {
      // The wave grid and the flow grid.
      {"wave grid wholly outside the flow grid",
       beach(b,
             [&](const std::string& dir, const test::WaveGridPlace& p) {
               place_wave_grid(dir, b, p.x0 + 900000.0, p.y0);
               far_wave = box_text(corners(p.x0 + 900000.0, p.y0, b.azimuth, p.ni * b.dxw, p.nj * b.dxw));
               far_flow = box_text(corners(b.flow_x, b.flow_y, b.anglefl, b.nx * b.dx, b.ny * b.dy));
               far_place = "origin x " + g7(p.x0 + 900000.0) + " m, y " + g7(p.y0) + " m, azimuth " + g7(b.azimuth) +
                           " degrees (read from line 1 of waves.sim), with " + std::to_string(p.ni) + " x " +
                           std::to_string(p.nj) + " cells spanning " + g7(p.ni * b.dxw) + " m along its x axis and " +
                           g7(p.nj * b.dxw) + " m along its y axis";
             }),
       Outcome::refused,
       {"ERROR: No flow cell would get waves: no active flow cell has its centre on the wave grid or within the "
        "wave extrapolation distance (10 m) of it\n",
        "  The wave grid of waves.dep covers (world) <far_wave>\n",
        "  The flow grid of beach_grid.h5 covers (world) <far_flow>\n",
        "  The wave grid lies at <far_place>\n"}},
      {"wave grid over part of the flow grid",
       beach(turned,
             [&](const std::string& dir, const test::WaveGridPlace& p) {
               // The wave grid's origin in the flow frame (the frames are parallel).
               const double c = std::cos(turned.anglefl * kDeg), s = std::sin(turned.anglefl * kDeg);
               const double x = (p.x0 - turned.flow_x) * c + (p.y0 - turned.flow_y) * s;
               const double shift = 80.0 - 0.5 * turned.dxw - x;
               place_wave_grid(dir, turned, p.x0 + shift * c, p.y0 + shift * s);
             }),
       Outcome::warned,
       {"WARNING: The wave grid of waves.dep covers only part of the flow grid: 70 of its ",
        " wet cells lie beyond the wave extrapolation distance (10 m) and get no waves\n"}},
      // The command line.
      {"water-level method 5 as the fourth argument",
       beach(b, {}, {"beach.hvcards", "waves.sim", "1", "5"}),
       Outcome::refused,
       {"ERROR: The flow-to-wave water level method of the fourth argument must be 1, 2 or 3 (it is 5)\n"},
       Seen::console},
      // The roller cards.
      {"roller dissipation of 1e30", beach_cards({"CALC_ROLLER ON", "ROLLER_DISSIPATION_COEFFICIENT 1e30"}),
       Outcome::refused,
       {card + "ROLLER_DISSIPATION_COEFFICIENT on line 25 of beach.hvcards must lie above 0 and at most 1 (it is "
               "1e+30): the slope of the roller's front\n"}},
      {"negative roller dissipation", beach_cards({"ROLLER_DISSIPATION_COEFFICIENT -0.1"}), Outcome::refused,
       {card + "ROLLER_DISSIPATION_COEFFICIENT" + line24 +
        "must lie above 0 and at most 1 (it is -0.1): the slope of the roller's front\n"}},
      {"roller efficiency 2", beach_cards({"ROLLER_EFFICIENCY_COEFFICIENT 2"}), Outcome::refused,
       {card + "ROLLER_EFFICIENCY_COEFFICIENT" + line24 +
        "must lie within 0 to 1 (it is 2): the share of the breaking waves' energy that feeds the roller\n"}},
      {"roller tolerance 0", beach_cards({"ROLLER_NORM_TOLERANCE 0"}), Outcome::refused,
       {card + "ROLLER_NORM_TOLERANCE" + line24 +
        "must be positive (it is 0): the change at which the roller iteration stops\n"}},
      {"roller scheme FOO", beach_cards({"CALC_ROLLER ON", "ROLLER_SCHEME FOO"}), Outcome::warned,
       {"WARNING: Unknown word FOO ignored, first-order upwind is used: card ROLLER_SCHEME on line 25 of "
        "beach.hvcards\n"}},
      // The ".sim" file and the names it gives.
      {"empty sim file", beach_sim(""), Outcome::refused,
       {"ERROR: Could not open the wave options file options.std: the default name, since the HOV-Wave Sim File "
        "waves.sim is empty\n"}},
      {"sim file cut in its header", beach_sim("HOV       1013 19"), Outcome::refused,
       {"ERROR: Could not open the wave options file options.std: the default name, since the HOV-Wave Sim File "
        "waves.sim has a header (line 1) that does not hold the grid origin x, y and azimuth\n"}},
      {"sim header written free-format, a number cut at column 10",
       beach_sim("HOV 1013 1930 30\n" + beach_keys), Outcome::refused,
       {"ERROR: A number is cut across columns 10 and 11 on line 1 of waves.sim: \"1930\" begins in the model field "
        "(columns 1-10), so the grid origin x would be read as \"930\"\n",
        sim_layout}},
      {"sim header written free-format, the origin x in the model field",
       beach_sim("HOV 1013.0 1930 30 0\n" + beach_keys), Outcome::refused,
       {"ERROR: The model field (columns 1-10) on line 1 of waves.sim holds the number 1013.0: the grid origin x, y "
        "and azimuth are read from columns 11-90 only\n",
        sim_layout}},
      {"sim header in run mode 1 with a word for the azimuth",
       waves(test::WaveProject().sim_file("HOV       0 0 north\n" + wave_keys)), Outcome::refused,
       {"ERROR: The grid azimuth on line 1 of case.sim is \"north\", not a number (columns 11-90 hold \"0 0 "
        "north\")\n",
        sim_layout}},
      {"sim file cut after its options line",
       beach_sim(test::sim_header("HOV", 1013, 1930, 30) + test::sim_key_line("OPTS", "waves.std")), Outcome::refused,
       {"ERROR: Could not open the wave spectrum file spec.in: the default name, since the HOV-Wave Sim File "
        "waves.sim has no SPEC line\n"}},
      // The interpolation caches.
      {"interpolation cache that is a folder",
       beach(b, [](const std::string& dir, const test::WaveGridPlace&) { fs::create_directory(dir + "/Intpcoef_wavfl.bin"); }),
       Outcome::warned,
       {"WARNING: The wave-to-flow interpolation cache Intpcoef_wavfl.bin is a folder, not a file: the coefficients "
        "are calculated and not saved\n"}},
      // The wave model's input files (run mode 1).
      {"spectrum file without records", waves(test::WaveProject().spectrum_file(std::string("2 3\n0.05 0.1\n"))),
       Outcome::refused,
       {"ERROR: The wave spectrum file case.eng holds no complete spectrum record after its frequencies (a header "
        "line, then 2 x 3 energy densities): the wave model has no waves to run\n"}},
      {"wave grid all land", waves(test::WaveProject().depth_file(test::wave_depth_text(4, 3, 10.0, {}, -1.0))),
       Outcome::refused,
       {"ERROR: Every cell of the depth file case.dep is land: the greatest depth is -1 m, and a wave cell needs more "
        "than 0.01 m of water, so no wave can cross the grid\n"}},
      {"options file of words", waves(test::WaveProject().options_file(std::string("these are words\n"))),
       Outcome::refused,
       {"ERROR: The wave option iprp on record 1 of case.std is \"these\", not a number: not one option could be "
        "read from the record\n"}},
      {"options read in part", waves(test::WaveProject().options_file(std::string("0 0 0 0 0 O 0\n"))),
       Outcome::warned,
       {"WARNING: The wave option ibnd on record 1 of case.std is \"O\", not a number: the reading of the record "
        "stops there, and options ibnd to iview keep their defaults\n"}},
      {"tagged options ended by a remark",
       waves(test::WaveProject().options_file(std::string("0 !iprp\n1 !icur\nwave options end\n"))),
       Outcome::refused,
       {"ERROR: Could not read the nest-cell count on record 3 of case.std: \"wave\" is not an integer\n"}},
      {"options file of words in run mode 3",
       beach(b, [](const std::string& dir, const test::WaveGridPlace&) { write_text(dir + "/waves.std", "words\n"); }),
       Outcome::refused,
       {"ERROR: The wave option iprp on record 1 of waves.std is \"words\", not a number: not one option could be "
        "read from the record\n"}},
      {"diffraction coefficient NaN", waves(test::WaveProject().options_file(std::string("0 0 0 0 0 0 0 0 0 0 nan\n"))),
       Outcome::refused, {"ERROR: The wave option akap = nan on record 1 of case.std must be a number\n"}},
      {"dy 999 without widths", waves(test::WaveProject().depth_file(test::wave_depth_text(4, 3, 10.0, "999"))),
       Outcome::warned,
       {"WARNING: The depth file case.dep gives dy = 999, but its 4 column widths and 3 row widths after the depths "
        "could not be read (record 4): the cells are square, dx = dy = 10 m\n"}},
      // Run mode 4: the wave datasets against each other, before the run.
      {"period dataset with fewer steps than the height",
       stored_waves([](const std::string& grid) {
         test::write_scalar_dataset(grid, "Waves/Period", {0.0}, uniform({0.0}, 8.0f));
       }),
       Outcome::refused,
       {"ERROR: The wave period dataset \"Waves/Period\" and the wave height dataset \"Waves/Height\" of "
        "beach_grid.h5 differ at time step 2: the height has it (at 1 h), the wave period holds 1 time steps; every "
        "wave dataset needs the height's steps\n"}},
      {"stress dataset at other times than the height",
       stored_waves([](const std::string& grid) {
         test::write_vector_dataset(grid, "Waves/Stress", {0.0, 1.5}, uniform(kTwoSteps, 1e-4f, 2));
       }),
       Outcome::refused,
       {"ERROR: The wave radiation stress dataset \"Waves/Stress\" and the wave height dataset \"Waves/Height\" of "
        "beach_grid.h5 differ at time step 2: at 1 h in the height, at 1.5 h in the wave radiation stress; every wave "
        "dataset needs the height's steps at the same times\n"}},
      {"height dataset that is a vector dataset",
       stored_waves([](const std::string& grid) {
         test::write_vector_dataset(grid, "Waves/Height", kTwoSteps, uniform(kTwoSteps, 0.5f, 2));
       }),
       Outcome::refused,
       {"ERROR: The wave height dataset \"Waves/Height\" of beach_grid.h5 is a vector dataset (its values 2 x 200 x "
        "2: time steps x records x components): the wave height is a scalar dataset, one value per record\n"}},
      {"stress dataset that is a scalar dataset",
       stored_waves([](const std::string& grid) {
         test::write_scalar_dataset(grid, "Waves/Stress", kTwoSteps, uniform(kTwoSteps, 1e-4f));
       }),
       Outcome::refused,
       {"ERROR: The wave radiation stress dataset \"Waves/Stress\" of beach_grid.h5 is a scalar dataset (its values "
        "2 x 200: time steps x records): the wave radiation stress is a vector dataset of two components (x, y) per "
        "record\n"}},
      {"direction dataset whose values have rank 1",
       stored_waves([](const std::string& grid) {
         test::RawH5File f(grid, test::RawH5File::read_write);
         H5Ldelete(f.id(), "Waves/Direction/Values", H5P_DEFAULT);
         const hsize_t n = 2 * kBeachRecords;
         const hid_t space = H5Screate_simple(1, &n, nullptr);
         const hid_t d = H5Dcreate2(f.id(), "Waves/Direction/Values", H5T_IEEE_F32LE, space, H5P_DEFAULT,
                                    H5P_DEFAULT, H5P_DEFAULT);
         const std::vector<float> v(n, 200.0f);
         H5Dwrite(d, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, v.data());
         H5Dclose(d);
         H5Sclose(space);
       }),
       Outcome::refused,
       {"ERROR: The wave direction dataset \"Waves/Direction\" of beach_grid.h5 holds its values with rank 1 (400), "
        "not 2 (time steps x records): the wave direction is a scalar dataset, one value per record\n"}},
      {"dissipation dataset with no step",
       stored_waves([](const std::string& grid) { test::write_scalar_dataset(grid, "Waves/Dissipation", {}, {}); }),
       Outcome::refused,
       {"ERROR: The wave dissipation dataset \"Waves/Dissipation\" of beach_grid.h5 holds no time step: the wave "
        "forcing needs at least one\n"}},
      // Run mode 4: the records of a step.
      {"every height null",
       stored_waves([](const std::string& grid) {
         test::write_scalar_dataset(grid, "Waves/Height", kTwoSteps, uniform(kTwoSteps, -999.0f), "Hours",
                                    test::DatasetMarks{.nullvalue = -999.0f});
       }),
       Outcome::warned,
       {"WARNING: Every record of time step 1 of the wave height dataset \"Waves/Height\" of beach_grid.h5 holds the "
        "null value (-999): no waves anywhere at that step\n"},
       Seen::both,
       true},
      {"period 0 under waves",
       stored_waves([](const std::string& grid) { poke_scalar(grid, "Waves/Period", 8.0f, 7, 0.0f); }),
       Outcome::refused,
       {"ERROR: Record 7 of time step 1 of the wave period dataset \"Waves/Period\" of beach_grid.h5 is a wave period "
        "of 0 s where the wave height is 0.5 m: waves with a height have a period above 0\n"}},
      {"period -5 s under waves",
       stored_waves([](const std::string& grid) { poke_scalar(grid, "Waves/Period", 8.0f, 200, -5.0f); }),
       Outcome::refused,
       {"ERROR: Record 200 of time step 1 of the wave period dataset \"Waves/Period\" of beach_grid.h5 is a wave "
        "period of -5 s where the wave height is 0.5 m: waves with a height have a period above 0\n"}},
      {"negative dissipation",
       stored_waves([](const std::string& grid) { poke_scalar(grid, "Waves/Dissipation", 1.0f, 3, -0.02f); }),
       Outcome::refused,
       {"ERROR: Record 3 of time step 1 of the wave dissipation dataset \"Waves/Dissipation\" of beach_grid.h5 is a "
        "negative dissipation (-0.02): run mode 4 takes the breaking dissipation in W/m^2, positive; run mode 1 writes "
        "it negative, in m^3/s^3 (its \"Breaking-Dissipation\"): multiply such values by minus the water density "
        "(-1025)\n"}},
      // A ".sim" file beside the wave dataset cards.
      {"sim file and then the five wave dataset cards", stored_waves({}, true), Outcome::warned,
       {"WARNING: The card file beach.hvcards names a HOV-Wave Sim File, but a wave dataset card comes after it, so "
        "the flow is forced by the wave datasets (run mode 4): these cards are not used: HOV-WAVE_SIM_FILE (line 12), "
        "STEERING_INTERVAL (line 13), WAVE_WATER_LEVEL (line 14)\n"}},
      {"the five wave dataset cards and then a sim file",
       stored_waves({}, false, {"beach.hvcards"}, {"HOV-WAVE_SIM_FILE waves.sim", "STEERING_INTERVAL 1"}),
       Outcome::warned,
       {"WARNING: The card file beach.hvcards gives wave datasets, but the wave model runs in line (run mode 3) with "
        "the HOV-Wave Sim File waves.sim, since card HOV-WAVE_SIM_FILE on line 26 comes after them: these cards are "
        "not used: WAVE_HEIGHT_DATASET (line 21), WAVE_PERIOD_DATASET (line 22), WAVE_DIRECTION_DATASET (line 23), "
        "WAVE_DISS_DATASET (line 24), WAVE_RSTRESS_DATASET (line 25)\n"}},
      {"sim file on the command line and the five wave dataset cards",
       stored_waves({}, false, {"beach.hvcards", "waves.sim"}), Outcome::warned,
       {"WARNING: The card file beach.hvcards gives wave datasets, but the wave model runs in line (run mode 3) with "
        "the HOV-Wave Sim File waves.sim, since it is named on the command line: these cards are not used: "
        "WAVE_HEIGHT_DATASET (line 21), WAVE_PERIOD_DATASET (line 22), WAVE_DIRECTION_DATASET (line 23), "
        "WAVE_DISS_DATASET (line 24), WAVE_RSTRESS_DATASET (line 25)\n"}},
      // Folders where the run writes a data file.
      {"solution file that is a folder",
       beach(b, folder("beach_sol.h5")),
       Outcome::refused, {"ERROR: Could not create the data file beach_sol.h5: it is a folder, not a file\n"}},
      {"wave data file that is a folder",
       beach(b, folder("waves_out.h5")),
       Outcome::refused, {" ERROR CREATING XMDF FILE waves_out.h5\n It is a folder, not a file\n"}},
      {"hot-start file that is a folder",
       beach(hot_start, folder("hs.h5")),
       Outcome::refused,
       {"ERROR: The hot start file hs.h5 is a folder, not a file: the run cannot write its hot start there\n"}},
      // Flow cards of the earlier hostile set.
      {"hot-start time beyond the run's end", flow({"HOT_START_TIME 5"}), Outcome::warned,
       {"WARNING: The value of card HOT_START_TIME on line 6 of bay.hvcards lies beyond the end of the run (5 h; the "
        "run ends at 1 h): no hot start file is written at that time\n"}},
      {"output card naming a time list that is not defined", flow({"WSE_OUT_TIMES_LIST 2"}), Outcome::warned,
       {"WARNING: Output time list 2 holds no times (card WSE_OUT_TIMES_LIST): no TIME_LIST_2 or TIME_SERIES_2 card "
        "gives it any; the group WSE writes nothing\n"}},
      {"grain size of 1000 mm", flow({"SEDIMENT_GRAIN_SIZE 1000"}), Outcome::warned,
       {"WARNING: The value of card SEDIMENT_GRAIN_SIZE on line 6 of bay.hvcards is 1000 mm, coarser than gravel (at "
        "most 64 mm): grain sizes are given in millimetres, and the transport formulas are made for sand and "
        "gravel\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::vector<std::string> args = c.make(dir.path());
    const auto before = test::checksums(dir.path());
    const auto r = test::run_hov(args, dir.path(), std::nullopt, 300);
    const std::string diag = fs::exists(dir.file("HOV_DIAG.txt")) ? read_text(dir.file("HOV_DIAG.txt")) : "";
    EXPECT_EQ(r.signal, 0) << "the run did not end by itself";
    if (c.outcome == Outcome::refused) {
      EXPECT_NE(r.exit_status, 0) << r.out << r.err;
      EXPECT_EQ(r.out.find("END OF SIMULATION"), std::string::npos);
    } else {
      EXPECT_EQ(r.exit_status, 0) << r.out.substr(r.out.size() > 6000 ? r.out.size() - 6000 : 0) << r.err;
      EXPECT_NE(r.out.find("  END OF SIMULATION "), std::string::npos);
    }
    const std::vector<std::pair<std::string, std::string>> filled = {
        {"<far_wave>", far_wave}, {"<far_flow>", far_flow}, {"<far_place>", far_place}};
    for (std::string m : c.messages) {
      for (const auto& [key, value] : filled)
        if (const auto at = m.find(key); at != std::string::npos) m.replace(at, key.size(), value);
      EXPECT_NE(r.out.find(m), std::string::npos) << m << "\n" << r.out.substr(r.out.size() > 6000 ? r.out.size() - 6000 : 0);
      if (c.once) {
        EXPECT_EQ(r.out.find(m), r.out.rfind(m)) << m;
      }
      if (c.seen == Seen::both) {
        EXPECT_NE(diag.find(m), std::string::npos) << m << "\n" << diag;
      }
    }
    test::expect_unchanged(before, dir.path());
  }
}

// A folder in the place of an interpolation cache is neither read, nor replaced, nor
// removed.
TEST(CoupledInput, AFolderNamedAsACacheStays) {
  test::TempDir dir;
  test::write_coupled_beach(dir.path(), short_beach());
  fs::create_directory(dir.file("Intpcoef_flwav.bin"));
  const auto r = test::run_hov({"beach.hvcards"}, dir.path(), std::nullopt, 300);
  EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(" WARNING: The flow-to-wave interpolation cache Intpcoef_flwav.bin is a folder, not a file: "
                       "the coefficients are calculated and not saved\n"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(fs::is_directory(dir.file("Intpcoef_flwav.bin")));
  EXPECT_TRUE(fs::is_regular_file(dir.file("Intpcoef_wavfl.bin")));  // the other cache is saved
}

}  // namespace
}  // namespace hov
