// State of the solvers subsystem.
#pragma once

namespace hov {

struct SolverState {};

}  // namespace hov
