// Upward calls: a routine of a higher folder that a lower folder calls through a
// function pointer in the Model (a hook). src/run installs every hook at start-up
// (install_hooks); a call while one is not installed is a fault of the program.
#pragma once

#include <string>
#include <utility>

#include "platform/errors.h"

namespace hov {

// Calls the hook `fn` named `name` with the arguments; an InternalError naming the
// hook when it is not installed (nullptr).
template <class R, class... P, class... A>
R call_hook(R (*fn)(P...), const char* name, A&&... args) {
  HOV_VERIFY(fn != nullptr, std::string("the hook ") + name + " is called but not installed (install_hooks)");
  return fn(std::forward<A>(args)...);
}

}  // namespace hov
