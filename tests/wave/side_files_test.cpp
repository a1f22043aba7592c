// The side files of the wave set-up: the wind file's detection and the headers of the
// mud and friction fields, on a grid of 100 x 80 cells of 20 m.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "wave/side_files.h"
#include "wave_fixture.h"

namespace hov {
namespace {

using test::expect_stop;
using test::write_text;

struct SideFiles : test::WaveFixture {
  SideFiles() {
    WaveState& w = m.wave;
    w.ni = 100;
    w.nj = 80;
    w.dxw = 20.0f;
    // The ".sim" names lie in a folder of their own.
    std::filesystem::create_directory(dir.file("sim"));
    w.names.wavwndfile = dir.file("sim/wind.in");
    w.names.mudfile = dir.file("sim/mud.dat");
    w.names.fricfile = dir.file("sim/friction.dat");
  }
};

TEST(WaveSideFiles, WindDatInTheWorkingFolderComesFirst) {
  SideFiles t;
  WaveState& w = t.m.wave;
  write_text(t.dir.file("wind.dat"), "0 0\n");
  write_text(w.names.wavwndfile, "0 0\n");
  wave_detect_wind(t.m);
  EXPECT_EQ(w.iwindf, 1);
  EXPECT_EQ(w.iwnd, 0);
  ASSERT_TRUE(w.windin);
  EXPECT_EQ(w.windin->name(), t.dir.file("wind.dat"));
  EXPECT_EQ(w.windin->record_number(), 1);
  EXPECT_NE(t.out.str().find(" *** wind FILE FOUND ***\n      Read wind.dat\n \n"), std::string::npos);
}

TEST(WaveSideFiles, UnreadableWindFiles) {
  {  // "wind.dat" unreadable, no other: no wind file
    SideFiles t;
    write_text(t.dir.file("wind.dat"), "calm\n");
    wave_detect_wind(t.m);
    EXPECT_EQ(t.m.wave.iwindf, 0);
    EXPECT_EQ(t.m.wave.iwnd, 1);
    EXPECT_FALSE(t.m.wave.windin);
  }
  {  // then the ".sim" wind file is taken
    SideFiles t;
    write_text(t.dir.file("wind.dat"), "calm\n");
    write_text(t.m.wave.names.wavwndfile, "1.5 2\n");
    wave_detect_wind(t.m);
    EXPECT_EQ(t.m.wave.iwindf, 1);
    EXPECT_EQ(t.m.wave.windin->name(), t.m.wave.names.wavwndfile);
    EXPECT_EQ(t.count("     Read wind file"), 1);
  }
}

TEST(WaveSideFiles, MudHeader) {
  struct Case {
    const char* header;
    int imud_in, imud_out;
  };
  const Case cases[] = {{"100 80 20\n", 0, 0}, {"no header\n", 0, 1}, {"100 80 20\n", 2, 1}};
  for (const Case& c : cases) {
    SideFiles t;
    t.m.wave.imud = c.imud_in;
    write_text(t.m.wave.names.mudfile, c.header);
    wave_side_fields(t.m);
    EXPECT_EQ(t.m.wave.imud, c.imud_out) << c.header;
    EXPECT_TRUE(t.m.wave.lmud);
  }
  SideFiles none;
  wave_side_fields(none.m);
  EXPECT_EQ(none.m.wave.imud, 1);
  EXPECT_FALSE(none.m.wave.lmud);

  SideFiles t;
  write_text(t.m.wave.names.mudfile, "100 80 10\n");
  const RunStop s = expect_stop([&] { wave_side_fields(t.m); });
  EXPECT_EQ(s.file(), t.m.wave.names.mudfile);
  EXPECT_NE(s.status(), 0);
  EXPECT_NE(t.out.str().find("Wrong mud field file"), std::string::npos);
  EXPECT_NE(t.diag().find(t.m.wave.names.mudfile), std::string::npos);
}

TEST(WaveSideFiles, FrictionHeader) {
  {
    SideFiles t;
    t.m.wave.ibf = 1;
    write_text(t.m.wave.names.fricfile, "100 80\n");
    wave_side_fields(t.m);
    EXPECT_TRUE(t.m.wave.lfric);
    EXPECT_EQ(t.count(" *** FricFile FOUND ***"), 1);
  }
  {
    SideFiles t;
    t.m.wave.ibf = 1;
    write_text(t.m.wave.names.fricfile, "80 100\n");
    const RunStop s = expect_stop([&] { wave_side_fields(t.m); });
    EXPECT_EQ(s.file(), t.m.wave.names.fricfile);
    EXPECT_NE(t.out.str().find("Wrong friction field file"), std::string::npos);
  }
  {  // friction off: the header is not read
    SideFiles t;
    write_text(t.m.wave.names.fricfile, "80 100\n");
    wave_side_fields(t.m);
    EXPECT_TRUE(t.m.wave.lfric);
    EXPECT_EQ(t.count("FricFile"), 0);
  }
}

TEST(WaveSideFiles, ReflectionFields) {
  {  // forward field read row by row, top row first
    SideFiles t;
    WaveState& w = t.m.wave;
    w.ni = 3;
    w.nj = 2;
    w.frfl.assign(3, 2, 0.0f);
    w.iark = 2;
    w.names.freffile = t.dir.file("sim/forward.dat");
    write_text(w.names.freffile, "3 2 20\n0.1 0.2 0.3\n0.4 0.5 0.6\n");
    wave_side_fields(t.m);
    EXPECT_EQ(w.iark, 2);
    EXPECT_FLOAT_EQ(w.frfl(1, 2), 0.1f);
    EXPECT_FLOAT_EQ(w.frfl(3, 1), 0.6f);
    EXPECT_EQ(t.count(" *** FrflFile Found ***"), 1);
  }
  {  // no file: iark 1, nothing read; iarkr 0 clears arkr
    SideFiles t;
    t.m.wave.iark = 2;
    t.m.wave.iarkr = 0;
    t.m.wave.arkr = 0.3f;
    wave_side_fields(t.m);
    EXPECT_EQ(t.m.wave.iark, 1);
    EXPECT_FLOAT_EQ(t.m.wave.arkr, 0.0f);
  }
  {  // a wrong backward header stops naming the file
    SideFiles t;
    WaveState& w = t.m.wave;
    w.iarkr = 2;
    w.names.breffile = t.dir.file("sim/backward.dat");
    write_text(w.names.breffile, "100 80 10\n");
    const RunStop s = expect_stop([&] { wave_side_fields(t.m); });
    EXPECT_EQ(s.file(), w.names.breffile);
    EXPECT_NE(s.status(), 0);
    EXPECT_NE(t.out.str().find("Wrong backward reflection field file"), std::string::npos);
  }
}

}  // namespace
}  // namespace hov
