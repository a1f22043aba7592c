// The card-file dispatcher: reads the flow model's card file once per flow run.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/card_help.h"

namespace hov {

struct Model;

// A topic of the card file: its defaults, its topic reader, where it has one,
// what it completes after the last card, and its cards as the card reference
// (docs/cards.md) lists them, with a line on what the topic is. Every topic
// reader has the same form: it sets foundcard true when it knows the card word
// and then reads the card's values from its line of the card file
// (m.run.cards), or sets foundcard false and reads nothing.
using TopicReader = void (*)(Model& m, std::string& cardname, bool& foundcard);
struct CardTopic {
  const char* name;
  void (*defaults)(Model& m);
  TopicReader reader;
  void (*after_cards)(Model& m);  // nullptr when the topic has nothing to complete
  std::vector<CardEntry> (*cards)();
  const char* about;
};

// The topics in the order their defaults are set and their readers are offered
// a card word.
std::span<const CardTopic> card_topics();

// Reads the card file: derives the default file names from the card file's
// folder and project name, sets the defaults of every topic, then offers every
// card word to the topic readers in order until one knows it. A word that no
// reader knows draws the line "<word> not found" on the console and in the
// diagnostics file. Reading ends at a word beginning with END_PARAMETERS or at
// the end of the file. Afterwards the topics complete their settings and
// ltelgrid tells whether the telescoping grid file exists.
void READ_CARDS(Model& m);

}  // namespace hov
