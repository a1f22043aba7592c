// A test Model whose card file is the given text, positioned on its first card
// line, for tests of single card readers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "platform/records.h"
#include "support/test_model.h"

namespace hov::test {

struct CardModel : TestModel {
  std::istringstream text;
  explicit CardModel(const std::string& cards) : text(cards) {
    m.run.cards = std::make_unique<RecordReader>(text, "test.hvcards");
    EXPECT_TRUE(m.run.cards->next_nonblank_record());
  }
};

}  // namespace hov::test
