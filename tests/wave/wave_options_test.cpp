// The wave options, "std.dat" and the cell lists of the options file.
#include "wave/wave_options.h"

#include <gtest/gtest.h>

#include "platform/records.h"
#include "platform/threads.h"
#include "wave_fixture.h"

namespace hov {
namespace {

using test::WaveFixture;
using test::write_text;

// The 24 wave options in the order of the one-line options record: ten integers, four reals, ten
// integers. The brace lists below fill it by position, so a member moved or inserted here silently
// shifts the values after it.
struct Opts {
  int iprp, icur, ibk, irs, kout, ibnd, iwet, ibf, iark, iarkr;
  float akap, bf, ark, arkr;
  int iwvbk, nonln, igrav, irunup, imud, iwnd, isolv, ixmdf, iproc, iview;
};

// Copies the options out of the model state by position; the list has to keep the member order of
// Opts.
Opts options_of(const WaveState& w) {
  return {w.iprp,  w.icur,  w.ibk,   w.irs,    w.kout, w.ibnd, w.iwet,  w.ibf,   w.iark,  w.iarkr, w.akap, w.bf,
          w.ark,   w.arkr,  w.iwvbk, w.nonln,  w.igrav, w.irunup, w.imud, w.iwnd, w.isolv, w.ixmdf, w.iproc, w.iview};
}

// Compares two option sets, integers exactly and reals within float tolerance. The integer number
// in a failure skips the four reals: 0 to 9 are iprp to iarkr and 10 to 19 are iwvbk to iview, so
// number 12 is igrav, value 17 of the record.
void expect_options(const Opts& a, const Opts& b, const std::string& label) {
  const int ai[] = {a.iprp, a.icur, a.ibk, a.irs, a.kout, a.ibnd, a.iwet, a.ibf, a.iark, a.iarkr, a.iwvbk, a.nonln,
                    a.igrav, a.irunup, a.imud, a.iwnd, a.isolv, a.ixmdf, a.iproc, a.iview};
  const int bi[] = {b.iprp, b.icur, b.ibk, b.irs, b.kout, b.ibnd, b.iwet, b.ibf, b.iark, b.iarkr, b.iwvbk, b.nonln,
                    b.igrav, b.irunup, b.imud, b.iwnd, b.isolv, b.ixmdf, b.iproc, b.iview};
  // The bound 20 is the length of both arrays and has to grow with them, or an added option goes
  // uncompared.
  for (int k = 0; k < 20; ++k) EXPECT_EQ(ai[k], bi[k]) << label << ", integer option " << k;
  EXPECT_FLOAT_EQ(a.akap, b.akap) << label;
  EXPECT_FLOAT_EQ(a.bf, b.bf) << label;
  EXPECT_FLOAT_EQ(a.ark, b.ark) << label;
  EXPECT_FLOAT_EQ(a.arkr, b.arkr) << label;
}

// Reads the options (and std.dat when given) from a fresh fixture.
struct OptionsRun {
  WaveFixture f;
  // Held by pointer because the reader can only be made once the constructor body has written the
  // file. Declared after the fixture, so it is destroyed before it.
  std::unique_ptr<RecordReader> in;
  OptionsRun(const std::string& text, const std::string& stddat = {}, bool steered = false) : f(steered) {
    // Fixes the team at two threads whatever the machine has; the cases that ask for iproc 8 and
    // expect 2 depend on it.
    threads::set_count(2);
    write_text(f.dir.file("case.std"), text);
    // An empty text means that no "std.dat" is written at all, which differs from a "std.dat" that
    // is there but empty.
    if (!stddat.empty()) write_text(f.dir.file("std.dat"), stddat);
    in = std::make_unique<RecordReader>(f.dir.file("case.std"));
    // Only the options file is handed over; WAVE_OPTIONS looks for "std.dat" by itself.
    WAVE_OPTIONS(f.m, *in);
  }
};

// What each option holds when no record gives it: iprp 1, akap 1, ark 0.5, arkr 0.3 and iproc 1,
// the others 0. The expected sets below start from this and change only what their input changes.
const Opts kDefaults{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f, 0.0f, 0.5f, 0.3f, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};

// Each case gives an options text, perhaps a "std.dat", and the full set of options expected, so
// an option that changes unasked fails as well as one that is not taken.
TEST(WaveOptions, FormsOverridesAndChecks) {
  struct Case {
    std::string label, text, stddat;
    Opts want;
  };
  Opts five_zeros = kDefaults;
  five_zeros.iprp = 0;
  // The tags may come in any order, the blank line between them does not end the tagged form, and
  // the tag !iwvb sets iwvbk. Options without a tag keep their defaults, so iprp stays 1.
  Opts tagged = kDefaults;
  tagged.arkr = 0.8f;
  tagged.iark = 1;
  tagged.iwvbk = 2;
  // Mostly values other than the defaults, so that a value read into the wrong place shows up.
  Opts one_line = {-1, 1, 1, 2, 0, 0, 1, 1, 2, 2, 2.5f, 0.25f, 0.75f, 0.5f, 4, 1, 2, 1, 1, 1, 0, 1, 1, 1};
  one_line.iarkr = 0;  // iview 1 resets backward reflection
  // From "0 1 1.5 3" iprp takes 0 and icur 1; the reading ends at 1.5, so ibk keeps its default
  // and the 3 is not taken for irs.
  Opts bad_value = kDefaults;
  bad_value.iprp = 0;
  bad_value.icur = 1;
  Opts stddat = kDefaults;
  stddat.iwet = 1;
  // The record gives akap 9, bf 2.5, ark 3 and arkr 2, which come back as 4, 1, 1 and 1. It sets
  // ibf to 1 because bf is cleared without friction, and its upper limit would not be seen.
  Opts clipped = kDefaults;
  clipped.ibf = 1;
  clipped.bf = 1.0f;
  clipped.akap = 4.0f;
  clipped.ark = 1.0f;
  clipped.arkr = 1.0f;
  // The record gives bf 0.5 with ibf 0; the coefficient comes back as 0.
  Opts bf_off = kDefaults;
  bf_off.bf = 0.0f;
  // The record asks for 8 threads with isolv 1. The result is 1 and not the team's 2, which tells
  // the solver's rule from the cap of the next case.
  Opts solver = kDefaults;
  solver.isolv = 1;
  solver.iproc = 1;
  Opts threads2 = kDefaults;
  threads2.iproc = 2;
  const Case cases[] = {
      {"five zeros", "0 0 0 0 0\n", "", five_zeros},
      {"tagged", "0.8        !arkr\n1     !iark\n\n  2 !iwvb\n", "", tagged},
      {"tagged with !free and a non-option tag", "5 !free !iprp\n0.8 !arkr\n  1  !iarkr is not !iark\n", "",
       [] {
         // The first tag on a line decides. "5 !free !iprp" therefore leaves iprp at 1, and the
         // last line sets iarkr but not iark.
         Opts o = kDefaults;
         o.arkr = 0.8f;
         o.iarkr = 1;
         return o;
       }()},
      {"one line of 24", "-1 1 1 2 0 0 1 1 2 2 2.5 0.25 0.75 0.5 4 1 2 1 1 1 0 1 1 1\n", "", one_line},
      {"value not an integer ends the record", "0 1 1.5 3\n", "", bad_value},
      {"std.dat: six values discarded, then iwet", "0 0 0 0 0\n", "7 7 7 7 7 7 1\n",
       [] {
         // The six sevens stand where iprp to ibnd would be and change nothing: iprp stays at the
         // 0 of the options file, and the seventh value becomes iwet.
         Opts o = kDefaults;
         o.iprp = 0;
         o.iwet = 1;
         return o;
       }()},
      {"clipped", "1 0 0 0 0 0 0 1 0 0 9 2.5 3 2\n", "", clipped},
      {"bf without friction", "1 0 0 0 0 0 0 0 0 0 1 0.5\n", "", bf_off},
      {"ADI solver takes one thread", "1 0 0 0 0 0 0 0 0 0 1 0 0.5 0.3 0 0 0 0 0 0 1 0 8 0\n", "", solver},
      {"threads capped by the team", "1 0 0 0 0 0 0 0 0 0 1 0 0.5 0.3 0 0 0 0 0 0 0 0 8 0\n", "", threads2},
      {"iproc 0 read as 1", "1 0 0 0 0 0 0 0 0 0 1 0 0.5 0.3 0 0 0 0 0 0 0 0 0 0\n", "", kDefaults},
  };
  (void)stddat;
  // A new fixture for each case keeps one case's "std.dat" out of the next.
  for (const auto& c : cases) {
    OptionsRun r(c.text, c.stddat);
    expect_options(options_of(r.f.m.wave), c.want, c.label);
  }
}

TEST(WaveOptions, ResetMessagesAndEchoLineByLine) {
  OptionsRun r("1 0 0 0 3 0 0 1 0 2 4.5 0.5 1.5 1.25 4 0 0 0 0 0 0 1 1 1\n", {}, /*steered=*/true);
  const std::vector<std::string> want = {
      " *** diffraction coef akap > 4, reset to 4 ***",
      " *** norm reflect index ark > 1, reset to 1 ***",
      " *** sea reflect index arkr > 1, reset to 1 ***",
      " *** backward reflection > 0, reset to 0 ***",
      "iprp    icur    ibk     irs    kout     ibnd     iwet    ibf     iark    iarkr",
      "  1       0       0       0       3       0       0       1       0       0     ",
      "",
      "akap    bf      ark     arkr   iwvbk    nonln    igrav   irunup  imud    iwnd ",
      " 4.0000  0.5000  1.0000  1.0000   4       0       0       0       0       0     ",
      "",
      "isolv   ixmdf   iproc   iview",
      "  0       1       1       1     ",
      "",
  };
  // The whole console is compared, so the order of the lines, the blank ones between the blocks
  // and the trailing spaces all count.
  EXPECT_EQ(r.f.lines(), want);
  // In run mode 3 the diagnostics file gets the same lines.
  EXPECT_NE(r.f.diag().find(" *** sea reflect index arkr > 1, reset to 1 ***\n"), std::string::npos);
  // Entry 8 is the value row that starts with akap; finding it shows that the diagnostics file
  // gets the echo as well as the reset messages.
  EXPECT_NE(r.f.diag().find(want[8] + "\n"), std::string::npos);
}

// The fixture is not steered here, so the reset of akap 5 is reported on the console and leaves no
// trace in the diagnostics file.
TEST(WaveOptions, MessagesOnlyOnTheConsoleOutsideSteering) {
  OptionsRun r("1 0 0 0 0 0 0 0 0 0 5\n");
  EXPECT_NE(r.f.console().find("akap > 4"), std::string::npos);
  EXPECT_EQ(r.f.diag().find("akap > 4"), std::string::npos);
}

// Option files that cannot be used end the run with a non-zero status and a file name; which file
// is named is not checked here. A kout of 4001 is one above the limit and is already refused with
// the options, before any cell is read.
TEST(WaveOptions, FatalOptionFiles) {
  struct Case {
    std::string label, text, stddat;
  };
  const Case cases[] = {
      {"empty options file", "", ""},
      {"tagged value unreadable", "abc !iprp\n", ""},
      {"std.dat without a record", "0 0 0 0 0\n", "\n"},
      {"kout above 4000", "0 0 0 0 4001\n", ""},
  };
  for (const auto& c : cases) {
    WaveFixture f;
    write_text(f.dir.file("case.std"), c.text);
    // In this table a "std.dat" text of a single newline stands for an empty file, since the empty
    // string already means no file.
    if (!c.stddat.empty()) write_text(f.dir.file("std.dat"), c.stddat == "\n" ? "" : c.stddat);
    RecordReader in(f.dir.file("case.std"));
    const RunStop s = test::expect_stop([&] { WAVE_OPTIONS(f.m, in); });
    EXPECT_NE(s.status(), 0) << c.label;
    EXPECT_FALSE(s.file().empty()) << c.label;
  }
}

// A value that spells no number ("nan", "inf") or that no 32-bit real holds ("-1e39")
// stops the run naming the option, file and record that gave it; an item that is no
// value at all (a remark) ends the values (with the warning of the test below).
TEST(WaveOptions, AValueThatIsNotANumberStops) {
  // The last case is a readable number, but the largest 32-bit real is about 3.4e38, so it needs
  // its own message.
  struct Case {
    std::string text, stddat, message;  // message without its file, which is the fixture's
  };
  const Case cases[] = {
      {"0 0 0 0 0 0 0 0 0 0 nan\n", "", "ERROR: The wave option akap = nan on record 1 of case.std must be a number"},
      {"1 0 0 0 0 0 0 0 0 0 -Inf\n", "", "ERROR: The wave option akap = -Inf on record 1 of case.std must be a number"},
      {"0 0 0 0 0\n", "0 0 0 0 0 0 0 1 0 0 1.0 nan\n", "ERROR: The wave option bf = nan on record 1 of std.dat must be a number"},
      {"0 0 0 0 0 0 0 0 0 0 -1e39\n", "",
       "ERROR: The wave option akap = -1e39 on record 1 of case.std lies beyond the range of a 32-bit real"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    WaveFixture f;
    write_text(f.dir.file("case.std"), c.text);
    if (!c.stddat.empty()) write_text(f.dir.file("std.dat"), c.stddat);
    RecordReader in(f.dir.file("case.std"));
    const RunStop s = test::expect_stop([&] { WAVE_OPTIONS(f.m, in); });
    EXPECT_NE(s.status(), 0);
    // In the case with a "std.dat" the bad value is in that file, so the stop has to name it and
    // not the options file.
    const std::string file = c.stddat.empty() ? "case.std" : "std.dat";
    std::string message = c.message;
    // The table holds bare file names because the fixture's folder is known only at run time. A
    // message without the name would make replace throw, as find then returns npos.
    message.replace(message.find(file), file.size(), f.dir.file(file));
    EXPECT_NE(f.console().find(message), std::string::npos) << f.console();
    EXPECT_EQ(s.file(), f.dir.file(file));
  }
  // The words start at the sixth item: the five values before them are taken, the run goes on, and
  // akap keeps its default.
  OptionsRun remark("0 0 0 0 0   iprp icur ibk irs kout\n");
  EXPECT_FLOAT_EQ(remark.f.m.wave.akap, 1.0f);
}

// A one-line record whose first item is no value of iprp (a line of words, a real for
// an integer) gives no option: the run stops naming the file, record and item. A record
// whose reading stops later, and a "std.dat" that cannot be read, keep what the reading
// took and warn naming the file, record, option and item; a record that simply ends
// keeps the defaults without a word.
TEST(WaveOptions, UnreadableOptionsStopOrWarnNamingFileRecordAndItem) {
  struct Case {
    std::string label, text, stddat;
    std::string message;  // <opts>, <std>: the two files; empty: nothing is said
    bool stops = false;
  };
  // Wording shared by the warnings about the options file; a "std.dat" read in part has its own,
  // since the options left over keep the values of the options file and not the defaults.
  const std::string rest = "the reading of the record stops there, and ";
  const Case cases[] = {
      {"a line of words", "these are words\n0\n", "",
       "ERROR: The wave option iprp on record 1 of <opts> is \"these\", not a number: not one option could be read "
       "from the record",
       true},
      {"a real for the first integer", "1.0 0 0 0 0\n", "",
       "ERROR: The wave option iprp on record 1 of <opts> is \"1.0\", not an integer: not one option could be read "
       "from the record",
       true},
      {"a real for an integer later", "0 1 1.5 3\n", "",
       "WARNING: The wave option ibk on record 1 of <opts> is \"1.5\", not an integer: " + rest +
           "options ibk to iview keep their defaults"},
      {"a remark after five values", "0 0 0 0 0   iprp icur ibk irs kout\n", "",
       "WARNING: The wave option ibnd on record 1 of <opts> is \"iprp\", not a number: " + rest +
           "options ibnd to iview keep their defaults"},
      {"the last option", "1 0 0 0 0 0 0 0 0 0 1.0 0.0 0.5 0.3 0 0 0 0 0 0 0 1 1 no\n", "",
       "WARNING: The wave option iview on record 1 of <opts> is \"no\", not a number: " + rest +
           "option iview keeps its default"},
      {"std.dat of words", "0 0 0 0 0\n", "words\n",
       "WARNING: The wave option iprp on record 1 of <std> is \"words\", not a number: <std> overrides no option (it "
       "overrides options iwet to iview, its values 7 to 24)"},
      {"std.dat read in part", "0 0 0 0 0\n", "0 0 0 0 0 0 1 0 0 0 x\n",
       "WARNING: The wave option akap on record 1 of <std> is \"x\", not a number: the reading of <std> stops there, "
       "and options akap to iview keep their values of <opts>"},
      {"all 24", "0 0 2 0 2 0 0 0 0 0 1.0 0.0 0.5 0.3 0 0 0 0 0 0 0 1 1 0\n", "", ""},
      {"five values", "0 0 0 0 0\n", "0 0 0 0 0 0 1\n", ""},
      {"a blank first record", "\n0\n", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Steered, so that the messages reach the diagnostics file too, where they are also looked
    // for.
    WaveFixture f(/*steered=*/true);
    write_text(f.dir.file("case.std"), c.text);
    if (!c.stddat.empty()) write_text(f.dir.file("std.dat"), c.stddat);
    std::string message = c.message;
    // The inner loop repeats because a message can name the same file twice, as the one for a
    // "std.dat" of words does. It starts again from the front each time, so it ends only if the
    // path does not contain the placeholder itself.
    for (const auto& [key, file] : {std::pair{"<opts>", "case.std"}, std::pair{"<std>", "std.dat"}})
      for (auto at = message.find(key); at != std::string::npos; at = message.find(key))
        message.replace(at, std::string(key).size(), f.dir.file(file));
    RecordReader in(f.dir.file("case.std"));
    if (c.stops) {
      const RunStop s = test::expect_stop([&] { WAVE_OPTIONS(f.m, in); });
      EXPECT_NE(s.status(), 0);
      EXPECT_EQ(s.file(), f.dir.file("case.std"));
      EXPECT_EQ(s.record(), 1);
    } else {
      WAVE_OPTIONS(f.m, in);
    }
    if (message.empty()) {
      EXPECT_EQ(f.console().find("WARNING"), std::string::npos) << f.console();
    } else {
      // The leading space and the newline are part of the match, so extra text at the end of the
      // message would fail.
      EXPECT_NE(f.console().find(" " + message + "\n"), std::string::npos) << f.console();
      EXPECT_NE(f.diag().find(" " + message + "\n"), std::string::npos) << f.diag();
    }
  }
  // What the reading took stays.
  OptionsRun part("0 1 1.5 3\n", "0 0 0 0 0 0 1 0 0 0 x\n");
  // The options file gives iprp 0 and icur 1 before it stops at 1.5; "std.dat" gives iwet 1 before
  // it stops at x. The zeros at the head of "std.dat" are passed over, so icur stays 1.
  Opts want = kDefaults;
  want.iprp = 0;
  want.icur = 1;
  want.iwet = 1;
  expect_options(options_of(part.f.m.wave), want, "read in part");
}

// The cell lists follow the options; a tagged form hands its first untagged record on.
TEST(WaveOptions, CellListsAfterBothForms) {
  // Both heads give kout 2 and must leave the reader at the same record, "1 2". The tagged form
  // only learns that it has ended by reading that record, so it has to hand it on, or the first
  // output cell would be lost.
  for (const std::string head : {"1 0 0 0 2\n", "2 !kout\n\n"}) {
    WaveFixture f;
    // The grid size is set by hand because the cell lists are checked against it.
    f.m.wave.ni = 4;
    f.m.wave.nj = 3;
    // The second output cell runs over two records, "4," and "3", and is read as (4, 3). The next
    // record is the nest-cell count 2, followed by the cells (2, 2) and (4, 1).
    write_text(f.dir.file("case.std"), head + "1 2\n4,\n3\n2\n2 2\n4 1\n");
    RecordReader in(f.dir.file("case.std"));
    WAVE_OPTIONS(f.m, in);
    WAVE_CELL_LISTS(f.m, in);
    const WaveState& w = f.m.wave;
    EXPECT_EQ(w.kout, 2) << head;
    // The first index of ijout picks i or j, the second the output cell.
    EXPECT_EQ(w.ijout(1, 1), 1);
    EXPECT_EQ(w.ijout(2, 1), 2);
    EXPECT_EQ(w.ijout(1, 2), 4);
    EXPECT_EQ(w.ijout(2, 2), 3);
    EXPECT_TRUE(w.knest_read);
    EXPECT_EQ(w.knest, 2);
    EXPECT_EQ(w.inest(2), 4);
    EXPECT_EQ(w.jnest(2), 1);
  }
}

// A file that ends right after the options is accepted: knest is 0 and knest_read false. Output
// cells that kout announces and the file lacks are an error instead, as the next test shows.
TEST(WaveOptions, NoNestCountWhenTheFileEnds) {
  WaveFixture f;
  f.m.wave.ni = f.m.wave.nj = 3;
  write_text(f.dir.file("case.std"), "1 0 0 0 0\n");
  RecordReader in(f.dir.file("case.std"));
  WAVE_OPTIONS(f.m, in);
  WAVE_CELL_LISTS(f.m, in);
  EXPECT_EQ(f.m.wave.knest, 0);
  EXPECT_FALSE(f.m.wave.knest_read);
}

// Cells count from 1 on a grid of 4 by 3, so (0, 2), (2, 4) and (5, 1) each miss it on one side.
// The record is that of the bad cell or count; where the file ends too early it is the last one
// read. The remark after the tagged options is handed on and, with kout 0, is taken as the
// nest-cell count.
TEST(WaveOptions, BadCellListsStopNamingFileRecordAndCell) {
  struct Case {
    std::string label, text, message;
    long record;
  };
  const Case cases[] = {
      {"output cell (0, 2)", "1 0 0 0 1\n0 2\n", "output cell 1 (0, 2)", 2},
      {"output cell beyond nj", "1 0 0 0 2\n1 1\n2 4\n", "output cell 2 (2, 4)", 3},
      {"unreadable output cell", "1 0 0 0 1\nx y\n",
       "output cell 1 (i, j) on record 2 of <opts>: \"x\" is not an integer", 2},
      {"output cells cut short", "1 0 0 0 2\n1 1\n", "output cell 2 (i, j) of <opts>: the file ends after record 2", 2},
      {"tagged options ended by a remark", "0 !iprp\n1 !icur\nwave options end\n",
       "the nest-cell count on record 3 of <opts>: \"wave\" is not an integer", 3},
      {"nest cell outside", "1 0 0 0 0\n1\n5 1\n", "nest cell 1 (5, 1)", 3},
      {"knest above 4000", "1 0 0 0 0\n4001\n", "knest = 4001", 2},
  };
  for (const auto& c : cases) {
    WaveFixture f;
    f.m.wave.ni = 4;
    f.m.wave.nj = 3;
    write_text(f.dir.file("case.std"), c.text);
    RecordReader in(f.dir.file("case.std"));
    // Kept outside the expected stop: these options are all readable, and the stop has to come
    // from the cell lists.
    WAVE_OPTIONS(f.m, in);
    const RunStop s = test::expect_stop([&] { WAVE_CELL_LISTS(f.m, in); });
    EXPECT_EQ(s.file(), f.dir.file("case.std")) << c.label;
    EXPECT_EQ(s.record(), c.record) << c.label;
    std::string message = c.message;
    // Only some of the messages name the file, so the placeholder is replaced where it occurs.
    if (const auto at = message.find("<opts>"); at != std::string::npos) message.replace(at, 6, f.dir.file("case.std"));
    EXPECT_NE(f.console().find(message), std::string::npos) << c.label << "\n" << f.console();
  }
}

}  // namespace
}  // namespace hov
