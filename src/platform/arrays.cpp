#include "platform/arrays.h"

#include <string>

namespace hov::detail {

void index_out_of_range(std::ptrdiff_t index, std::ptrdiff_t lb, std::ptrdiff_t n, int dim) {
  throw InternalError("array index " + std::to_string(index) + " of dimension " + std::to_string(dim) +
                      " outside " + std::to_string(lb) + ".." + std::to_string(lb + n - 1));
}

}  // namespace hov::detail
