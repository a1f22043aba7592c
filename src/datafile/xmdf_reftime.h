// Reference time of dataset groups and the library-wide read limit.
//
// "Reftime" is a one-element 64-bit attribute of a dataset group: the Julian
// day (calendar.h) of time zero of the group's "Times". It is written once:
// a second write fails and keeps the first value.
#pragma once

#include <hdf5.h>

#include <cstdint>

#include "datafile/calendar.h"
#include "datafile/xmdf_status.h"

namespace hov {

// Creates "Reftime"; the attribute write's status (negative when it exists).
[[nodiscard]] int xfWriteReftime(hid_t datasetId, double reftime);
[[nodiscard]] int xfSetDatasetReftime(hid_t datasetId, double reftime);
// Reads "Reftime"; the read's status (negative when absent).
[[nodiscard]] int xfReadReftime(hid_t datasetId, double& reftime);
[[nodiscard]] int xfGetDatasetReftime(hid_t datasetId, double& reftime);
// exists = the group has "Reftime" (probing call); 1.
[[nodiscard]] int xfDatasetReftimeExists(hid_t datasetId, bool& exists);

// Largest number of values the sparse-dataset readers read in one piece
// (2000000 at load; a setting below 1 is taken as 1).
std::int64_t xfGetMaxReadValues();
void xfSetMaxReadValues(std::int64_t n);

void XF_WRITE_REFTIME(hid_t datasetId, double reftime, XfStatus& err);
void XF_SET_DATASET_REFTIME(hid_t datasetId, double reftime, XfStatus& err);
void XF_READ_REFTIME(hid_t datasetId, double& reftime, XfStatus& err);
void XF_GET_DATASET_REFTIME(hid_t datasetId, double& reftime, XfStatus& err);
void XF_DATASET_REFTIME_EXISTS(hid_t datasetId, bool& exists, XfStatus& err);

}  // namespace hov
