// Reference time ("Reftime") of dataset groups and the read limit.
#include "datafile/xmdf_reftime.h"

#include <algorithm>

#include "datafile/xmdf_private.h"

namespace hov {

using namespace xfdetail;

namespace {
const char* const reftime_name = "Reftime";
}  // namespace

int xfWriteReftime(hid_t datasetId, double reftime) {
  return xfpWriteAttributeDouble(datasetId, reftime_name, 1, std::span(&reftime, 1));
}

int xfSetDatasetReftime(hid_t datasetId, double reftime) { return xfWriteReftime(datasetId, reftime); }

int xfReadReftime(hid_t datasetId, double& reftime) {
  return xfpReadAttributeDouble(datasetId, reftime_name, 1, std::span(&reftime, 1));
}

int xfGetDatasetReftime(hid_t datasetId, double& reftime) { return xfReadReftime(datasetId, reftime); }

int xfDatasetReftimeExists(hid_t datasetId, bool& exists) {
  return xfpDoesAttributeExist(datasetId, reftime_name, exists);
}

std::int64_t xfGetMaxReadValues() { return xfpGetMaxReadValues(); }

// A limit below one value would never finish a sparse read.
void xfSetMaxReadValues(std::int64_t n) { xfpSetMaxReadValues(std::max<std::int64_t>(n, 1)); }

void XF_WRITE_REFTIME(hid_t datasetId, double reftime, XfStatus& err) { err = xfWriteReftime(datasetId, reftime); }

void XF_SET_DATASET_REFTIME(hid_t datasetId, double reftime, XfStatus& err) {
  err = xfSetDatasetReftime(datasetId, reftime);
}

void XF_READ_REFTIME(hid_t datasetId, double& reftime, XfStatus& err) { err = xfReadReftime(datasetId, reftime); }

void XF_GET_DATASET_REFTIME(hid_t datasetId, double& reftime, XfStatus& err) {
  err = xfGetDatasetReftime(datasetId, reftime);
}

void XF_DATASET_REFTIME_EXISTS(hid_t datasetId, bool& exists, XfStatus& err) {
  err = xfDatasetReftimeExists(datasetId, exists);
}

}  // namespace hov
