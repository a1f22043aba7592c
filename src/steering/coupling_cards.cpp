#include "steering/coupling_cards.h"

#include <cmath>

#include "core/card_values.h"
#include "core/file_names.h"
#include "core/steering_card_list.h"
#include "model.h"
#include "platform/format.h"

namespace hov {
namespace {

// HOV-WAVE_SIM_FILE name: the wave model's simulation file (in-line wave runs).
// Whatever extension the name carries, the file used is the base name with ".sim".
void sim_file_card(Model& m, std::string_view card) {
  const std::string name = card_text(m, card);
  std::string dir, base, ext;
  FILEPARTS(name, dir, base, ext);
  m.run.simdir = dir;
  m.steer.wavprojname = base;
  m.run.wavsimfile = base + ".sim";
  m.run.waveon = true;
  m.run.irunmode = RunMode::flow_with_waves;
}

// STEERING_INTERVAL hours: a wave run every so many hours of flow.
void interval_card(Model& m, std::string_view card) {
  const float hours = card_real(m, card);
  if (!(hours > 0.0f)) card_refuse(m, card, "must be positive (it is " + card_number(hours) + ")");
  if (!std::isfinite(hours * 3600.0f)) card_refuse(m, card, "is too large: the interval does not fit a 32-bit real");
  m.run.dtsteer = hours * 3600.0f;
  m.run.waveon = true;
}

// FLOW-TO-WAVE_WATER_LEVEL or WAVE_WATER_LEVEL method 1, 2 or 3.
void water_level_card(Model& m, std::string_view card) {
  const int method = card_int(m, card);
  if (method < 1 || method > 3) card_refuse(m, card, "must be 1, 2 or 3 (it is " + std::to_string(method) + ")");
  m.run.iwsemeth = method;
}

// FLOW_EXTRAPOLATION_DISTANCE or WAVE_EXTRAPOLATION_DISTANCE metres: how far a grid
// transfer reaches beyond the other grid (0: not at all).
float extrapolation_distance(Model& m, std::string_view card) {
  const float d = card_real(m, card);
  if (d < 0.0f) card_refuse(m, card, "must not be negative (it is " + card_number(d) + ")");
  return d;
}

void flow_extrapolation_card(Model& m, std::string_view card) {
  m.steer.extrapfl = extrapolation_distance(m, card);
  m.steer.iextrapfl = 1;
}

void wave_extrapolation_card(Model& m, std::string_view card) {
  m.steer.extrapwv = extrapolation_distance(m, card);
  m.steer.iextrapwv = 1;
}

// A wave dataset card: a file name (not used: the datasets are always read from
// the grid file) and the dataset's path; the flow run is forced by stored waves.
template <WaveDatasetSlot slot>
void wave_dataset_card(Model& m, std::string_view card) {
  (void)card_text(m, card);
  m.steer.wvdsetpath[slot] = card_text(m, card);
  m.run.irunmode = RunMode::flow_with_wave_datasets;
  m.run.waveon = true;
}

struct SteeringCard {
  std::string_view name;
  void (*read)(Model&, std::string_view card);
  std::string_view setting;  // what the card sets (the warning of a card given twice)
  CardHelp help;             // what the card reference says of it
};

// The steering cards in the order they are compared.
constexpr SteeringCard kSteeringCards[] = {
    {"HOV-WAVE_SIM_FILE", sim_file_card, "HOV-WAVE_SIM_FILE",
     {"file", "none",
      "Couples the wave model to the flow (run mode 3): the wave model's simulation file, run every steering interval."}},
    {"STEERING_INTERVAL", interval_card, "STEERING_INTERVAL",
     {"real, hours", "3 (asked when hov starts without names)",
      "The flow time between two wave runs of a coupled run; the command line's third argument overrides it."}},
    {"FLOW-TO-WAVE_WATER_LEVEL", water_level_card, "WAVE_WATER_LEVEL",
     {"integer 1 to 3", "3 (asked when hov starts without names)",
      "The water level the wave model gets: 1 the flow's level, 2 the tide at the next wave time, 3 that tide plus the "
      "flow's departure from the tide now; the command line's fourth argument overrides it."}},
    {"WAVE_WATER_LEVEL", water_level_card, "WAVE_WATER_LEVEL",
     {"integer 1 to 3", "as above", "The same as `FLOW-TO-WAVE_WATER_LEVEL`."}},
    {"FLOW_EXTRAPOLATION_DISTANCE", flow_extrapolation_card, "FLOW_EXTRAPOLATION_DISTANCE",
     {"real, m", "twice the square root of the mean flow cell area",
      "The distance over which the current of the nearest open-boundary cell fades to 0 on the wave nodes beyond the "
      "flow grid (0: no current there), except beside a cross-shore string, whose cell's current is carried unchanged; "
      "the wave grid should reach at least this far beyond walls and water-level "
      "and flux boundaries (docs/inputs.md)."}},
    {"WAVE_EXTRAPOLATION_DISTANCE", wave_extrapolation_card, "WAVE_EXTRAPOLATION_DISTANCE",
     {"real, m", "twice the widest wave cell",
      "The distance over which the waves of the nearest wave-grid edge node fade to 0 on the flow cells beyond the "
      "wave grid; cells farther out get no waves."}},
    {"WAVE_RSTRESS_DATASET", wave_dataset_card<kWaveRstressDset>, "WAVE_RSTRESS_DATASET",
     {"file (not used), path in the grid file", "none (0, with a warning)",
      "Forces the flow with stored waves (run mode 4): the wave forcing, a vector dataset in world axes as the wave "
      "data file's \"RadStress\" (along the grid's own axes when the dataset is marked \"LocalCoords\", as a "
      "solution file's \"Wave_Rad_Str\": the integer attribute \"LocalCoords\" equal to 1 on the dataset's group)."}},
    {"WAVE_HEIGHT_DATASET", wave_dataset_card<kWaveHeightDset>, "WAVE_HEIGHT_DATASET",
     {"file (not used), path in the grid file", "none (needed in run mode 4)",
      "Stored waves (run mode 4): the wave height (m, 0 to 100); its time steps set the clock of the wave forcing."}},
    {"WAVE_PERIOD_DATASET", wave_dataset_card<kWavePeriodDset>, "WAVE_PERIOD_DATASET",
     {"file (not used), path in the grid file", "none (needed in run mode 4)",
      "Stored waves (run mode 4): the wave period (s)."}},
    {"WAVE_DIRECTION_DATASET", wave_dataset_card<kWaveDirectionDset>, "WAVE_DIRECTION_DATASET",
     {"file (not used), path in the grid file", "none (needed in run mode 4)",
      "Stored waves (run mode 4): the wave direction, degrees counter-clockwise from the world's x axis."}},
    {"WAVE_DISS_DATASET", wave_dataset_card<kWaveDissDset>, "WAVE_DISS_DATASET",
     {"file (not used), path in the grid file", "none (0, with a warning)",
      "Stored waves (run mode 4): the wave-breaking dissipation."}},
};

// The card-file dispatcher passes over exactly the cards read here.
constexpr bool same_as_dispatcher_list() {
  if (std::size(kSteeringCards) != steering_card_list.size()) return false;
  for (std::size_t i = 0; i < steering_card_list.size(); ++i)
    if (kSteeringCards[i].name != steering_card_list[i]) return false;
  return true;
}
static_assert(same_as_dispatcher_list(), "steering cards differ from the list the dispatcher passes over");

}  // namespace

void STEERING_DEFAULTS(Model& m) {
  m.run.irunmode = RunMode::flow_with_waves;
  m.run.iwsemeth = -1;
  m.run.dtsteer = -1.0f;
  m.run.flowon = false;
  m.run.waveon = false;
  m.run.lcardin = false;
  m.run.flowpath.clear();
  m.run.simdir.clear();
  m.steer.ncycle = 0;
  m.steer.iextrapfl = 2;
  m.steer.iextrapwv = 2;
}

void STEERING_CARDS(Model& m, std::string_view word) {
  const std::string_view w = fw::rtrim(word);  // trailing blanks do not count
  for (const auto& card : kSteeringCards) {
    if (w != card.name) continue;
    card_values(m);  // the card's record again, after its word
    card_once(m, card.setting, card.name);
    card.read(m, card.name);
    return;
  }
}

std::vector<CardEntry> steering_card_entries() { return card_entries(kSteeringCards); }

}  // namespace hov
