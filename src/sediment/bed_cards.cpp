// The sediment cards of grain sizes, size classes, fall velocities, bed
// composition, percentile datasets, hard bottom, tracer and bed layers.
#include <algorithm>
#include <string>

#include "core/card_values.h"
#include "core/dataset_cards.h"
#include "core/file_names.h"
#include "core/numeric_helpers.h"
#include "model.h"
#include "platform/format.h"
#include "sediment/grain_sizes.h"
#include "sediment/sediment_cards.h"

namespace hov {

namespace {

// Size classes are labelled "01" to "99" in dataset names.
constexpr int kMaxClasses = 99;

// A list count of at least 1 (at most 99 classes where the list is one per class).
int list_count(Model& m, std::string_view card, bool per_class) {
  // The count stands ahead of the values on the card, so this call has to come before read_list.
  const int n = card_int(m, card);
  if (n < 1) card_error(m, card, "The number of values must be at least 1");
  if (per_class && n > kMaxClasses) card_error(m, card, "At most 99 size classes can be used");
  return n;
}

// n values of the card's line into a list re-created at that count.
void read_list(Model& m, std::string_view card, int n, Array1<float>& list) {
  list.assign(n);
  // Values are taken from the card one after another, so the position on the card becomes the
  // index, counted from 1.
  for (int k = 1; k <= n; ++k) list(k) = card_real(m, card);
}

// The coarsest gravel (mm): the transport formulas are made for sand and gravel.
constexpr float kCoarsestGravel = 64.0f;

// A grain size coarser than gravel warns (once per card): the value is in mm, and a
// size in micrometres or a boulder's is more likely a slip than the bed meant.
void doubt_coarse(Model& m, std::string_view card, float d, std::string_view verb) {
  // The verb fits the message to its caller: single_size passes "is" for its one value,
  // check_sizes passes "holds" for a list.
  card_doubt(m, card,
             std::string(verb) + " " + card_number(d) + " mm, coarser than gravel (at most " +
                 card_number(kCoarsestGravel) +
                 " mm): grain sizes are given in millimetres, and the transport formulas are made for sand and "
                 "gravel");
}

// Grain sizes must be positive.
void check_sizes(Model& m, std::string_view card, const Array1<float>& list) {
  // Written as a negated comparison so that NaN is refused too; d <= 0 would let it through. Zero
  // is refused as well, which for class limits means the lowest limit must lie above 0.
  for (float d : list)
    if (!(d > 0.0f)) card_error(m, card, "Grain sizes must be positive");
  // A separate loop, so the whole list is tested for positive values before a doubt is raised. The
  // list 2, 70, 90 reports 70 and leaves 90 unmentioned.
  for (float d : list)
    if (d > kCoarsestGravel) {
      doubt_coarse(m, card, d, "holds");
      return;
    }
}

// The stop of a class list whose count is below the number of classes already set.
[[noreturn]] void classes_defined_incorrectly(Model& m, std::string_view card, bool name_card) {
  std::vector<std::string> lines{"Number of sediment classes is defined incorrectly"};
  if (name_card) lines.emplace_back(" Check card: SEDIMENT_SIZE_CLASS_DIAMETER");
  // This call must not return: the function is declared [[noreturn]], and its callers go on to
  // overwrite the lists without a test of their own.
  sed_card_stop(m, card, lines);
}

// CONSTANT_GRAIN_SIZE, SEDIMENT_GRAIN_SIZE, TRANSPORT_GRAIN_SIZE: one size, mm on the card, m kept.
float single_size(Model& m, std::string_view card) {
  auto& s = m.sed;
  const float d = card_real(m, card);
  if (!(d > 0.0f)) card_error(m, card, "Grain sizes must be positive");
  if (d > kCoarsestGravel) doubt_coarse(m, card, d, "is");
  // A single-size card that follows a class list takes the model back to one class; count, flag,
  // diameter and limits change together so that they keep agreeing.
  s.nsed = 1;
  s.singlesize = true;
  // Stored in metres, while the size-class lists stay in millimetres until the set-up: 0.25 on the
  // card becomes 0.00025 here. Code that reads diam before the set-up must know which kind of card
  // filled it.
  s.diam.assign(1, d / 1000.0f);
  s.dlim.clear();  // one size is no class list
  // Returned in millimetres as on the card, not in the metres that diam holds.
  return d;
}

// The three single-size cards share single_size and differ in the median-size flags they touch.
// This one turns vard50 off, marks the size as constant through lconstd50 and withdraws ld50dset.
void read_constant_size(Model& m, std::string_view card) {
  single_size(m, card);
  m.sed.vard50 = false;
  m.sed.lconstd50 = true;
  m.sed.ld50dset = false;
}

// Turns vard50 off but leaves lconstd50, ltransd50 and ld50dset as earlier cards set them.
void read_sediment_size(Model& m, std::string_view card) {
  single_size(m, card);
  m.sed.vard50 = false;
}

// The counterpart of read_constant_size: vard50 goes on, so the median size may vary between cells
// while the transport uses this one size.
void read_transport_size(Model& m, std::string_view card) {
  single_size(m, card);
  m.sed.vard50 = true;
  m.sed.ltransd50 = true;
  m.sed.ld50dset = false;
}

// Counts of 1, 0 or below all become one class. Neither singlesize nor the diameters change here;
// the number then serves as the lower bound that SEDIMENT_SIZE_CLASS_DIAMETERS and
// SEDIMENT_SIZE_CLASS_FRACTIONS check their own counts against.
void read_class_number(Model& m, std::string_view card) {
  const int n = card_int(m, card);
  if (n > kMaxClasses) card_error(m, card, "At most 99 size classes can be used");
  m.sed.nsed = n >= 2 ? n : 1;
}

// MULTIPLE_GRAIN_SIZES n d1..dn (sorted) and SEDIMENT_SIZE_CLASS_DIAMETERS n
// d1..dn (card order, at least as many as the classes already set): the class
// diameters (mm) and the limits from them.
void read_diameter_list(Model& m, std::string_view card, bool sorted) {
  auto& s = m.sed;
  const int n = list_count(m, card, true);
  // Tested before s.diam is replaced. With nsed = 5 a list of 4 sizes stops here, and a list of 6
  // passes and raises nsed to 6. The sorted card skips the test and may lower the count.
  if (!sorted && n < s.nsed) classes_defined_incorrectly(m, card, true);
  read_list(m, card, n, s.diam);
  check_sizes(m, card, s.diam);
  if (sorted) SORT_ASCENDING(n, s.diam);
  s.nsed = n;
  s.singlesize = false;
  // CLASS_LIMITS is handed nothing but the model, so the diameters, their final order and the
  // class count have to be in place before the call.
  CLASS_LIMITS(m);
}

// SEDIMENT_SIZE_CLASS_LIMITS m l1..lm: m - 1 classes, diameters from the limits.
void read_class_limits(Model& m, std::string_view card) {
  auto& s = m.sed;
  // list_count is not used because the cap applies to classes, not to limits: 100 limits make 99
  // classes and are accepted, 101 are refused.
  const int n = card_int(m, card);
  if (n < 2) card_error(m, card, "At least 2 class limits are needed");
  if (n - 1 > kMaxClasses) card_error(m, card, "At most 99 size classes can be used");
  read_list(m, card, n, s.dlim);
  check_sizes(m, card, s.dlim);
  // The count follows from the limits and replaces an earlier one without a comparison. As in
  // read_diameter_list, it is set before the routine that derives the other half of the class
  // description.
  s.nsed = n - 1;
  s.singlesize = false;
  CLASS_DIAMETERS(m);
}

// The count may exceed the number of classes set so far and then becomes the new nsed; a smaller
// one stops. The fractions are stored as given, and singlesize keeps its value.
void read_class_fractions(Model& m, std::string_view card) {
  auto& s = m.sed;
  const int n = list_count(m, card, true);
  if (n < s.nsed) classes_defined_incorrectly(m, card, false);
  read_list(m, card, n, s.classfrac);
  s.nsed = n;
}

void read_fall_velocity(Model& m, std::string_view card) {
  auto& s = m.sed;
  // The test sees the class count as the cards read so far have left it, so the order of the cards
  // matters. The message points to the list card, which accepts one velocity per class.
  if (s.nsed > 1) sed_card_stop(m, card, {"ERROR: Use SEDIMENT_FALL_VELOCITIES for multiple sediment sizes"});
  s.wsfall.assign(s.nsed);
  s.wsfall(s.nsed) = card_real(m, card);
}

// Takes its own count as the class count, without the comparison that read_class_fractions makes:
// after nsed = 5, a list of 3 velocities leaves nsed = 3.
void read_fall_velocities(Model& m, std::string_view card) {
  auto& s = m.sed;
  const int n = list_count(m, card, true);
  read_list(m, card, n, s.wsfall);
  s.nsed = n;
}

// SO... selects SOULSBY; the word WU selects WU.
void read_fall_formula(Model& m, std::string_view card) {
  const std::string word = card_text(m, card);
  // SO is a prefix test, so longer spellings match. WU has to be the whole word or be followed by
  // a blank: the first three characters are padded to "WU " before the comparison, so "WU" matches
  // and "WUX" does not.
  if (word_begins(word, "SO")) {
    m.sed.ifallvel = 1;
  } else if (fw::pad(std::string_view(word).substr(0, 3), 3) == "WU ") {
    m.sed.ifallvel = 2;
  } else {
    sed_word_ignored(m, card, word);
  }
}

void read_bed_composition(Model& m, std::string_view card) {
  auto& s = m.sed;
  const std::string word = card_text(m, card);
  // Set before the word is looked up, so the card switches to several sizes even when the word
  // turns out to be unknown.
  s.singlesize = false;
  const int code = sed_option_code(s.bedcompwords, word, 3);
  // A negative code means that no word matched; ibedcomp then keeps its earlier value and the word
  // is reported as ignored. Code 0 is a valid match, hence >= and not >.
  if (code >= 0) {
    s.ibedcomp = code;
  } else {
    sed_word_ignored(m, card, word);
  }
}

// A file and a path: a bare file name lies in the card file's folder; the file is an input of the run.
void read_file_and_path(Model& m, std::string_view card, std::string& file, std::string& path) {
  // The file comes first on the card and the path second, so these two reads must keep their
  // order. The list of input files receives the name after the folder has been applied, the same
  // string the caller gets.
  file = in_card_folder(m, card_text(m, card));
  path = card_text(m, card);
  m.run.inputfiles.push_back(file);
}

// The card implies its own composition mode, so BED_COMPOSITION_INPUT is not needed beside it.
// Both cards write ibedcomp, and the one read last decides.
void read_fraction_datasets(Model& m, std::string_view card) {
  read_file_and_path(m, card, m.sed.fracfile, m.sed.fracpath);
  m.sed.ibedcomp = 5;
  m.sed.singlesize = false;
}

// Dxx_DATASET: the entry of percentile p, named and flagged.
template <int p>
void read_percentile_card(Model& m, std::string_view) {
  // The percentile is a template argument, so every D-card row gets a function of its own with the
  // common handler signature. The entry is held by reference: a copy would lose the names that
  // READ_DATASET_CARD fills in.
  PercentileDataset& e = m.sed.pctdataset(percentile_entry(p));
  READ_DATASET_CARD(m, e.file, e.path);
  e.pcdset = true;
}

// CUSTOM_DATASET file path: the path's last two characters choose the entry; no flag is set.
void read_custom_dataset(Model& m, std::string_view card) {
  std::string file, path;
  read_file_and_path(m, card, file, path);
  // Trailing blanks go first, so that a path such as "Bed/D50  " still ends in 50. A path of fewer
  // than two characters is taken whole, because size() - 2 would wrap around to a huge unsigned
  // start.
  const std::string_view p = fw::rtrim(path);
  const std::string tail(p.size() >= 2 ? p.substr(p.size() - 2) : p);
  // Just these nine percentiles are recognised. 20 and 30 have cards of their own but are not in
  // this list, so a path ending in 20 runs through the loop to the warning.
  for (int pct : {5, 10, 16, 35, 50, 65, 84, 90, 95}) {
    // The label needs two characters to equal the tail, so 5 is compared as "05".
    const std::string label = (pct < 10 ? "0" : "") + std::to_string(pct);
    if (tail == label) {
      PercentileDataset& e = m.sed.pctdataset(percentile_entry(pct));
      e.file = file;
      e.path = path;
      return;
    }
  }
  card_warning(m, card, "The path " + path + " ends in no percentile of the table; the card is ignored");
}

void read_tracer(Model& m, std::string_view card) {
  read_file_and_path(m, card, m.sed.tracerfile, m.sed.tracerpath);
  m.sed.ltracer = true;
}

// HARDBOTTOM_DATASET path: a path inside the grid file; NONE switches the hard bottom off.
void read_hard_bottom(Model& m, std::string_view card) {
  m.sed.hardpath = card_text(m, card);
  // Four characters are compared, so a path that merely begins with NONE also switches the hard
  // bottom off. The text is kept in hardpath either way; lhardbottom is what tells the two cases
  // apart. substr accepts a shorter or empty text.
  m.sed.lhardbottom = m.sed.hardpath.substr(0, 4) != "NONE";
}

void read_layer_input(Model& m, std::string_view card) {
  auto& s = m.sed;
  const std::string word = card_text(m, card);
  s.singlesize = false;
  // Works like read_bed_composition, but the lookup gets 0 and 1 where that one passes 3. The
  // card's table row says the same in words: the whole word counts, and the words on offer start
  // at the second entry of laythkwords.
  const int code = sed_option_code(s.laythkwords, word, 0, 1);
  if (code >= 0) {
    s.ilaythk = code;
  } else {
    sed_word_ignored(m, card, word);
  }
}

// Like read_fraction_datasets, this card selects its mode itself: ilaythk becomes 3, and
// BED_LAYER_THICKNESS_INPUT changes that again if it is read later.
void read_layer_datasets(Model& m, std::string_view card) {
  read_file_and_path(m, card, m.sed.layfile, m.sed.laypath);
  m.sed.ilaythk = 3;
  m.sed.singlesize = false;
}

void read_max_layers(Model& m, std::string_view card) {
  const int n = card_int(m, card);
  if (n < 1) card_error(m, card, "The number of bed layers must be at least 1");
  // The upper bound on layers, kept apart from nlaythk, which counts the thicknesses given on the
  // cards.
  m.sed.nlayer = n;
}

// Stores one value and lets llayconst say that it holds for every layer, so nlaythk is 1 however
// many layers there are. read_layer_list clears the flag again; of the two cards the later one
// wins, as both replace laythk.
void read_constant_layer(Model& m, std::string_view card) {
  auto& s = m.sed;
  s.nlaythk = 1;
  s.laythk.assign(1, card_real(m, card));
  s.llayconst = true;
}

void read_layer_list(Model& m, std::string_view card) {
  auto& s = m.sed;
  // Passing false lifts the cap of 99, which comes from the labels of size classes and does not
  // concern layers.
  const int n = list_count(m, card, false);
  read_list(m, card, n, s.laythk);
  s.nlaythk = n;
  s.llayconst = false;
}

// A card whose one real value is the setting.
template <float SedimentSettings::*member>
void read_real(Model& m, std::string_view card) {
  // The member is a template argument, so one body serves several rows and still has the plain
  // handler signature. The value is stored as read; a setting that needs a range gets its own
  // lambda, as SEDIMENT_STANDARD_DEVIATION does with its clamp to 1.1 to 10.
  m.sed.*member = card_real(m, card);
}

// A row joins the accepted spellings of a card, its handler and its description: the form of the
// value, the default, the meaning and, where present, a word list and a group heading. Defaults
// held in the model are read through a lambda, so the description follows the model instead of
// repeating a number. Handlers get the card name so that messages can quote it. A new card needs a
// row here, with a function or a lambda without captures.
const TopicCard bed_cards[] = {
    // One grain size (mm on the card).
    {{"CONSTANT_GRAIN_SIZE"}, read_constant_size,
     {"real, mm", "none", "One grain size, the same in every cell.", nullptr, "Grain sizes and size classes"}},
    {{"SEDIMENT_GRAIN_SIZE"}, read_sediment_size,
     {"real, mm", "none", "One grain size."}},
    {{"TRANSPORT_GRAIN_SIZE"}, read_transport_size,
     {"real, mm", "none", "One grain size of the transport, with a median size that may vary from cell to cell."}},

    // Size classes (mm on the cards, kept in mm until the set-up).
    {{"SEDIMENT_SIZE_CLASS_NUMBER"}, read_class_number,
     {"integer, at most 99", [](const Model& m) { return card_shown(m.sed.nsed); }, "The number of size classes."}},
    {{"MULTIPLE_GRAIN_SIZES"}, [](Model& m, std::string_view c) { read_diameter_list(m, c, true); },
     {"n, then n sizes (mm)", "none", "Several size classes by their diameters, sorted ascending."}},
    {{"SEDIMENT_SIZE_CLASS_DIAMETERS"}, [](Model& m, std::string_view c) { read_diameter_list(m, c, false); },
     {"n, then n sizes (mm)", "none",
      "Several size classes by their diameters, in the order given (n at least the number of classes set)."}},
    {{"SEDIMENT_SIZE_CLASS_LIMITS"}, read_class_limits,
     {"m, then m limits (mm)", "none", "m - 1 size classes by their limits."}},
    {{"SEDIMENT_SIZE_CLASS_FRACTIONS"}, read_class_fractions,
     {"n, then n fractions", "none",
      "The fraction of each class in the bed (with `BED_COMPOSITION_INPUT SIZE_CLASS_FRACTIONS`)."}},
    {{"SEDIMENT_STANDARD_DEVIATION"},
     [](Model& m, std::string_view c) { m.sed.sigmag = std::clamp(card_real(m, c), 1.1f, 10.0f); },
     {"real, 1.1 to 10", [](const Model& m) { return card_shown(m.sed.sigmag); },
      "The geometric standard deviation of the bed grain sizes (D50_SIGMA)."}},

    // Fall velocities.
    {{"SEDIMENT_FALL_VELOCITY"}, read_fall_velocity,
     {"real, m/s", "by formula", "The fall velocity of a single size.", nullptr, "Fall velocities and hiding"}},
    {{"SEDIMENT_FALL_VELOCITIES"}, read_fall_velocities,
     {"n, then n velocities (m/s)", "by formula", "The fall velocity of each class."}},
    {{"SEDIMENT_FALL_VELOCITY_FORMULA", "SEDIMENT_FALL_VEL_FORM"}, read_fall_formula,
     {"word: `SOULSBY`, `WU`", [](const Model& m) { return std::string(m.sed.ifallvel == 2 ? "WU" : "SOULSBY"); },
      "The fall-velocity formula (a word beginning with SO is SOULSBY)."}},
    {{"HIDING_EXPOSURE_COEFFICIENT", "HIDING_EXPOSURE_COEFF"}, read_real<&SedimentSettings::hidexp>,
     {"real", [](const Model& m) { return card_shown(m.sed.hidexp); },
      "The hiding and exposure coefficient of several sizes."}},

    // Bed composition and datasets.
    {{"BED_COMPOSITION_INPUT"}, read_bed_composition,
     {"word", [](const Model& m) { return card_shown_word(m.sed.bedcompwords, m.sed.ibedcomp); },
      "How the bed composition of several sizes is given (the first three characters count).",
      [](const Model& m) { return card_words(m.sed.bedcompwords); }, "Bed composition"}},
    {{"BED_FRACTIONAL_COMPOSITION_DATASET"}, read_fraction_datasets,
     {"file, path", "none", "The class fractions per cell from datasets (FRACTIONS_DATASET)."}},
    {{"D05_DATASET"}, read_percentile_card<5>,
     {"file, path; or a path in the grid file", "none", "The 5th percentile grain size per cell, from a dataset."}},
    {{"D10_DATASET"}, read_percentile_card<10>,
     {"file, path; or a path in the grid file", "none", "The 10th percentile grain size per cell."}},
    {{"D16_DATASET"}, read_percentile_card<16>,
     {"file, path; or a path in the grid file", "none", "The 16th percentile grain size per cell."}},
    {{"D20_DATASET"}, read_percentile_card<20>,
     {"file, path; or a path in the grid file", "none", "The 20th percentile grain size per cell."}},
    {{"D30_DATASET"}, read_percentile_card<30>,
     {"file, path; or a path in the grid file", "none", "The 30th percentile grain size per cell."}},
    {{"D35_DATASET"}, read_percentile_card<35>,
     {"file, path; or a path in the grid file", "none", "The 35th percentile grain size per cell."}},
    {{"D50_DATASET"}, read_percentile_card<50>,
     {"file, path; or a path in the grid file", "none", "The median grain size per cell."}},
    {{"D65_DATASET"}, read_percentile_card<65>,
     {"file, path; or a path in the grid file", "none", "The 65th percentile grain size per cell."}},
    {{"D84_DATASET"}, read_percentile_card<84>,
     {"file, path; or a path in the grid file", "none", "The 84th percentile grain size per cell."}},
    {{"D90_DATASET"}, read_percentile_card<90>,
     {"file, path; or a path in the grid file", "none", "The 90th percentile grain size per cell."}},
    {{"D95_DATASET"}, read_percentile_card<95>,
     {"file, path; or a path in the grid file", "none", "The 95th percentile grain size per cell."}},
    {{"CUSTOM_DATASET"}, read_custom_dataset,
     {"file, path", "none",
      "A percentile dataset chosen by the last two characters of its path (05, 10, 16, 35, 50, 65, 84, 90 or 95)."}, kCardRepeats},  // each fills the entry its path names
    {{"TRACER_BED_FRACTION"}, read_tracer,
     {"file, path", "none", "A tracer's fraction of the bed per cell, from a dataset."}},
    {{"HARDBOTTOM_DATASET"}, read_hard_bottom,
     {"path in the grid file, or NONE", "none", "The hard bottom, below which the bed does not erode."}},

    // Bed layers.
    {{"BED_LAYER_THICKNESS_INPUT"}, read_layer_input,
     {"word", [](const Model& m) { return card_shown_word(m.sed.laythkwords, m.sed.ilaythk); },
      "How the bed-layer thicknesses are given (the whole word counts).",
      [](const Model& m) { return card_words(std::span(m.sed.laythkwords).subspan(1)); },
      "Bed layers"}},
    {{"BED_LAYER_THICKNESS_DATASET"}, read_layer_datasets,
     {"file, path", "none", "The bed-layer thicknesses per cell from datasets (LAYER_DATASET)."}},
    {{"BED_LAYERS_MAX_NUMBER", "BED_LAYER_MAX_NUMBER"}, read_max_layers,
     {"integer", [](const Model& m) { return card_shown(m.sed.nlayer); }, "The most bed layers."}},
    {{"BED_LAYERS_NUMBER"}, [](Model& m, std::string_view c) { m.sed.nlaythk = card_int(m, c); },
     {"integer", [](const Model& m) { return card_shown(m.sed.nlaythk); }, "The number of layer thicknesses given."}},
    {{"BED_LAYERS_CONSTANT_THICKNESS", "BED_LAYER_CONSTANT_THICKNESS", "BED_LAYERS_THICKNESS_CONSTANT",
      "BED_LAYER_THICKNESS_CONSTANT"},
     read_constant_layer,
     {"real, m", "none", "One thickness for every bed layer."}},
    {{"BED_LAYERS_THICKNESS", "BED_LAYER_THICKNESS"}, read_layer_list,
     {"n, then n thicknesses (m)", "none", "The thickness of each bed layer from the top."}},
    {{"MIXING_LAYER_CONSTANT_THICKNESS"},
     [](Model& m, std::string_view c) {
       // Value and flag belong together: lmixconst records that the thickness was given, since
       // dbmix alone does not show whether it came from a card or is to follow from grain size and
       // waves.
       m.sed.dbmix = card_real(m, c);
       m.sed.lmixconst = true;
     },
     {"real, m", "from the grain size and the waves", "A constant thickness of the mixing layer."}},
    {{"MIXING_LAYER_MIN_THICKNESS", "BED_LAYERS_MIN_THICKNESS", "BED_LAYER_MIN_THICKNESS"},
     read_real<&SedimentSettings::dbmin>,
     {"real, m", [](const Model& m) { return card_shown(m.sed.dbmin); }, "The thinnest mixing layer and bed layer."}},
    {{"BED_LAYERS_MAX_THICKNESS", "BED_LAYER_MAX_THICKNESS"}, read_real<&SedimentSettings::dbmax>,
     {"real, m", [](const Model& m) { return card_shown(m.sed.dbmax); }, "The thickest bed layer."}},
};

}  // namespace

// Hands out a view, not a copy. It remains valid for the whole run because bed_cards has static
// storage. The handlers sit in the unnamed namespace, so other source files reach them through
// this table.
std::span<const TopicCard> sediment_bed_cards() { return bed_cards; }

}  // namespace hov
