// Fixtures of the boundary tests: a test Model (tests/support) with the card file
// and the model parameters file in its folder, a 20 x 10 Cartesian grid whose grid
// records run column by column (so record ids and cell numbers differ), and the
// boundary cards read from a card file as the dispatcher offers them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boundary/boundary_cards.h"
#include "core/card_values.h"
#include "model.h"
#include "support/simple_grid.h"
#include "support/temp_dir.h"
#include "support/test_model.h"

namespace hov::test {

struct BoundaryModel : TestModel {
  static constexpr int nx = 20, ny = 10;

  BoundaryModel() {
    m.run.flowpath = dir.path() + "/";
    m.run.cardfile = dir.file("bay.hvcards");
    m.run.paramsfile = dir.file("bay_mp.h5");
    BND_DEFAULTS(m);
  }

  // Cell of column i, row j, and its grid record (records run column by column).
  static int cell(int i, int j) { return cartesian_cell(nx, i, j); }
  static int rec(int i, int j) { return (i - 1) * ny + j; }

  // The grid, with grid2cell mapping records to cells (and mapid back) and the
  // per-cell fields the boundary code touches.
  void make_grid(float size = 10.0f) {
    make_cartesian_grid(m, nx, ny, size, size);
    GridState& g = m.grid;
    g.ncellsfull = nx * ny;
    g.grid2cell.assign(g.ncellsfull + 1, 0, 0);
    for (int i = 1; i <= nx; ++i)
      for (int j = 1; j <= ny; ++j) {
        g.grid2cell(rec(i, j)) = cell(i, j);
        g.mapid(cell(i, j)) = rec(i, j);
      }
    FlowState& f = m.flow;
    const int nd = g.ncellsD;
    for (Array1<float>* a : {&f.u, &f.v, &f.h, &f.zb, &f.cmann}) a->assign(nd, 0.0f);
    f.ifluxcell.assign(nd, 0);
    f.icellmask.assign(nd, 1);
    f.cdflux.assign(nd, 6, 0.0f);
  }

  // Writes the card file and offers its lines to the boundary reader as the
  // dispatcher would, then runs the step after the last card. Returns the words
  // that the reader did not know.
  std::vector<std::string> read_cards(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    write_text(m.run.cardfile, text);
    std::vector<std::string> unknown;
    CardFileScope cards(m, m.run.cardfile);
    while (m.run.cards->next_nonblank_record()) {
      std::string word = m.run.cards->items().front();
      bool found = false;
      READ_BND_CARDS(m, word, found);
      if (!found) unknown.push_back(word);
    }
    m.run.cards.reset();
    finish_bnd_cards(m);
    return unknown;
  }
};

}  // namespace hov::test
