/*
 * Takes values one by one from the current line of the open card file and turns a bad one into a
 * stop or warning that names the card and its line. read_topic_card matches the card word, has
 * card_values rewind the line to just after it, notes the card with card_once and calls the card's
 * action, which takes its values in order. The functions share the reader in m.run.cards and the
 * notes in m.run.cardlines, which map a setting to the card last met for it.
 */
#include "core/card_values.h"

#include <cmath>
#include <limits>

#include "model.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace hov {

// The new reader replaces one already in m.run.cards, and the destructor leaves the handle null
// without putting the old one back, so scopes must not be nested on one Model.
CardFileScope::CardFileScope(Model& m, const std::string& name) : m_(m) {
  m.run.cards = std::make_unique<RecordReader>(native_path(name));
}

CardFileScope::~CardFileScope() { m_.run.cards.reset(); }

bool CardFileScope::ok() const { return m_.run.cards->ok(); }

void require_text_line(Model& m) {
  HOV_VERIFY(m.run.cards != nullptr, "no card file is open");
  const RecordReader& r = *m.run.cards;
  if (is_text_line(r.record())) return;
  fatal(m.io,
        "ERROR: Line " + std::to_string(r.record_number()) + " of " + r.name() +
            " is not text (it holds a NUL or control byte): this is no card file",
        r.name(), r.record_number());
}

RecordReader& card_values(Model& m) {
  HOV_VERIFY(m.run.cards != nullptr, "no card file is open");
  RecordReader& r = *m.run.cards;
  // Starts over at the head of the line, so values already taken from it are read again after a
  // second call.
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

namespace {

// "The value of card C on line N of F".
std::string value_place(std::string_view card, long line, std::string_view file) {
  return "The value of card " + std::string(fw::rtrim(card)) + " on line " + std::to_string(line) + " of " +
         std::string(file);
}

// The card file's current line as the place of a card.
RunState::CardLine current_place(const Model& m, std::string_view card) {
  HOV_VERIFY(m.run.cards != nullptr, "no card file is open");
  return {std::string(fw::rtrim(card)), m.run.cards->record_number(), m.run.cards->name()};
}

// Looks in the notes, not at the reader, so it needs no open card file. A setting with no note
// fails the check; card_noted tells beforehand.
RunState::CardLine noted_place(const Model& m, std::string_view setting) {
  const auto it = m.run.cardlines.find(setting);
  HOV_VERIFY(it != m.run.cardlines.end(), "no card was met for the setting");
  return it->second;
}

[[noreturn]] void refuse(Model& m, const RunState::CardLine& at, std::string_view rule) {
  fatal(m.io, "ERROR: " + value_place(at.card, at.line, at.file) + " " + std::string(rule), at.file, at.line);
}

void doubt(Model& m, const RunState::CardLine& at, std::string_view note) {
  m.io.say_both("WARNING: " + value_place(at.card, at.line, at.file) + " " + std::string(note));
}

}  // namespace

void card_refuse(Model& m, std::string_view card, std::string_view rule) { refuse(m, current_place(m, card), rule); }

void card_doubt(Model& m, std::string_view card, std::string_view note) { doubt(m, current_place(m, card), note); }

void card_refuse_noted(Model& m, std::string_view setting, std::string_view rule) {
  refuse(m, noted_place(m, setting), rule);
}

void card_doubt_noted(Model& m, std::string_view setting, std::string_view note) {
  doubt(m, noted_place(m, setting), note);
}

std::string card_number(double v) { return fw::G(v); }

void card_once(Model& m, std::string_view setting, std::string_view card) {
  RunState::CardLine here = current_place(m, card);
  auto& seen = m.run.cardlines;
  const auto it = seen.find(setting);
  if (it == seen.end()) {
    seen.emplace(std::string(setting), std::move(here));
    return;
  }
  m.io.say_both("WARNING: Card " + here.card + " on line " + std::to_string(here.line) + " of " + here.file +
                " repeats card " + it->second.card + " on line " + std::to_string(it->second.line) +
                "; the later value is used");
  it->second = std::move(here);
}

bool card_noted(const Model& m, std::string_view setting) { return m.run.cardlines.contains(setting); }

// Notes left in place would make a card of the next file count as a repeat.
void clear_card_lines(Model& m) { m.run.cardlines.clear(); }

namespace {

// A value whose quote the line never closes is refused: the rest of the line
// would be taken as the value.
void require_closed_quote(Model& m, std::string_view card) {
  // Asks about the last item taken, so the value must be taken first.
  if (m.run.cards->last_item_unclosed()) card_refuse(m, card, "opens a quote that is not closed");
}

}  // namespace

float card_real(Model& m, std::string_view card) {
  const double v = card_double(m, card);
  // Compared as a double before narrowing: 1e39 exceeds the float limit of about 3.4e38 and stops
  // the run, while an infinity or NaN passes this test.
  if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) card_value_error(m, card);
  return static_cast<float>(v);
}

double card_double(Model& m, std::string_view card) {
  HOV_VERIFY(m.run.cards != nullptr, "no card file is open");
  auto v = m.run.cards->next_real();
  if (!v) card_value_error(m, card);
  require_closed_quote(m, card);
  return *v;
}

int card_int(Model& m, std::string_view card) {
  HOV_VERIFY(m.run.cards != nullptr, "no card file is open");
  auto v = m.run.cards->next_integer();
  // The range is tested before the cast, so 3000000000, above the int limit of 2147483647, stops
  // the run and is not wrapped.
  if (!v || *v > std::numeric_limits<int>::max() || *v < std::numeric_limits<int>::min()) card_value_error(m, card);
  require_closed_quote(m, card);
  return static_cast<int>(*v);
}

std::string card_text(Model& m, std::string_view card) {
  HOV_VERIFY(m.run.cards != nullptr, "no card file is open");
  auto v = m.run.cards->next_item();
  if (!v) card_value_error(m, card);
  require_closed_quote(m, card);
  return *v;
}

bool card_has_value(Model& m) { return m.run.cards != nullptr && m.run.cards->items_left() > 0; }

double card_double_continued(Model& m, std::string_view card) {
  HOV_VERIFY(m.run.cards != nullptr, "no card file is open");
  RecordReader& r = *m.run.cards;
  // Lines without items are skipped, and running out of lines stops the run. An unreadable item is
  // not skipped: it ends the loop and fails below.
  while (r.items_left() == 0)
    if (!r.next_record()) card_value_error(m, card);
  auto v = r.next_real();
  if (!v) card_value_error(m, card);
  require_closed_quote(m, card);
  return *v;
}

bool word_is_on(std::string_view word) { return fw::pad(word.substr(0, 3), 3) == "ON "; }

bool word_begins(std::string_view word, std::string_view prefix) { return word.substr(0, prefix.size()) == prefix; }

int option_code(std::span<const std::string> table, std::string_view word) {
  const std::string_view w = fw::rtrim(word);
  // Empty entries are passed over so that a blank word gives -1, not the index of an unused code.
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
        const std::string_view setting = card.setting.empty() ? card.names[0] : card.setting;
        // Noted before the action runs, because card_double_continued may move on to later lines
        // and the note must hold the card's own. The setting is the key, so two names of one entry
        // count as a repeat.
        if (setting != kCardRepeats) card_once(m, setting, word);
        card.read(m, word);
        return;
      }
    }
  }
  foundcard = false;
}

}  // namespace hov
