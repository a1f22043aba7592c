// The hov program: one simulation per invocation.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "model.h"
#include "platform/errors.h"
#include "platform/wait_policy.h"
#include "run/program_entry.h"

int main(int argc, char** argv) {
  hov::threads::use_wait_policy(argv);
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    hov::Model m;
    return hov::hov_main(m, args);
  } catch (const hov::RunStop& stop) {
    // The message is already on the console and in the diagnostics file.
    std::cout.flush();
    return stop.status() != 0 ? stop.status() : 1;
  } catch (const hov::InternalError& e) {
    std::cout.flush();
    std::cerr << ' ' << e.what() << '\n';
    return 3;
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << " ERROR: " << e.what() << '\n';
    return 2;
  }
}
