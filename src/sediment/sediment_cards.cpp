/*
 * Turns the sediment lines of the card file into settings in m.sed. SED_CARDS looks a card name up
 * in the table sed_cards, whose entry names the reader function and the help text, and falls back
 * on the bed cards when it is not there. Readers take their words from the current line in order,
 * check them and store them at once, so where two cards touch the same setting the later one wins.
 * Checks that need more than one card are left to finish_sed_cards, which relies on the line
 * numbers and file lists the readers keep.
 */
#include "sediment/sediment_cards.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/card_values.h"
#include "core/file_names.h"
#include "model.h"
#include "platform/format.h"

namespace hov {

// Writes: every member of m.sed's SedimentSettings (defaults and option tables).
void SED_DEFAULTS(Model& m) { static_cast<SedimentSettings&>(m.sed) = SedimentSettings{}; }

// Only warns; the promise that the setting is unchanged holds because callers come here without
// having written it.
void sed_word_ignored(Model& m, std::string_view card, std::string_view word) {
  card_warning(m, card, "Unknown word " + std::string(fw::rtrim(word)) + " ignored, the setting is unchanged");
}

// Shows the lines one by one, then the place of the card, and hands the same text joined into one
// message to wait_and_stop. The card reader in m.run.cards is dereferenced, so this can be used
// only while cards are being read.
void sed_card_stop(Model& m, std::string_view card, const std::vector<std::string>& lines) {
  const RecordReader& r = *m.run.cards;
  std::string joined;
  for (const std::string& l : lines) {
    m.io.say_both(l);
    joined += l + "\n";
  }
  const std::string place =
      "Check card " + std::string(card) + " on line " + std::to_string(r.record_number()) + " of " + r.name();
  m.io.say_both(place);
  // The prompt goes to the console alone, while the error and its place go to both outputs.
  m.io.con.say("Press <RETURN> to continue");
  wait_and_stop(m.io, joined + place, r.name(), r.record_number());
}

// The code returned is the position of the word in the table, and that number is what the settings
// store. Reordering a table therefore changes the meaning of every code compared elsewhere, such
// as the 4 and 5 in read_formulation.
int sed_option_code(std::span<const std::string> table, std::string_view word, int width, int first) {
  const auto head = [width](std::string_view s) {
    // Both sides pass through this same cut: with width 3, EXNER and a card word EXNXX both become
    // EXN and match. A width of 0 or less compares whole words without their trailing blanks.
    if (width <= 0) return std::string(fw::rtrim(s));
    // Padding makes a short word differ from a longer entry: NE with a blank added is not NET.
    return fw::pad(s.substr(0, static_cast<std::size_t>(width)), static_cast<std::size_t>(width));
  };
  const std::string w = head(word);
  // The search starts at `first`, a negative value counting as 0. Empty entries are passed over so
  // that a blank word cannot select one, and if two entries share their leading characters the
  // lower code wins.
  for (std::size_t k = static_cast<std::size_t>(std::max(first, 0)); k < table.size(); ++k)
    if (!table[k].empty() && head(table[k]) == w) return static_cast<int>(k);
  return -1;
}

namespace {

// Sets `setting` to the code of the card's word, compared on `width` characters
// (0: whole word); a word in no entry keeps the setting and warns.
void read_option(Model& m, std::string_view card, std::span<const std::string> table, int width, int& setting,
                 int first = 1) {
  // The word is read even if it turns out to be unknown, since the warning has to quote it.
  const std::string word = card_text(m, card);
  const int code = sed_option_code(table, word, width, first);
  // Code 0 is a valid position when `first` allows it, so only a negative result means that
  // nothing matched.
  if (code >= 0) {
    setting = code;
  } else {
    sed_word_ignored(m, card, word);
  }
}

// Switch, strict form: the word ON switches on, a word beginning OFF switches off.
void switch_strict(Model& m, std::string_view card, bool& sw) {
  // Between the two accepted forms lies everything else, ONE for example, which warns and leaves
  // the switch as it was.
  const std::string word = card_text(m, card);
  if (word_is_on(word)) {
    sw = true;
  } else if (word_begins(word, "OFF")) {
    sw = false;
  } else {
    sed_word_ignored(m, card, word);
  }
}

// Switch, prefix form: a word beginning ON switches on (ONE too), one beginning OFF off.
void switch_prefix(Model& m, std::string_view card, bool& sw) {
  // Tested by its beginning only, so trailing characters after ON or OFF do not matter here,
  // unlike ON in the strict form.
  const std::string word = card_text(m, card);
  if (word_begins(word, "ON")) {
    sw = true;
  } else if (word_begins(word, "OFF")) {
    sw = false;
  } else {
    sed_word_ignored(m, card, word);
  }
}

// CALC_SEDIMENT_TRANSPORT: a word beginning ON switches transport on; nothing switches it off.
void read_transport_switch(Model& m, std::string_view card) {
  const std::string word = card_text(m, card);
  if (word_begins(word, "ON")) {
    m.sed.lsediment = true;
  } else if (word_begins(word, "OFF")) {
    // OFF gets its own warning because the word is known but has no effect: a run switched on by
    // an earlier card stays on.
    card_warning(m, card,
                 "Word " + std::string(fw::rtrim(word)) + " ignored, this card only switches sediment transport on");
  } else {
    sed_word_ignored(m, card, word);
  }
}

// SED_TRAN_FORMULATION: NET, A-D, EXNER on three characters; WATANABE and
// LUND_BRAX choose their formula (LUND_BRAX gives VAN_RIJN) and store EXNER.
void read_formulation(Model& m, std::string_view card) {
  auto& s = m.sed;
  const std::string word = card_text(m, card);
  // Three characters are enough to tell the entries apart, so a shortened or lengthened word with
  // the same beginning is accepted.
  int k = sed_option_code(s.formulationwords, word, 3);
  if (k < 0) {
    sed_word_ignored(m, card, word);
    // Falling back to the stored code lets the lines below run unchanged: a stored 1 or 3 passes
    // through min(k, 3) as it is and touches no formula.
    k = s.iformulation;
  }
  // Codes 4 and 5 are shorthand for a formulation plus a formula. They write isedform, which the
  // NET_TRANSPORT_CAPACITY card writes too, so the later of the two cards decides the formula.
  if (k == 4) s.isedform = 3;
  if (k == 5) s.isedform = 2;
  // Folds the shorthand codes into 3, so the rest of the program meets no formulation above 3.
  s.iformulation = std::min(k, 3);
  if (s.iformulation == 2) sed_card_stop(m, card, {"ERROR: A-D model is currently not supported in the inline model"});
}

// CONCENTRATION_PROFILE: a word in no entry counts as EXPONENTIAL.
void read_profile(Model& m, std::string_view card) {
  auto& s = m.sed;
  const std::string word = card_text(m, card);
  // Set before the lookup, so an unknown word ends with profile 1 and not with the profile of an
  // earlier card.
  s.iconcprof = 1;
  const int k = sed_option_code(s.profilewords, word, 3);
  if (k >= 0) {
    s.iconcprof = k;
  } else {
    card_warning(m, card, "Unknown word " + std::string(fw::rtrim(word)) + " ignored, EXPONENTIAL is used");
  }
  // Profiles 1 and 3 share one way of finding the correction factor and the others use the second.
  // This also replaces the 0 stored by TOTAL_LOAD_CORR_FACTOR_CONSTANT, so that card has to come
  // after this one to take effect.
  s.ibtk = s.iconcprof == 1 || s.iconcprof == 3 ? 1 : 2;
}

void read_inflow_bc(Model& m, std::string_view card) {
  auto& s = m.sed;
  const std::string word = card_text(m, card);
  // Compared as a whole word, unlike the option tables: only trailing blanks are dropped, and
  // CLEAR alone is unknown.
  const std::string_view w = fw::rtrim(word);
  if (w == "CLEAR_WATER") {
    s.iinflowbc = 1;
    // Clear water has no code of its own: it is the capacity condition with a factor of 0.
    // SED_INFLOW_LOAD multiplies the rates of the sediment flux strings by the same factor, so a
    // change here reaches them too.
    s.inflowfac = 0.0f;
  } else if (w == "INFLOW_RATE") {
    // With code 2 the open boundaries take their load from sedinrate and no longer use inflowfac,
    // which still scales the flux strings.
    s.iinflowbc = 2;
  } else if (w == "CAPACITY") {
    s.iinflowbc = 1;
  } else {
    sed_word_ignored(m, card, word);
  }
}

// ADAPTATION_LENGTH_TOTAL: -1 selects MAX_BED_SUSP_LENGTH, -2 or below
// WGHT_AVG_BED_SUSP_LENGTH (the negative value is kept); a positive value is a
// constant length of at least 0.1 m. Any other value (0, -0.5, -1.5) is neither a
// selector nor a length and is refused.
void read_adapt_length_total(Model& m, std::string_view card) {
  auto& s = m.sed;
  const float len = card_real(m, card);
  // Stored before the choice so that the selectors keep their negative number; only a real length
  // is written again below.
  s.adaptlent = len;
  // A tolerance is used instead of equality: -1.05 and -0.95 both count as -1, while -1.5 falls
  // through to the refusal.
  if (std::fabs(len + 1.0f) < 0.1f) {
    s.iadapttot = 5;
  } else if (len < -1.9f) {
    // The bound sits just above -2 to absorb rounding, so -2 and -7 both select this method.
    s.iadapttot = 6;
  } else {
    if (!(len > 0.0f))
      card_refuse(m, card,
                  "must be a positive length, or -1 or -2 (or below) to choose a method (it is " + card_number(len) +
                      ")");
    s.iadapttot = 1;
    // A length of 0.02 m is raised to 0.1 m, which keeps the adaptation length away from zero.
    s.adaptlent = std::max(len, 0.1f);
  }
}

// ADAPTATION_LENGTH_BED: a negative value, or any value once DEPTH_DEPENDANT
// is chosen, is a depth factor.
void read_adapt_length_bed(Model& m, std::string_view card) {
  auto& s = m.sed;
  const float len = card_real(m, card);
  s.adaptlenb = len;
  // The result depends on the order of the cards. A plain 50 is a length in metres, but after a
  // card that has set method 5 the same 50 is a depth factor.
  if (len < 0.0f || s.iadaptbed == 5) {
    s.adaptlenb = std::fabs(len);
    s.iadaptbed = 5;
    // Only the factor has a lower limit: -0.05 stores 0.05 in adaptlenb and 0.1 in adaptdepthb.
    s.adaptdepthb = std::max(std::fabs(len), 0.1f);
  } else {
    // A length of zero or more also selects the constant length, replacing whatever other method
    // was chosen before it.
    s.iadaptbed = 1;
  }
}

// ADAPTATION_COEFF_SUSPENDED: 2 ARMANINI_DISILVIO, 1 LIN.
void read_adapt_selector(Model& m, std::string_view card) {
  // The numbers on the card are not the stored codes and run the other way round: 2 becomes 5 and
  // 1 becomes 6.
  const int n = card_int(m, card);
  if (n == 2) {
    m.sed.iadaptsusp = 5;
  } else if (n == 1) {
    m.sed.iadaptsusp = 6;
  } else {
    card_warning(m, card, "Selector " + std::to_string(n) + " ignored, the setting is unchanged");
  }
}

void read_slope_coefficient(Model& m, std::string_view card) {
  m.sed.slopecoef = card_real(m, card);
  // Negative values fall under this limit as well. A larger coefficient does not switch the term
  // back on; that takes a USE_BEDSLOPE card after this one.
  if (m.sed.slopecoef < 0.0001f) m.sed.lusebedslope = false;
}

// A positive real; anything else is refused.
float positive(Model& m, std::string_view card, const char* what) {
  const float v = card_real(m, card);
  // Written as a negated comparison so that a value that is not a number is caught too, since v <=
  // 0 would be false for it.
  if (!(v > 0.0f)) card_error(m, card, std::string(what) + " must be positive");
  return v;
}

// An iteration limit of at least 1.
int iterations(Model& m, std::string_view card) {
  const int n = card_int(m, card);
  // A limit of 0 would leave the loops it governs without a single pass.
  if (n < 1) card_error(m, card, "The iteration limit must be at least 1");
  return n;
}

void read_density(Model& m, std::string_view card) {
  m.sed.rhosed = positive(m, card, "The sediment density");
  // The line number serves two ends in finish_sed_cards: it tells the user where to look, and a
  // value other than 0 shows that the card was given. The comparison with the water density waits
  // until then, as this reader looks at the grain density alone.
  m.sed.rhosedline = static_cast<int>(m.run.cards->record_number());
}

void read_porosity(Model& m, std::string_view card) {
  const float p = card_real(m, card);
  // Zero is allowed, a bed without pores, but 1 is not, as it would leave no solid material in the
  // bed.
  if (!(p >= 0.0f && p < 1.0f)) card_error(m, card, "The porosity must lie in [0, 1)");
  m.sed.porosity = p;
}

void read_correction_constant(Model& m, std::string_view card) {
  const float b = card_real(m, card);
  // Zero has to be excluded because concentrations are divided by the correction factor, as in the
  // storage sums of SED_BALANCE.
  if (!(b > 0.0f && b <= 1.0f)) card_error(m, card, "The total-load correction factor must lie in (0, 1]");
  m.sed.btkconst = b;
  // Code 0 puts the constant in place of the profile; a CONCENTRATION_PROFILE card further down
  // sets the code again and leaves btkconst unused.
  m.sed.ibtk = 0;
}

void read_repose(Model& m, std::string_view card) {
  const float a = card_real(m, card);
  // Both ends are excluded: at 0 no slope could stand, and at 90 degrees the tangent has no finite
  // value.
  if (!(a > 0.0f && a < 90.0f)) card_error(m, card, "The angle of repose must lie between 0 and 90 degrees");
  m.sed.repose = a;
}

void read_schmidt(Model& m, std::string_view card) {
  m.sed.schmidt = positive(m, card, "The Schmidt number");
  // This card and SEDIMENT_CONSTANT_MIX_COEFF exclude each other through one flag, so whichever
  // comes last decides how mixing is found.
  m.sed.lconstmix = false;
}

void read_constant_mixing(Model& m, std::string_view card) {
  const float v = card_real(m, card);
  // Zero is accepted here, meaning no mixing, whereas the Schmidt number must be above zero
  // because it is a divisor.
  if (!(v >= 0.0f)) card_error(m, card, "The mixing coefficient must not be negative");
  m.sed.constmix = v;
  m.sed.lconstmix = true;
}

// A cell-string card: a file (every string of the kind is read from the last
// card's file) and one more group path.
void read_cell_string(Model& m, std::string_view card, std::string& file, std::vector<std::string>& files,
                      std::vector<std::string>& paths, int& count) {
  // A blank file word means the model parameters file (resolved when the strings are read).
  const std::string named = card_text(m, card);
  // Overwritten by each card, which is how the last card's file comes to serve all strings of its
  // kind. An empty name stands for a blank word.
  file = named.find_first_not_of(' ') == std::string::npos ? std::string() : in_card_folder(m, named);
  paths.push_back(card_text(m, card));
  // The file of every card is kept beside its path so that unread_files can later name those that
  // lost out to the last one.
  files.push_back(file);
  // A blank word is not listed here, since it names no file of its own.
  if (!file.empty()) m.run.inputfiles.push_back(file);
  // The paths, the files and the count grow together by one per card and have to stay in step.
  ++count;
}

void read_adapt_dataset(Model& m, std::string_view card) {
  // The file word comes first on the line and the path second, so these two reads cannot be
  // swapped. The method is not changed here: SPATIAL_LENGTH still has to be chosen with
  // ADAPTATION_METHOD_TOTAL.
  m.sed.adlenfile = in_card_folder(m, card_text(m, card));
  m.sed.adlenpath = card_text(m, card);
  m.run.inputfiles.push_back(m.sed.adlenfile);
}

// Shared by the height, period and direction cards. Any one of them switches constant waves on,
// and the values not given keep what they had.
void set_wave(Model& m, float& value, float v) {
  value = v;
  m.sed.lwaveconst = true;
}

// SED_TRAN_CALC_INTERVAL, MORPH_UPDATE_INTERVAL: known, their values are not read.
void read_interval(Model& m, std::string_view card) {
  // The value on the line is left unread, so whatever stands there raises no error of its own.
  card_warning(m, card, "The card is ignored: sediment transport and bed change use the flow time step");
}

// A card whose one real value is the setting.
template <float SedimentSettings::*member>
void read_real(Model& m, std::string_view card) {
  // The setting is a template argument, so each instance is a plain function that fits the reader
  // column of the table without a lambda. No range is checked.
  m.sed.*member = card_real(m, card);
}

// A card whose one real value is the setting and must not be negative (a scale
// factor: a negative one turns the transport or the bed change around).
template <float SedimentSettings::*member>
void read_not_negative(Model& m, std::string_view card) {
  const float v = card_real(m, card);
  // Zero passes and turns the scaled quantity off; for morfac, SED_BALANCE then divides by 1
  // instead.
  if (v < 0.0f) card_refuse(m, card, "must not be negative (it is " + card_number(v) + ")");
  m.sed.*member = v;
}

// The sediment cards of transport, formulas, adaptation, waves, avalanching,
// inflow and numerics. Card names are compared exactly (case-sensitive, at full length).
const TopicCard sed_cards[] = {
    // Transport and formulas.
    {{"CALC_SEDIMENT_TRANSPORT"}, read_transport_switch,
     {"ON", [](const Model& m) { return card_shown(m.sed.lsediment); },
      "Sediment transport and bed change; a word beginning with ON switches them on, no word off.", nullptr,
      "Transport and formulas"}},
    {{"SED_TRAN_FORMULATION"}, read_formulation,
     {"word", [](const Model& m) { return card_shown_word(m.sed.formulationwords, m.sed.iformulation); },
      "The transport formulation, on the first three characters: NET or EXNER; A-D stops the run; WATANABE is EXNER "
      "with the WATANABE formula, LUND_BRAX EXNER with VAN_RIJN.",
      [](const Model& m) { return card_words(m.sed.formulationwords); }}},
    {{"NET_TRANSPORT_CAPACITY", "TRANSPORT_FORMULA"},
     [](Model& m, std::string_view c) { read_option(m, c, m.sed.formulawords, 2, m.sed.isedform); },
     {"word", [](const Model& m) { return card_shown_word(m.sed.formulawords, m.sed.isedform); },
      "The transport capacity formula (the first two characters count).",
      [](const Model& m) { return card_words(m.sed.formulawords); }}},
    {{"CONCENTRATION_PROFILE"}, read_profile,
     {"word", [](const Model& m) { return card_shown_word(m.sed.profilewords, m.sed.iconcprof); },
      "The vertical concentration profile of the total-load correction factor (the first three characters count; an "
      "unknown word gives EXPONENTIAL).", [](const Model& m) { return card_words(m.sed.profilewords); }}},
    {{"TOTAL_LOAD_CORR_FACTOR_CONSTANT"}, read_correction_constant,
     {"real, above 0 and at most 1", "from the profile",
      "A constant total-load correction factor instead of the profile's table."}},
    {{"SED_TRAN_CALC_INTERVAL", "MORPH_UPDATE_INTERVAL"}, read_interval,
     {"anything", "", "Accepted with a warning: transport and bed change use the flow time step."}, kCardRepeats},  // no value kept
    {{"BED_LOAD_SCALE_FACTOR"}, read_not_negative<&SedimentSettings::bedscale>,
     {"real, not negative", [](const Model& m) { return card_shown(m.sed.bedscale); }, "Scales the bed load."}},
    {{"SUSP_LOAD_SCALE_FACTOR"}, read_not_negative<&SedimentSettings::suspscale>,
     {"real, not negative", [](const Model& m) { return card_shown(m.sed.suspscale); }, "Scales the suspended load."}},
    {{"MORPH_ACCEL_FACTOR"}, read_not_negative<&SedimentSettings::morfac>,
     {"real, not negative", [](const Model& m) { return card_shown(m.sed.morfac); }, "Speeds the bed change up by this factor."}},
    {{"CALC_MORPH_DURING_RAMP"}, [](Model& m, std::string_view c) { switch_prefix(m, c, m.sed.lmorphramp); },
     {"ON or OFF", [](const Model& m) { return card_shown(m.sed.lmorphramp); },
      "Bed change during the ramp (a word beginning with ON switches it on)."}},
    {{"GLOBAL_SEDIMENT_BUDGET", "GLOBAL_SEDIMENT_BALANCE"},
     [](Model& m, std::string_view c) { switch_prefix(m, c, m.sed.lsedbal); },
     {"ON or OFF", [](const Model& m) { return card_shown(m.sed.lsedbal); },
      "The sediment mass balance in the diagnostics file (a word beginning with ON switches it on)."}},
    {{"SEDIMENT_COUPLING"}, [](Model& m, std::string_view c) { switch_strict(m, c, m.sed.lsedcouple); },
     {"ON or OFF", [](const Model& m) { return card_shown(m.sed.lsedcouple); },
      "With several sizes, the sediment iteration lines also show the change of the bed fractions."}},
    {{"SEDIMENT_MAX_ITER", "SEDIMENT_MAX_ITERATIONS"},
     [](Model& m, std::string_view c) { m.sed.sedmaxit = iterations(m, c); },
     {"integer", [](const Model& m) { return card_shown(m.sed.sedmaxit); }, "The most iterations of a sediment step."}},

    // Material.
    {{"SEDIMENT_DENSITY"}, read_density,
     {"real, kg/m^3", [](const Model& m) { return card_shown(m.sed.rhosed); },
      "The density of the grains; must exceed the water's.", nullptr, "Material"}},
    {{"SEDIMENT_POROSITY"}, read_porosity,
     {"real, 0 to below 1", [](const Model& m) { return card_shown(m.sed.porosity); }, "The porosity of the bed."}},
    {{"SEDIMENT_COREY_SHAPE_FACTOR"}, read_real<&SedimentSettings::coreysf>,
     {"real", [](const Model& m) { return card_shown(m.sed.coreysf); },
      "The Corey shape factor of the grains (the WU fall velocity)."}},
    {{"A_COEFFICIENT_WATANABE"}, read_real<&SedimentSettings::awatanabe>,
     {"real", [](const Model& m) { return card_shown(m.sed.awatanabe); }, "The coefficient A of the WATANABE formula."}},
    {{"SCHMIDT_NUMBER"}, read_schmidt,
     {"real", [](const Model& m) { return card_shown(m.sed.schmidt); },
      "The Schmidt number: the sediment mixing coefficient is the eddy viscosity divided by it."}},
    {{"SEDIMENT_CONSTANT_MIX_COEFF"}, read_constant_mixing,
     {"real, m^2/s", "none", "A constant sediment mixing coefficient instead of the Schmidt number."}},

    // Bed slope and avalanching.
    {{"USE_AVALANCHING"}, [](Model& m, std::string_view c) { switch_strict(m, c, m.sed.lavalanche); },
     {"ON or OFF", [](const Model& m) { return card_shown(m.sed.lavalanche); },
      "Avalanching: slopes steeper than the angle of repose slide.", nullptr, "Bed slope and avalanching"}},
    {{"REPOSE_ANGLE"}, read_repose,
     {"real, degrees", [](const Model& m) { return card_shown(m.sed.repose); }, "The angle of repose."}},
    {{"AVALANCHE_MAXIMUM_ITERATIONS", "AVALANCHE_MAX_ITERATIONS"},
     [](Model& m, std::string_view c) { m.sed.avalmaxit = iterations(m, c); },
     {"integer", [](const Model& m) { return card_shown(m.sed.avalmaxit); }, "The most avalanching passes of a step."}},
    {{"SLOPE_COEFFICIENT"}, read_slope_coefficient,
     {"real", [](const Model& m) { return card_shown(m.sed.slopecoef); },
      "The coefficient of the bed-slope term; below 0.0001 it switches the term off."}},
    {{"USE_BEDSLOPE"}, [](Model& m, std::string_view c) { switch_strict(m, c, m.sed.lusebedslope); },
     {"ON or OFF", [](const Model& m) { return card_shown(m.sed.lusebedslope); },
      "The bed-slope term of the transport."}},

    // Inflow and cell strings.
    {{"SEDIMENT_INFLOW_BC"}, read_inflow_bc,
     {"word: `CAPACITY`, `CLEAR_WATER`, `INFLOW_RATE`", "CAPACITY",
      "The sediment at inflow boundaries: the capacity times the loading factor, clear water (factor 0), or the given "
      "transport rate.", nullptr, "Inflow and cell strings"}},
    {{"SEDIMENT_INFLOW_TRANSPORT_RATE"}, read_real<&SedimentSettings::sedinrate>,
     {"real, m^2/s", [](const Model& m) { return card_shown(m.sed.sedinrate); },
      "The transport rate of `SEDIMENT_INFLOW_BC INFLOW_RATE`."}},
    {{"SEDIMENT_INFLOW_LOADING_FACTOR"}, read_real<&SedimentSettings::inflowfac>,
     {"real", [](const Model& m) { return card_shown(m.sed.inflowfac); },
      "The share of the capacity that inflow carries."}},
    {{"SEDIMENT_SOURCE_CELLSTRING"},
     [](Model& m, std::string_view c) {
       auto& s = m.sed;
       // The source strings fill their own set of members, apart from the flux strings, so the
       // last-file rule applies to each kind separately.
       read_cell_string(m, c, s.sedsrcfile, s.sedsrcfiles, s.sedsrcpath, s.nsedsrcstr);
     },
     {"file (blank: the parameters file), path", "none",
      "A sediment source cell string; read, not applied (a run with one warns). Repeat the card for more strings; all "
      "are read from the last card's file."},
     kCardRepeats},
    {{"SEDIMENT_FLUX_CELLSTRING"},
     [](Model& m, std::string_view c) {
       auto& s = m.sed;
       // The count raised here is the number of strings that SED_INFLOW_LOAD goes through in each
       // sediment step.
       read_cell_string(m, c, s.sedfluxfile, s.sedfluxfiles, s.sedfluxpath, s.nsedfluxstr);
     },
     {"file (blank: the parameters file), path", "none",
      "A cell string with a sediment inflow rate per size. Repeat the card for more strings; all are read from the "
      "last card's file."},
     kCardRepeats},

    // Waves.
    {{"WAVE_INDUCED_SED_TRANS", "WAVE-INDUCED_SED_TRANS"},
     [](Model& m, std::string_view c) { switch_strict(m, c, m.sed.wavesed); },
     {"ON or OFF", [](const Model& m) { return card_shown(m.sed.wavesed); }, "Wave-induced sediment transport.",
      nullptr, "Waves"}},
    {{"ONSHORE_SED_TRANS_SCALE_FACTOR"}, read_real<&SedimentSettings::onshorefac>,
     {"real", [](const Model& m) { return card_shown(m.sed.onshorefac); }, "Scales the onshore wave-induced transport."}},
    {{"OFFSHORE_SED_TRANS_SCALE_FACTOR"}, read_real<&SedimentSettings::offshorefac>,
     {"real", [](const Model& m) { return card_shown(m.sed.offshorefac); },
      "Scales the offshore wave-induced transport."}},
    {{"ROLLER_SED_TRANS_SCALE_FACTOR"}, read_real<&SedimentSettings::rollerfac>,
     {"real", [](const Model& m) { return card_shown(m.sed.rollerfac); }, "Scales the transport by the surface roller."}},
    {{"UNDERTOW_SED_TRANS_SCALE_FACTOR"}, read_real<&SedimentSettings::undertowfac>,
     {"real", [](const Model& m) { return card_shown(m.sed.undertowfac); }, "Scales the transport by the undertow."}},
    {{"WAVE_ASYM_SED_TRANS_SCALE_FACTOR"}, read_real<&SedimentSettings::asymfac>,
     {"real", [](const Model& m) { return card_shown(m.sed.asymfac); }, "Scales the transport by wave asymmetry."}},
    {{"CONSTANT_WAVE_HEIGHT"}, [](Model& m, std::string_view c) { set_wave(m, m.sed.waveconsth, card_real(m, c)); },
     {"real, m", [](const Model& m) { return card_shown(m.sed.waveconsth); },
      "Constant waves for a flow run without a wave model: their height."}},
    {{"CONSTANT_WAVE_PERIOD"}, [](Model& m, std::string_view c) { set_wave(m, m.sed.waveconstt, card_real(m, c)); },
     {"real, s", [](const Model& m) { return card_shown(m.sed.waveconstt); }, "Constant waves: their period."}},
    {{"CONSTANT_WAVE_DIRECTION"},
     [](Model& m, std::string_view c) { set_wave(m, m.sed.waveconstdir, card_real(m, c)); },
     {"real, degrees", [](const Model& m) { return card_shown(m.sed.waveconstdir); },
      "Constant waves: their direction."}},

    // Adaptation methods and coefficients.
    {{"ADAPTATION_METHOD_TOTAL"},
     [](Model& m, std::string_view c) { read_option(m, c, m.sed.adapttotwords, 0, m.sed.iadapttot); },
     {"word", [](const Model& m) { return card_shown_word(m.sed.adapttotwords, m.sed.iadapttot); },
      "How the total-load adaptation length is found (the whole word counts).",
      [](const Model& m) { return card_words(m.sed.adapttotwords); }, "Adaptation"}},
    {{"ADAPTATION_METHOD_SUSPENDED"},
     [](Model& m, std::string_view c) { read_option(m, c, m.sed.adaptsuspwords, 0, m.sed.iadaptsusp); },
     {"word", [](const Model& m) { return card_shown_word(m.sed.adaptsuspwords, m.sed.iadaptsusp); },
      "How the suspended-load adaptation is found (the whole word counts).",
      [](const Model& m) { return card_words(m.sed.adaptsuspwords); }}},
    {{"ADAPTATION_METHOD_BED"},
     [](Model& m, std::string_view c) { read_option(m, c, m.sed.adaptbedwords, 0, m.sed.iadaptbed); },
     {"word", [](const Model& m) { return card_shown_word(m.sed.adaptbedwords, m.sed.iadaptbed); },
      "How the bed-load adaptation length is found (the whole word counts).",
      [](const Model& m) { return card_words(m.sed.adaptbedwords); }}},
    {{"ADAPTATION_COEFFICIENT_SUSPENDED"},
     [](Model& m, std::string_view c) { m.sed.adaptcoefs = std::max(card_real(m, c), 0.0f); },
     {"real", [](const Model& m) { return card_shown(m.sed.adaptcoefs); },
      "The suspended-load adaptation coefficient (CONSTANT_ALPHA)."}},
    {{"ADAPTATION_COEFF_SUSPENDED", "ADAPTATION_COEFF_METHOD_SUSP"}, read_adapt_selector,
     {"integer 1 or 2", "none", "2 selects ARMANINI_DISILVIO, 1 LIN for the suspended-load adaptation."}},
    {{"ADAPTATION_LENGTH_TOTAL"}, read_adapt_length_total,
     {"real, m", [](const Model& m) { return card_shown(m.sed.adaptlent); },
      "The total-load adaptation length, positive (at least 0.1 m is used); -1 selects MAX_BED_SUSP_LENGTH, -2 or "
      "below WGHT_AVG_BED_SUSP_LENGTH; any other value is refused."}},
    {{"ADAPTATION_LENGTH_BED"}, read_adapt_length_bed,
     {"real, m", [](const Model& m) { return card_shown(m.sed.adaptlenb); },
      "The bed-load adaptation length; a negative value (or any value with DEPTH_DEPENDANT) is a factor of the depth."}},
    {{"ADAPTATION_DEPTH_FACTOR_BED"},
     [](Model& m, std::string_view c) {
       // The sign is dropped and the factor is at least 0.1, as for a negative
       // ADAPTATION_LENGTH_BED.
       m.sed.adaptdepthb = std::max(std::fabs(card_real(m, c)), 0.1f);
       // From here on a positive ADAPTATION_LENGTH_BED is also taken as a depth factor, because
       // that reader tests for this code.
       m.sed.iadaptbed = 5;
     },
     {"real", [](const Model& m) { return card_shown(m.sed.adaptdepthb); },
      "The bed-load adaptation length as this factor of the depth (DEPTH_DEPENDANT)."}},
    {{"ADAPTATION_LENGTH_SUSPENDED"}, read_real<&SedimentSettings::adaptlens>,
     {"real, m", [](const Model& m) { return card_shown(m.sed.adaptlens); }, "The suspended-load adaptation length."}},
    {{"ADAPTATION_LENGTH_DATASET"}, read_adapt_dataset,
     {"file, path", "none", "The total-load adaptation length per cell, from a dataset (SPATIAL_LENGTH)."}},
    {{"ADAPTATION_EROS_LENGTH_TOTAL"}, read_real<&SedimentSettings::adapterost>,
     {"real, m", [](const Model& m) { return card_shown(m.sed.adapterost); },
      "The total-load adaptation length under erosion (CONSTANT_EROS_DEPO_LENGTH)."}},
    {{"ADAPTATION_EROS_LENGTH_BED"}, read_real<&SedimentSettings::adapterosb>,
     {"real, m", [](const Model& m) { return card_shown(m.sed.adapterosb); },
      "The bed-load adaptation length under erosion."}},
    {{"ADAPTATION_EROS_LENGTH_SUSPENDED"}, read_real<&SedimentSettings::adapteross>,
     {"real, m", [](const Model& m) { return card_shown(m.sed.adapteross); },
      "The suspended-load adaptation length under erosion."}},
    {{"ADAPTATION_DEPO_LENGTH_TOTAL"}, read_real<&SedimentSettings::adaptdepot>,
     {"real, m", [](const Model& m) { return card_shown(m.sed.adaptdepot); },
      "The total-load adaptation length under deposition."}},
    {{"ADAPTATION_DEPO_LENGTH_BED"}, read_real<&SedimentSettings::adaptdepob>,
     {"real, m", [](const Model& m) { return card_shown(m.sed.adaptdepob); },
      "The bed-load adaptation length under deposition."}},
    {{"ADAPTATION_DEPO_LENGTH_SUSPENDED"}, read_real<&SedimentSettings::adaptdepos>,
     {"real, m", [](const Model& m) { return card_shown(m.sed.adaptdepos); },
      "The suspended-load adaptation length under deposition."}},
    {{"ADAPTATION_TIME_TOTAL"},
     [](Model& m, std::string_view c) {
       const float t = card_real(m, c);
       // The negated test refuses zero, negative values and anything that is not a number.
       if (!(t > 0.0f)) card_refuse(m, c, "must be a positive time in seconds (it is " + card_number(t) + ")");
       m.sed.adapttimet = t;
       // The total-load time selects its method by itself. The bed and suspended times below only
       // store a value, so their methods need the ADAPTATION_METHOD cards.
       m.sed.iadapttot = 2;
     },
     {"real, s, positive", [](const Model& m) { return card_shown(m.sed.adapttimet); },
      "The total-load adaptation time; selects CONSTANT_TIME."}},
    {{"ADAPTATION_TIME_BED"}, read_real<&SedimentSettings::adapttimeb>,
     {"real, s", [](const Model& m) { return card_shown(m.sed.adapttimeb); }, "The bed-load adaptation time."}},
    {{"ADAPTATION_TIME_SUSPENDED"}, read_real<&SedimentSettings::adapttimes>,
     {"real, s", [](const Model& m) { return card_shown(m.sed.adapttimes); }, "The suspended-load adaptation time."}},
};

}  // namespace

// Reads: the card's line of the card file. Writes: the setting(s) of the card
// in m.sed and m.run.inputfiles for the files the run will read.
void SED_CARDS(Model& m, std::string& cardname, bool& foundcard) {
  // Called with one card name at a time; foundcard tells the caller whether either table knew it.
  read_topic_card(m, sed_cards, cardname, foundcard);
  // The bed cards are tried only when the first table has no match, so a name present in both
  // would be served by sed_cards.
  if (!foundcard) read_topic_card(m, sediment_bed_cards(), cardname, foundcard);
}

namespace {

// Names the files of a cell-string card that are not its last card's file.
void unread_files(Model& m, const char* card, const std::string& file, const std::vector<std::string>& files) {
  // Collects first and reports afterwards, so a file named on several cards is reported once: with
  // A, B, A, C and C the last file, A and B get one warning each.
  std::vector<std::string> named;
  for (const std::string& f : files)
    if (f != file && std::find(named.begin(), named.end(), f) == named.end()) named.push_back(f);
  for (const std::string& f : named)
    m.io.say_both(std::string("WARNING: Every ") + card + " string is read from the last such card's file " + file +
                  ": the file " + f + " will not be read");
}

}  // namespace

// Reads: lsediment, rhosed, rhosedline, the cell-string files (m.sed), rhow
// (m.flow), cardfile.
void finish_sed_cards(Model& m) {
  // Works on the finished settings, because neither the last cell-string file nor the final
  // densities are known while cards are still coming in.
  const auto& s = m.sed;
  unread_files(m, "SEDIMENT_FLUX_CELLSTRING", s.sedfluxfile, s.sedfluxfiles);
  unread_files(m, "SEDIMENT_SOURCE_CELLSTRING", s.sedsrcfile, s.sedsrcfiles);
  // A run without sediment transport is checked only if it gave a density card; a line number of 0
  // means that it did not.
  if (!s.lsediment && s.rhosedline == 0) return;
  // Equal densities fail as well, since grains without any excess weight would leave nothing for
  // the submerged density in the formulas.
  if (s.rhosed > m.flow.rhow) return;
  std::string message = "ERROR: The sediment density " + std::string(fw::F(s.rhosed, 0, 1)) +
                        " kg/m^3 must be above the water density " + std::string(fw::F(m.flow.rhow, 0, 1)) + " kg/m^3";
  if (s.rhosedline > 0) {
    message += ": card SEDIMENT_DENSITY on line " + std::to_string(s.rhosedline) + " of " + m.run.cardfile;
  } else {
    message += ": card file " + m.run.cardfile;
  }
  fatal(m.io, message, m.run.cardfile, s.rhosedline);
}

std::vector<CardEntry> sed_card_entries() {
  // The entries follow the order in which SED_CARDS searches, this table first and the bed cards
  // after it, so a listing built from them agrees with the lookup.
  std::vector<CardEntry> entries = card_entries(sed_cards);
  // The entries are moved out of a list made just for this loop, so the bed card table itself is
  // left intact.
  for (CardEntry& e : card_entries(sediment_bed_cards())) entries.push_back(std::move(e));
  return entries;
}

}  // namespace hov
