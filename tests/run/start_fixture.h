// A Model on a small grid in a temporary folder, for the flow start-up's steps.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/telescoping_grid.h"
#include "model.h"
#include "support/expect_stop.h"
#include "support/projects.h"
#include "support/temp_dir.h"
#include "test_model.h"

namespace hov::test {

struct StartFixture {
  TestModel t;
  TempDir& dir = t.dir;
  Model& m = t.m;

  // A 3 x 2 channel of 10 m cells read as a telescoping grid, with the
  // diagnostics file in the folder.
  StartFixture() {
    m.run.flowpath = dir.path() + "/";
    m.run.telfile = dir.file("bay.tel");
    write_tel_file(m.run.telfile, tel_from_cartesian(channel(3, 2, 10.0)));
    READ_TELGRID(m);
  }
  std::string diag() const { return read_text(m.io.diag.path()); }
};

}  // namespace hov::test
