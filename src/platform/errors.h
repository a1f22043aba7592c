// Run stops and internal errors.
//
// RunStop ends a run: an input error, a missing file, a divergent model. The
// message has already been written to the console and the diagnostics file by
// the code that throws it; main() turns the exception into the exit status.
// InternalError is a programming fault found by HOV_VERIFY or HOV_ASSERT.
#pragma once

#include <stdexcept>
#include <string>

namespace hov {

class RunStop : public std::runtime_error {
 public:
  explicit RunStop(const std::string& message, int status = 1, std::string file = {}, long record = 0)
      : std::runtime_error(message), status_(status), file_(std::move(file)), record_(record) {}
  int status() const { return status_; }
  // File and record (1-based line number) the stop concerns, when known.
  const std::string& file() const { return file_; }
  long record() const { return record_; }

 private:
  int status_;
  std::string file_;
  long record_;
};

class InternalError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

[[noreturn]] void internal_error(const char* condition, const std::string& message, const char* function,
                                 const char* file, int line);

}  // namespace hov

// Always checked: a condition whose failure is a fault of the program, not of the input.
#define HOV_VERIFY(cond, msg)                                                 \
  do {                                                                        \
    if (!(cond)) ::hov::internal_error(#cond, (msg), __func__, __FILE__, __LINE__); \
  } while (0)

// Checked in the test build (HOV_BOUNDS_CHECK) only.
#ifdef HOV_BOUNDS_CHECK
#define HOV_ASSERT(cond, msg) HOV_VERIFY(cond, msg)
#else
#define HOV_ASSERT(cond, msg) \
  do {                        \
  } while (0)
#endif
