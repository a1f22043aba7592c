#include "output/output_cards.h"

#include <string_view>

#include "core/time_lists.h"
#include "model.h"
#include "platform/format.h"

namespace hov {

// Placeholder until the output topic is built: the four time lists start empty
// with the Model, and nothing else has a default yet.
void OUTPUT_DEFAULTS(Model& /*m*/) {}

// Reads: the card's line (and the rows that follow it). Writes: m.out.timelist.
void READ_OUTPUT_CARDS(Model& m, std::string& cardname, bool& foundcard) {
  static constexpr FixedArray1<std::string_view, 4> time_list_cards{"TIME_LIST_1", "TIME_LIST_2", "TIME_LIST_3",
                                                                    "TIME_LIST_4"};
  foundcard = true;
  const std::string_view word = fw::rtrim(cardname);
  for (int k = 1; k <= 4; ++k) {
    if (word == time_list_cards(k)) {
      READ_TIME_LIST(m, k);
      return;
    }
  }
  foundcard = false;
}

}  // namespace hov
