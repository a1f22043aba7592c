/*
 * Looks a card word up in the steering list, ignoring trailing blanks but not leading ones.
 */
#include "core/steering_card_list.h"

#include <algorithm>

#include "platform/format.h"

namespace hov {

bool IS_STEERING_CARD(std::string_view word) {
  const std::string_view w = fw::rtrim(word);
  return std::find(steering_card_list.begin(), steering_card_list.end(), w) != steering_card_list.end();
}

}  // namespace hov
