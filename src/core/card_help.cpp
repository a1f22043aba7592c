/*
 * Turns defaults into the text of the card reference: a blank text or a code with no word becomes
 * "none", and card_words leaves blank entries out.
 */
#include "core/card_help.h"

#include "core/card_values.h"
#include "platform/format.h"

namespace hov {

std::string card_shown(double v) { return card_number(v); }

std::string card_shown(int v) { return std::to_string(v); }

std::string card_shown(bool on) { return on ? "ON" : "OFF"; }

std::string card_shown(const std::string& text) {
  const std::string_view t = fw::rtrim(text);
  return t.empty() ? "none" : std::string(t);
}

std::string card_shown_word(std::span<const std::string> table, int code) {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (code < 0 || static_cast<std::size_t>(code) >= table.size()) return "none";
  return card_shown(table[static_cast<std::size_t>(code)]);
}

std::vector<std::string> card_words(std::span<const std::string> table) {
  std::vector<std::string> words;
  for (const std::string& w : table)
    if (!fw::rtrim(w).empty()) words.push_back(w);
  return words;
}

}  // namespace hov
