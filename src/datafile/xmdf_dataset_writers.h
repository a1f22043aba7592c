// Writing time steps of scalar and vector dataset groups (xmdf_datasets.h).
//
// A time step is one time (64-bit), one row of n values (scalar) or of n
// vectors of ncomp components (vector, components fastest), and the row's
// minimum and maximum. A write is all or nothing: everything that can fail is
// checked before the file changes, and "Times", "Values", "Mins" and "Maxs"
// always keep the same number of rows; the step goes to the row after the
// steps that count ("NumTimes" when the group has it, which is raised last).
// Spans shorter than the count give -9901 and change nothing.
#pragma once

#include <hdf5.h>

#include <cstdint>
#include <span>

#include "datafile/xmdf_status.h"

namespace hov {

// Writes a step of n 32-bit values; its minimum and maximum skip the group's
// null value ("PROPERTIES"/"nullvalue") and are the null value when every
// value is null. 0, -4302 for n below 1, -9901 when only one of "Mins" and
// "Maxs" exists, -4304 for an n other than the stored steps', or a failing
// step's status.
[[nodiscard]] int xfWriteScalarTimestep(hid_t datasetId, double time, int n, std::span<const float> values);
// The same with the caller's minimum and maximum.
[[nodiscard]] int xfWriteScalarTimestepMinMax(hid_t datasetId, double time, int n, std::span<const float> values,
                                              float min, float max);
// Adds the step (time, minimum, maximum, a row of fill values) without its
// values, which xfWriteScalarTimestepPortion then writes; index = the step (from 1).
[[nodiscard]] int xfInitializeScalarTimestep(hid_t datasetId, double time, int n, float min, float max,
                                             std::int64_t& index);
// n values into step index from location start (1-based), widening "Values"
// when the portion reaches past its width and the group allows it.
[[nodiscard]] int xfWriteScalarTimestepPortion(hid_t datasetId, std::int64_t index, int n, int start,
                                               std::span<const float> values);

// Vector steps: n vectors of ncomp components; the minimum and maximum are the
// smallest and largest Euclidean norm of a vector over its components that
// differ from the null value. -4304 also for an ncomp other than the stored one.
[[nodiscard]] int xfWriteVectorTimestep(hid_t datasetId, double time, int n, int ncomp, std::span<const float> values);
[[nodiscard]] int xfWriteVectorTimestepMinMax(hid_t datasetId, double time, int n, int ncomp,
                                              std::span<const float> values, float min, float max);
[[nodiscard]] int xfInitializeVectorTimestep(hid_t datasetId, double time, int n, int ncomp, float min, float max,
                                             std::int64_t& index);
// n vectors into step index from vector startValue and component
// startComponent (both 1-based).
[[nodiscard]] int xfWriteVectorTimestepPortion(hid_t datasetId, std::int64_t index, int n, int ncomp, int startValue,
                                               int startComponent, std::span<const float> values);

// Steps stored as 64-bit values ("Data Type" 1; minimum and maximum 64-bit,
// the null value read as a double).
[[nodiscard]] int xfWriteScalarTimestepDouble(hid_t datasetId, double time, int n, std::span<const double> values);
[[nodiscard]] int xfWriteScalarTimestepMinMaxDouble(hid_t datasetId, double time, int n, std::span<const double> values,
                                                    double min, double max);
[[nodiscard]] int xfWriteVectorTimestepDouble(hid_t datasetId, double time, int n, int ncomp,
                                              std::span<const double> values);
[[nodiscard]] int xfWriteVectorTimestepMinMaxDouble(hid_t datasetId, double time, int n, int ncomp,
                                                    std::span<const double> values, double min, double max);

// Activity rows ("Active", one byte per location, 0 inactive), counted apart
// from the time steps.
[[nodiscard]] int xfWriteActivityTimestep(hid_t datasetId, int n, std::span<const unsigned char> active);
[[nodiscard]] int xfInitializeActivityTimestep(hid_t datasetId, int n, std::int64_t& index);
[[nodiscard]] int xfWriteActivityTimestepPortion(hid_t datasetId, std::int64_t index, int n, int start,
                                                 std::span<const unsigned char> active);

// Hides the steps after numTimes ("NumTimes"); the next step written goes to
// row numTimes, overwriting what is stored there. -1 when numTimes exceeds the
// steps there are (or is negative); otherwise the attribute write's status.
[[nodiscard]] int xfSetDatasetNumTimes(hid_t datasetId, int numTimes);
// Changes the values of count locations (indices, 1-based) of a stored step:
// value i goes to location indices[i] (a location listed twice takes its later
// value), then the step's minimum and maximum are computed again. 1; -4304 for
// a group that is not scalar, -4301 for a step or location outside the stored
// extent, -4302 for a count below 1, or the first failing step's status.
[[nodiscard]] int xfChangeScalarValuesTimestep(hid_t datasetId, int step, int count, std::span<const int> indices,
                                               std::span<const float> values);

void XF_WRITE_SCALAR_TIMESTEP(hid_t datasetId, double time, int n, std::span<const float> values, XfStatus& err);
void XF_WRITE_SCALAR_TIMESTEP_MIN_MAX(hid_t datasetId, double time, int n, std::span<const float> values, float min,
                                      float max, XfStatus& err);
void XF_INITIALIZE_SCALAR_TIMESTEP(hid_t datasetId, double time, int n, float min, float max, std::int64_t& index,
                                   XfStatus& err);
void XF_WRITE_SCALAR_TIMESTEP_PORTION(hid_t datasetId, std::int64_t index, int n, int start,
                                      std::span<const float> values, XfStatus& err);
void XF_WRITE_VECTOR_TIMESTEP(hid_t datasetId, double time, int n, int ncomp, std::span<const float> values,
                              XfStatus& err);
void XF_WRITE_VECTOR_TIMESTEP_MIN_MAX(hid_t datasetId, double time, int n, int ncomp, std::span<const float> values,
                                      float min, float max, XfStatus& err);
void XF_INITIALIZE_VECTOR_TIMESTEP(hid_t datasetId, double time, int n, int ncomp, float min, float max,
                                   std::int64_t& index, XfStatus& err);
void XF_WRITE_VECTOR_TIMESTEP_PORTION(hid_t datasetId, std::int64_t index, int n, int ncomp, int startValue,
                                      int startComponent, std::span<const float> values, XfStatus& err);
void XF_WRITE_ACTIVITY_TIMESTEP(hid_t datasetId, int n, std::span<const unsigned char> active, XfStatus& err);
void XF_INITIALIZE_ACTIVITY_TIMESTEP(hid_t datasetId, int n, std::int64_t& index, XfStatus& err);
void XF_WRITE_ACTIVITY_TIMESTEP_PORTION(hid_t datasetId, std::int64_t index, int n, int start,
                                        std::span<const unsigned char> active, XfStatus& err);
void XF_SET_DATASET_NUM_TIMES(hid_t datasetId, int numTimes, XfStatus& err);
void XF_CHANGE_SCALAR_VALUES_TIMESTEP(hid_t datasetId, int step, int count, std::span<const int> indices,
                                      std::span<const float> values, XfStatus& err);

}  // namespace hov
