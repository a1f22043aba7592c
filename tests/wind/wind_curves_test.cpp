// The wind and pressure curves: reading, conventions, errors, and their time
// interpolation on every pass of a step.
#include "wind/wind_curves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/expect_stop.h"
#include "support/grid_files.h"
#include "wind/wind_forcing.h"
#include "wind/wind_setup.h"
#include "wind/wind_stress.h"
#include "wind_fixture.h"

namespace hov {
namespace {

using test::WindRun;

// A wind curve in the run's model parameters file.
void write_wind_curve(WindRun& run, const std::vector<float>& t, const std::vector<float>& speed,
                      const std::vector<float>& dir, const std::string& group = "Wind/Curve") {
  run.m.run.paramsfile = run.dir.file("bay_mp.h5");
  test::write_property_floats(run.m.run.paramsfile, group, "Times", t);
  test::write_property_floats(run.m.run.paramsfile, group, "Magnitude", speed);
  test::write_property_floats(run.m.run.paramsfile, group, "Direction", dir);
  run.m.wind.lwindcurve = true;
  // The path stays fixed whatever group the data went into, so a case that passes another group
  // leaves the card pointing at a curve that is not there.
  run.m.wind.wcurvepath = "Wind/Curve";
}

TEST(WindCurve, HeightCorrectionAndDirections) {
  struct Case {
    float zanemo, gridangle, dir, wx, wy;  // wind per unit speed
  };
  const float f2 = 1.258499f;  // (10/2)^(1/7)
  // A direction is where the wind comes from, in degrees clockwise from north: 0 blows toward -y
  // and 90 toward -x. With gridangle 270 the axes turn, so the southward world wind (0, -1)
  // becomes (1, 0) in the local frame. A height of 2 m scales the speed by f2, while 10 m leaves
  // it as given.
  for (const Case& c : {Case{10, 0, 0, 0, -1}, Case{10, 360, 0, 0, -1}, Case{10, 0, 90, -1, 0},
                        Case{2, 0, 270, f2, 0}, Case{10, 270, 0, 1, 0}}) {  // 270: a card angle of 90
    SCOPED_TRACE(c.dir);
    WindRun run;
    write_wind_curve(run, {0, 1}, {10, 10}, {c.dir, c.dir});
    run.m.wind.zanemo = c.zanemo;
    run.m.flow.gridangle = c.gridangle;
    READ_WIND_CURVE(run.m);
    EXPECT_EQ(run.m.wind.nwcurve, 2);
    EXPECT_NEAR(run.m.wind.wcurvevel(1, 1), 10 * c.wx, 1e-5 * 10 * f2);
    EXPECT_NEAR(run.m.wind.wcurvevel(2, 1), 10 * c.wy, 1e-5 * 10 * f2);
  }
}

TEST(WindCurve, UnusableCurvesStopNamingCardAndFile) {
  struct Case {
    std::vector<float> t, speed, dir;
    std::string group, message;
  };
  // Each case breaks one condition: the group exists, the datasets have equal lengths, there are
  // two points or more, and times strictly increase. The last case repeats time 2, so equal
  // neighbours are refused as well.
  const std::vector<Case> cases{
      {{0, 1}, {1, 1}, {0, 0}, "Other", "is missing"},
      {{0, 1}, {1, 1, 1}, {0, 0}, "Wind/Curve", "has 3 values in \"Magnitude\" and 2 in \"Times\""},
      {{0}, {1}, {0}, "Wind/Curve", "has 1 point(s); a curve needs two at least"},
      {{0, 2, 2}, {1, 1, 1}, {0, 0, 0}, "Wind/Curve", "has times that do not increase at point 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    WindRun run;
    write_wind_curve(run, c.t, c.speed, c.dir, c.group);
    const RunStop stop = test::expect_stop([&] { READ_WIND_CURVE(run.m); });
    EXPECT_NE(stop.status(), 0);
    const std::string text = " ERROR: The wind curve Wind/Curve of card WIND_INPUT_CURVE in " + run.m.run.paramsfile +
                             " " + c.message + "\n";
    // Equality, not a search: the message must be the only output, and the same text must reach
    // both the console and the diagnostic file.
    EXPECT_EQ(run.console(), text);
    EXPECT_EQ(run.diag(), text);
  }
  WindRun nofile;  // a dataset missing
  nofile.m.run.paramsfile = nofile.dir.file("bay_mp.h5");
  // Only Times is written, so the group is found and the stop has to name the absent dataset
  // instead.
  test::write_property_floats(nofile.m.run.paramsfile, "Wind/Curve", "Times", {0, 1});
  nofile.m.wind.wcurvepath = "Wind/Curve";
  test::expect_stop([&] { READ_WIND_CURVE(nofile.m); });
  EXPECT_NE(nofile.console().find("has no dataset \"Magnitude\""), std::string::npos) << nofile.console();
}

TEST(WindCurve, StressBeforeBetweenAndAfterThePoints) {
  WindRun run;
  Model& m = run.m;
  write_wind_curve(run, {1, 3, 5}, {10, 20, 5}, {180, 180, 180});  // from the south: along +y
  READ_WIND_CURVE(m);
  WIND_ALLOC(m);
  // Runs one pass at the given time and ramp, checks that the stress is uniform over the cells and
  // has no x part, and returns its y part. The calls share one model, so the bracket index carries
  // over from one to the next.
  auto stress_y = [&](double t, float ramp) {
    m.run.timehrs = t;
    m.run.ramp = ramp;
    WINDCURVE(m);
    for (int n = 2; n <= m.grid.ncells; ++n) EXPECT_EQ(m.wind.tauwindy(n), m.wind.tauwindy(1));
    EXPECT_NEAR(m.wind.tauwindx(1), 0.0f, 1e-6f * m.wind.tauwindy(1));  // sin(360 degrees) in 32 bits
    return m.wind.tauwindy(1);
  };
  // Speed is interpolated first and the quadratic law applied afterwards. Half way between 10 and
  // 20 m/s this gives law(15), which is not the mean of law(10) and law(20).
  auto law = [&](float w) { return m.wind.rhoratio * WIND_DRAG_COEF(w, 0.4f) * w * w; };
  EXPECT_FLOAT_EQ(stress_y(0.0, 1.0f), law(10));   // before the first point
  EXPECT_FLOAT_EQ(stress_y(2.0, 1.0f), law(15));   // half way
  EXPECT_FLOAT_EQ(stress_y(2.0, 0.5f), 0.5f * law(15));  // the ramp scales the stress
  // Three quarters of the way from 3 h to 5 h: 20 + 0.75 (5 - 20) = 8.75 m/s.
  EXPECT_FLOAT_EQ(stress_y(4.5, 1.0f), law(8.75f));
  EXPECT_FLOAT_EQ(stress_y(9.0, 1.0f), law(5));    // after the last point
  // With three points the last bracket is (2, 3), so the index stays at 2 even when the time is
  // past the end.
  EXPECT_EQ(m.wind.iwcurve, 2);
  // Going back from 9 h to 1.5 h needs bracket (1, 2): 10 + 0.25 (20 - 10) = 12.5 m/s.
  EXPECT_FLOAT_EQ(stress_y(1.5, 1.0f), law(12.5f));  // a repeated step steps the bracket back
  EXPECT_EQ(m.wind.iwcurve, 1);
  // Entries beyond ncells, up to ncellsD, are not forced and must stay zero.
  for (int n = m.grid.ncells + 1; n <= m.grid.ncellsD; ++n) EXPECT_EQ(m.wind.tauwindy(n), 0.0f);
}

TEST(WindCurve, LagrangianCellMovingWithTheWindHasNoStress) {
  WindRun run;
  Model& m = run.m;
  write_wind_curve(run, {0, 10}, {5, 5}, {270, 270});  // from the west: along +x
  m.wind.llagwind = true;
  READ_WIND_CURVE(m);
  WIND_ALLOC(m);
  // The current in cell 3 equals the 5 m/s wind, so the relative wind there is zero. Cell 1 keeps
  // its fixture velocity and serves as the control, with the stress of the full 5 m/s.
  m.flow.u(3) = 5.0f;
  m.run.timehrs = 1.0;
  WINDCURVE(m);
  EXPECT_NEAR(m.wind.tauwindx(3), 0.0f, 1e-12f);
  EXPECT_GT(m.wind.tauwindx(1), 0.0f);
  EXPECT_FLOAT_EQ(m.wind.tauwindx(1), m.wind.rhoratio * WIND_DRAG_COEF(5.0f, 0.4f) * 25.0f);
}

// A pressure curve file: a word, an integer, the count, then time and pressure per line.
std::string pressure_file(WindRun& run, const std::string& text) {
  const std::string path = run.dir.file("pres.txt");
  test::write_text(path, text);
  run.m.wind.presfile = path;
  run.m.wind.lprescurve = true;
  return path;
}

TEST(PressureCurve, HeadsAndTheTwoHourLag) {
  WindRun run;
  Model& m = run.m;
  // The layout is mixed on purpose: a comma after 18, and the last time and pressure on separate
  // lines. Values are taken one after another, whatever the separator or line break.
  pressure_file(run, "CURVE 1 5\n0 1010\n6 1000\n12 990.0\n18, 1010\n 24\n 1020\n");
  READ_PRES_CURVE(m);
  ASSERT_EQ(m.wind.npcurve, 5);
  // A pressure of 1010 hPa gives zero head. Lower pressure raises the water level and higher
  // pressure lowers it, hence the opposite signs at points 2 and 5.
  EXPECT_NEAR(m.wind.pcurvehead(1), 0.0, 1e-7);
  EXPECT_NEAR(m.wind.pcurvehead(2), 0.0994505, 1e-6);  // 1000 Pa / (1025 kg/m3 9.81 m/s2)
  EXPECT_NEAR(m.wind.pcurvehead(5), -0.0994505, 1e-6);
  const float h6 = m.wind.pcurvehead(2), h12 = m.wind.pcurvehead(3);
  // The bracket is picked with the time less two hours, but the fraction uses the time itself and
  // is capped at 1. At 7 h the lagged time 5 h still picks (0, 6), so the head holds at the 6 h
  // point; at 8 h the lagged time reaches 6 h and the fraction is (8 - 6) / 6.
  EXPECT_FLOAT_EQ(pressure_curve_head(m, 7.0f), h6);                          // bracket (0, 6), fraction 1
  EXPECT_FLOAT_EQ(pressure_curve_head(m, 8.0f), h6 + (h12 - h6) / 3.0f);      // bracket (6, 12), a third
  EXPECT_FLOAT_EQ(pressure_curve_head(m, -3.0f), 0.0f);                       // before the first point
  EXPECT_FLOAT_EQ(pressure_curve_head(m, 40.0f), m.wind.pcurvehead(5));        // after the last
  // The head is added to every water-level segment, once per pass.
  m.bnd.nwsebnd = 3;
  m.bnd.wsebnd.assign(3, 0.0f);
  // A level that is not zero tells adding the head apart from overwriting the level.
  m.bnd.wsebnd(2) = 1.5f;
  m.run.timehrs = 8.0;
  PRESCURVE(m);
  const float h8 = h6 + (h12 - h6) / 3.0f;
  EXPECT_FLOAT_EQ(m.wind.preshead, h8);
  EXPECT_FLOAT_EQ(m.bnd.wsebnd(1), h8);
  EXPECT_FLOAT_EQ(m.bnd.wsebnd(2), 1.5f + h8);
  EXPECT_FLOAT_EQ(m.bnd.wsebnd(3), h8);

  WindRun hourly;
  std::string text = "P 0 13\n";
  for (int k = 0; k <= 12; ++k) text += std::to_string(k) + " " + std::to_string(1010 - k) + "\n";
  pressure_file(hourly, text);
  READ_PRES_CURVE(hourly.m);
  // The lagged time 8.5 h picks the bracket (8, 9), and 10.5 h lies past its end, so the capped
  // fraction gives the 9 h point. Point k + 1 holds hour k, hence index 10.
  EXPECT_FLOAT_EQ(pressure_curve_head(hourly.m, 10.5f), hourly.m.wind.pcurvehead(10));  // the 9 h point
}

TEST(PressureCurve, MissingShortOrMalformedFilesStop) {
  struct Case {
    std::string text, message;
  };
  const std::vector<Case> cases{
      {"", "ends early on line 1"},
      {"P 1 3\n0 1010\n1 1000\n", "ends early on line 4"},
      {"P 1 2\n0 1010\n1 high\n", "has no number \"high\" on line 3"},
      {"P 1 1\n0 1010\n", "has no usable count of points (two at least) \"1\" on line 1"},
      {"P 1 2\n1 1010\n1 1000\n", "has times that do not increase at point 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WindRun run;
    const std::string path = pressure_file(run, c.text);
    test::expect_stop([&] { READ_PRES_CURVE(run.m); });
    const std::string text = " ERROR: The pressure curve file " + path + " of card ATM_PRESSURE_INPUT_CURVE " + c.message + "\n";
    EXPECT_EQ(run.console(), text);
    EXPECT_EQ(run.diag(), text);
  }
  WindRun missing;
  missing.m.wind.presfile = missing.dir.file("none.txt");
  test::expect_stop([&] { READ_PRES_CURVE(missing.m); });
  EXPECT_NE(missing.console().find("none.txt of card ATM_PRESSURE_INPUT_CURVE does not exist"), std::string::npos);
}

}  // namespace
}  // namespace hov
