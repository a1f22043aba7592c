/*
 * Writes the current cell fields as Tecplot block-format text, either as a one-zone snapshot or as
 * a further zone of a time series. Both routes go through write_tecplot_zone, which puts a
 * BlockWriter before the stream and sends header, zone line and blocks through it in that order.
 * The variable list and the sequence of blocks hang on the same model switches and must change
 * together, because a block belongs to its variable by position alone. The snapshot stream lives
 * for one call, while the history stream stays in m.out.hisunit between calls.
 */
#include "output/tecplot_files.h"

#include <charconv>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "model.h"
#include "output/run_inputs.h"
#include "platform/paths.h"

namespace hov {

namespace {

// Values per line of a block.
constexpr int kPerLine = 10;

// Free-format blocks: the values of one variable, kPerLine to a line, each
// after one blank, in the shortest text that reads back to the same value.
class BlockWriter {
 public:
  // A value adds at most 34 characters (blank, 32 of number, newline) before the size is tested,
  // so the 64 spare bytes spare block() a reallocation.
  explicit BlockWriter(std::ostream& out) : out_(out) { buf_.reserve(kFlushAt + 64); }
  // The last part of the text reaches the stream only here, so the stream must outlive the writer
  // and its state is worth testing only afterwards.
  ~BlockWriter() { flush(); }
  // A copy would write the same buffered text a second time.
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  void line(const char* text) {
    buf_ += ' ';
    buf_ += text;
    buf_ += '\n';
  }
  template <class T>
  void block(int n, const T& value_of) {
    char num[32];
    for (int i = 1; i <= n; ++i) {
      const auto r = std::to_chars(num, num + sizeof num, value_of(i));
      buf_ += ' ';
      buf_.append(num, r.ptr);
      // The second test ends a short last line, so the next variable starts on a new one: n = 23
      // gives lines of 10, 10 and 3 values, n = 20 two full lines and no empty one.
      if (i % kPerLine == 0 || i == n) buf_ += '\n';
      if (buf_.size() >= kFlushAt) flush();
    }
  }
  template <class T>
  void block(const Array1<T>& a, int n) {
    block(n, [&a](int i) { return a(i); });
  }
  void flush() {
    out_.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
    buf_.clear();
  }
  std::string& text() { return buf_; }

 private:
  static constexpr std::size_t kFlushAt = 1 << 16;
  std::ostream& out_;
  std::string buf_;
};

bool wind_on(const Model& m) { return m.wind.lwindcurve || m.wind.lwindfld; }
bool waves_inline(const Model& m) { return m.run.irunmode == RunMode::flow_with_waves; }

void header(const Model& m, BlockWriter& w, bool history) {
  w.line("title= \"HOV2D Results\"");
  w.line("variables = \"x\",\"y\",\"u\",\"v\",");
  w.line("\"uv\",\"h\",\"zs\",\"zb\",\"taub\",\"vis\",\"idry\"");
  // Optional names bring their own leading comma, since the fixed list ends without one.
  if (m.sal.lsalinity) w.line(",\"sal\"");
  if (waves_inline(m))
    w.line(history ? ",\"wavestrx\",\"wavestry\",  \"waveh\",\"wavet\",\"waveob\",\"wavangle\",\"wavediss\""
                   : ",\"wavestrx\",\"wavestry\", \"waveh\",\"wavet\",\"waveob\",\"waveangle\",\"wavediss\"");
  if (wind_on(m)) w.line(",\"tauwindx\",\"tauwindy\"");
  if (m.wind.lpresfld) w.line(",\"pressatm\"");
}

void zone_line(const Model& m, BlockWriter& w, bool history) {
  const int n = m.grid.ncellsD;
  if (history) {
    // As a float the shortest text stays brief: 1200 s gives 0.33333334.
    const float hours = static_cast<float>(m.run.timesec / 3600.0);
    char num[32];
    const auto r = std::to_chars(num, num + sizeof num, hours);
    w.text() += " zone t=\" " + std::string(num, r.ptr) + " \",    f=block,\n";
  } else {
    w.line("zone f=block,");
  }
  w.text() += " i = " + std::to_string(n) + "\n";
}

// zs = p / grav, per cell at writing.
void blocks(const Model& m, BlockWriter& w) {
  const int n = m.grid.ncellsD;
  const FlowState& f = m.flow;
  w.block(m.grid.x, n);
  w.block(m.grid.y, n);
  w.block(f.u, n);
  w.block(f.v, n);
  w.block(f.uv, n);
  w.block(f.h, n);
  const float grav = f.grav;
  w.block(n, [&f, grav](int i) { return f.p(i) / grav; });
  w.block(f.zb, n);
  w.block(f.taub, n);
  w.block(f.vis, n);
  w.block(f.idry, n);
  if (m.sal.lsalinity) w.block(m.sal.sal, n);
  if (waves_inline(m)) {
    const WaveForcing& wf = m.flow.waves;
    // Same order as the wave names in header().
    for (const Array1<float>* a :
         {&wf.wavestrx, &wf.wavestry, &wf.waveh, &wf.wavet, &wf.waveob, &wf.waveangle, &wf.wavediss})
      w.block(*a, n);
  }
  if (wind_on(m)) {
    w.block(m.wind.tauwindx, n);
    w.block(m.wind.tauwindy, n);
  }
  if (m.wind.lpresfld) w.block(m.wind.pressatm, n);
}

}  // namespace

void write_tecplot_zone(const Model& m, std::ostream& out, bool history) {
  BlockWriter w(out);
  header(m, w, history);
  zone_line(m, w, history);
  blocks(m, w);
}

// Reads: see the header. Writes: datfile.
void WRITE_TECPLOT(Model& m) {
  const std::string& name = m.run.datfile;
  // Tested before the open, which would already empty the file.
  if (is_run_input(m, name))
    fatal(m.io, "ERROR: The Tecplot file " + name + " is an input of this run; it is not overwritten", name);
  std::ofstream out(native_path(name), std::ios::out | std::ios::trunc);
  if (!out) fatal(m.io, "ERROR: Could not open the Tecplot file " + name, name);
  write_tecplot_zone(m, out, false);
  // Closing writes out what the stream still buffers, so a late write error shows in the test
  // below.
  out.close();
  if (!out) fatal(m.io, "ERROR: Could not write the Tecplot file " + name, name);
}

// Reads: see the header. Writes: hisfile.
void APPEND_TECPLOT(Model& m) {
  if (!m.out.hisunit) open_tecplot_history(m);
  std::ostream& out = *m.out.hisunit;
  write_tecplot_zone(m, out, true);
  // Puts the zone into the file now and lets a failed write stop the run at this zone, as the
  // stream stays open.
  out.flush();
  if (!out) fatal(m.io, "ERROR: Could not write the Tecplot time-series file " + m.run.hisfile, m.run.hisfile);
}

// Reads: hisfile, coldstart. Writes: m.out.hisunit.
void open_tecplot_history(Model& m) {
  const std::string& name = m.run.hisfile;
  if (is_run_input(m, name))
    fatal(m.io, "ERROR: The Tecplot time-series file " + name + " is an input of this run; it is not overwritten",
          name);
  // Append mode also creates the file when a hot start finds none.
  const auto mode = std::ios::out | (m.out.coldstart ? std::ios::trunc : std::ios::app);
  auto f = std::make_shared<std::ofstream>(native_path(name), mode);
  if (!*f) fatal(m.io, "ERROR: Could not open the Tecplot time-series file " + name, name);
  // Set only after a successful open, so a non-null hisunit means an opened stream to
  // APPEND_TECPLOT.
  m.out.hisunit = std::move(f);
}

}  // namespace hov
