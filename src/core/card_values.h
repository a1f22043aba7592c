// Reading a card's values from its own line of the card file.
//
// The card file being read is m.run.cards. A topic reader that knows a card
// calls card_values() to start the card's line again after the card word, then
// takes the values in order. A missing or unreadable value, or one that opens a
// quote the line never closes, stops the run with an input error that names the
// card, the line number and the card file.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/card_help.h"
#include "platform/records.h"

namespace hov {

struct Model;

// Opens a card file as m.run.cards (the card-file handle) for the life of the
// scope, and closes it again when the scope ends, also when a run stop passes.
class CardFileScope {
 public:
  CardFileScope(Model& m, const std::string& name);
  ~CardFileScope();
  CardFileScope(const CardFileScope&) = delete;
  CardFileScope& operator=(const CardFileScope&) = delete;
  bool ok() const;

 private:
  Model& m_;
};

// Stops the run when the card file's current line is not text (it holds a NUL
// or another control byte): the file is no card file, and its bytes are not
// echoed as card words.
void require_text_line(Model& m);

// The card file's reader, positioned after the card word of its current line.
RecordReader& card_values(Model& m);

// The next value of the current card line, as the card needs it.
float card_real(Model& m, std::string_view card);
double card_double(Model& m, std::string_view card);
int card_int(Model& m, std::string_view card);
std::string card_text(Model& m, std::string_view card);
// True when the current card line has another item.
bool card_has_value(Model& m);
// The next value of a card whose values may run on over the following lines
// (time lists and time series): when its line is used up, reading goes on with
// the next line that holds items.
double card_double_continued(Model& m, std::string_view card);

// Stops the run: the values of the card on the current line cannot be read.
[[noreturn]] void card_value_error(Model& m, std::string_view card);
// Stops the run with "ERROR: <what>" naming the card, its line and the card file.
[[noreturn]] void card_error(Model& m, std::string_view card, std::string_view what);
// Writes "WARNING: <what>" naming the card and its line to the console and the
// diagnostics file; the run goes on.
void card_warning(Model& m, std::string_view card, std::string_view what);

// Values that cannot work. Each names "the value of card C on line N of F".
// card_refuse stops the run with "ERROR: The value of card C on line N of F
// <rule>" for the card on the current line; card_doubt writes "WARNING: The
// value of card C on line N of F <note>" and the run goes on. The _noted forms
// name the card that was last met for a setting (card_once), for checks made
// after the card file is read.
[[noreturn]] void card_refuse(Model& m, std::string_view card, std::string_view rule);
void card_doubt(Model& m, std::string_view card, std::string_view note);
[[noreturn]] void card_refuse_noted(Model& m, std::string_view setting, std::string_view rule);
void card_doubt_noted(Model& m, std::string_view setting, std::string_view note);
// A number as a card value shows it in messages ("0.5", "-3", "1e+38").
std::string card_number(double v);

// Single-valued cards. card_once notes that the card (for its `setting`, which
// the other names of the same setting share) is met on the current line; when
// it was met before, a warning names both lines: the later value is the one
// used. card_noted tells whether a card was met for the setting. The notes are
// cleared with clear_card_lines when a card file is read.
void card_once(Model& m, std::string_view setting, std::string_view card);
bool card_noted(const Model& m, std::string_view setting);
void clear_card_lines(Model& m);

// ON/OFF words. A switch word "is ON" when its first three characters are "O",
// "N" and a blank, that is, the word is exactly ON (case-sensitive: on, On and
// ONE are not ON). word_begins tests a prefix (for example "OFF", or the "ON"
// of the cards that look at two letters only).
bool word_is_on(std::string_view word);
bool word_begins(std::string_view word, std::string_view prefix);

// Option word tables: the code of a word is the index of the first entry equal
// to it (exact, case-sensitive); blank entries never match. -1 when none is.
int option_code(std::span<const std::string> table, std::string_view word);
// Sets `setting` to the code of the card's word in the table. A word in no
// entry leaves the setting unchanged and draws a warning naming card and word.
void card_option(Model& m, std::string_view card, std::string_view word, std::span<const std::string> table,
                 int& setting);
// The same for a setting held as an enumeration of the table's codes.
template <class E>
requires std::is_enum_v<E>
void card_option(Model& m, std::string_view card, std::string_view word, std::span<const std::string> table,
                 E& setting) {
  int code = static_cast<int>(setting);
  card_option(m, card, word, table, code);
  setting = static_cast<E>(code);
}

// A card of a topic's card table: its name and other names (blank entries
// unused), what it does with its values, what the card reference says of it
// (core/card_help.h), and the setting it gives (card_once):
// blank for the card's own first name, the first name of another card that
// sets the same value, or kCardRepeats for a card that may be given more than
// once (a list that grows by one entry per card).
using CardAction = void (*)(Model& m, std::string_view card);
inline constexpr std::string_view kCardRepeats = "*";
struct TopicCard {
  std::array<std::string_view, 4> names;
  CardAction read;
  CardHelp help;
  std::string_view setting = {};
};

// A topic reader over a card table: when the word (trailing blanks aside)
// equals a name of one of the cards (exact, case-sensitive; the first card that
// has it), foundcard is true, a single-valued card is noted (card_once: a
// repeat warns naming both lines) and the card's action reads its values from
// the card's line; otherwise foundcard is false and nothing is read.
void read_topic_card(Model& m, std::span<const TopicCard> table, std::string_view cardname, bool& foundcard);

}  // namespace hov
