// The wave model alone: `hov case.sim` with standard input closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/checksums.h"
#include "support/file_lock.h"
#include "support/run_hov.h"
#include "support/temp_dir.h"
#include "support/wave_projects.h"

namespace hov {
namespace {

using test::run_hov;
using test::TempDir;
using test::WaveProject;
using test::write_text;
using test::write_wave_project;

// The search resumes one character after each hit, so overlapping occurrences count separately:
// "aa" occurs twice in "aaa". With a text that is absent the loop body never runs and the result
// is 0.
int count(const std::string& s, const std::string& text) {
  int n = 0;
  for (auto p = s.find(text); p != std::string::npos; p = s.find(text, p + 1)) ++n;
  return n;
}

// The project's default files carry three full records, so the run must print one heading per
// record, in order, and reach its closing line without meeting the end of the spectrum file.
TEST(WaveBinary, ThreeCompleteRecords) {
  TempDir d;
  write_wave_project(d.path());
  const auto r = run_hov({"case.sim"}, d.path());
  // The signal is checked apart from the exit status, so a crash shows up as such and is not
  // mistaken for an ordinary stop.
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(" HOV-Wave V-3.2, last update 5 Dec 2010\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("iprp    icur    ibk     irs    kout     ibnd     iwet    ibf     iark    iarkr\n"
                       "  0       0       0       0       0       0       0       0       0       0     \n"),
            std::string::npos)
      << r.out;
  // Each find gives the first place of its heading, or npos, the largest value of its type, when
  // the heading is missing.
  const auto p1 = r.out.find(" Wave Input Index = 1\n");
  const auto p2 = r.out.find(" Wave Input Index = 2\n");
  const auto p3 = r.out.find(" Wave Input Index = 3\n");
  ASSERT_NE(p1, std::string::npos) << r.out;
  EXPECT_LT(p1, p2);
  // A missing second heading fails here, since npos is below nothing. A missing third one would
  // pass, as p2 < npos holds, which is why p3 gets its own check after this.
  EXPECT_LT(p2, p3);
  EXPECT_NE(p3, std::string::npos);
  EXPECT_EQ(r.out.find("end of file encountered"), std::string::npos);
  EXPECT_NE(r.out.find("  END OF SIMULATION \n"), std::string::npos);
}

// A last matrix that ends early is no error: the third record still gets its heading, the run ends
// with status 0, and the console notes the end of file exactly once.
TEST(WaveBinary, ShortLastMatrix) {
  TempDir d;
  write_wave_project(d.path(), test::WaveProject().spectrum_file(test::wave_spectrum_text(2, 3, 3, true)));
  const auto r = run_hov({"case.sim"}, d.path());
  EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
  EXPECT_EQ(count(r.out, "Wave Input Index"), 3);
  EXPECT_EQ(count(r.out, " end of file encountered reading boundary spectrum\n"), 1) << r.out;
}

// Input that no run can use stops the run before the first step, naming the
// file (and record), with a non-zero status; no input file changes.
TEST(WaveBinary, BadInputStopsNamingFileWithNonZeroStatus) {
  struct Case {
    std::string label;
    // Each case changes one file of an otherwise default project; nullopt stands for a file that
    // is not there.
    WaveProject p;
    std::string message;  // a text of the console
    std::string folder = {};  // a folder made in place of a file
  };
  // A spectrum of two frequencies and three directions and one record (header, matrix rows).
  auto spectrum = [](const std::string& freqs, const std::string& header, const std::string& rows) {
    // This fixes the record numbers the messages quote: record 1 holds the counts, 2 the
    // frequencies, 3 the record header, and 4 and 5 the matrix rows of frequencies 1 and 2. An
    // energy of 1e308 in the second row is therefore reported on record 5.
    return WaveProject().spectrum_file("2 3\n" + freqs + "\n" + header + "\n" + rows);
  };
  // Usable energies, one row per frequency and one value per direction, for the cases whose error
  // lies in the frequencies or in the header.
  const std::string rows = "0.01 0.01 0.01\n0.02 0.02 0.02\n";
  // Seven values and a trailing blank, so whatever a case appends starts at ibf, the eighth.
  // Appending "1 0 0 1.0 -0.5" sets ibf = 1 and puts -0.5 in the twelfth place, bf.
  const std::string options = "0 0 0 0 0 0 0 ";  // iprp .. iwet
  // Depth rows run from j = nj down to 1: in a 2 x 2 grid the second row, on record 3, is j = 1
  // and its second value is cell (2, 1). The 1e308 inputs fit a double but not a float, and the
  // messages must still print them as 1e+308.
  const Case cases[] = {
      {"no options file", test::WaveProject().options_file(std::nullopt), "case.std"},
      {"no depth file", test::WaveProject().depth_file(std::nullopt), "case.dep"},
      {"no spectrum file", test::WaveProject().spectrum_file(std::nullopt), "case.eng"},
      {"depth row abc", test::WaveProject().depth_file(std::string("2 2 10\n1 1\nabc 1\n")), "depth row j = 1 of the depth file"},
      {"nfreq 51", test::WaveProject().spectrum_file(std::string("51 3\n")), "nfreq = 51 on record 1 of"},
      {"kout 4001", test::WaveProject().options_file(std::string("0 0 0 0 4001\n")), "kout = 4001 output cells in"},
      {"output cell (0, 2)", test::WaveProject().options_file(std::string("0 0 0 0 1\n0 2\n")), "output cell 1 (0, 2) on record 2 of"},
      // Files that are folders.
      {"depth file that is a folder", WaveProject().depth_file(std::nullopt),
       "ERROR: The wave depth file case.dep is a folder, not a file", "case.dep"},
      {"spectrum file that is a folder", WaveProject().spectrum_file(std::nullopt),
       "ERROR: The wave spectrum file case.eng is a folder, not a file", "case.eng"},
      // Spectra that no sea has.
      {"frequencies that go down", spectrum("0.1 0.05", "1 0 0 0 0", rows),
       "ERROR: Frequency 2 (0.05 Hz) on record 2 of case.eng: the frequencies must be positive and increase"},
      {"energy beyond any sea", spectrum("0.05 0.1", "1 0 0 0 0", "0.01 0.01 0.01\n0.02 1e308 0.02\n"),
       "ERROR: The energy density 1e+308 of frequency 2, direction 2 lies outside 0 to 1000000 m2/(Hz rad) on "
       "record 5 of case.eng"},
      {"a row of negative energies", spectrum("0.05 0.1", "1 0 0 0 0", "-0.01 -0.02 -0.03\n0.02 0.02 0.02\n"),
       "ERROR: The energy density -0.01 of frequency 1, direction 1 lies outside 0 to 1000000 m2/(Hz rad) on "
       "record 4 of case.eng"},
      {"wind speed beyond any wind", spectrum("0.05 0.1", "1 1e308 0 0 0", rows),
       "ERROR: The wind speed 1e+308 m/s is beyond any wind (at most 150 m/s) on record 3 of case.eng"},
      // Depth grids that describe no sea.
      {"cell size 0", WaveProject().depth_file(std::string("2 2 0\n5 5\n5 5\n")),
       "ERROR: The cell size dx = 0 on record 1 of the depth file case.dep must be a positive number of metres"},
      {"negative cell size", WaveProject().depth_file(std::string("2 2 10 -10\n5 5\n5 5\n")),
       "ERROR: The cell size dy = -10 on record 1 of the depth file case.dep must be a positive number of metres"},
      {"depth beyond any sea", WaveProject().depth_file(std::string("2 2 10\n5 5\n5 1e308\n")),
       "ERROR: The depth 1e+308 m of cell (2, 1) in the depth file case.dep (row read up to record 3) is deeper "
       "than any sea: at most 20000 m"},
      // Options no run can use.
      {"column solver 3", WaveProject().options_file(options + "0 0 0 1.0 0.0 0.5 0.3 0 0 0 0 0 0 3\n"),
       "ERROR: The wave option isolv = 3 on record 1 of case.std must be 0 (GSR), 1 (ADI) or 2 (GSM)"},
      {"negative bottom friction", WaveProject().options_file(options + "1 0 0 1.0 -0.5\n"),
       "ERROR: The wave option bf = -0.5 on record 1 of case.std must not be negative: with bottom friction on "
       "(ibf 1) it would feed the waves"},
  };
  for (const auto& c : cases) {
    TempDir d;
    write_wave_project(d.path(), c.p);
    // The case leaves out the file of this name, so the folder can take its place.
    if (!c.folder.empty()) std::filesystem::create_directory(d.file(c.folder));
    // Taken once all inputs are in place and before the run, so the comparison at the end of the
    // loop covers exactly what the run was given.
    const auto before = test::checksums(d.path());
    const auto r = run_hov({"case.sim"}, d.path(), std::nullopt, 60);
    EXPECT_EQ(r.signal, 0) << c.label;
    EXPECT_NE(r.exit_status, 0) << c.label;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.label << "\n" << r.out;
    // The same text must reach the diagnostics file as well as the console.
    EXPECT_NE(test::read_text(d.file("HOV_DIAG.txt")).find(c.message), std::string::npos) << c.label;
    // No step heading means the stop came before the first step.
    EXPECT_EQ(r.out.find("Wave Input Index"), std::string::npos) << c.label;
    test::expect_unchanged(before, d.path());
  }
}

// A name in the ".sim" file is taken whole, however long (names are never cut).
TEST(WaveBinary, LongFileNamesAreTakenWhole) {
  TempDir d;
  const std::string depth = std::string(230, 'd') + ".dep";  // 234 characters
  // The default depth file is left out, so a run that cut the name or fell back on case.dep would
  // find no depths and fail.
  write_wave_project(d.path(), WaveProject()
                                   .sim_file(test::sim_header() + test::sim_key_line("OPTS", "case.std") +
                                             test::sim_key_line("DEP", depth) + test::sim_key_line("SPEC", "case.eng"))
                                   .depth_file(std::nullopt));
  write_text(d.file(depth), test::wave_depth_text(4, 3, 10.0));
  const auto r = run_hov({"case.sim"}, d.path(), std::nullopt, 60);
  EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
  EXPECT_EQ(count(r.out, "Wave Input Index"), 3) << r.out;
}

// One column over the limit must stop with the notice. The depth file holds its first record and
// no rows, so the size has to be refused before any depth is read.
TEST(WaveBinary, GridLimit) {
  TempDir d;
  write_wave_project(d.path(), test::WaveProject().depth_file(std::string("2501 3 10\n")));
  const auto r = run_hov({"case.sim"}, d.path(), std::nullopt, 60);
  EXPECT_NE(r.exit_status, 0);
  const std::string stars(52, '*');
  // Matched as one text, so the order of the lines, their breaks and the blank after "available."
  // all count.
  EXPECT_NE(r.out.find(stars + "\nThis version of HOV-Wave is statically dimensioned\n"
                               "and has a limit of NI = 2500, NJ = 2500\n"
                               "in the near future a dynamically dimensioned version\n"
                               "will become available. \n" +
                       stars + "\n"),
            std::string::npos)
      << r.out;

  // The largest grid the limit admits runs.
  TempDir e;
  // 2500 columns is exactly the limit, which shows that the bound is inclusive.
  write_wave_project(e.path(), test::WaveProject().depth_file(test::wave_depth_text(2500, 3, 10.0)));
  const auto s = run_hov({"case.sim"}, e.path(), std::nullopt, 120);
  EXPECT_EQ(s.exit_status, 0) << s.out << s.err;
  EXPECT_EQ(count(s.out, "Wave Input Index"), 3);
}

}  // namespace
}  // namespace hov

namespace hov {
namespace {

// The third value from the end, 1 here, selects the data file; the beach test sets it to 0 to get
// text field files instead.
const std::string kDataFileOptions = "0 0 0 0 0 0 0 0 0 0 1.0 0.0 0.5 0.3 0 0 0 0 0 0 0 1 1 0\n";

// The wave data file of an earlier run that cannot be removed: the run stops naming it.
TEST(WaveBinary, OldDataFileThatCannotBeRemovedStops) {
  TempDir d;
  write_wave_project(d.path(), WaveProject().options_file(kDataFileOptions));
  write_text(d.file("case_out.h5"), "an earlier run's data file\n");
  // Where the lock cannot be set, the run could delete the file and the test would prove nothing,
  // so it is skipped.
  if (!test::lock_file(d.file("case_out.h5"), true)) GTEST_SKIP() << "no way to keep this user from deleting a file";
  const auto r = run_hov({"case.sim"}, d.path(), std::nullopt, 60);
  // Unlocked before the checks, so the file can be deleted with its folder whatever they find.
  test::lock_file(d.file("case_out.h5"), false);
  EXPECT_EQ(r.signal, 0);
  EXPECT_NE(r.exit_status, 0) << r.out;
  EXPECT_NE(r.out.find("case_out.h5"), std::string::npos) << r.out;
  // The earlier contents must survive whole: the run may neither truncate nor overwrite a file it
  // could not remove.
  EXPECT_EQ(test::read_text(d.file("case_out.h5")), "an earlier run's data file\n");
}

// The data file is named after the last name of the ".sim" file: "SPEC spec.in" last
// makes it "spec_out.h5", here the depth file. The run stops and the depth file stays.
TEST(WaveBinary, DataFileNamedAsAnInputStops) {
  TempDir d;
  const std::string depth = test::wave_depth_text(4, 3, 10.0);
  // Both default inputs are left out because the ".sim" file points to other names, which are
  // written by hand below.
  write_wave_project(d.path(), WaveProject()
                                   .options_file(kDataFileOptions)
                                   .sim_file(test::sim_header() + test::sim_key_line("OPTS", "case.std") +
                                             test::sim_key_line("DEP", "spec_out.h5") +
                                             test::sim_key_line("SPEC", "spec.in"))
                                   .depth_file(std::nullopt)
                                   .spectrum_file(std::nullopt));
  // A valid depth grid under an ".h5" name, so the clash of names is what stops the run, not
  // unreadable depths.
  write_text(d.file("spec_out.h5"), depth);
  write_text(d.file("spec.in"), test::wave_spectrum_text(2, 3, 1));
  const auto r = run_hov({"case.sim"}, d.path(), std::nullopt, 60);
  EXPECT_EQ(r.signal, 0);
  EXPECT_NE(r.exit_status, 0) << r.out;
  EXPECT_NE(r.out.find("spec_out.h5 is an input file of this run"), std::string::npos) << r.out;
  // Compared with the very string written before the run, so even a partial overwrite would show.
  EXPECT_EQ(test::read_text(d.file("spec_out.h5")), depth);
}

}  // namespace
}  // namespace hov
