/*
 * Checks the Tecplot text output in its two forms: a snapshot of the present state, rewritten by
 * WRITE_TECPLOT, and a time series to which APPEND_TECPLOT adds a zone per call.
 * open_tecplot_history has to come before the first append, and the unit is reset before the file
 * is read back. The tests switch on salinity, waves, wind or pressure, then compare header lines
 * and count tokens, which shows whether the optional blocks match the variables named in the
 * header.
 */
#include "output/tecplot_files.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "output_fixture.h"

namespace hov {
namespace {

using test::field;
using test::OutputFixture;

// Splitting at white space leaves column widths and line breaks out of the comparison; lines()
// below serves the headers whose blanks matter.
std::vector<std::string> tokens(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> t;
  for (std::string w; in >> w;) t.push_back(w);
  return t;
}

std::vector<std::string> lines(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> l;
  for (std::string s; std::getline(in, s);) l.push_back(s);
  return l;
}

// The fixture's 12 cells with every field Tecplot writes; p = 9.81 gives zs 1.
struct TecplotFixture : OutputFixture {
  TecplotFixture() {
    m.run.datfile = file("bay.dat");
    m.run.hisfile = file("bay.his");
    FlowState& f = m.flow;
    for (auto* a : {&f.u, &f.v, &f.uv, &f.h, &f.zb, &f.taub, &f.vis}) *a = field(0.5f, 0.0f);
    f.p = field(9.81f, 0.0f);
    f.grav = 9.81f;
    m.sal.sal = field(30.0f, 0.0f);
    WaveForcing& wf = m.flow.waves;
    for (auto* a : {&wf.wavestrx, &wf.wavestry, &wf.waveh, &wf.wavet, &wf.waveob, &wf.waveangle, &wf.wavediss})
      *a = field(2.0f, 0.0f);
    m.wind.tauwindx = field(0.1f, 0.0f);
    m.wind.tauwindy = field(0.2f, 0.0f);
    m.wind.pressatm = field(101325.0f, 0.0f);
    // Keeps the seven wave fields out of the files until a test chooses another mode, although
    // they are filled above.
    m.run.irunmode = RunMode::flow_alone;
  }
  std::string dat() { return test::read_text(m.run.datfile); }
};

const std::vector<std::string> kHeadTokens{"title=",
                                           "\"HOV2D",
                                           "Results\"",
                                           "variables",
                                           "=",
                                           "\"x\",\"y\",\"u\",\"v\",",
                                           "\"uv\",\"h\",\"zs\",\"zb\",\"taub\",\"vis\",\"idry\""};

// Salinity alone: the "sal" line, and twelve blocks of 12 values.
TEST(Tecplot, SalinityOnlySnapshot) {
  TecplotFixture f;
  f.m.sal.lsalinity = true;
  WRITE_TECPLOT(f.m);
  const auto t = tokens(f.dat());
  std::vector<std::string> want = kHeadTokens;
  for (const char* w : {",\"sal\"", "zone", "f=block,", "i", "=", "12"}) want.push_back(w);
  // Eleven standard variables and sal make twelve blocks; the ghost cells count too, so a block
  // has 12 values, not 10.
  ASSERT_EQ(t.size(), want.size() + 12 * 12);
  EXPECT_EQ(std::vector<std::string>(t.begin(), t.begin() + static_cast<long>(want.size())), want);
  const std::size_t b = want.size();
  // Blocks follow the header's order: zs is the seventh variable, so six blocks of 12 come before
  // it.
  EXPECT_EQ(t[b + 6 * 12], "1");       // zs = p / grav of cell 1
  EXPECT_EQ(t[b + 10 * 12 + 4], "0");  // idry of the dry cell 5
  EXPECT_EQ(t[b + 11 * 12], "30");     // sal
  // Rewritten from the start: one zone after two calls.
  WRITE_TECPLOT(f.m);
  EXPECT_EQ(tokens(f.dat()).size(), t.size());
}

TEST(Tecplot, RunModeThreeWaveHeadersDiffer) {
  TecplotFixture f;
  f.m.run.irunmode = RunMode::flow_with_waves;
  WRITE_TECPLOT(f.m);
  const auto dat = lines(f.dat());
  ASSERT_GE(dat.size(), 5u);
  EXPECT_EQ(dat[3], " ,\"wavestrx\",\"wavestry\", \"waveh\",\"wavet\",\"waveob\",\"waveangle\",\"wavediss\"");
  // 18 blocks: the eleven standard variables and seven wave fields.
  EXPECT_EQ(tokens(f.dat()).size(), kHeadTokens.size() + 2 + 5 + 18 * 12);  // wave line: two tokens; zone: five

  f.m.run.timesec = 1800.0;
  open_tecplot_history(f.m);
  APPEND_TECPLOT(f.m);
  f.m.out.hisunit.reset();
  const auto his = lines(test::read_text(f.m.run.hisfile));
  ASSERT_GE(his.size(), 6u);
  // The time-series header differs from the snapshot's in two places, a second blank before waveh
  // and the spelling wavangle, so the two expected strings must not be merged.
  EXPECT_EQ(his[3], " ,\"wavestrx\",\"wavestry\",  \"waveh\",\"wavet\",\"waveob\",\"wavangle\",\"wavediss\"");
  // The zone is labelled in hours: 1800 s gives 0.5.
  const std::vector<std::string> zone{"zone", "t=\"", "0.5", "\",", "f=block,"};
  EXPECT_EQ(tokens(his[4]), zone);
  EXPECT_EQ(tokens(his[5]), (std::vector<std::string>{"i", "=", "12"}));
}

TEST(Tecplot, WindAndPressureFieldBlocks) {
  TecplotFixture f;
  f.m.wind.lwindfld = true;
  f.m.wind.lpresfld = true;
  WRITE_TECPLOT(f.m);
  const auto dat = lines(f.dat());
  EXPECT_EQ(dat[3], " ,\"tauwindx\",\"tauwindy\"");
  EXPECT_EQ(dat[4], " ,\"pressatm\"");
  const auto t = tokens(f.dat());
  // 14 blocks: eleven standard, two wind stresses and the pressure, which comes last.
  ASSERT_EQ(t.size(), kHeadTokens.size() + 2 + 5 + 14 * 12);  // two one-token lines; zone: five
  EXPECT_EQ(t.back(), "101325");
}

// A hot start opens the time-series file for appending: the earlier zones stay.
TEST(Tecplot, HotStartKeepsTheEarlierZones) {
  TecplotFixture f;
  open_tecplot_history(f.m);
  APPEND_TECPLOT(f.m);
  f.m.out.hisunit.reset();
  const std::string first = test::read_text(f.m.run.hisfile);
  f.m.out.coldstart = false;
  f.m.run.timesec = 7200.0;
  open_tecplot_history(f.m);
  APPEND_TECPLOT(f.m);
  f.m.out.hisunit.reset();
  const std::string both = test::read_text(f.m.run.hisfile);
  ASSERT_EQ(both.substr(0, first.size()), first);
  EXPECT_NE(both.find(" zone t=\" 2 \",    f=block,\n"), std::string::npos);
  // A cold start replaces it.
  f.m.out.coldstart = true;
  open_tecplot_history(f.m);
  APPEND_TECPLOT(f.m);
  f.m.out.hisunit.reset();
  // Sizes can stand in for the text because the label 2 takes as many characters as the first
  // zone's label.
  EXPECT_EQ(test::read_text(f.m.run.hisfile).size(), first.size());
}

}  // namespace
}  // namespace hov
