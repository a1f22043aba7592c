/*
 * Sends the wave model's text to the console and copies it to the diagnostics file only when
 * steered; a stop writes to both in either case, then throws.
 */
#include "wave/wave_messages.h"

#include <cstdio>

#include "platform/io.h"
#include "wave/state.h"

namespace hov {

bool steered(const WaveModel& m) { return m.wave.call.steered; }

void wave_line(WaveModel& m, std::string_view text) {
  m.io.con.line(text);
  if (steered(m)) m.io.diag.append(text);
}

void wave_say(WaveModel& m, std::string_view text) {
  m.io.con.say(text);
  if (steered(m)) m.io.diag.say(text);
}

void wave_console(WaveModel& m, std::string_view text) { m.io.con.line(text); }

void wave_stop(WaveModel& m, const std::vector<std::string>& lines, const std::string& file, long record) {
  for (const auto& l : lines) m.io.con.line(l);
  m.io.diag.append(lines);
  // With no lines given, the exception still carries a text.
  const std::string first = lines.empty() ? std::string("wave model stopped") : lines.front();
  throw RunStop(first, 1, file, record);
}

std::string free_num(long long v) { return std::to_string(v); }

std::string free_num(double v) {
  char buf[32];
  // Trailing zeros drop out, and large values turn to an exponent: 0.5 gives "0.5", 12345678 gives
  // "1.234568e+07".
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return buf;
}

}  // namespace hov
