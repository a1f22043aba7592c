// The ".sim" file and the wave model's file names.
#include "wave/sim_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "wave_fixture.h"

namespace hov {
namespace {

using test::sim_header;
using test::sim_key_line;
using test::WaveFixture;
using test::write_text;

// One row of the names table. The file names are written without a folder; the test puts the
// ".sim" file's folder in front before it compares them, so a row states what remains after any
// folder in the key line has been dropped.
struct NamesCase {
  std::string label;
  std::string sim_text;
  std::string depfile, specfile, optsfile, xmdfname;  // names relative to the ".sim" folder
  float azimuth;
};

// Stand-alone runs: the ".sim" file in a folder; every re-rooted name lands in it.
TEST(SimFile, NamesPlacementAndDataFileName) {
  // SPEC comes last on purpose: the data file takes its stem from the last key line, so rows
  // ending in these two lines expect "run1_out.h5" and not "bathy_out.h5".
  const std::string dep_spec = sim_key_line("DEP", "bathy.dep") + sim_key_line("SPEC", "run1.eng");
  // The data file name is the stem of the last key line's name plus "_out.h5", whatever the key:
  // XYZ sets no file name, yet "other.x" gives "other_out.h5", and an XMDF line with "result.h5"
  // gives "result_out.h5". For "../run.eng" the leading dot already ends the stem, which leaves
  // "_out.h5", although the spectrum name itself still becomes "run.eng". Without an accepted key
  // line the stem is "hov-wave".
  const NamesCase cases[] = {
      {"plumar", sim_header("PLUMAR", 0, 0, 30) + dep_spec, "bathy.dep", "run1.eng", "options.std", "run1_out.h5",
       30.0f},
      {"key DEPTH counts as DEP, folders dropped",
       sim_header("HOV", 0, 0, 0) + sim_key_line("DEPTH", "../data/bathy.dep") + sim_key_line("OPTS", "x\\o.std") +
           sim_key_line("SPEC", "run1.eng"),
       "bathy.dep", "run1.eng", "o.std", "run1_out.h5", 0.0f},
      {"last name begins with a dot", sim_header("TEVOKX") + sim_key_line("SPEC", "../run.eng"), "dep.in", "run.eng",
       "options.std", "_out.h5", 0.0f},
      {"last key wins, unknown key ignored but its name kept",
       sim_header() + sim_key_line("DEP", "a.dep") + sim_key_line("DEP", "b.dep") + sim_key_line("XYZ", "other.x"),
       "b.dep", "spec.in", "options.std", "other_out.h5", 0.0f},
      {"XMDF line last", sim_header() + sim_key_line("SPEC", "s.eng") + sim_key_line("XMDF", "result.h5"), "dep.in",
       "s.eng", "options.std", "result_out.h5", 0.0f},
      {"blank lines are no key lines", sim_header() + "\n" + dep_spec + "   \n\n", "bathy.dep", "run1.eng",
       "options.std", "run1_out.h5", 0.0f},
      {"header only", sim_header("HOV", 1, 2, 3), "dep.in", "spec.in", "options.std", "hov-wave_out.h5", 3.0f},
      {"keyword in lower case is not accepted", sim_header("hov") + dep_spec, "dep.in", "spec.in", "options.std",
       "hov-wave_out.h5", 0.0f},
  };
  // Every row gets its own fixture, so names and azimuth left by one ".sim" file cannot satisfy
  // the checks of the next.
  for (const auto& c : cases) {
    WaveFixture f;
    const std::string folder = f.dir.path() + "/proj/sim/";
    std::filesystem::create_directories(folder);
    write_text(folder + "a.sim", c.sim_text);
    READ_SIM_FILE(f.m, folder + "a.sim");
    const WaveFileNames& n = f.m.wave.names;
    EXPECT_EQ(n.depfile, folder + c.depfile) << c.label;
    EXPECT_EQ(n.specfile, folder + c.specfile) << c.label;
    EXPECT_EQ(n.optsfile, folder + c.optsfile) << c.label;
    EXPECT_EQ(n.obsfile, folder + "spec.out") << c.label;
    // These two names stay bare in a stand-alone run, unlike the others checked here. In a steered
    // run they do take the ".sim" folder, as SteeringNamesHoldTheFolderOnce checks.
    EXPECT_EQ(n.selhtsfile, "selhts.out") << c.label;
    EXPECT_EQ(n.setupfile, "setup.wav") << c.label;
    EXPECT_EQ(n.xmdfname, folder + c.xmdfname) << c.label;
    EXPECT_FLOAT_EQ(f.m.wave.azimuth, c.azimuth) << c.label;
  }
}

// The azimuth is given in degrees, while its sine and cosine are stored ready for use: 30 gives
// 0.5 and sqrt(3)/2. They are compared within 1e-6 because the values are single precision.
TEST(SimFile, PlacementOfTheGrid) {
  WaveFixture f;
  write_text(f.dir.file("a.sim"), sim_header("PLUMAR", 100.5, -20, 30));
  READ_SIM_FILE(f.m, f.dir.file("a.sim"));
  EXPECT_FLOAT_EQ(f.m.wave.xorig, 100.5f);
  EXPECT_FLOAT_EQ(f.m.wave.yorig, -20.0f);
  EXPECT_NEAR(f.m.wave.azsin, 0.5f, 1e-6);
  EXPECT_NEAR(f.m.wave.azcos, std::sqrt(3.0f) / 2.0f, 1e-6);
}

TEST(SimFile, BadHeaderKeepsDefaultsUnplacedWithAWarning) {
  WaveFixture f;
  // The model word and its blanks fill columns 1-10, so "0 30" supplies only two of the three
  // numbers. A header that runs out of numbers is a warning and not a stop; the DEP line after it
  // is ignored.
  write_text(f.dir.file("a.sim"), "PLUMAR    0 30\n" + sim_key_line("DEP", "bathy.dep"));
  READ_SIM_FILE(f.m, f.dir.file("a.sim"));
  // The default is expected without a folder here. This sets an incomplete header apart from a
  // refused keyword, where the same default is placed in the ".sim" folder.
  EXPECT_EQ(f.m.wave.names.depfile, "dep.in");
  EXPECT_EQ(f.m.wave.names.xmdfname, "hov-wave_out.h5");
  EXPECT_EQ(f.m.wave.azimuth, 0.0f);
  EXPECT_EQ(f.m.wave.azsin, 0.0f);
  EXPECT_NE(f.console().find("WARNING"), std::string::npos) << f.console();

  // A refused keyword re-roots the defaults and warns.
  WaveFixture g;
  // All three numbers are present, so only the model word can be at fault. The key line is still
  // passed over: the depth name is the default "dep.in", not "bathy.dep".
  write_text(g.dir.file("a.sim"), sim_header("XYZ") + sim_key_line("DEP", "bathy.dep"));
  READ_SIM_FILE(g.m, g.dir.file("a.sim"));
  EXPECT_EQ(g.m.wave.names.depfile, g.dir.file("dep.in"));
  EXPECT_EQ(g.m.wave.names.xmdfname, g.dir.file("hov-wave_out.h5"));
  EXPECT_NE(g.console().find("WARNING"), std::string::npos);
}

// Line 1 holds the model word in columns 1-10 and the grid origin x, y and azimuth in
// columns 11-90. Headers that fill their columns, with signs, exponents, commas and
// remarks after the numbers, are read; a header whose fields do not parse in their
// columns (as one written free-format after the model word) stops the run naming the
// field, the file, line 1 and the columns.
TEST(SimFile, HeaderFieldsAreReadFromTheirColumnsOrRefused) {
  struct Case {
    std::string label, header;
    std::array<float, 3> want;  // origin x, y, azimuth, when read
    std::string message;        // the refusal without its file (<sim>), or empty
  };
  char filled[128];
  // The widths 10 + 20 + 20 + 40 make exactly 90 characters, so the azimuth's last digit falls in
  // column 90 and the remark starts beyond the columns that are read.
  std::snprintf(filled, sizeof filled, "%-10s%20.3f%20.3f%40.4f  remark", "PLUMAR", -512345.125, 6012345.5, 330.125);
  // These 19 characters are padded to 85, so "330.12525" starts in column 86. Columns 86-90 then
  // hold "330.1", the shortened value that the refusal must quote.
  std::string past90 = "HOV       1013 1930";
  past90.resize(85, ' ');
  past90 += "330.12525";  // columns 86-94
  const std::string cut = "A number is cut across columns 10 and 11 on line 1 of <sim>: ";
  // Columns are counted in characters, and a tab counts as one. In "HOV 12345.6 1930 30" the
  // number starts in column 5 and its decimal point is in column 10, so column 11 on would yield
  // an origin x of 6. "TEVOK_RUNX1013.5" passes because a letter, not part of a number, stands in
  // column 10. In "HOV 100.0 200.0 30.0" column 10 is blank, so nothing is cut, and the number
  // inside the model field is itself the reason for refusal.
  const Case cases[] = {
      {"columns", "HOV       1013 1930 30", {1013, 1930, 30}, ""},
      {"signs, exponents, commas", "TEVOK     -1.5E+03,2.5d2,  -30", {-1500, 250, -30}, ""},
      {"model word filling its field", "TEVOK_RUNX1013.5 1930 30 and a remark", {1013.5, 1930, 30}, ""},
      {"fields filling columns 11-90", filled, {-512345.125f, 6012345.5f, 330.125f}, ""},
      {"a remark right after column 90", std::string(filled, 90) + "remark", {-512345.125f, 6012345.5f, 330.125f},
       ""},
      {"free format, cut in a number", "HOV 12345.6 1930 30", {},
       cut + "\"12345.6\" begins in the model field (columns 1-10), so the grid origin x would be read as \"6\""},
      {"free format, cut at a sign", "HOV      -1013 1930 30", {},
       cut + "\"-1013\" begins in the model field (columns 1-10), so the grid origin x would be read as \"1013\""},
      {"cut at an exponent", "HOV   1.0E+05 1930 30", {},
       cut + "\"1.0E+05\" begins in the model field (columns 1-10), so the grid origin x would be read as \"+05\""},
      {"a tab before the numbers", "HOV\t1013 1930 30", {},
       cut + "\"1930\" begins in the model field (columns 1-10), so the grid origin x would be read as \"930\""},
      {"free format, a number in the model field", "HOV 100.0 200.0 30.0", {},
       "The model field (columns 1-10) on line 1 of <sim> holds the number 100.0: the grid origin x, y and azimuth "
       "are read from columns 11-90 only"},
      {"a word for a number", "HOV       1013 north 30", {},
       "The grid origin y on line 1 of <sim> is \"north\", not a number (columns 11-90 hold \"1013 north 30\")"},
      {"beyond a 32-bit real", "HOV       1e39 1930 30", {},
       "The grid origin x on line 1 of <sim> is 1e39, beyond the range of a 32-bit real"},
      {"the azimuth running past column 90", past90, {},
       "The grid azimuth on line 1 of <sim> runs on past column 90: \"330.12525\" would be read as 330.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WaveFixture f;
    const std::string sim = f.dir.file("a.sim");
    write_text(sim, c.header + "\n" + sim_key_line("DEP", "bathy.dep"));
    // An empty message marks a header that must be read. Such a row also requires an empty
    // console, so remarks, commas or a long model word may not raise even a warning.
    if (c.message.empty()) {
      READ_SIM_FILE(f.m, sim);
      EXPECT_FLOAT_EQ(f.m.wave.xorig, c.want[0]);
      EXPECT_FLOAT_EQ(f.m.wave.yorig, c.want[1]);
      EXPECT_FLOAT_EQ(f.m.wave.azimuth, c.want[2]);
      EXPECT_EQ(f.m.wave.names.depfile, f.dir.file("bathy.dep"));
      EXPECT_EQ(f.console(), "");
      continue;
    }
    const RunStop s = test::expect_stop([&] { READ_SIM_FILE(f.m, sim); });
    EXPECT_NE(s.status(), 0);
    EXPECT_EQ(s.file(), sim);
    EXPECT_EQ(s.record(), 1);
    std::string message = " ERROR: " + c.message + "\n";
    // One replacement is enough because each refusal in the table names the file once. A message
    // without the marker would make replace throw, since find would return npos.
    message.replace(message.find("<sim>"), 5, sim);
    const std::string layout =
        "   Line 1 of a \".sim\" file holds the model word (HOV, TEVOK or PLUMAR) in columns 1-10, then the grid "
        "origin x, y (m) and azimuth (degrees) in columns 11-90, separated by blanks or commas\n";
    // The whole text is compared, so the refusal must be followed by the layout reminder and
    // nothing else, and the console and the diagnostic output must carry the same words.
    EXPECT_EQ(f.console(), message + layout);
    EXPECT_EQ(f.diag(), message + layout);
  }
}

// A name is traced to the line that gave it, or, as a default name, to what kept the
// ".sim" file from giving it.
TEST(SimFile, EveryNameSaysWhereItCameFrom) {
  // The three names stand for different situations: OPTS and DEP may have a key line, while no row
  // has a CURR line, so "cur" shows the reason given for a default in every row.
  struct Case {
    std::string label, sim_text;
    std::string opts, dep, cur;  // what wave_name_source says (<sim>: the ".sim" file)
  };
  const std::string dflt = ": the default name, since the HOV-Wave Sim File <sim> ";
  const Case cases[] = {
      {"key lines", sim_header() + sim_key_line("DEP", "a.dep") + sim_key_line("OPTS", "a.std"),
       " (named on line 3 of <sim>)", " (named on line 2 of <sim>)", dflt + "has no CURR line"},
      {"last of two lines", sim_header() + sim_key_line("DEP", "a.dep") + sim_key_line("DEPTH", "b.dep"),
       dflt + "has no OPTS line", " (named on line 3 of <sim>)", dflt + "has no CURR line"},
      {"empty file", "", dflt + "is empty", dflt + "is empty", dflt + "is empty"},
      {"header cut short", "HOV       1013 19", dflt + "has a header (line 1) that does not hold the grid origin x, y and azimuth",
       dflt + "has a header (line 1) that does not hold the grid origin x, y and azimuth",
       dflt + "has a header (line 1) that does not hold the grid origin x, y and azimuth"},
      {"keyword refused", sim_header("XYZ") + sim_key_line("DEP", "a.dep"),
       dflt + "has a model keyword (line 1) that is not PLUMAR, TEVOK or HOV",
       dflt + "has a model keyword (line 1) that is not PLUMAR, TEVOK or HOV",
       dflt + "has a model keyword (line 1) that is not PLUMAR, TEVOK or HOV"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WaveFixture f;
    const std::string sim = f.dir.file("a.sim");
    write_text(sim, c.sim_text);
    READ_SIM_FILE(f.m, sim);
    // Works on a copy, so the table text keeps its marker. The search restarts at the front after
    // each replacement, which relies on the path not containing "<sim>" itself.
    auto with_sim = [&](std::string t) {
      for (auto at = t.find("<sim>"); at != std::string::npos; at = t.find("<sim>")) t.replace(at, 5, sim);
      return t;
    };
    const WaveFileNames& n = f.m.wave.names;
    // The name is chosen by pointer to member, so the source is looked up for the field and not
    // for its text; two fields holding equal names can still have different origins.
    EXPECT_EQ(wave_name_source(n, &WaveFileNames::optsfile), with_sim(c.opts));
    EXPECT_EQ(wave_name_source(n, &WaveFileNames::depfile), with_sim(c.dep));
    EXPECT_EQ(wave_name_source(n, &WaveFileNames::curfile), with_sim(c.cur));
    EXPECT_EQ(wave_name_source(n, &WaveFileNames::selhtsfile), "");  // no key line sets it
  }
  // Without a ".sim" file every name is the default, and nothing is said.
  WaveFixture f;
  READ_SIM_FILE(f.m, "none");
  EXPECT_EQ(wave_name_source(f.m.wave.names, &WaveFileNames::optsfile), "");
}

TEST(SimFile, NoneGivesBareDefaults) {
  WaveFixture f;
  // A leftover value is planted first, so the check below fails unless "none" really resets the
  // names instead of just skipping the read.
  f.m.wave.names.depfile = "left over";
  READ_SIM_FILE(f.m, "none");
  EXPECT_EQ(f.m.wave.names.depfile, "dep.in");
  EXPECT_EQ(f.m.wave.names.xmdfname, "hov-wave_out.h5");
}

TEST(SimFile, EmptyOrDotBaseNameStopsNamingFileAndLine) {
  // None of these leaves a file name once the folder is dropped: "" and "data/" have an empty
  // base, and "." and ".." mean folders. Placed in the ".sim" folder they would point at a folder
  // instead of a depth file.
  for (const std::string name : {"", "data/", "..", "."}) {
    WaveFixture f;
    write_text(f.dir.file("a.sim"), sim_header() + sim_key_line("SPEC", "s.eng") + sim_key_line("DEP", name));
    const RunStop s = test::expect_stop([&] { READ_SIM_FILE(f.m, f.dir.file("a.sim")); });
    EXPECT_EQ(s.file(), f.dir.file("a.sim")) << name;
    EXPECT_EQ(s.record(), 3) << name;
    EXPECT_NE(s.status(), 0);
  }
}

TEST(SimFile, MissingSimFileStops) {
  WaveFixture f;
  // Reading a named file that does not exist stops the run; only the word "none" asks for
  // defaults. GET_SIM_ARG turns a missing argument file into "none" beforehand, as the next test
  // shows.
  const RunStop s = test::expect_stop([&] { READ_SIM_FILE(f.m, f.dir.file("missing.sim")); });
  EXPECT_EQ(s.file(), f.dir.file("missing.sim"));
}

TEST(SimFile, SimArgumentFromTheStartUp) {
  WaveFixture f;
  EXPECT_EQ(GET_SIM_ARG(f.m), "none");
  f.take_sim("gone.sim");
  EXPECT_EQ(GET_SIM_ARG(f.m), "none");
  // The exact comparison also shows that the first GET_SIM_ARG call, made before a file was named,
  // printed nothing: having no ".sim" argument is normal, while naming an absent one is reported.
  EXPECT_EQ(f.console(), "!ERROR - Simulation file \"" + f.dir.file("gone.sim") + "\" not found, use defaults.\n");
  write_text(f.dir.file("case.sim"), sim_header());
  f.take_sim("case.sim");
  EXPECT_EQ(GET_SIM_ARG(f.m), f.dir.file("case.sim"));
}

// Run mode 3: the names lie in the ".sim" folder once, whichever separator it uses.
TEST(SimFile, SteeringNamesHoldTheFolderOnce) {
  struct Case {
    std::string simdir, key_name, dep_expected;
  };
  WaveFixture probe;
  const std::string base = probe.dir.path();
  // Folders in the key name are dropped with either separator, and the steering folder is kept as
  // it was spelled. With "proj\sim\" and "../x.dep" the result is "proj\sim\x.dep", its separators
  // unchanged.
  const Case cases[] = {
      {"proj/sim/", "bathy.dep", "proj/sim/bathy.dep"},
      {"proj/sim/", "..\\..\\x.dep", "proj/sim/x.dep"},
      {"proj\\sim\\", "../x.dep", "proj\\sim\\x.dep"},
  };
  for (const auto& c : cases) {
    WaveFixture f(/*steered=*/true);
    // The folder is created with forward slashes in all cases. The backslash case therefore also
    // needs its spelling to lead to this same file, or the DEP line could not be read.
    std::filesystem::create_directories(f.dir.path() + "/proj/sim");
    write_text(f.dir.path() + "/proj/sim/bay.sim",
               sim_header() + sim_key_line("DEP", c.key_name) + sim_key_line("SPEC", "other.eng"));
    // The folder as the steering card gave it, relative to the run folder.
    f.m.wave.call.simdir = f.dir.path() + "/" + c.simdir;
    f.m.wave.call.wavsimfile = "bay.sim";
    const std::string sim = STEER_WAVE_NAMES(f.m);
    const std::string root = f.dir.path() + "/";
    const WaveFileNames& n = f.m.wave.names;
    EXPECT_EQ(sim, root + c.simdir + "bay.sim");
    EXPECT_EQ(n.depfile, root + c.dep_expected) << c.key_name;
    EXPECT_EQ(n.specfile, root + c.simdir + "other.eng");
    EXPECT_EQ(n.selhtsfile, root + c.simdir + "selhts.out");
    EXPECT_EQ(n.setupfile, root + c.simdir + "setup.wav");
    // In a steered run the data file is named after the ".sim" file: "bay.sim" gives "bay_out.h5",
    // although the last key line names "other.eng".
    EXPECT_EQ(n.xmdfname, root + c.simdir + "bay_out.h5");
  }
}

TEST(SimFile, ShortSteeringSimNameGivesBareDataFileName) {
  WaveFixture f(/*steered=*/true);
  write_text(f.dir.file(".sim"), sim_header());
  f.take_sim(".sim");
  STEER_WAVE_NAMES(f.m);
  // Taking the extension off ".sim" leaves an empty stem, so only "_out.h5" remains, still placed
  // in the ".sim" folder.
  EXPECT_EQ(f.m.wave.names.xmdfname, f.dir.file("_out.h5"));
}

// The four path routines, with both folder separators.
TEST(SimFile, PathRoutines) {
  struct Case {
    std::string path, folder, base;
  };
  // The folder runs up to and including the last separator of either kind, and the base is what
  // follows without its trailing blanks. A path ending in a separator has an empty base.
  const Case cases[] = {
      {"C:\\runs\\bay.sim", "C:\\runs\\", "bay.sim"},
      {"proj/sim/a.sim   ", "proj/sim/", "a.sim"},
      {"proj\\sim/ a.sim", "proj\\sim/", " a.sim"},  // blanks after the folder stay
      {" \t bay.sim  ", "", "bay.sim"},              // no folder: leading blanks and tabs go
      {"runs/", "runs/", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // The folder starts as "old" so that a path without one must actively clear it. PATH_BASENAME
    // works in place, hence the separate copy of the path.
    std::string folder = "old", base = c.path;
    PATH_FOLDER(c.path, folder);
    PATH_BASENAME(base);
    EXPECT_EQ(folder, c.folder) << c.path;
    EXPECT_EQ(base, c.base) << c.path;
  }
  std::string second = "   bay_out.h5 ";
  PATH_APPEND("C:\\runs\\  ", second);
  // The folder loses its trailing blanks and the name its leading ones, so no gap is left at the
  // join; the blank at the end of the name is kept.
  EXPECT_EQ(second, "C:\\runs\\bay_out.h5 ");
  const std::string longer(300, 'x');
  std::string tail = "/end";
  PATH_APPEND(longer, tail);
  EXPECT_EQ(tail.size(), 304u);  // never cut

  WaveFixture t;
  const std::string file = t.dir.file("here.sim");
  write_text(file, "x\n");
  // Trailing blanks in the name are disregarded, so a blank-padded path still finds its file.
  EXPECT_TRUE(FILE_EXISTS(file + "   "));
  EXPECT_FALSE(FILE_EXISTS(t.dir.file("absent.sim")));
  EXPECT_FALSE(FILE_EXISTS(t.dir.path()));  // a folder is not a file
}

}  // namespace
}  // namespace hov
