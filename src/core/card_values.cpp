#include "core/card_values.h"

#include <cmath>
#include <limits>

#include "model.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace hov {

CardFileScope::CardFileScope(Model& m, const std::string& name) : m_(m) {
  m.run.cards = std::make_unique<RecordReader>(native_path(name));
}

CardFileScope::~CardFileScope() { m_.run.cards.reset(); }

bool CardFileScope::ok() const { return m_.run.cards->ok(); }

RecordReader& card_values(Model& m) {
  HOV_VERIFY(m.run.cards != nullptr, "no card file is open");
  RecordReader& r = *m.run.cards;
  r.reread();
  (void)r.next_item();  // the card word
  return r;
}

namespace {

// "card NAME on line N of FILE" for the current line of the card file.
std::string card_place(const Model& m, std::string_view card) {
  const RecordReader* r = m.run.cards.get();
  std::string s = "card " + std::string(fw::rtrim(card));
  if (r) s += " on line " + std::to_string(r->record_number()) + " of " + r->name();
  return s;
}

// Stops the run with the message; the card file and line travel with the stop.
[[noreturn]] void card_stop(Model& m, const std::string& message) {
  const RecordReader* r = m.run.cards.get();
  fatal(m.io, message, r ? r->name() : std::string(), r ? r->record_number() : 0);
}

}  // namespace

void card_value_error(Model& m, std::string_view card) {
  card_stop(m, "ERROR: Could not read the value(s) of " + card_place(m, card));
}

void card_error(Model& m, std::string_view card, std::string_view what) {
  card_stop(m, "ERROR: " + std::string(what) + ": " + card_place(m, card));
}

void card_warning(Model& m, std::string_view card, std::string_view what) {
  m.io.say_both("WARNING: " + std::string(what) + ": " + card_place(m, card));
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

double card_double_continued(Model& m, std::string_view card) {
  HOV_VERIFY(m.run.cards != nullptr, "no card file is open");
  RecordReader& r = *m.run.cards;
  while (r.items_left() == 0)
    if (!r.next_record()) card_value_error(m, card);
  auto v = r.next_real();
  if (!v) card_value_error(m, card);
  return *v;
}

bool word_is_on(std::string_view word) { return fw::pad(word.substr(0, 3), 3) == "ON "; }

bool word_begins(std::string_view word, std::string_view prefix) { return word.substr(0, prefix.size()) == prefix; }

int option_code(std::span<const std::string> table, std::string_view word) {
  const std::string_view w = fw::rtrim(word);
  for (std::size_t i = 0; i < table.size(); ++i)
    if (!table[i].empty() && table[i] == w) return static_cast<int>(i);
  return -1;
}

void card_option(Model& m, std::string_view card, std::string_view word, std::span<const std::string> table,
                 int& setting) {
  const int code = option_code(table, word);
  if (code >= 0) {
    setting = code;
  } else {
    card_warning(m, card, "Unknown word " + std::string(word) + " ignored, the setting is unchanged");
  }
}

void read_topic_card(Model& m, std::span<const TopicCard> table, std::string_view cardname, bool& foundcard) {
  const std::string_view word = fw::rtrim(cardname);
  for (const TopicCard& card : table) {
    for (std::string_view name : card.names) {
      if (!name.empty() && name == word) {
        foundcard = true;
        card_values(m);
        card.read(m, word);
        return;
      }
    }
  }
  foundcard = false;
}

}  // namespace hov
