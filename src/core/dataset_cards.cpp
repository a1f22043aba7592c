#include "core/dataset_cards.h"

#include "core/card_values.h"
#include "core/file_names.h"
#include "model.h"
#include "platform/paths.h"

namespace hov {

// Reads: the current card line, m.run.flowpath, m.run.gridfile. Writes: file,
// path, m.run.inputfiles (the file is added).
void READ_DATASET_CARD(Model& m, std::string& file, std::string& path) {
  card_values(m);
  const std::string card = m.run.cards->items().front();
  const std::string first = card_text(m, card);
  const std::string name = in_card_folder(m, first);
  if (file_exists(name)) {
    file = name;
    path = card_text(m, card);
  } else {
    file = m.run.gridfile;
    path = first;
  }
  m.run.inputfiles.push_back(file);
}

}  // namespace hov
