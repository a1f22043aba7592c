// Messages of the wave model: to the console and, in run mode 3 (where the steering
// runs the wave model inside a flow run), also to the diagnostics file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hov {

struct WaveModel;

// True in run mode 3, where the wave model runs inside a flow run.
bool steered(const WaveModel& m);

// A line exactly as given.
void wave_line(WaveModel& m, std::string_view text);
// A free-format record (one blank, then the text).
void wave_say(WaveModel& m, std::string_view text);
// A line to the console only.
void wave_console(WaveModel& m, std::string_view text);
// Writes the lines exactly as given to the console and the diagnostics file and stops
// the run, naming the file and record the stop concerns.
[[noreturn]] void wave_stop(WaveModel& m, const std::vector<std::string>& lines, const std::string& file,
                            long record = 0);

// A number as a free-format write shows it: integers plainly, reals with up to seven
// significant digits.
std::string free_num(long long v);
std::string free_num(double v);
inline std::string free_num(int v) { return free_num(static_cast<long long>(v)); }
inline std::string free_num(float v) { return free_num(static_cast<double>(v)); }

}  // namespace hov
