// What the card reference (docs/cards.md) says of each card.
//
// Every card table (the hydrodynamic cards, the topic tables of the folders, the
// steering cards) carries a CardHelp in each entry, next to the card's names and
// action: the values after the card word, the default and the meaning. The tool
// tools/make_card_reference writes docs/cards.md from the tables through the
// dispatcher's topic table, so the reference lists exactly the cards the model
// reads, and a test keeps the checked-in file equal to what the tool writes.
#pragma once

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hov {

struct Model;

// The default of a card as the reference shows it: a text ("none", "required",
// "`<project>_grid.h5`"), or what a Model shows once every topic's defaults
// have run, so that the reference shows the value the code itself sets.
struct CardDefault {
  using Shown = std::string (*)(const Model& m);
  constexpr CardDefault() = default;
  constexpr CardDefault(const char* t) : text(t) {}
  template <class F>
  requires std::convertible_to<F, Shown>
  constexpr CardDefault(F f) : shown(f) {}

  std::string_view text;
  Shown shown = nullptr;
};

// The option words a word-valued card takes, taken from the table its reader
// compares the word with (blank entries left out).
using CardWords = std::vector<std::string> (*)(const Model& m);

struct CardHelp {
  std::string_view values;   // what follows the card word on its line ("" for nothing)
  CardDefault dflt;          // what the run uses without the card
  std::string_view meaning;  // what the card does
  CardWords words = nullptr;     // the option words, listed after `values`
  std::string_view heading = {};  // begins a group of the topic's cards in the reference
};

// One card of the reference: its names (the card, then its other names) and its help.
struct CardEntry {
  std::vector<std::string_view> names;
  const CardHelp* help = nullptr;
};

// The entries of a card table whose rows have `names` (an array of names, blank
// ones unused) or one `name`, and `help`.
template <class Table>
std::vector<CardEntry> card_entries(const Table& table) {
  std::vector<CardEntry> out;
  for (const auto& card : table) {
    CardEntry e;
    e.help = &card.help;
    if constexpr (requires { card.name; }) {
      e.names.push_back(card.name);
    } else {
      for (std::string_view n : card.names)
        if (!n.empty()) e.names.push_back(n);
    }
    out.push_back(std::move(e));
  }
  return out;
}

// Defaults as the reference shows them: a number as the messages show it
// ("0.02", "1e-06"), a switch as ON or OFF, a text as it stands ("none" when
// blank), an option code as its word.
std::string card_shown(double v);
std::string card_shown(int v);
std::string card_shown(bool on);
std::string card_shown(const std::string& text);
std::string card_shown(const char*) = delete;  // would be taken as a switch
std::string card_shown_word(std::span<const std::string> table, int code);

// The non-blank words of an option table, in table order.
std::vector<std::string> card_words(std::span<const std::string> table);

}  // namespace hov
