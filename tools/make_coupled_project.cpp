// Writes the coupled example project (examples/coupled/): a plane beach where the
// flow model runs with the wave model in line (run mode 3), a tide on its offshore
// boundary and a wave run every hour.
//
//   make_coupled_project <output folder>
//
// Files: beach.hvcards (the card file), beach_grid.h5 (the flow grid and its depths),
// beach_mp.h5 (the offshore tide), waves.sim, waves.std, waves.dep, waves.eng (the wave
// model's simulation, options, depth and spectrum files). They are written with the
// same builder as the end-to-end tests of run mode 3 (tests/support/coupled_beach.h).
#include <cstdio>
#include <exception>
#include <string>

#include "support/coupled_beach.h"
#include "support/temp_dir.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_coupled_project <output folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  try {
    hov::test::write_coupled_beach(dir, hov::test::coupled_example());
    // The card file's first line names the example.
    std::string cards = hov::test::read_text(dir + "/beach.hvcards");
    cards.replace(0, cards.find('\n'), "! Coupled example: a plane beach with a tide and a wave run every hour");
    hov::test::write_text(dir + "/beach.hvcards", cards);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_coupled_project: %s\n", e.what());
    return 1;
  }
  return 0;
}
