// The writers of the wave forcing on the flow cells: its start values and a level
// applied with the start ramp.
#include "core/wave_levels.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/test_model.h"

namespace hov {
namespace {

constexpr int kCells = 5;

// A Model of kCells cells (3 active, 2 ghosts) with the forcing allocated and the
// two levels filled with distinct values per cell.
struct Levels : test::TestModel {
  Levels() {
    m.grid.ncells = 3;
    m.grid.ncellsD = kCells;
    wave_forcing_allocate(m);
    WaveForcing& w = m.flow.waves;
    for (int i = 1; i <= kCells; ++i) {
      const float c = static_cast<float>(i);
      w.waveh1(i) = 0.5f + c;
      w.waveh2(i) = 2.0f * c;
      w.wavet1(i) = 6.0f + c;
      w.wavet2(i) = 9.0f - c;
      w.wavestrx1(i) = 0.01f * c;
      w.wavestrx2(i) = -0.02f * c;
      w.wavestry1(i) = 0.03f;
      w.wavestry2(i) = -0.04f * c;
      w.wavediss1(i) = 10.0f * c;
      w.wavediss2(i) = 30.0f + c;
      w.wbrk1(i) = 0.0f;
      w.wbrk2(i) = 1.0f;
      w.wunitx1(i) = std::cos(0.3f * c);
      w.wunity1(i) = std::sin(0.3f * c);
      w.wunitx2(i) = -std::cos(0.7f * c);
      w.wunity2(i) = -std::sin(0.7f * c);
    }
  }
};

TEST(WaveForcingAllocate, EveryFieldHasItsStartValueAndTheLevelTimesStay) {
  test::TestModel t;
  Model& m = t.m;
  m.grid.ncellsD = kCells;
  WaveForcing& w = m.flow.waves;
  w.tswave1 = 10.0;
  w.tswave2 = 20.0;
  w.waveob.assign(2, 7.0f);  // an earlier size and value: replaced
  wave_forcing_allocate(m);
  for (const Array1<float>* a :
       {&w.waveh,     &w.waveh1,   &w.waveh2,     &w.wavestrx,  &w.wavestrx1, &w.wavestrx2, &w.wavestry,
        &w.wavestry1, &w.wavestry2, &w.wavediss, &w.wavediss1, &w.wavediss2,  &w.wbrk,      &w.wbrk1,
        &w.wbrk2,     &w.wunitx,   &w.wunitx1,    &w.wunitx2,   &w.wunity,    &w.wunity1,   &w.wunity2,
        &w.waveangle, &w.waveob,   &w.rollflow}) {
    ASSERT_EQ(a->size(), kCells);
    for (int i = 1; i <= kCells; ++i) EXPECT_EQ((*a)(i), 0.0f);
  }
  for (const Array1<float>* a : {&w.wavet, &w.wavet1, &w.wavet2, &w.wlen}) {
    ASSERT_EQ(a->size(), kCells);
    for (int i = 1; i <= kCells; ++i) EXPECT_EQ((*a)(i), 1.0f);
  }
  EXPECT_EQ(w.tswave1, 10.0);
  EXPECT_EQ(w.tswave2, 20.0);
}

// Each level with a ramp at its start (0), part way and whole: the height takes the
// square root of the ramp, the forcing and dissipation the ramp, the rest the level
// as it is; the direction angle in radians from the level's unit vector. Every cell,
// ghosts included.
TEST(ApplyWaveLevel, TheCurrentFieldsAreTheLevelWithTheRamp) {
  for (const int level : {1, 2}) {
    for (const float ramp : {0.0f, 0.36f, 1.0f}) {
      SCOPED_TRACE(testing::Message() << "level " << level << ", ramp " << ramp);
      Levels t;
      Model& m = t.m;
      apply_wave_level(m, level, ramp);
      const WaveForcing& w = m.flow.waves;
      const bool one = level == 1;
      const float sqrtramp = std::sqrt(ramp);
      for (int i = 1; i <= kCells; ++i) {
        EXPECT_EQ(w.waveh(i), (one ? w.waveh1(i) : w.waveh2(i)) * sqrtramp);
        EXPECT_EQ(w.wavet(i), one ? w.wavet1(i) : w.wavet2(i));
        EXPECT_EQ(w.wavestrx(i), (one ? w.wavestrx1(i) : w.wavestrx2(i)) * ramp);
        EXPECT_EQ(w.wavestry(i), (one ? w.wavestry1(i) : w.wavestry2(i)) * ramp);
        EXPECT_EQ(w.wavediss(i), (one ? w.wavediss1(i) : w.wavediss2(i)) * ramp);
        EXPECT_EQ(w.wbrk(i), one ? 0.0f : 1.0f);
        EXPECT_EQ(w.wunitx(i), one ? w.wunitx1(i) : w.wunitx2(i));
        EXPECT_EQ(w.wunity(i), one ? w.wunity1(i) : w.wunity2(i));
        const float angle = (one ? 0.3f : 0.7f) * static_cast<float>(i) - (one ? 0.0f : 3.14159265f);
        EXPECT_NEAR(w.waveangle(i), angle, 1e-5f);
      }
      // The levels themselves stay.
      EXPECT_EQ(w.waveh1(2), 2.5f);
      EXPECT_EQ(w.waveh2(2), 4.0f);
    }
  }
}

}  // namespace
}  // namespace hov
