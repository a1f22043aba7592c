// The one writer of the wave forcing on the flow cells: its start values, a level by
// its number, the copy of a level, a level applied with the start ramp and the
// forcing step with the linear theory its caller gives.
#include "core/wave_levels.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "support/test_model.h"

namespace hov {
namespace {

constexpr int kCells = 5;

// A Model of kCells cells (3 active, 2 ghosts) with the forcing allocated and the
// two levels filled with distinct values per cell, at 600 s and 1200 s.
struct Levels : test::TestModel {
  Levels() {
    m.grid.ncells = 3;
    m.grid.ncellsD = kCells;
    wave_forcing_allocate(m);
    WaveForcing& w = m.flow.waves;
    w.tswave1 = 600.0;
    w.tswave2 = 1200.0;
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

TEST(WaveForcingAllocate, EveryFieldAndBothLevelTimesHaveTheirStartValues) {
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
  EXPECT_EQ(w.tswave1, 0.0);
  EXPECT_EQ(w.tswave2, 0.0);
}

// A level by its number is that level's time and eight fields, in the order of
// fields(); a level that is neither 1 nor 2 is a fault of the caller.
TEST(WaveLevel, ALevelIsItsTimeAndItsEightFields) {
  Levels t;
  Model& m = t.m;
  WaveForcing& w = m.flow.waves;
  const WaveLevel one = wave_level(m, 1), two = wave_level(m, 2);
  EXPECT_EQ(&one.time, &w.tswave1);
  EXPECT_EQ(&two.time, &w.tswave2);
  const std::array<Array1<float>*, 8> fields1 = {&w.waveh1,    &w.wavet1, &w.wavestrx1, &w.wavestry1,
                                                 &w.wavediss1, &w.wbrk1,  &w.wunitx1,   &w.wunity1};
  const std::array<Array1<float>*, 8> fields2 = {&w.waveh2,    &w.wavet2, &w.wavestrx2, &w.wavestry2,
                                                 &w.wavediss2, &w.wbrk2,  &w.wunitx2,   &w.wunity2};
  EXPECT_EQ(one.fields(), fields1);
  EXPECT_EQ(two.fields(), fields2);
  EXPECT_EQ(&one.waveh, &w.waveh1);
  EXPECT_EQ(&two.wbrk, &w.wbrk2);
  EXPECT_THROW(wave_level(m, 3), InternalError);
}

// Either way round, every one of the eight fields, the breaking index included, in
// every cell (ghosts too), and the time; the level copied from stays.
TEST(CopyWaveLevel, TheTargetTakesTheTimeAndEveryFieldOfTheSource) {
  for (const int from : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "from level " << from);
    const int to = 3 - from;
    Levels t;
    Levels before;
    Model& m = t.m;
    copy_wave_level(m, from, to);
    const WaveLevel src = wave_level(before.m, from), dst = wave_level(m, to), kept = wave_level(m, from);
    EXPECT_EQ(dst.time, src.time);
    EXPECT_EQ(kept.time, src.time);
    for (std::size_t f = 0; f < 8; ++f)
      for (int i = 1; i <= kCells; ++i) {
        EXPECT_EQ((*dst.fields()[f])(i), (*src.fields()[f])(i)) << "field " << f << ", cell " << i;
        EXPECT_EQ((*kept.fields()[f])(i), (*src.fields()[f])(i)) << "field " << f << ", cell " << i;
      }
  }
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
      const WaveLevel l = wave_level(m, level);
      const float sqrtramp = std::sqrt(ramp);
      for (int i = 1; i <= kCells; ++i) {
        EXPECT_EQ(w.waveh(i), l.waveh(i) * sqrtramp);
        EXPECT_EQ(w.wavet(i), l.wavet(i));
        EXPECT_EQ(w.wavestrx(i), l.wavestrx(i) * ramp);
        EXPECT_EQ(w.wavestry(i), l.wavestry(i) * ramp);
        EXPECT_EQ(w.wavediss(i), l.wavediss(i) * ramp);
        EXPECT_EQ(w.wbrk(i), level == 1 ? 0.0f : 1.0f);
        EXPECT_EQ(w.wunitx(i), l.wunitx(i));
        EXPECT_EQ(w.wunity(i), l.wunity(i));
        const float angle = (level == 1 ? 0.3f : 0.7f) * static_cast<float>(i) - (level == 1 ? 0.0f : 3.14159265f);
        EXPECT_NEAR(w.waveangle(i), angle, 1e-5f);
      }
      // The levels themselves stay.
      EXPECT_EQ(w.waveh1(2), 2.5f);
      EXPECT_EQ(w.waveh2(2), 4.0f);
    }
  }
}

// A stand-in for the caller's linear theory: wave length 10 m (k = 2 pi / 10), phase
// speed 4 m/s, and an orbital velocity of 0.5 m/s, counted, which a dry cell never asks for.
std::atomic<int> orbital_calls = 0;
LinearWaves::Wave ten_metre_wave(float, float, float, float, float) { return {.k = 6.2831855f / 10.0f, .c = 4.0f}; }
float half_metre_per_second(float, float, float, float) {
  ++orbital_calls;
  return 0.5f;
}

// The forcing step with the theory given: the period floor in every cell, and in the
// active cells the depth limit, the ramp and wet factors, the wave length and orbital
// velocity of the theory and the Stokes velocities; ghost cells keep the blend.
TEST(WaveForcingOnCells, TheForcingTakesTheTheoryItIsGiven) {
  Levels t;
  Model& m = t.m;
  FlowState& f = m.flow;
  f.h.assign(kCells, 2.0f);
  f.h(2) = 0.5f;  // the height 2 m is limited to 1.5 h = 0.75 m
  f.u.assign(kCells, 0.0f);
  f.v.assign(kCells, 0.0f);
  f.us.assign(kCells, 9.0f);
  f.vs.assign(kCells, 9.0f);
  f.idry.assign(kCells, 1);
  f.idry(3) = 0;  // dry
  f.iwavflux = 1;
  m.run.ramp = 0.25f;
  apply_wave_level(m, 2, 1.0f);  // heights 2, 4, 6, 8, 10 m; periods 8, 7, 6, 5, 4 s
  WaveForcing& w = m.flow.waves;
  w.wavet(1) = 0.5f;   // below the floor of 1 s
  w.wavet(5) = 0.25f;  // a ghost cell: floored too
  orbital_calls = 0;
  wave_forcing_on_cells(m, LinearWaves{.dispersion = ten_metre_wave, .orbital_velocity = half_metre_per_second});
  EXPECT_EQ(orbital_calls, 2);
  EXPECT_EQ(w.wavet(1), 1.0f);
  EXPECT_EQ(w.wavet(5), 1.0f);
  EXPECT_EQ(w.wavet(4), 5.0f);
  const float g = f.grav;
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(testing::Message() << "cell " << i);
    const bool wet = i != 3;
    const float H = std::min(2.0f * static_cast<float>(i), 1.5f * f.h(i));
    EXPECT_FLOAT_EQ(w.wlen(i), 10.0f);
    EXPECT_EQ(w.waveob(i), wet ? 0.25f : 0.0f);  // 0.5 m/s x sqrt(ramp)
    EXPECT_FLOAT_EQ(w.waveh(i), wet ? 0.5f * H : 0.0f);
    EXPECT_FLOAT_EQ(w.wavestrx(i), wet ? -0.02f * static_cast<float>(i) * 0.25f : 0.0f);
    const float q = wet ? g * w.waveh(i) * w.waveh(i) / (16.0f * f.h(i) * 4.0f) : 0.0f;
    EXPECT_FLOAT_EQ(f.us(i), w.wunitx(i) * q);
    EXPECT_FLOAT_EQ(f.vs(i), w.wunity(i) * q);
  }
  // Ghost cells keep the blended heights and forcing and their start length.
  EXPECT_EQ(w.waveh(4), 8.0f);
  EXPECT_EQ(w.wavestrx(5), -0.02f * 5.0f);
  EXPECT_EQ(w.wlen(4), 1.0f);
  EXPECT_EQ(f.us(4), 9.0f);
}

// The roller energy on the flow cells: the wave-to-flow map's four weights on the
// node and its neighbours, held at the grid's last column and row; 0 without a node.
TEST(RollerEnergyOnCells, TheMapsWeightsOnTheRollerEnergyOfFourNodes) {
  Levels t;
  Model& m = t.m;
  Array2<float> F(3, 2, 0.0f);
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) F(i, j) = static_cast<float>(10 * i + j);
  Array2<int> map(kCells, 2, 0);
  Array2<float> weights(kCells, 4, 0.0f);
  map(1, 1) = 1, map(1, 2) = 1;  // inside: nodes (1, 1), (2, 1), (2, 2), (1, 2)
  map(2, 1) = 3, map(2, 2) = 2;  // the last column and row: node (3, 2) four times
  map(3, 1) = 0, map(3, 2) = 2;  // no node
  for (int c = 1; c <= kCells; ++c)
    for (int k = 1; k <= 4; ++k) weights(c, k) = 0.1f * static_cast<float>(k);
  m.flow.waves.rollflow.fill(5.0f);
  roller_energy_on_cells(m, map, weights, F);
  const Array1<float>& r = m.flow.waves.rollflow;
  EXPECT_FLOAT_EQ(r(1), 0.1f * 11 + 0.2f * 21 + 0.3f * 22 + 0.4f * 12);
  EXPECT_FLOAT_EQ(r(2), (0.1f + 0.2f + 0.3f + 0.4f) * 32);
  EXPECT_EQ(r(3), 0.0f);
  EXPECT_EQ(r(4), 0.0f);
}

}  // namespace
}  // namespace hov
