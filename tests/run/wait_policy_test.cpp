// The hov program runs with its own wait policy of the OpenMP run time: started
// without OMP_WAIT_POLICY or GOMP_SPINCOUNT it starts itself again (the same process,
// the same arguments) with GOMP_SPINCOUNT set; a user's setting is kept.
#include "platform/wait_policy.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace hov {
namespace {

#if defined(__linux__)

// hov started with no arguments and the given variables (the policy's two unset
// otherwise), its standard input and output on pipes: it asks for a file name.
struct Started {
  pid_t pid = -1;
  int in = -1, out = -1;
};

Started start_hov(const std::vector<std::pair<std::string, std::string>>& vars) {
  int to[2], from[2];
  if (pipe(to) != 0 || pipe(from) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    unsetenv("OMP_WAIT_POLICY");
    unsetenv("GOMP_SPINCOUNT");
    for (const auto& [name, value] : vars) setenv(name.c_str(), value.c_str(), 1);
    dup2(to[0], 0);
    dup2(from[1], 1);
    close(to[1]);
    close(from[0]);
    execl(HOV_BINARY, HOV_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to[0]);
  close(from[1]);
  return {pid, to[1], from[0]};
}

// Reads from fd until `text` has appeared (or the fd ends, or 30 s pass).
std::string read_until(int fd, const std::string& text) {
  std::string got;
  const auto t0 = std::chrono::steady_clock::now();
  while (got.find(text) == std::string::npos && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(30)) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) continue;
    char buf[4096];
    const ssize_t k = read(fd, buf, sizeof buf);
    if (k <= 0) break;
    got.append(buf, static_cast<std::size_t>(k));
  }
  return got;
}

// The variables a process was started with, one "NAME=value" per element.
std::vector<std::string> environment_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> vars;
  std::string::size_type a = 0;
  for (std::string::size_type b; (b = all.find('\0', a)) != std::string::npos; a = b + 1) vars.push_back(all.substr(a, b - a));
  return vars;
}

bool has(const std::vector<std::string>& vars, const std::string& prefix) {
  for (const std::string& v : vars)
    if (v.rfind(prefix, 0) == 0) return true;
  return false;
}

TEST(WaitPolicy, TheProgramSetsItsSpinLimitUnlessTheUserChoseAPolicy) {
  const std::string prompt = "Type name of HOV-Flow Card File";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> vars;
    std::vector<std::string> want, unwanted;
  };
  const std::string ours = std::string("GOMP_SPINCOUNT=") + threads::kSpinCount;
  const Case cases[] = {
      {"nothing set", {}, {ours}, {"OMP_WAIT_POLICY="}},
      {"a wait policy set", {{"OMP_WAIT_POLICY", "ACTIVE"}}, {"OMP_WAIT_POLICY=ACTIVE"}, {"GOMP_SPINCOUNT="}},
      {"a spin count set", {{"GOMP_SPINCOUNT", "123"}}, {"GOMP_SPINCOUNT=123"}, {"OMP_WAIT_POLICY="}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Started h = start_hov(c.vars);
    ASSERT_GT(h.pid, 0);
    std::string out = read_until(h.out, prompt);
    ASSERT_NE(out.find(prompt), std::string::npos) << out;
    // The process now runs the program as it asks: its variables are the policy's.
    const std::vector<std::string> vars = environment_of(h.pid);
    for (const std::string& v : c.want) EXPECT_TRUE(has(vars, v)) << v;
    for (const std::string& v : c.unwanted) EXPECT_FALSE(has(vars, v)) << v;
    close(h.in);  // no answer: the run stops
    out += read_until(h.out, "\n\x01");
    close(h.out);
    int status = 0;
    waitpid(h.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << out;
    // One start of the program shows: the prompt came once.
    EXPECT_EQ(out.find(prompt), out.rfind(prompt)) << out;
  }
}

#endif

}  // namespace
}  // namespace hov
