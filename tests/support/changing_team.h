// A team that changes at every look, in place of the processors other programs leave
// free (threads::set_team_source): 8, 3, 1, 5, 2, 7, 4, 6 threads and again, each at
// most the requested count. changing_team_calls() counts the looks.
#pragma once

#include <algorithm>

namespace hov::test {

inline int& changing_team_calls() {
  static int calls = 0;
  return calls;
}

inline int changing_team(int requested) {
  constexpr int kTeams[] = {8, 3, 1, 5, 2, 7, 4, 6};
  return std::min(requested, kTeams[changing_team_calls()++ % 8]);
}

}  // namespace hov::test
