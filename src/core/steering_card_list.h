// The steering cards: read by the steering card reader during the start-up
// pre-scan of the card file, and passed over by the card-file dispatcher.
// Both use this one list, so that no steering card draws " not found" and no
// other card is passed over silently.
#pragma once

#include <array>
#include <string_view>

namespace hov {

inline constexpr std::array<std::string_view, 11> steering_card_list{
    "HOV-WAVE_SIM_FILE",           "STEERING_INTERVAL",      "FLOW-TO-WAVE_WATER_LEVEL",
    "WAVE_WATER_LEVEL",            "FLOW_EXTRAPOLATION_DISTANCE", "WAVE_EXTRAPOLATION_DISTANCE",
    "WAVE_RSTRESS_DATASET",        "WAVE_HEIGHT_DATASET",    "WAVE_PERIOD_DATASET",
    "WAVE_DIRECTION_DATASET",      "WAVE_DISS_DATASET"};

// True when the card word is one of the steering cards (exact, case-sensitive;
// trailing blanks do not count).
bool IS_STEERING_CARD(std::string_view word);

}  // namespace hov
