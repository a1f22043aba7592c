/*
 * Finds the optional inputs that lie beside the depth grid, checks them against that grid and puts
 * their results into m.wave. Structures take two calls: wave_open_structures leaves a reader in
 * strucin, then wave_structures uses it up, editing depw and filling the cell lists. The second
 * call also reads wsetup and dmin, so these and the depths must be set before it. Wind detection
 * likewise leaves an open reader, windin, for later steps. Reflection fields are read whole, while
 * for mud and friction just the header is checked and the data rows stay unread.
 */
#include "wave/side_files.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io.h"
#include "platform/paths.h"
#include "platform/records.h"
#include "wave/state.h"
#include "wave/wave_messages.h"

namespace hov {
namespace {

// Opens a wind file and reads its first record (two values, not kept); on success the
// file stays open for the per-step wind input and iwindf := 1.
bool open_wind_file(WaveModel& m, const std::string& name, const char* read_line) {
  WaveState& w = m.wave;
  // These lines go out before the read is tried, so they also appear for a file that is then
  // turned down.
  m.io.con.line(" *** wind FILE FOUND ***");
  m.io.con.line(read_line);
  m.io.con.line(" ");
  if (steered(m)) m.io.diag.append({" *** wind FILE FOUND ***", "     Read wind file", " "});
  auto in = std::make_unique<RecordReader>(native_path(name));
  std::array<double, 2> first{};
  // On failure the local reader is dropped and windin and iwindf stay untouched, so the caller can
  // try another file.
  if (!in->ok() || !in->read_reals(first).ok()) return false;
  // The reader is handed over with its position: the first record is already used up and the next
  // read continues behind it.
  w.windin = std::move(in);
  w.iwindf = 1;
  return true;
}

// One reflection field (file orientation): the header must give the grid's ni, nj and dx;
// then one read per row, j = nj down to 1. An unreadable header or row stops the run.
void read_reflection_field(WaveModel& m, const std::string& name, Array2<float>& field, const char* wrong) {
  WaveState& w = m.wave;
  RecordReader in(native_path(name));
  std::array<double, 3> head{};
  if (!in.ok() || !in.read_reals(head).ok())
    wave_stop(m, {" ERROR: Could not read the header of the reflection field file " + name}, name, in.record_number());
  // The counts are truncated to whole numbers, so 100.9 passes for 100 cells. The cell size is
  // rounded to float and must then match exactly, with no tolerance.
  if (static_cast<int>(head[0]) != w.ni || static_cast<int>(head[1]) != w.nj || static_cast<float>(head[2]) != w.dxw)
    wave_stop(m,
              {wrong, " ERROR: The reflection field file " + name + " gives " + free_num(head[0]) + " x " +
                          free_num(head[1]) + " cells of " + free_num(head[2]) + " m, the depth grid " +
                          std::to_string(w.ni) + " x " + std::to_string(w.nj) + " of " + free_num(w.dxw) + " m"},
              name, 1);
  // The shared buffer only grows. The span is cut to ni values, so a buffer left longer by earlier
  // use does not make a read take in part of the next row.
  if (w.readbuf.size() < static_cast<std::size_t>(w.ni)) w.readbuf.resize(static_cast<std::size_t>(w.ni));
  const std::span<double> row(w.readbuf.data(), static_cast<std::size_t>(w.ni));
  // With nj = 3 the first row after the header goes to j = 3, the next to 2 and the last to 1.
  for (int j = w.nj; j >= 1; --j) {
    if (!in.read_reals(row).ok())
      wave_stop(m,
                {" ERROR: Could not read row j = " + std::to_string(j) + " of the reflection field file " + name +
                 " (record " + std::to_string(in.record_number()) + ")"},
                name, in.record_number());
    // The grid counts from 1 and the buffer from 0, hence i - 1.
    for (int i = 1; i <= w.ni; ++i) field(i, j) = static_cast<float>(row[static_cast<std::size_t>(i - 1)]);
  }
}

// Forward and backward reflection: iark 0 -> ark 0; iark 2 reads the field, or becomes 1 without
// the file; likewise iarkr, arkr.
void reflection_fields(WaveModel& m) {
  WaveState& w = m.wave;
  if (w.iark == 0) w.ark = 0.0f;
  // Only a missing file falls back to the constant coefficient; a file that exists but cannot be
  // read, or does not fit the grid, stops the run. With iark 1 nothing here changes ark.
  if (w.iark == 2) {
    if (file_exists(native_path(w.names.freffile))) {
      for (const char* l : {" *** FrflFile Found ***", "     Read forward reflection coef file", " "}) wave_line(m, l);
      read_reflection_field(m, w.names.freffile, w.frfl, "Wrong forward reflection field file");
    } else {
      // From here on iark is no longer 2, so frfl, which was not filled, is not asked for; ark
      // keeps the value it had.
      w.iark = 1;
    }
  }
  if (w.iarkr == 0) w.arkr = 0.0f;
  if (w.iarkr == 2) {
    if (file_exists(native_path(w.names.breffile))) {
      m.io.con.line(" *** BrflFile FOUND ***");
      m.io.con.line("     Read backward reflection coef file");
      m.io.con.line(" ");
      if (steered(m)) m.io.diag.append({" *** BrflFile FOUND ***", "     Read backward reflection coef file"});
      read_reflection_field(m, w.names.breffile, w.brfl, "Wrong backward reflection field file");
    } else {
      w.iarkr = 1;
    }
  }
}

// The mud file's header must give the grid's ni, nj and dx; an unreadable header turns
// the mud off (imud := 1).
void mud_header(WaveModel& m) {
  WaveState& w = m.wave;
  const std::string& name = w.names.mudfile;
  // lmud tells only that the file exists. It stays true when imud is set to 1 below, so both must
  // be looked at to know whether mud is on.
  w.lmud = file_exists(native_path(name));
  // Every non-zero imud ends as 1. After this function imud 0 means that the file exists and its
  // header fits the grid.
  if (!w.lmud || w.imud != 0) {
    w.imud = 1;
    return;
  }
  for (const char* l : {" ", " *** MudFile Found ***", " "}) wave_line(m, l);
  // This reader ends with the function, so whoever reads the mud values must open the file again
  // and pass the header first.
  RecordReader in(native_path(name));
  std::array<double, 3> head{};
  if (!in.ok() || !in.read_reals(head).ok()) {
    w.imud = 1;
    return;
  }
  if (static_cast<int>(head[0]) != w.ni || static_cast<int>(head[1]) != w.nj || static_cast<float>(head[2]) != w.dxw) {
    wave_stop(m,
              {"Wrong mud field file", " ERROR: The mud file " + name + " gives " + free_num(head[0]) + " x " +
                                           free_num(head[1]) + " cells of " + free_num(head[2]) +
                                           " m, the depth grid " + std::to_string(w.ni) + " x " +
                                           std::to_string(w.nj) + " of " + free_num(w.dxw) + " m"},
              name, 1);
  }
}

// The friction file's header (friction on) must give the grid's ni and nj.
void friction_header(WaveModel& m) {
  WaveState& w = m.wave;
  const std::string& name = w.names.fricfile;
  // Set before the friction switch is tested, so lfric is right also with friction off. Friction
  // on without a file is accepted here, with lfric false.
  w.lfric = file_exists(native_path(name));
  if (w.ibf == 0 || !w.lfric) return;
  for (const char* l : {" ", " *** FricFile FOUND ***", "     Read friction coef file", " "}) m.io.con.line(l);
  RecordReader in(native_path(name));
  std::array<long long, 2> head{};
  if (!in.ok() || !in.read_integers(head).ok())
    wave_stop(m, {" ERROR: Could not read the header of the friction file " + name}, name, in.record_number());
  // Only the two counts are compared; this header check takes no cell size.
  if (head[0] != w.ni || head[1] != w.nj)
    wave_stop(m,
              {"Wrong friction field file", " ERROR: The friction file " + name + " gives " + free_num(head[0]) +
                                                " x " + free_num(head[1]) + " cells, the depth grid " +
                                                std::to_string(w.ni) + " x " + std::to_string(w.nj)},
              name, 1);
}

}  // namespace

// The structure file: the ".sim" STRUC file, or "struct.dat" of the working folder in its
// place; a missing file is never created (no structures).
void wave_open_structures(WaveModel& m) {
  WaveState& w = m.wave;
  // Drops a reader left from an earlier call, so that finding no file now really means no
  // structures.
  w.strucin.reset();
  const std::string local = w.workdir + "struct.dat";
  // The choice rests on existence alone: when struct.dat exists but does not open, the ".sim" file
  // is not tried.
  if (file_exists(native_path(local))) {
    for (const char* l : {" *** struct.dat FILE FOUND ***", "     Read struct.dat file", " "}) wave_line(m, l);
    w.strucin = std::make_unique<RecordReader>(native_path(local));
  } else if (file_exists(native_path(w.names.strucfile))) {
    w.strucin = std::make_unique<RecordReader>(native_path(w.names.strucfile));
  }
  // Keeps the rule that a non-null strucin is an open file; wave_structures tests only the
  // pointer.
  if (w.strucin && !w.strucin->ok()) w.strucin.reset();
}

namespace {

// One structure record: i, j, type, value read list-directed from the first 180
// characters; missing fields keep j = 0, type 0, value -1000 (i keeps the previous
// record's). False when a field is not a number.
bool structure_record(const std::string& text, int& i, int& j, int& type, float& value) {
  // The defaults are set anew for each record, so a short one does not inherit from the one
  // before. The record "5 8" gives i = 5, j = 8, type 0 and value -1000, which wave_structures
  // turns into land at depth -10.
  j = 0;
  type = 0;
  value = -1000.0f;
  const auto items = split_items(std::string_view(text).substr(0, std::min<std::size_t>(180, text.size())));
  // Items after the fourth are ignored, so a remark may follow the value.
  for (std::size_t n = 0; n < items.size() && n < 4; ++n) {
    if (n < 3) {
      const auto v = parse_integer(items[n]);
      if (!v) return false;
      (n == 0 ? i : n == 1 ? j : type) = static_cast<int>(*v);
    } else {
      const auto v = parse_real(items[n]);
      if (!v) return false;
      value = static_cast<float>(*v);
    }
  }
  return true;
}

const std::string kStars(52, '*');

// Appends to a structure list of at most `cap` cells, or stops naming file and record.
template <class Cell>
void append_cell(WaveModel& m, Array1<Cell>& list, int& count, int cap, const Cell& c, const RecordReader& in,
                 const char* what) {
  // Tested before the list is touched, so count never passes cap.
  if (count >= cap)
    wave_stop(m,
              {" ERROR: More than " + std::to_string(cap) + " " + what + " cells in the structure file " +
               in.name() + " (record " + std::to_string(in.record_number()) + ")"},
              in.name(), in.record_number());
  // The first append gives the list its full size and later ones only write. Old cells may remain
  // behind count, so count and not size() tells how many are valid.
  if (list.size() < cap) list.assign(cap);
  list(++count) = c;
}

void summary(WaveModel& m, std::initializer_list<const char*> lines, int count) {
  wave_line(m, " ");
  std::vector<std::string> v(lines.begin(), lines.end());
  // The total is joined to the last line, so the list of lines must not be empty.
  v.back() += " " + std::to_string(count);
  for (const auto& l : v) wave_say(m, l);
}

}  // namespace

void wave_structures(WaveModel& m) {
  WaveState& w = m.wave;
  // Zero counts are enough to empty the lists; their storage is kept for reuse.
  w.nstr1 = w.nrunup = w.nstr3 = w.nstr45 = 0;
  if (w.strucin) {
    RecordReader& in = *w.strucin;
    std::array<long long, 1> nrec{};
    // The first record holds the number of structure records; if it cannot be read, the file
    // counts as having none.
    const long nread = in.read_integers(nrec).ok() ? static_cast<long>(nrec[0]) : 0;
    // These live outside the loop because structure_record leaves i as it was when a record is
    // empty.
    int i = 0, j = 0, type = 0;
    float value = 0.0f;
    for (long r = 1; r <= nread; ++r) {
      // A file shorter than its count, or a field that is not a number, ends the reading without a
      // stop; the cells taken so far remain.
      if (!in.next_record() || !structure_record(in.record(), i, j, type, value)) break;
      // Skips records without a j as well as those that give 0, before the range test could stop
      // the run on them.
      if (j == 0) continue;
      if (i < 1 || i > w.ni || j < 0 || j > w.nj)
        wave_stop(m,
                  {" ERROR: The structure cell (" + std::to_string(i) + ", " + std::to_string(j) +
                   ") of the structure file " + in.name() + " (record " + std::to_string(in.record_number()) +
                   ") lies outside the grid of " + std::to_string(w.ni) + " x " + std::to_string(w.nj) + " cells"},
                  in.name(), in.record_number());
      // Records act on depw in file order, so a later record for the same cell sees the depth an
      // earlier one left. Depths are positive downward; a land value is therefore negative.
      if (type <= 1) {
        if (value < -999.0f) value = -10.0f;
        w.depw(i, j) = value;
        append_cell(m, w.struclist, w.nstr1, kMaxWaveCells, WaveListCell{i, j, type, value}, in, "land, reef or trench");
      } else if (type == 2) {
        // Tested here, ahead of the same test in append_cell, so that the run-up limit gives its
        // own message.
        if (w.nrunup >= kMaxRunupCells)
          wave_stop(m,
                    {" ", kStars, "This version of HOV-Wave is statically dimensioned.",
                     "The input total wave run-up cells is over the limit",
                     "Please revise the data in *.struct file and re-run.", kStars},
                    in.name(), in.record_number());
        // The list holds an elevation, the negative of a depth. A value of 2.5 sets the depth to
        // -2.5 and keeps top 2.5; a negative or missing value leaves a depth of 1.2 alone and
        // gives top -1.2.
        float top = value;
        if (value >= 0.0f) w.depw(i, j) = -value;
        else top = -w.depw(i, j);
        append_cell(m, w.runuplist, w.nrunup, kMaxRunupCells, WaveListCell{i, j, type, top}, in, "run-up");
      } else if (type == 3) {
        // The draft must lie between 0.05 and the local depth: in 4 m of water 1.5 is kept, while
        // 5 drops the cell without a message. The depth itself is not changed.
        if (value >= 0.05f && value <= w.depw(i, j))
          append_cell(m, w.stranslist, w.nstr3, kMaxWaveCells, WaveBreakwaterCell{i, j, type, value, w.depw(i, j)},
                      in, "breakwater");
      } else if (type == 4 || type == 5) {
        // Without a crest value the bed elevation plus set-up is used: depth 3 and set-up 0.2 give
        // -2.8.
        if (value < -999.0f) value = w.wsetup(i, j) - w.depw(i, j);
        append_cell(m, w.moundlist, w.nstr45, kMaxWaveCells, WaveListCell{i, j, type, value}, in, "bottom-mound");
      } else if (value >= 0.05f) {
        // Saved first because the depth is changed below, while the list needs the depth without
        // the breakwater.
        const float before = w.depw(i, j);
        append_cell(m, w.stranslist, w.nstr3, kMaxWaveCells, WaveBreakwaterCell{i, j, type, value, before}, in,
                    "breakwater");
        // The deeper of the two is taken, then the set-up added: value 3, depth 2 and set-up 0.1
        // give 3.1.
        w.depw(i, j) = std::max(value, before) + w.wsetup(i, j);
      }
    }
    // The records can be used once; a further call needs wave_open_structures again, or it finds
    // only automatic run-up cells.
    w.strucin.reset();
  }

  // Automatic run-up: every cell between -2 and 0.01 m deep, row by row.
  if (w.irunup >= 1 && w.dmin < -0.01f) {
    // Automatic run-up replaces the cells listed as type 2, but the depths those records set
    // remain and take part in this search.
    w.nrunup = 0;
    // The search writes straight into the list without append_cell, so the full size is needed
    // beforehand.
    if (w.runuplist.size() < kMaxRunupCells) w.runuplist.assign(kMaxRunupCells);
    for (int j = 1; j <= w.nj; ++j)
      for (int i = 1; i <= w.ni && w.nrunup < kMaxRunupCells - 1; ++i)
        if (w.depw(i, j) > -2.0f && w.depw(i, j) < 0.01f) w.runuplist(++w.nrunup) = {i, j, 2, -w.depw(i, j)};
    // The search halts at kMaxRunupCells - 1 cells, and reaching that number already stops the
    // run, so at most kMaxRunupCells - 2 can pass.
    if (w.nrunup >= kMaxRunupCells - 1)
      wave_stop(m,
                {" ", kStars, "This version of HOV-Wave is statically dimensioned.",
                 "The total wave run-up cells found is over the limit.",
                 "*** Warning! This Run-up covers only partial model area.",
                 "Please switch to non-automatic mode - use *.struct.", kStars},
                w.names.depfile);
    wave_say(m, "*** Automatic Runup trigger ***");
  }

  if (w.nstr1 > 0)
    summary(m, {"*** Land/reef/trench feature ***", "   (need feature depth info,", "    can be negative for land)",
                "Total Struc 1 Cell(s)="},
            w.nstr1);
  if (w.nrunup > 0) {
    summary(m, {"*** Wave run-up calculation ***", "    (input max beach height,", "     or top structure elev.,",
                "     no effect if elev < 0 m)", "Total Struc 2 Cell(s)="},
            w.nrunup);
    // Any run-up cell, listed or automatic, switches the set-up on, whatever irs was before.
    w.irs = 2;
  }
  int n3 = 0, n6 = 0, n7 = 0;
  // Several breakwater types share stranslist, so they are counted apart by kind; each comparison
  // adds 0 or 1.
  for (int k = 1; k <= w.nstr3; ++k) {
    n3 += w.stranslist(k).kind == 3;
    n6 += w.stranslist(k).kind == 6;
    n7 += w.stranslist(k).kind == 7;
  }
  if (n3 > 0)
    summary(m, {"*** Floating Breakwater ***", "    (need average draft", "     < depth & > 0.05 m)",
                "Total Struc 3 Cell(s)="},
            n3);
  if (n6 > 0)
    summary(m, {"*** Flexible Porous Breakwater ***", "    (need without-breakwater", "     depth & > 0.05 m)",
                "Total Struc 6 Cell(s)="},
            n6);
  if (n7 > 0)
    summary(m, {"*** Normal Permeable Breakwater ***", "    (need without-breakwater", "     depth & > 0.05 m)",
                "Total Struc 7 Cell(s)="},
            n7);
  if (w.nstr45 > 0)
    summary(m, {"*** Bottom-mound Breakwater ***", "    (input crest elevation,", "     can be submerged < 0 m)",
                "Total Struc 4/5 Cell(s)="},
            w.nstr45);
}

void wave_detect_wind(WaveModel& m) {
  WaveState& w = m.wave;
  w.iwindf = 0;
  w.iwnd = 0;
  w.windin.reset();
  const std::string local = w.workdir + "wind.dat";
  // A wind.dat that exists but whose first record does not read leaves found false, so the ".sim"
  // wind file still gets its turn.
  bool found = file_exists(native_path(local)) && open_wind_file(m, local, "      Read wind.dat");
  if (!found && file_exists(native_path(w.names.wavwndfile)))
    found = open_wind_file(m, w.names.wavwndfile, "     Read wind file");
  if (!found) w.iwnd = 1;
}


void wave_side_fields(WaveModel& m) {
  // The three steps use no results of each other; their order decides only the order of the
  // messages and which unfit file stops the run first.
  reflection_fields(m);
  mud_header(m);
  friction_header(m);
}

}  // namespace hov
