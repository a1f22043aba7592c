#include "core/card_values.h"

#include <cmath>
#include <limits>

#include "platform/format.h"

namespace hov {

RecordReader& card_values(Model& m) {
  HOV_VERIFY(m.run.cards != nullptr, "no card file is open");
  RecordReader& r = *m.run.cards;
  r.reread();
  (void)r.next_item();  // the card word
  return r;
}

void card_value_error(Model& m, std::string_view card) {
  const RecordReader* r = m.run.cards.get();
  const std::string file = r ? r->name() : std::string();
  const long line = r ? r->record_number() : 0;
  fatal(m.io,
        "ERROR: Could not read the value(s) of card " + std::string(fw::rtrim(card)) + " on line " +
            std::to_string(line) + " of " + file,
        file, line);
}

float card_real(Model& m, std::string_view card) {
  const double v = card_double(m, card);
  if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) card_value_error(m, card);
  return static_cast<float>(v);
}

double card_double(Model& m, std::string_view card) {
  HOV_VERIFY(m.run.cards != nullptr, "no card file is open");
  auto v = m.run.cards->next_real();
  if (!v) card_value_error(m, card);
  return *v;
}

int card_int(Model& m, std::string_view card) {
  HOV_VERIFY(m.run.cards != nullptr, "no card file is open");
  auto v = m.run.cards->next_integer();
  if (!v || *v > std::numeric_limits<int>::max() || *v < std::numeric_limits<int>::min()) card_value_error(m, card);
  return static_cast<int>(*v);
}

std::string card_text(Model& m, std::string_view card) {
  HOV_VERIFY(m.run.cards != nullptr, "no card file is open");
  auto v = m.run.cards->next_item();
  if (!v) card_value_error(m, card);
  return *v;
}

bool card_has_value(Model& m) { return m.run.cards != nullptr && m.run.cards->items_left() > 0; }

}  // namespace hov
