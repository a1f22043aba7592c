// Cards of the sediment topic: defaults, topic reader and the checks after the
// last card.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/card_values.h"

#include "core/card_help.h"

namespace hov {

struct Model;

// Gives every sediment setting its default and fills the option-word tables
// (m.sed's SedimentSettings) before the card file is read. Running it twice
// gives the same state.
void SED_DEFAULTS(Model& m);

// Topic reader of the sediment cards. Sets foundcard true when the word is one
// of them (known, whether or not its value takes effect) and then reads the
// card's values from its line of the card file (m.run.cards); otherwise sets
// foundcard false and reads nothing. A word that takes no effect keeps the
// setting and draws a warning naming card, line and word. A missing or
// unreadable value, or a value the card refuses, stops the run with an input
// error naming card, line and file.
void SED_CARDS(Model& m, std::string& cardname, bool& foundcard);

// After the card loop: warns about cell-string files that will not be read
// (all strings of a kind come from the last such card's file), and stops the
// run when the grain density is not above the water density.
void finish_sed_cards(Model& m);

// The code of a word in an option table: the index of the first entry, from
// `first` on, whose first `width` characters equal the word's (both padded
// with blanks; width 0 compares the whole blank-padded word). -1 when none
// matches.
int sed_option_code(std::span<const std::string> table, std::string_view word, int width, int first = 1);

// Helpers of the sediment card tables.
// The warning of a word that takes no effect: it names card, line and word.
void sed_word_ignored(Model& m, std::string_view card, std::string_view word);
// Stops the run on the current card line: the lines (free format), then "Check
// card <card> on line N of <file>", to the console and the diagnostics file;
// "Press <RETURN> to continue" on the console and a wait for RETURN (none when
// standard input is closed or not a terminal); non-zero exit status.
[[noreturn]] void sed_card_stop(Model& m, std::string_view card, const std::vector<std::string>& lines);

// The grain-size, size-class, fall-velocity, bed-composition and bed-layer cards
// (bed_cards.cpp), offered after the other sediment cards.
std::span<const TopicCard> sediment_bed_cards();

// The sediment cards (both tables) as the card reference lists them.
std::vector<CardEntry> sed_card_entries();

}  // namespace hov
