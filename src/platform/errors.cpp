/*
 * Joins the function, place, message and condition into one text and throws it as an
 * InternalError, so control never returns to the caller.
 */
#include "platform/errors.h"

namespace hov {

void internal_error(const char* condition, const std::string& message, const char* function, const char* file,
                    int line) {
  throw InternalError(std::string("internal error in ") + function + " (" + file + ":" + std::to_string(line) +
                      "): " + message + " [" + condition + "]");
}

}  // namespace hov
