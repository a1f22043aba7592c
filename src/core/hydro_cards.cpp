/*
 * Turns the general and hydrodynamic cards of the card file into settings in m.flow, m.run and
 * m.io, driven by one table that pairs card names with a reader and a help text. HYDRO_DEFAULTS
 * must come first, since it overwrites what cards set. READ_HYDRO_CARD then handles one card at a
 * time: it finds the table entry, registers the setting so that a repeat can be noticed, and lets
 * the reader take the values in the order they stand on the card. After the last card
 * finish_hydro_cards checks values that depend on each other and turns the start date into
 * calendar and Julian form; require_time_to_run needs the start clock in timesec as well.
 */
#include "core/hydro_cards.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "core/card_values.h"
#include "core/file_names.h"
#include "core/numeric_helpers.h"
#include "core/text_and_dates.h"
#include "datafile/calendar.h"
#include "model.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/threads.h"

namespace hov {

// Writes: every member of m.flow's HydroSettings (constants, card-set values,
// option tables), and m.run's dtime, dtcard, durrun, stimet, rampdur, ramp and
// nspinup.
void HYDRO_DEFAULTS(Model& m) {
  // The cast limits the assignment to the HydroSettings part of m.flow, so whatever else m.flow
  // holds survives a reset.
  static_cast<HydroSettings&>(m.flow) = HydroSettings{};
  // The run members are cleared one by one because m.run also holds values that must stay, such as
  // the name of the card file. A dtcard of 0 afterwards means that no time step was given, which
  // check_run_length tests.
  m.run.dtime = 0.0f;
  m.run.dtcard = 0.0f;
  m.run.durrun = 0.0f;
  m.run.stimet = 0.0f;
  m.run.rampdur = 0.0f;
  m.run.ramp = 0.0f;
  m.run.nspinup = 0;
}

// Expects a two-digit year: 69 gives 2069 and 70 gives 1970. A year that is already full must not
// pass through again, since 2004 would become 3904.
int full_year(int yy) { return yy <= 69 ? 2000 + yy : 1900 + yy; }

// Gregorian rule: 2000 is a leap year through the division by 400, 1900 is not.
bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Works in place: year goes in with two digits and comes out full, day goes in as the day of the
// year and comes out as the day of the month, and month is set. A day of 0 or below skips the
// search, so month and day are then used as the caller passed them. Because the arguments are
// overwritten, a second call on the same variables would give another date.
void YDAY_TO_JULIAN(int& year, int& month, int& day, int hour, FixedArray1<int, 12>& cumdays, double& julian) {
  static constexpr FixedArray1<int, 12> common{31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  year = full_year(year);
  const int leap = is_leap_year(year) ? 1 : 0;
  // January ends on day 31 in either case; the leap day shifts the totals from February on, so
  // cumdays(2) is 59 or 60 and cumdays(12) is 365 or 366.
  for (int k = 1; k <= 12; ++k) cumdays(k) = common(k) + (k >= 2 ? leap : 0);
  if (day > 0) {
    // Month: the first whose cumulative days reach the day; December takes the rest.
    int mo = 1;
    while (mo < 12 && day > cumdays(mo)) ++mo;
    // Takes off the days of the months before. Day 60 of 2004 stops at February (60 is not above
    // 60) and leaves 60 - 31 = 29; day 60 of 2005 passes 59, stops at March and leaves 1. January
    // has no month before it, hence the test.
    if (mo > 1) day -= cumdays(mo - 1);
    month = mo;
  }
  XfStatus status = 0;  // not looked at
  XF_CALENDAR_TO_JULIAN(1, year, month, day, hour, 0, 0, julian, status);
}

namespace {

using CardRead = void (*)(Model& m, std::string_view card);

// One card with its other names, what it does with its values and what the
// card reference says of it. `setting` names what the card sets, for the
// warning of a card given twice: empty for the card's own first name;
// kNoSetting for cards without effect.
struct HydroCard {
  // Room for a first name and four others; unused places stay empty, and find_hydro_card has to
  // pass over them. The first name doubles as the key for repeated cards when setting is empty.
  std::array<std::string_view, 5> names;
  // A plain function pointer, so a lambda in the table cannot capture anything: all it works on
  // must come through m and the card word.
  CardRead read;
  CardHelp help;
  // Cards that overwrite each other's values share one text here, so that the second of them
  // counts as a repeat although its name differs.
  std::string_view setting = {};
};

// Compared by value in READ_HYDRO_CARD. It must differ from every first name and shared setting in
// the table, or that card would lose its check for repeats.
constexpr std::string_view kNoSetting = "-";
// Every bottom-friction constant and dataset card replaces the friction.
constexpr std::string_view kFriction = "bottom friction";

// Refusals of values that cannot work.
float positive_real(Model& m, std::string_view card) {
  // The test below is written as not greater than 0, so a value that is not a number is refused
  // together with 0 and the negative ones. Infinity passes, which is why DURATION_RUN tests its
  // product again.
  const float v = card_real(m, card);
  if (!(v > 0.0f)) card_refuse(m, card, "must be positive (it is " + card_number(v) + ")");
  return v;
}

float non_negative_real(Model& m, std::string_view card) {
  // Zero is accepted here, unlike in positive_real: a friction constant of 0 and a ramp of 0 days
  // are valid input.
  const float v = card_real(m, card);
  if (v < 0.0f) card_refuse(m, card, "must not be negative (it is " + card_number(v) + ")");
  return v;
}

int count_of_at_least_one(Model& m, std::string_view card) {
  // Zero is refused along with negative counts, so the iteration limits set through this function
  // allow at least one pass.
  const int n = card_int(m, card);
  if (n < 1) card_refuse(m, card, "must be 1 or more (it is " + std::to_string(n) + ")");
  return n;
}

// Writes the switch in both cases: a word that word_is_on does not accept turns it off, even where
// the default is on.
void read_switch(Model& m, std::string_view card, bool& sw) { sw = word_is_on(card_text(m, card)); }

// File cards: a bare name lies in the card file's folder.
std::string read_file_name(Model& m, std::string_view card) { return in_card_folder(m, card_text(m, card)); }

void friction_dataset(Model& m, std::string_view card, FrictionType type) {
  // The two reads must stay in this order, because each card_text call takes the next value of the
  // card: first the file, then the path of the dataset inside it.
  m.flow.fricfile = read_file_name(m, card);
  m.flow.fricpath = card_text(m, card);
  m.flow.ifrictype = type;
  // Marks the dataset as the source. An fricconst from an earlier card keeps its value, so readers
  // of the friction have to look at this flag first.
  m.flow.lfricconst = false;
}

void friction_constant(Model& m, std::string_view card, FrictionType type) {
  // The counterpart of friction_dataset: value, kind and flag change together, so the last of
  // these cards decides all three. The file name and path of an earlier dataset card stay in place
  // but are overruled by lfricconst.
  m.flow.fricconst = non_negative_real(m, card);
  m.flow.ifrictype = type;
  m.flow.lfricconst = true;
}

// Values outside the range are moved to the nearest end without a message: 15 becomes 10 and -3
// becomes 0.
int smoothing_passes(Model& m, std::string_view card) { return std::clamp(card_int(m, card), 0, 10); }

// STARTING_JDATE: YYDDD, a two-digit year and a day of the year.
void read_start_date(Model& m, std::string_view card) {
  // Trailing blanks are removed first because the form is tested by its length of exactly five
  // characters. Leading zeros count: 04060 is valid, 4060 is not.
  const std::string t(fw::rtrim(card_text(m, card)));
  const bool digits = t.size() == 5 && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); });
  if (!digits) card_error(m, card, "Start date " + t + " is not of the form YYDDD");
  // Only digits can arrive here, which matters because std::stoi throws on text that does not
  // begin with a number. 04060 splits into year 4 and day 60.
  const int yy = std::stoi(t.substr(0, 2));
  const int day = std::stoi(t.substr(2, 3));
  const int year = full_year(yy);
  // The length of the year depends on the full year, so the century has to be settled first: 04366
  // is accepted because 2004 has 366 days, while 05366 is refused because 2005 has 365.
  const int ndays = is_leap_year(year) ? 366 : 365;
  if (day < 1 || day > ndays)
    card_error(m, card, "Day " + std::to_string(day) + " of the start date lies outside 1.." + std::to_string(ndays) +
                            " of the year " + std::to_string(year));
  // Stored with two digits on purpose: YDAY_TO_JULIAN expands the year later, and the local full
  // year serves the checks only.
  m.flow.iyr = yy;
  // Until finish_hydro_cards runs this is the day of the year; afterwards the same member holds
  // the day of the month.
  m.flow.iday = day;
  m.flow.lstartdate = true;
}

void read_start_hour(Model& m, std::string_view card) {
  const float r = card_real(m, card);
  // The bound keeps the hour well inside the range of int, to which finish_hydro_cards converts
  // it; a value that is not a number fails the comparison too. Negative hours are let through.
  if (!(std::fabs(r) < 1.0e6f)) card_error(m, card, "Start hour out of range");
  m.flow.starthour = r;
  // Records that the card was given, so that finish_hydro_cards can insist on a start date. The
  // order of the two cards in the file therefore does not matter.
  m.flow.lstarthour = true;
}

// OPENMP_THREADS n: n threads at most the count the run time offers (the ceiling of
// the team, threads::requested); n of 0 or below is kept (the run then leaves the run
// time's thread count as it is).
void read_threads(Model& m, std::string_view card) {
  const int n = card_int(m, card);
  // Kept as read first, so 0 and negative values survive as the sign that no number was chosen.
  m.flow.nthreads = n;
  m.flow.maxthreads = 1;
  if (n > 0) {
    // The ceiling is asked for only when a number was given. With 4 threads on offer, a card value
    // of 8 ends as nthreads 4 and maxthreads 4, and a value of 2 as nthreads 2 and maxthreads 4.
    m.flow.maxthreads = threads::requested();
    m.flow.nthreads = std::min(n, m.flow.maxthreads);
  }
}

void read_advection_scheme(Model& m, std::string_view card) {
  // The word is held in a string because it is needed twice; a second card_text call would move on
  // to the next value of the card.
  const std::string word = card_text(m, card);
  // Tested ahead of card_option so that this name gets a message of its own.
  if (fw::rtrim(word) == "QUADRATIC") card_error(m, card, "Advection scheme QUADRATIC is not available");
  card_option(m, card, word, m.flow.advname, m.flow.ndsch);
}

void read_solution_scheme(Model& m, std::string_view card) {
  // Nothing is stored for any word: the card can only draw the warning, and the run goes on with
  // the implicit scheme.
  if (word_begins(card_text(m, card), "EXP")) {
    m.io.con.say("WARNING: Invalid solution scheme");
    m.io.con.say("    Inline code is only implicit");
  }
}

// Gives accepted cards a valid function to call, so READ_HYDRO_CARD needs no null test and still
// reports them as found. Their values are left unread.
void read_nothing(Model&, std::string_view) {}

// SIMULATION_LABEL names the group of the solution datasets: it must hold a
// character other than a blank, and no "/", which would nest the group.
void read_simulation_label(Model& m, std::string_view card) {
  // Read once into a string, since both tests and the assignment need the same value.
  const std::string label = card_text(m, card);
  if (fw::rtrim(label).empty())
    card_refuse(m, card, "is empty: it names the group of the solution datasets");
  if (label.find('/') != std::string::npos)
    card_refuse(m, card, "holds a \"/\" (it is " + label + "): it names one group of the solution datasets");
  // Stored as read: the trimming above serves only the test for a blank label.
  m.flow.simlabel = label;
}

// The general and hydrodynamic cards. Card names are compared exactly
// (case-sensitive, at full length).
const HydroCard hydro_cards[] = {
    // Files, grid and label.
    {{"HOV_VERSION"}, [](Model& m, std::string_view c) { m.flow.inpversion = card_real(m, c); },
     {"real", [](const Model& m) { return card_shown(m.flow.inpversion); },
      "The version of the card file's input; shown in the run's summary.", nullptr, "Files, grid and label"}},
    {{"GRID_MODIFICATION_NUMBER"}, [](Model& m, std::string_view c) { m.flow.igridmod = card_int(m, c); },
     {"integer", [](const Model& m) { return card_shown(m.flow.igridmod); },
      "A number kept in the headers of the steering's interpolation caches, so that a changed grid does not reuse "
      "them."}},
    {{"GRID_FILE"}, [](Model& m, std::string_view c) { m.run.gridfile = read_file_name(m, c); },
     {"file", "`<project>_grid.h5`",
      "The grid data file: cell types, depths and coordinates of a Cartesian grid. With a telescoping grid it holds "
      "only the datasets that cards name by a path alone (hard bottom, wave datasets)."}},
    {{"PARAMS_FILE"}, [](Model& m, std::string_view c) { m.run.paramsfile = read_file_name(m, c); },
     {"file", "`<project>_mp.h5`",
      "The model parameters file: the boundary cell strings with their time series, and the curves that cards name by "
      "path."}},
    {{"TELESCOPING"},
     [](Model& m, std::string_view c) {
       // Stored before the tests, which then work on the resolved name, with the card file's
       // folder put before a bare name.
       m.run.telfile = read_file_name(m, c);
       // A grid the card names must be there: without it the run would silently
       // take the Cartesian grid file instead.
       if (is_folder(m.run.telfile))
         card_refuse(m, c, "names a folder, not a telescoping grid file: " + m.run.telfile);
       // Comes after the folder test so that a folder gets the more exact message.
       if (!file_exists(m.run.telfile))
         card_refuse(m, c, "names a telescoping grid file that does not exist: " + m.run.telfile);
       m.run.ltelgrid = true;  // the dispatcher sets it again to whether telfile exists
     },
     {"file", "`<project>.tel` when it exists",
      "The telescoping grid file, one line per cell; the run stops when it does not exist. A project whose "
      "`<project>.tel` exists uses it without this card."}},
    {{"BATHYMETRY_DATASET"},
     [](Model& m, std::string_view c) {
       (void)card_text(m, c);  // the file: the depth dataset lies in the grid file
       // The second value of the card. Without the discarded read before it, the file name would
       // end up here as the path.
       m.flow.bathypath = card_text(m, c);
     },
     {"file (not used), path", "none", "The path of the depth dataset inside the grid file (Cartesian grid)."}},
    {{"GRID_CELL_TYPES"}, [](Model& m, std::string_view c) { m.flow.celltypespath = card_text(m, c); },
     {"path", "none",
      "The path of the cell-type dataset inside the grid file (Cartesian grid); its group also holds the cell "
      "coordinates."}},
    {{"CELL_LATITUDES"},
     [](Model& m, std::string_view c) {
       (void)card_text(m, c);
       // Again the second value; the file before it is read only to step over it.
       m.flow.latpath = card_text(m, c);
     },
     {"file (not used), path", "none",
      "The group of the property dataset \"Lats\" (a latitude per grid record) in the model parameters file, for a "
      "Coriolis parameter per cell."}},
    {{"CELL_LONGITUDES"},
     [](Model& m, std::string_view c) {
       (void)card_text(m, c);
       m.flow.lonpath = card_text(m, c);
     },
     {"file (not used), path", "none", "The path of a dataset of cell longitudes; kept, not used."}},
    {{"SIMULATION_LABEL"}, read_simulation_label,
     {"text", [](const Model& m) { return card_shown(m.flow.simlabel); },
      "The label of the run: the group of the solution file that holds the run's datasets (not blank, no "
      "\"/\")."}},
    {{"GRID_ANGLE"}, [](Model& m, std::string_view c) { m.flow.gridangle = 360.0f - card_real(m, c); },
     {"real, degrees", "0", "The orientation of the grid's axes in the world."}},
    {{"GRID_ORIGIN_X"}, [](Model& m, std::string_view c) { m.flow.xorigin = card_real(m, c); },
     {"real, m", [](const Model& m) { return card_shown(m.flow.xorigin); }, "The world x of the grid's origin."}},
    {{"GRID_ORIGIN_Y"}, [](Model& m, std::string_view c) { m.flow.yorigin = card_real(m, c); },
     {"real, m", [](const Model& m) { return card_shown(m.flow.yorigin); }, "The world y of the grid's origin."}},
    {{"AVERAGE_LATITUDE"},
     [](Model& m, std::string_view c) {
       const float lat = card_real(m, c);
       // Both poles are allowed. Written as a negated range so that a value that is not a number
       // is refused as well.
       if (!(lat >= -90.0f && lat <= 90.0f))
         card_refuse(m, c, "must lie within -90 to 90 degrees (it is " + card_number(lat) + ")");
       m.flow.avglat = lat;
     },
     {"real, degrees", [](const Model& m) { return card_shown(m.flow.avglat); },
      "The latitude of the Coriolis parameter (-90 to 90)."}},

    // Time, start date and run length.
    {{"HYDRO_TIMESTEP"},
     [](Model& m, std::string_view c) {
       const float dt = card_real(m, c);
       if (!(dt > 0.0f)) card_error(m, c, "The time step must be positive");
       // Two copies of one value: dtcard keeps what the card gave, and check_run_length counts the
       // steps with it, while dtime is the step the run works with. Both have to be set here.
       m.run.dtime = dt;
       m.run.dtcard = dt;
     },
     {"real, s", "required",
      "The time step of the flow, which sediment, bed change and salinity share. A step that fails is recomputed with "
      "half the step.", nullptr, "Time, start date and run length"}},
    {{"DURATION_RUN"},
     [](Model& m, std::string_view c) {
       // Zero is refused here already. The product with 3600 is tested before anything is stored,
       // since a finite number of hours can still overflow: beyond roughly 9.4e34 h the seconds
       // become infinite.
       const float d = positive_real(m, c);
       // The end time in seconds is a 32-bit real.
       if (!std::isfinite(3600.0f * d)) card_refuse(m, c, "is too large: the end time does not fit a 32-bit real");
       m.run.durrun = d;
       // The same end in two units that must stay in step: 12 h gives durrun 12 and stimet 43200
       // s. The check for time to run compares stimet; durrun serves the messages and the
       // comparison with the ramp.
       m.run.stimet = 3600.0f * d;
     },
     {"real, hours", "required",
      "The model time at which the run ends, in hours from the start of the simulation; a hot start ends there too, "
      "so it runs only the hours left. A run whose start (0 h, or the hot start's time) is at or past it has nothing "
      "to run and stops with an error."}},
    {{"DURATION_RAMP"},
     [](Model& m, std::string_view c) {
       const float d = non_negative_real(m, c);
       if (!std::isfinite(24.0f * d)) card_refuse(m, c, "is too large: the ramp in hours does not fit a 32-bit real");
       // Held in hours although the card counts days: 1.5 days are stored as 36. Code that shows
       // the value to the user has to divide by 24 again, as the help text and check_run_length
       // do.
       m.run.rampdur = 24.0f * d;  // days to hours
     },
     {"real, days", [](const Model& m) { return card_shown(m.run.rampdur / 24.0f); },
      "The start-up ramp: boundary and surface forcing rise smoothly from zero to full strength over this time."}},
    {{"SPIN_UP_ITERATIONS", "SPINUP_ITERATIONS"},
     [](Model& m, std::string_view c) {
       const int n = card_int(m, c);
       if (n < 0) card_doubt(m, c, "is negative; the run has no spin-up steps");
       // A negative count draws only a doubt and then counts as 0, so the sum of steps in
       // check_run_length can never be lowered by it.
       m.run.nspinup = std::max(n, 0);
     },
     {"integer", [](const Model& m) { return card_shown(m.run.nspinup); },
      "Steps at the start with the clock held at the start time and the time step growing to the card's."}},
    {{"STARTING_JDATE"}, read_start_date,
     {"YYDDD", "none",
      "The start date: a two-digit year (00-69 are 2000-2069, 70-99 1970-1999) and the day of the year. The reference "
      "time of the output datasets, and the year of the tidal nodal corrections."}},
    {{"STARTING_JDATE_HOUR"}, read_start_hour,
     {"real, hours", [](const Model& m) { return card_shown(m.flow.starthour); },
      "The hour of the start date (needs `STARTING_JDATE`)."}},
    {{"ADAPTIVE_TIMESTEP"}, [](Model& m, std::string_view c) { read_switch(m, c, m.flow.ladapt); },
     {"ON or OFF", [](const Model& m) { return card_shown(m.flow.ladapt); },
      "Shown in the summary; the time step is not adapted (a warning says so)."}},

    // Water, drying and walls.
    {{"WATER_DENSITY"}, [](Model& m, std::string_view c) { m.flow.rhow = positive_real(m, c); },
     {"real, kg/m^3", [](const Model& m) { return card_shown(m.flow.rhow); }, "The density of the water.", nullptr,
      "Water, drying and walls"}},
    {{"WATER_TEMPERATURE"},
     [](Model& m, std::string_view c) {
       // Stored whether or not it lies in the range of the formula: the test after it only warns,
       // and the run goes on with the given temperature.
       m.flow.watertemp = card_real(m, c);
       // The viscosity formula holds for water between freezing and 40 degrees C.
       if (!(m.flow.watertemp >= 0.0f && m.flow.watertemp <= 40.0f))
         card_doubt(m, c, "lies outside 0 to 40 degrees C (it is " + card_number(m.flow.watertemp) +
                              "); the viscosity of water is extrapolated");
       // The viscosity is derived at this moment from the temperature just read. Other code that
       // changes watertemp later has to call KINVISC again, or the two no longer match.
       m.flow.viskin = KINVISC(m.flow.watertemp);
     },
     {"real, degrees C", [](const Model& m) { return "not given: viscosity " + card_shown(m.flow.viskin) + " m^2/s"; },
      "The water temperature, which sets the kinematic viscosity of the water."}},
    {{"DRYING_DEPTH"},
     [](Model& m, std::string_view c) {
       const float h = card_real(m, c);
       // Zero is refused too, and so is a value that is not a number, because the comparison is
       // negated.
       if (!(h > 0.0f)) card_error(m, c, "The drying depth must be positive");
       m.flow.hmin = h;
     },
     {"real, m", [](const Model& m) { return card_shown(m.flow.hmin); },
      "A cell whose depth falls below this is dry; it floods again when the water rises above it."}},
    {{"WATER_PONDING"}, [](Model& m, std::string_view c) { read_switch(m, c, m.flow.lponding); },
     {"ON or OFF", [](const Model& m) { return card_shown(m.flow.lponding); },
      "Ponds: wet areas cut off from the open boundaries keep their water (without it they are dried). On by itself "
      "when every cell starts dry."}},
    {{"ONE_CELL_WIDE_CHANNELS"}, [](Model& m, std::string_view c) { read_switch(m, c, m.flow.lonecell); },
     {"ON or OFF", [](const Model& m) { return card_shown(m.flow.lonecell); },
      "A wet cell stays wet while any face is wet, so channels one cell wide do not dry."}},
    {{"USE_WALL_FRICTION_TERMS"}, [](Model& m, std::string_view c) { read_switch(m, c, m.flow.lwallfric); },
     {"ON or OFF", [](const Model& m) { return card_shown(m.flow.lwallfric); },
      "Friction along walls (closed sides of wet cells)."}},

    // Bottom friction: 1 drag coefficient, 2 Manning's n, 3 roughness height, 4 linear.
    {{"BOTTOM_FRICTION_COEF_DATASET", "BOTTOM_FRICTION_DATASET"},
     [](Model& m, std::string_view c) { friction_dataset(m, c, FrictionType::drag); },
     {"file, path", "none", "Bottom friction as a drag coefficient per cell, from a dataset.", nullptr,
      "Bottom friction (the last friction card counts)"}, kFriction},
    {{"MANNINGS_N_DATASET"}, [](Model& m, std::string_view c) { friction_dataset(m, c, FrictionType::manning); },
     {"file, path", "none", "Bottom friction as Manning's n per cell, from a dataset."}, kFriction},
    {{"ROUGHNESS_HEIGHT_DATASET", "ROUGHNESS_DATASET"},
     [](Model& m, std::string_view c) { friction_dataset(m, c, FrictionType::roughness); },
     {"file, path", "none", "Bottom friction as a roughness height per cell (m), from a dataset."}, kFriction},
    {{"BOTTOM_FRICTION_COEF_CONSTANT", "BOTTOM_FRICTION_CONSTANT"},
     [](Model& m, std::string_view c) { friction_constant(m, c, FrictionType::drag); },
     {"real", "none", "Bottom friction as one drag coefficient for every cell."}, kFriction},
    {{"MANNINGS_N_CONSTANT"}, [](Model& m, std::string_view c) { friction_constant(m, c, FrictionType::manning); },
     {"real", "none", "Bottom friction as one Manning's n for every cell."}, kFriction},
    {{"ROUGHNESS_HEIGHT_CONSTANT", "ROUGHNESS_CONSTANT"},
     [](Model& m, std::string_view c) { friction_constant(m, c, FrictionType::roughness); },
     {"real, m", "none", "Bottom friction as one roughness height for every cell."}, kFriction},
    {{"LINEAR_BOTTOM_FRICTION_COEF_CONSTANT", "LINEAR_FRICTION_COEF_CONSTANT"},
     [](Model& m, std::string_view c) { friction_constant(m, c, FrictionType::linear); },
     {"real", "none", "Linear bottom friction with one coefficient for every cell."}, kFriction},
    {{"BED_FRICTION_COEF"},
     [](Model& m, std::string_view c) {
       const int type = card_int(m, c);
       // Checked before the cast, since a cast from int to the enumeration does not test whether
       // the number names one of its kinds.
       if (type < 1 || type > 4) card_error(m, c, "The friction input type must be 1 to 4");
       // Changes the kind alone and leaves the values and their source as they are. The constant
       // and dataset cards set the kind too, so whichever of these cards comes later in the file
       // decides it.
       m.flow.ifrictype = static_cast<FrictionType>(type);
     },
     {"integer 1 to 4", "none",
      "The kind of the friction values: 1 drag coefficient, 2 Manning's n, 3 roughness height, 4 linear."}},
    {{"BOTTOM_FRICTION_INPUT"},
     [](Model& m, std::string_view c) { card_option(m, c, card_text(m, c), m.flow.fricname, m.flow.ifrictype); },
     {"word", "none", "The kind of the friction values, as a word.",
      [](const Model& m) { return card_words(m.flow.fricname); }}},
    {{"BED_SLOPE_FRICTION_FACTOR"}, [](Model& m, std::string_view c) { read_switch(m, c, m.flow.lbedslope); },
     {"ON or OFF", [](const Model& m) { return card_shown(m.flow.lbedslope); },
      "Raises the bed friction on a sloping bed."}},

    // Eddy viscosity and the advection and mixing switches (they act only on OFF).
    {{"USE_ADVECTION_TERMS"},
     [](Model& m, std::string_view c) {
       // Writes the same member as ADVECTION_SCHEME, so the later of the two cards wins: OFF
       // followed by a scheme name leaves the advection terms on.
       if (word_begins(card_text(m, c), "OFF")) m.flow.ndsch = 0;
     },
     {"OFF", "ON", "OFF leaves out the advection terms (as `ADVECTION_SCHEME NONE`); any other word changes nothing.",
      nullptr, "Advection and eddy viscosity"}},
    {{"USE_MIXING_TERMS"},
     [](Model& m, std::string_view c) {
       // Shares turbul with TURBULENCE_MODEL in the same way; a model named after this card
       // replaces the constant viscosity.
       if (word_begins(card_text(m, c), "OFF")) m.flow.turbul = 0;
     },
     {"OFF", "ON",
      "OFF makes the eddy viscosity constant (as `TURBULENCE_MODEL CONSTANT`); any other word changes nothing."}},
    {{"TURBULENCE_MODEL"},
     [](Model& m, std::string_view c) { card_option(m, c, card_text(m, c), m.flow.turbname, m.flow.turbul); },
     {"word", [](const Model& m) { return card_shown_word(m.flow.turbname, m.flow.turbul); },
      "The eddy viscosity model.", [](const Model& m) { return card_words(m.flow.turbname); }}},
    {{"EDDY_VISCOSITY_CONSTANT"}, [](Model& m, std::string_view c) { m.flow.visconst = card_real(m, c); },
     {"real, m^2/s", [](const Model& m) { return card_shown(m.flow.visconst); },
      "The constant part of the eddy viscosity (all of it with the CONSTANT model)."}},
    {{"EDDY_VISCOSITY_BOTTOM"}, [](Model& m, std::string_view c) { m.flow.cvisbot = card_real(m, c); },
     {"real", [](const Model& m) { return card_shown(m.flow.cvisbot); },
      "The coefficient of the eddy viscosity from the bottom shear."}},
    {{"EDDY_VISCOSITY_HORIZ", "EDDY_VISCOSITY_HORIZONTAL"},
     [](Model& m, std::string_view c) { m.flow.cvishor = card_real(m, c); },
     {"real", [](const Model& m) { return card_shown(m.flow.cvishor); },
      "The coefficient of the eddy viscosity from the horizontal shear."}},
    {{"EDDY_VISCOSITY_WAVE"}, [](Model& m, std::string_view c) { m.flow.cviswav = card_real(m, c); },
     {"real", [](const Model& m) { return card_shown(m.flow.cviswav); },
      "The coefficient of the eddy viscosity from waves."}},
    {{"EDDY_VISCOSITY_BREAKING"}, [](Model& m, std::string_view c) { m.flow.cvisbrk = card_real(m, c); },
     {"real", [](const Model& m) { return card_shown(m.flow.cvisbrk); },
      "The coefficient of the eddy viscosity from wave breaking."}},
    {{"VISCOSITY_COEF_WAVE_BREAKING", "EDDY_VISCOSITY_RADIATION"},
     [](Model& m, std::string_view c) {
       // Two values in a fixed order, wave first and breaking second. They land in the members of
       // the two single cards, so a single card further down the file replaces its half.
       m.flow.cviswav = card_real(m, c);
       m.flow.cvisbrk = card_real(m, c);
     },
     {"real, real", "as the two cards above",
      "The wave and the wave-breaking coefficients of the eddy viscosity together."}},
    {{"EDDY_VISCOSITY_MAX_LIMIT"}, [](Model& m, std::string_view c) { m.flow.vismax = card_real(m, c); },
     {"real, m^2/s", [](const Model& m) { return card_shown(m.flow.vismax); }, "The largest eddy viscosity."}},

    // Waves and currents.
    {{"WAVE_BOTTOM_FRICTION_COEF", "WAVE_BOTTOM_FRICTION_COEFFICIENT"},
     [](Model& m, std::string_view c) { m.flow.cwfric = card_real(m, c); },
     {"real", [](const Model& m) { return card_shown(m.flow.cwfric); },
      "The wave bottom-friction coefficient of the W09 wave-current stress.", nullptr, "Waves and currents"}},
    {{"WAVE-CURRENT_MEAN_STRESS", "WAVE_CURRENT_MEAN_STRESS"},
     [](Model& m, std::string_view c) {
       // The name table passed here is also the one the help lists its words from, so a model must
       // have its name in that table to be both offered and matched.
       card_option(m, c, card_text(m, c), m.flow.wcstressname, m.flow.iwcstress);
     },
     {"word", [](const Model& m) { return card_shown_word(m.flow.wcstressname, m.flow.iwcstress); },
      "The model of the mean bottom stress under waves and current.",
      [](const Model& m) { return card_words(m.flow.wcstressname); }}},
    {{"WAVE_BREAKING_SMOOTHING_ITERATIONS"},
     [](Model& m, std::string_view c) { m.flow.nsmoothbrk = smoothing_passes(m, c); },
     {"integer 0 to 10", [](const Model& m) { return card_shown(m.flow.nsmoothbrk); },
      "Smoothing passes over the wave-breaking dissipation after each wave run."}},
    {{"WAVE_STRESSES_SMOOTHING_ITERATIONS"},
     [](Model& m, std::string_view c) { m.flow.nsmoothstr = smoothing_passes(m, c); },
     {"integer 0 to 10", [](const Model& m) { return card_shown(m.flow.nsmoothstr); },
      "Smoothing passes over the wave stresses after each wave run."}},
    {{"WAVE_PERIOD_SMOOTHING_ITERATIONS"},
     [](Model& m, std::string_view c) { m.flow.nsmoothper = smoothing_passes(m, c); },
     {"integer 0 to 10", [](const Model& m) { return card_shown(m.flow.nsmoothper); },
      "Smoothing passes over the wave period after each wave run."}},
    // Any word beginning with ON switches the wave mass flux on; ROLLER_FLUX needs ON itself.
    {{"WAVE_MASS_FLUX", "STOKES_DRIFT", "STOKES_VELOCITY", "STOKES_VELOCITIES", "USE_STOKES_VELOCITIES"},
     [](Model& m, std::string_view c) { m.flow.iwavflux = word_begins(card_text(m, c), "ON") ? 1 : 0; },
     {"ON or OFF", [](const Model& m) { return card_shown(m.flow.iwavflux == 1); },
      "The wave mass flux (Stokes velocities) in the flow; any word beginning with ON switches it on."}},
    {{"ROLLER_FLUX"}, [](Model& m, std::string_view c) { m.flow.iwavflux = word_is_on(card_text(m, c)) ? 1 : 0; },
     {"ON or OFF", [](const Model& m) { return card_shown(m.flow.iwavflux == 1); },
      "The same switch as `WAVE_MASS_FLUX`, on only for the word ON."}},

    // Numerical scheme, solver and iterations.
    {{"ADVECTION_SCHEME"}, read_advection_scheme,
     {"word", [](const Model& m) { return card_shown_word(m.flow.advname, m.flow.ndsch); },
      "The scheme of the advection terms (QUADRATIC is refused).",
      [](const Model& m) { return card_words(m.flow.advname); }, "Scheme, solver and iterations"}},
    {{"IMPLICIT_SCHEME"},
     [](Model& m, std::string_view c) { m.flow.iimplicit = fw::rtrim(card_text(m, c)) == "THREE-LEVEL" ? 2 : 1; },
     {"word", "TWO-LEVEL",
      "THREE-LEVEL is shown in the summary as a three-level scheme; the flow step is two-level either way."}},
    {{"SOLUTION_SCHEME"}, read_solution_scheme,
     {"word", "IMPLICIT",
      "Only the implicit scheme is built: a word beginning with EXP draws a warning; nothing changes."}},
    {{"RIEMANN_SOLVER"},
     [](Model& m, std::string_view c) { card_option(m, c, card_text(m, c), m.flow.riemannname, m.flow.iriemann); },
     {"word", [](const Model& m) { return card_shown_word(m.flow.riemannname, m.flow.iriemann); },
      "A setting of the explicit scheme; kept, not used.",
      [](const Model& m) { return card_words(m.flow.riemannname); }}},
    {{"SLOPE_LIMITER"},
     [](Model& m, std::string_view c) { card_option(m, c, card_text(m, c), m.flow.limitername, m.flow.ilimiter); },
     {"word", [](const Model& m) { return card_shown_word(m.flow.limitername, m.flow.ilimiter); },
      "A setting of the explicit scheme; kept, not used.",
      [](const Model& m) { return card_words(m.flow.limitername); }}},
    {{"EXPLICIT_ORDER"}, [](Model& m, std::string_view c) { m.flow.iexplorder = std::clamp(card_int(m, c), 1, 2); },
     {"integer 1 or 2", [](const Model& m) { return card_shown(m.flow.iexplorder); },
      "A setting of the explicit scheme; kept, not used."}},
    {{"MATRIX_SOLVER", "SOLVER_TYPE"},
     [](Model& m, std::string_view c) { card_option(m, c, card_text(m, c), m.flow.solvername, m.flow.nsolv); },
     {"word", [](const Model& m) { return card_shown_word(m.flow.solvername, static_cast<int>(m.flow.nsolv)); },
      "The solver of the flow equations (HYBRID: GMRES for the pressure correction early and near convergence, "
      "Gauss-Seidel otherwise).", [](const Model& m) { return card_words(m.flow.solvername); }}},
    {{"SUCCESSIVE_OVER_RELAXATION_CONSTANT", "SOR_CONSTANT"},
     [](Model& m, std::string_view c) {
       // Over-relaxed Gauss-Seidel converges only for factors between 0 and 2.
       const float w = card_real(m, c);
       // Both ends are excluded. At 1 the method is plain Gauss-Seidel, below 1 it under-relaxes
       // and above 1 it over-relaxes.
       if (!(w > 0.0f && w < 2.0f)) card_refuse(m, c, "must lie between 0 and 2 (it is " + card_number(w) + ")");
       m.flow.wsor = w;
     },
     {"real, 0 to 2", [](const Model& m) { return card_shown(m.flow.wsor); },
      "The over-relaxation factor of GAUSS-SEIDEL-SOR and HYBRID."}},
    {{"VELOCITY_RELAXATION"},
     [](Model& m, std::string_view c) {
       // An under-relaxation factor: the solver divides by it.
       const float w = card_real(m, c);
       // Here 1 is allowed and means no under-relaxation, while 0 is excluded because of the
       // division.
       if (!(w > 0.0f && w <= 1.0f))
         card_refuse(m, c, "must lie above 0 and at most 1 (it is " + card_number(w) + ")");
       // Indices are equation numbers counted from 1. The pressure correction, equation 1, has a
       // factor of its own that this card does not touch, and the help text shows element 2 for
       // both.
       m.flow.relax(2) = w;  // U momentum (equation 2)
       m.flow.relax(3) = w;  // V momentum (equation 3)
     },
     {"real, above 0 and at most 1", [](const Model& m) { return card_shown(m.flow.relax(2)); },
      "The under-relaxation factor of the two momentum equations."}},
    {{"HYDRO_MAX_ITER", "HYDRO_MAX_ITERATIONS", "SOLVER_MAX_ITER"},
     [](Model& m, std::string_view c) {
       // The limit goes into maxit and maxit0 alike; setting only one of them would leave the two
       // apart from the first step on.
       m.flow.maxit = count_of_at_least_one(m, c);
       m.flow.maxit0 = m.flow.maxit;
     },
     {"integer", "by solver and cells",
      "The most outer iterations of a flow step (the summary shows the limit a run uses)."}},
    {{"PRESSURE_ITERATIONS"},
     [](Model& m, std::string_view c) {
       // Uses the same equation numbers as relax, so index 1 is the pressure correction and the
       // momentum limits at 2 and 3 stay as they are.
       m.flow.itlim0(1) = count_of_at_least_one(m, c);  // pressure correction (equation 1)
     },
     {"integer", "by solver",
      "The most iterations of a pressure-correction solve (the summary shows the limit a run uses)."}},
    {{"VELOCITY_ITERATIONS"},
     [](Model& m, std::string_view c) {
       // Read once and then copied to both equations: calling the function for each would ask the
       // card for a second value.
       const int n = count_of_at_least_one(m, c);  // U and V momentum (equations 2 and 3)
       m.flow.itlim0(2) = m.flow.itlim0(3) = n;
     },
     {"integer", "by solver", "The most iterations of a momentum solve (the summary shows the limit a run uses)."}},
    {{"OPENMP_THREADS", "NUM_THREADS"}, read_threads,
     {"integer", [](const Model& m) { return card_shown(m.flow.nthreads); },
      "The threads of the flow run, at most what the machine offers; 0 leaves the number to OpenMP (`OMP_NUM_THREADS`, "
      "else every core)."}},
    {{"MAKE_FLOW_1D"}, [](Model& m, std::string_view c) { m.flow.imake1d = card_int(m, c); },
     {"integer", [](const Model& m) { return card_shown(m.flow.imake1d); }, "Kept; no step of a run reads it."}},

    // Accepted without effect.
    {{"2D_MODE", "AVERAGE_LONGITUDE", "HORIZONTAL_PROJECTION", "VERTICAL_PROJECTION"}, read_nothing,
     {"anything", "", "Accepted without effect.", nullptr, "Accepted without effect"}, kNoSetting},
    {{"PRESSURE_MAX_RESIDUAL", "PRESSURE_MIN_RESIDUAL", "PRESSURE_TARGET_RESIDUAL"}, read_nothing,
     {"anything", "", "Accepted without effect: the convergence test has its own tolerances."}, kNoSetting},
    {{"VELOCITY_MAX_RESIDUAL", "VELOCITY_MIN_RESIDUAL", "VELOCITY_TARGET_RESIDUAL"}, read_nothing,
     {"anything", "", "Accepted without effect: the convergence test has its own tolerances."}, kNoSetting},
};

// Returns a pointer into the static table, valid for the whole run, or null for an unknown word.
// Empty names are skipped because a blank card name is an empty word after trimming and would
// otherwise match the unused places of the first entry. Should a name occur twice in the table,
// the earlier entry wins.
const HydroCard* find_hydro_card(std::string_view word) {
  for (const HydroCard& card : hydro_cards)
    for (std::string_view name : card.names)
      if (!name.empty() && name == word) return &card;
  return nullptr;
}

}  // namespace

// Reads: the card's line of the card file. Writes: the setting(s) of the card.
void READ_HYDRO_CARD(Model& m, std::string& cardname, bool& foundcard) {
  // Set on both ways out, so the caller need not initialise it. It says only that the name is
  // known; bad values are reported by the reader of the card.
  foundcard = true;
  // A view into cardname, not a copy: cardname must not change until the reader at the end has
  // returned.
  const std::string_view word = fw::rtrim(cardname);
  const HydroCard* card = find_hydro_card(word);
  if (card == nullptr) {
    // Nothing in m has been changed at this point and no value of the line has been taken, so the
    // caller is free to deal with the word in another way.
    foundcard = false;
    return;
  }
  // Called for every known card, those without effect included, and before the reader asks for its
  // first value.
  card_values(m);
  // Other names of one card fall back to its first name, so SOR_CONSTANT after
  // SUCCESSIVE_OVER_RELAXATION_CONSTANT is a repeat. MANNINGS_N_CONSTANT after
  // ROUGHNESS_HEIGHT_CONSTANT is one too, since both carry the shared friction setting.
  const std::string_view setting = card->setting.empty() ? card->names[0] : card->setting;
  // Gets the word as written in addition to the key, so a message can name the card the user
  // typed. Cards without effect may be repeated freely.
  if (setting != kNoSetting) card_once(m, setting, word);
  // The word is passed on because one reader can serve several names.
  card->read(m, word);
}

namespace {

// The run's length in steps must fit the step counter, and the ramp's length in
// steps an integer; a ramp longer than the run never reaches full strength.
// Reads: dtcard, stimet, durrun, rampdur, nspinup and the lines of their cards.
void check_run_length(Model& m) {
  const RunState& r = m.run;
  // Also protects the divisions below, as HYDRO_DEFAULTS leaves dtcard at 0 when the card is
  // absent.
  if (!(r.dtcard > 0.0f)) return;  // no time step: the flow start-up stops the run
  // One less than the largest int, 2147483646 for a 32-bit int. Held as a double, which represents
  // it exactly, so that it can be compared with counts far beyond the range of int.
  constexpr double kMaxSteps = std::numeric_limits<int>::max() - 1;
  // Computed in double and rounded up, because a last partial step still counts: 43200 s at 700 s
  // per step is 61.7 and gives 62. Without a DURATION_RUN card stimet is 0 and so is the count.
  const double steps = std::ceil(static_cast<double>(r.stimet) / r.dtcard);
  if (steps > kMaxSteps)
    card_refuse_noted(m, "HYDRO_TIMESTEP",
                      "is too small for the run: DURATION_RUN " + card_number(r.durrun) + " h would take " +
                          card_number(steps) + " steps, more than the step counter holds (" +
                          std::to_string(static_cast<long long>(kMaxSteps)) + ")");
  // The sum is formed in double, so it cannot overflow itself. The run alone has passed the test
  // before, which is why the message points at the spin-up card.
  if (steps + r.nspinup > kMaxSteps)
    card_refuse_noted(m, "SPIN_UP_ITERATIONS",
                      "is too large: with the " + card_number(steps) + " steps of the run the step counter overflows");
  // From hours to seconds to steps: a ramp of 36 h at 600 s per step gives 216. It is checked
  // apart from the run because a ramp may be longer than the run.
  const double rampsteps = 3600.0 * r.rampdur / r.dtcard;
  if (rampsteps > kMaxSteps)
    card_refuse_noted(m, "DURATION_RAMP",
                      "is too long for the time step: the ramp would take " + card_number(rampsteps) + " steps");
  // Both sides are in hours. The ramp card must have been given, so a default ramp that outlasts a
  // short run draws no remark; the case is doubtful but possible, hence no refusal.
  if (card_noted(m, "DURATION_RAMP") && r.durrun > 0.0f && r.rampdur > r.durrun)
    card_doubt_noted(m, "DURATION_RAMP",
                     "is longer than the run (" + card_number(r.rampdur / 24.0f) + " days against " +
                         card_number(r.durrun) + " h): the forcing never reaches its full strength");
}

}  // namespace

// Reads: stimet, durrun, timesec, the DURATION_RUN card's line, cardfile.
void require_time_to_run(Model& m, const std::string& start) {
  // Called with the clock already at its start, 0 or the time of a hot start. The text in start
  // becomes the subject of the message, as in "start starts at 6 h".
  const RunState& r = m.run;
  // The time loop's own test: it runs while the end lies after the clock.
  if (static_cast<double>(r.stimet) > r.timesec) return;
  const std::string starts = start + " starts at " + card_number(r.timesec / 3600.0) + " h";
  // When the card was given, the message can point to it; otherwise the card file itself is named
  // below, with the end time taken from stimet, because there is no card value to quote.
  if (card_noted(m, "DURATION_RUN"))
    card_refuse_noted(m, "DURATION_RUN",
                      "leaves nothing to run: the run ends at " + card_number(r.durrun) + " h, and " + starts +
                          "; DURATION_RUN is the model time at which the run ends, counted from the start of the "
                          "simulation (a hot start runs only the hours left), so it must lie after the start time");
  fatal(m.io,
        "ERROR: Nothing to run: the card file " + r.cardfile + " has no DURATION_RUN card, so the run ends at " +
            card_number(static_cast<double>(r.stimet) / 3600.0) + " h, and " + starts +
            "; DURATION_RUN gives the model time at which the run ends, in hours (card words are case-sensitive: "
            "a word written otherwise draws \"not found\")",
        r.cardfile);
}

// Reads: lstartdate, lstarthour, iyr, iday, starthour, the run length. Writes:
// iyr, imonth, iday, ihour, cumdays, reftime, jhour0, jhouryear.
void finish_hydro_cards(Model& m) {
  // Stands ahead of the date handling because that part returns early when no start date is given,
  // and the run length has to be checked in either case.
  check_run_length(m);
  auto& f = m.flow;
  // Stops the run because the early return below would otherwise drop the hour without a word.
  if (f.lstarthour && !f.lstartdate)
    fatal(m.io, "ERROR: STARTING_JDATE_HOUR is given without STARTING_JDATE in " + m.run.cardfile, m.run.cardfile);
  // Without a date the calendar members keep the values they had; lstartdate tells whether they
  // mean anything.
  if (!f.lstartdate) return;
  // An hour of 6.75 becomes 6, so the reference time and the hour counts below are built from
  // whole hours.
  f.ihour = static_cast<int>(f.starthour);  // truncated toward zero
  // Rewrites iyr and iday in place: 4 and 60 become 2004 and 29, with imonth 2. It has to come
  // before the two hour counts, which need the calendar date, and must run once per card file,
  // since the year would be expanded again.
  YDAY_TO_JULIAN(f.iyr, f.imonth, f.iday, f.ihour, f.cumdays, f.reftime);
  // Hours on a continuous day count, so dates in different years can be subtracted.
  f.jhour0 = f.ihour + 24 * JULIAN_DAY(f.iyr, f.imonth, f.iday);
  // The same count for the first hour of the start year. For 29 February 2004 at hour 6, jhour0
  // minus jhouryear is 59 * 24 + 6 = 1422 hours.
  f.jhouryear = 24 * JULIAN_DAY(f.iyr, 1, 1);
}

// Built from the very table that READ_HYDRO_CARD searches, so a card added there is read and
// listed without a second entry elsewhere.
std::vector<CardEntry> hydro_card_entries() { return card_entries(hydro_cards); }

}  // namespace hov
