// Library state and error stack of the data-file library.
#pragma once

#include <hdf5.h>

#include <string>
#include <vector>

#include "datafile/xmdf_status.h"

namespace hov {

// Starts HDF5 and selects the file float types; err = 0. Optional: the first
// file create or open does the same.
void XF_INITIALIZE(XfStatus& err);
// Lists and discards the objects still open in every file, then shuts HDF5
// down; err = 0. No library operation may follow.
void XF_TERMINATE(XfStatus& err);

// Selects the big-endian (true) or little-endian (false) 32-bit and 64-bit
// IEEE types for float and double attributes and double datasets.
void xfSetFloatType(bool bigEndian);
hid_t xfGetFloatType();
hid_t xfGetDoubleType();

// Number of messages on the error stack (0 when there is none); stores and returns it.
[[nodiscard]] int xfGetNumErrorMessages(int& num);
// Copies the messages (each at most 255 characters) when num equals the number
// held: 1; otherwise -1 and messages is left as it was.
[[nodiscard]] int xfGetErrorMessages(int num, std::vector<std::string>& messages);

}  // namespace hov
