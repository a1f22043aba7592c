// Output set-up at the start of a flow run.
#pragma once

namespace hov {

struct Model;

// Writes the legacy ASCII model files of the project (when m.out.lwrtascii).
void WRITE_ASCII_INPUT(Model& m);

}  // namespace hov
