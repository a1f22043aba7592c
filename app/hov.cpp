// The hov program: one simulation per invocation.
#include <exception>
#include <iostream>

#include "platform/errors.h"

int main(int /*argc*/, char** /*argv*/) {
  try {
    return 0;
  } catch (const hov::RunStop& stop) {
    return stop.status();
  } catch (const hov::InternalError& e) {
    std::cerr << ' ' << e.what() << '\n';
    return 3;
  } catch (const std::exception& e) {
    std::cerr << " ERROR: " << e.what() << '\n';
    return 2;
  }
}
