#include "wave/wave_messages.h"

#include <cstdio>

#include "model.h"

namespace hov {

bool steered(const Model& m) { return m.run.irunmode == RunMode::flow_with_waves; }

void wave_line(Model& m, std::string_view text) {
  m.io.con.line(text);
  if (steered(m)) m.io.diag.append(text);
}

void wave_say(Model& m, std::string_view text) {
  m.io.con.say(text);
  if (steered(m)) m.io.diag.say(text);
}

void wave_console(Model& m, std::string_view text) { m.io.con.line(text); }

void wave_stop(Model& m, const std::vector<std::string>& lines, const std::string& file, long record) {
  for (const auto& l : lines) m.io.con.line(l);
  m.io.diag.append(lines);
  const std::string first = lines.empty() ? std::string("wave model stopped") : lines.front();
  throw RunStop(first, 1, file, record);
}

std::string free_num(long long v) { return std::to_string(v); }

std::string free_num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return buf;
}

}  // namespace hov
