// Writes the card reference (docs/cards.md) from the card tables of the code:
// every card word the flow model reads, topic by topic in the order of the
// dispatcher's topic table, then the steering cards of the start-up, each with
// its values, default and meaning (the CardHelp of its table entry). Defaults
// that a table shows through the Model are taken from a Model on which every
// topic's defaults have run, as a run's card reading does first.
//
//   make_card_reference OUT
//
// The test card_reference_is_generated runs it and compares OUT with the
// checked-in file. It stops with a message naming the card when an entry has no
// values or meaning, or when a card word stands in two tables.
#include <cctype>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model.h"
#include "run/card_dispatcher.h"
#include "steering/coupling_cards.h"

namespace {

using hov::CardEntry;
using hov::Model;

struct Topic {
  std::string title;
  std::string about;
  std::vector<CardEntry> cards;
};

// A table cell: "|" would end the cell, and outside code spans "<" and ">" would
// be read as markup.
std::string cell(std::string_view text) {
  std::string out;
  bool code = false;
  for (char c : text) {
    if (c == '`') code = !code;
    if (c == '|') out += '\\';
    if (!code && c == '<') {
      out += "&lt;";
    } else if (!code && c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

// The anchor a Markdown viewer gives a heading.
std::string anchor(std::string_view title) {
  std::string a;
  for (char c : title) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') {
      a += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (c == ' ') {
      a += '-';
    }
  }
  return a;
}

std::string capitalised(std::string s) {
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

std::string card_cell(const CardEntry& e) {
  std::string s = "`" + std::string(e.names.front()) + "`";
  for (std::size_t k = 1; k < e.names.size(); ++k) s += (k == 1 ? ", also `" : ", `") + std::string(e.names[k]) + "`";
  return s;
}

std::string values_cell(const CardEntry& e, const Model& m) {
  std::string s(e.help->values);
  if (e.help->words != nullptr) {
    s += ":";
    const std::vector<std::string> words = e.help->words(m);
    for (std::size_t k = 0; k < words.size(); ++k) s += (k == 0 ? " `" : ", `") + words[k] + "`";
  }
  return cell(s);
}

std::string default_cell(const CardEntry& e, const Model& m) {
  const hov::CardDefault& d = e.help->dflt;
  const std::string text = d.shown != nullptr ? d.shown(m) : std::string(d.text);
  return text.empty() ? "-" : cell(text);
}

const char* const kIntro = R"(# Card reference

A flow run is set up by its card file (`<project>.hvcards`, where `<project>` is the project's name): one card per
line, the card word and then its values, separated by blanks or commas (a value that holds blanks is quoted). This
reference lists every card word the model reads, topic by topic, with the values that follow the word, the default
(what a run uses without the card) and what the card does.

- Card words are upper case and compared exactly. A word no topic knows is reported as `<word> not found` on the
  console and in HOV_DIAG.txt, and the run goes on without it.
- Lines beginning with "!" or "#" are remarks; reading ends at `END_PARAMETERS`, or at the end of the file with a
  warning that the end line is missing.
- A card given twice draws a warning naming both lines, and the later value counts; the cards that say "Repeat the
  card" add one entry each.
- A bare file name lies in the card file's folder. A path names a group or a dataset inside a data file.
- A switch is on for the word ON, in capitals (on, On and ONE are not ON) and off for OFF; a card that reads its word
  otherwise says so.
- An option word is compared exactly; a word that is no option of the card draws a warning and leaves the setting as
  it was.

This file is written by tools/make_card_reference.cpp from the card tables of the code, where each card's entry holds
its help text; a test writes it again and compares. After changing a card, run
`build/test/tools/make_card_reference docs/cards.md`.
)";

const char* const kSteeringAbout =
    "Read by the start-up before the other cards, they decide the run mode: `HOV-WAVE_SIM_FILE` runs the wave model "
    "in line with the flow (run mode 3), a wave dataset card forces the flow with stored waves (run mode 4). Without "
    "them the card file runs the flow alone (run mode 2).";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_card_reference OUT\n";
    return 2;
  }
  auto model = std::make_unique<Model>();
  Model& m = *model;
  m.run.projname = "<project>";
  for (const hov::CardTopic& t : hov::card_topics()) t.defaults(m);
  hov::STEERING_DEFAULTS(m);

  std::vector<Topic> topics;
  for (const hov::CardTopic& t : hov::card_topics()) {
    if (t.cards == nullptr || t.about == nullptr) {
      std::cerr << "make_card_reference: the topic " << t.name << " has no card entries or no line about it\n";
      return 1;
    }
    topics.push_back({capitalised(t.name), t.about, t.cards()});
  }
  topics.push_back({"Steering", kSteeringAbout, hov::steering_card_entries()});

  // Every card needs its help; a word in two tables would hide one of them.
  std::set<std::string_view> seen;
  for (const Topic& t : topics) {
    for (const CardEntry& e : t.cards) {
      const std::string name = e.names.empty() ? std::string("(a card without a name)") : std::string(e.names[0]);
      if (e.names.empty() || e.help->values.empty() || e.help->meaning.empty()) {
        std::cerr << "make_card_reference: card " << name << " (" << t.title << ") has no values or meaning\n";
        return 1;
      }
      for (std::string_view n : e.names) {
        if (!seen.insert(n).second) {
          std::cerr << "make_card_reference: card " << n << " stands in two tables\n";
          return 1;
        }
      }
    }
  }

  std::ostringstream md;
  md << kIntro << "\nTopics:";
  for (std::size_t k = 0; k < topics.size(); ++k)
    md << (k == 0 ? " " : " · ") << "[" << topics[k].title << "](#" << anchor(topics[k].title) << ")";
  md << "\n";

  const char* const head = "| card | values | default | meaning |\n|---|---|---|---|\n";
  for (const Topic& t : topics) {
    md << "\n## " << t.title << "\n\n" << t.about << "\n";
    bool open = false;
    for (const CardEntry& e : t.cards) {
      if (!e.help->heading.empty()) {
        md << "\n### " << e.help->heading << "\n\n" << head;
        open = true;
      } else if (!open) {
        md << "\n" << head;
        open = true;
      }
      md << "| " << card_cell(e) << " | " << values_cell(e, m) << " | " << default_cell(e, m) << " | "
         << cell(e.help->meaning) << " |\n";
    }
  }

  std::ofstream out(argv[1], std::ios::binary);
  out << md.str();
  out.close();
  if (!out) {
    std::cerr << "make_card_reference: could not write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
