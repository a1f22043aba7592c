// The cache files of the two maps: reused while they fit the run, rebuilt (and said
// so) when they do not, and a cache that cannot be written only warns.
#include "steering/interpolation_cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "steering/flow_to_wave_coefficients.h"
#include "steering/wave_to_flow_coefficients.h"
#include "steering_grids.h"

namespace hov {
namespace {

// One of the two maps: its builder, its cache, the offset in the file of the first
// body record's first index, and a check that two models hold the same map.
struct MapKind {
  const char* what;
  void (*build)(Model&);
  std::string SteeringState::*file;
  std::size_t first_index;
  std::function<bool(const Model&, const Model&)> same;
};

template <class A>
bool same_values(const A& a, const A& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof(*a.data()) * a.size()) == 0;
}

const MapKind kKinds[] = {
    {"flow-to-wave", INTPCOEF_FLWAV, &SteeringState::flwavfile, 108 + 8,
     [](const Model& a, const Model& b) {
       return same_values(a.steer.iflwav, b.steer.iflwav) && same_values(a.steer.wflwav, b.steer.wflwav);
     }},
    {"wave-to-flow", INTPCOEF_WAVFL, &SteeringState::wavflfile, 108 + 4,
     [](const Model& a, const Model& b) {
       return same_values(a.steer.iwavfl, b.steer.iwavfl) && same_values(a.steer.wwavfl, b.steer.wwavfl);
     }},
};

// A run's model: a turned flow grid of 10 x 8 cells of 10 m under a wave grid of 16 x 12
// nodes of 8 m (moved by `shift` m along its x axis), its cache in `cache`.
std::unique_ptr<test::SteeringModel> run(const MapKind& kind, const std::string& cache, double shift = 0.0,
                                         int gridmod = 0) {
  auto t = std::make_unique<test::SteeringModel>(10, 8, 10.0);
  const double az = -15.0 * M_PI / 180.0;
  test::place_wave_grid(t->m, test::widths(16, 8.0f), test::widths(12, 8.0f),
                        {30.0, 1000.0, 2000.0, -15.0, 930.0 + shift * std::cos(az), 1990.0 + shift * std::sin(az)});
  t->m.flow.igridmod = gridmod;
  t->m.steer.*kind.file = cache;
  kind.build(t->m);
  return t;
}

// Overwrites the 4 bytes at `offset` of the file with the value's bits.
template <class T>
void poke(const std::string& file, std::size_t offset, T value) {
  std::string bytes = test::read_text(file);
  ASSERT_LE(offset + 4, bytes.size());
  std::memcpy(&bytes[offset], &value, 4);
  test::write_text(file, bytes);
}

TEST(InterpolationCache, ASecondRunReusesTheCacheByteForByte) {
  for (const MapKind& kind : kKinds) {
    test::TempDir dir;
    const std::string cache = dir.file("Intpcoef.bin");
    const auto first = run(kind, cache);
    const std::string bytes = test::read_text(cache);
    ASSERT_FALSE(bytes.empty());
    // Version 5, then the grid modification number, then the sizes 80, ncellsD, 16, 12.
    const std::int32_t head[] = {4, 5, 4, 4, 0, 4, 16, 80};
    EXPECT_EQ(std::memcmp(bytes.data(), head, sizeof head), 0);
    const auto second = run(kind, cache);
    EXPECT_EQ(test::read_text(cache), bytes);
    EXPECT_TRUE(kind.same(first->m, second->m));
    const std::string diag = second->diag();
    EXPECT_NE(diag.find(std::string("\nReading ") + kind.what + " interpolation coefficients\n\n"), std::string::npos)
        << diag;
    EXPECT_EQ(diag.find("Calculating"), std::string::npos) << diag;
    EXPECT_EQ(diag.find("Saving"), std::string::npos) << diag;
  }
}

TEST(InterpolationCache, ACacheThatDoesNotFitIsRebuiltAndSaidSo) {
  struct Change {
    const char* name;
    std::function<void(const MapKind&, const std::string& file)> damage;
    double shift;
    int gridmod;
    const char* reason;
  };
  const Change changes[] = {
      {"wave grid moved by one cell", nullptr, 8.0, 0, "made for grids in another place"},
      {"grid modification number", nullptr, 0.0, 1, "made for GRID_MODIFICATION_NUMBER 0, not 1"},
      {"truncated", [](const MapKind&, const std::string& f) {
         std::string b = test::read_text(f);
         test::write_text(f, b.substr(0, b.size() - 10));
       }, 0.0, 0, "short or damaged"},
      {"another version", [](const MapKind&, const std::string& f) { poke<std::int32_t>(f, 4, 4); }, 0.0, 0,
       "layout version 4, not 5"},
      {"index out of range",
       [](const MapKind& k, const std::string& f) { poke<std::int32_t>(f, k.first_index, 100000); }, 0.0, 0,
       "outside the"},
      {"weight not finite",
       [](const MapKind& k, const std::string& f) {
         // The first weight: after the rest of the first index record and the next record's length.
         const std::size_t first_weight = k.first_index + (k.build == INTPCOEF_FLWAV ? 24 : 16);
         poke<float>(f, first_weight, std::nanf(""));
       },
       0.0, 0, "not a number"},
  };
  for (const MapKind& kind : kKinds)
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(kind.what) + ": " + c.name);
      test::TempDir dir;
      const std::string cache = dir.file("Intpcoef.bin");
      (void)run(kind, cache);
      if (c.damage) c.damage(kind, cache);
      const auto again = run(kind, cache, c.shift, c.gridmod);
      const auto fresh = run(kind, dir.file("fresh.bin"), c.shift, c.gridmod);
      EXPECT_TRUE(kind.same(again->m, fresh->m));
      EXPECT_EQ(test::read_text(cache), test::read_text(dir.file("fresh.bin")));
      const std::string diag = again->diag();
      const std::string line = std::string(" The ") + kind.what + " interpolation coefficients of " + cache +
                               " are not used (";
      const auto at = diag.find(line);
      ASSERT_NE(at, std::string::npos) << diag;
      EXPECT_NE(diag.find(c.reason, at), std::string::npos) << diag;
      EXPECT_NE(diag.find("); they are calculated again\n", at), std::string::npos) << diag;
      EXPECT_NE(diag.find(std::string("Calculating ") + kind.what, at), std::string::npos) << diag;
    }
}

TEST(InterpolationCache, ACacheThatCannotBeWrittenWarnsAndTheRunGoesOn) {
  for (const MapKind& kind : kKinds) {
    test::TempDir dir;
    const std::string cache = dir.file("no such folder/Intpcoef.bin");
    const auto t = run(kind, cache);
    const auto fresh = run(kind, dir.file("fresh.bin"));
    EXPECT_TRUE(kind.same(t->m, fresh->m));
    EXPECT_NE(t->diag().find(std::string(" WARNING: Could not write the ") + kind.what +
                             " interpolation coefficients to " + cache + "; the run goes on without a cache\n"),
              std::string::npos)
        << t->diag();
  }
}

}  // namespace
}  // namespace hov
