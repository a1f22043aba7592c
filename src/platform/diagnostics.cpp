#include "platform/diagnostics.h"

#include <fstream>

namespace hov {

void DiagFile::create() const {
  if (path_.empty()) return;
  std::ofstream f(path_, std::ios::out | std::ios::trunc);
}

void DiagFile::append(std::string_view line) const { append({line}); }

void DiagFile::append(const std::vector<std::string>& lines) const {
  if (path_.empty()) return;
  std::ofstream f(path_, std::ios::out | std::ios::app);
  for (const auto& l : lines) f << l << '\n';
}

void DiagFile::append(std::initializer_list<std::string_view> lines) const {
  if (path_.empty()) return;
  std::ofstream f(path_, std::ios::out | std::ios::app);
  for (auto l : lines) f << l << '\n';
}

void DiagFile::say(std::string_view text) const {
  if (path_.empty()) return;
  std::ofstream f(path_, std::ios::out | std::ios::app);
  f << ' ' << text << '\n';
}

}  // namespace hov
