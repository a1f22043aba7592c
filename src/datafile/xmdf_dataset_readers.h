// Reading scalar and vector dataset groups (xmdf_datasets.h).
//
// Values come as 32-bit floats (stored 64-bit values are converted), times as
// 64-bit floats, a vector step as n consecutive vectors of ncomp components.
// Time steps are numbered from 1. Every reader first requires the group's kind
// (scalar readers "DATASET SCALAR", vector readers "DATASET VECTOR", the others
// either; else -4304). A reader that fails leaves the caller's array as it
// was: -4304 for a missing or malformed dataset or a count that the dataset
// does not hold, -4301 for rows or locations outside the stored extent, -9901
// for a span shorter than the count.
//
// Sparse groups: when a group holds "Indices", column j of row t of "Values"
// holds the value of location "Indices"[t, j] (1-based, -1 none); the readers
// of whole steps and of one location honour it, reading at most the maximum
// values per read (xfSetMaxReadValues) in one piece.
//
// A model reader of one step: xfGetDatasetNumTimes, then
// XF_READ_SCALAR_VALUES_TIMESTEP into a span of n values and XF_READ_DATASET_TIME
// for the step's time.
#pragma once

#include <hdf5.h>

#include <span>

#include "datafile/xmdf_status.h"

namespace hov {

// Number of time steps: the group's "NumTimes" when it holds 0 up to the
// stored number, else the length of "Times". 1, or -4304 (no "Times" yet).
[[nodiscard]] int xfGetDatasetNumTimes(hid_t datasetId, int& ntimes);
// Number of values per step: the width of "Values"; in a sparse scalar group
// the number of locations that row 0 of "Indices" names (result 0). 1.
[[nodiscard]] int xfGetDatasetNumValues(hid_t datasetId, int& nvalues);
// Width of "Active", 0 when the group has none; 1.
[[nodiscard]] int xfGetDatasetNumActive(hid_t datasetId, int& nactive);
// Components of a vector group; 1.
[[nodiscard]] int xfGetDatasetVecNumComponents(hid_t datasetId, int& ncomp);

// All times (ntimes must be exactly the number of time steps); 0.
[[nodiscard]] int xfReadDatasetTimes(hid_t datasetId, int ntimes, std::span<double> times);
// The time of one step; 0, or -4304 for a step outside 1..number of steps.
[[nodiscard]] int xfReadDatasetTime(hid_t datasetId, int step, double& time);
// All minima and maxima (ntimes exactly the number of time steps); 0.
[[nodiscard]] int xfReadDatasetMins(hid_t datasetId, int ntimes, std::span<float> mins);
[[nodiscard]] int xfReadDatasetMaxs(hid_t datasetId, int ntimes, std::span<float> maxs);

// The first n values of a step (a step beyond "NumTimes" but stored is read);
// in a sparse group locations that no column names keep their values. 0.
[[nodiscard]] int xfReadScalarValuesTimestep(hid_t datasetId, int step, int n, std::span<float> values);
// The first n vectors of a step; 0 (1 from a sparse group).
[[nodiscard]] int xfReadVectorValuesTimestep(hid_t datasetId, int step, int n, int ncomp, std::span<float> values);
// One location (1-based) over nSteps steps from firstStep; in a sparse group
// the column that names it in row firstStep (-4301 when none does).
[[nodiscard]] int xfReadScalarValuesAtIndex(hid_t datasetId, int index, int firstStep, int nSteps,
                                            std::span<float> values);
[[nodiscard]] int xfReadVectorValuesAtIndex(hid_t datasetId, int index, int firstStep, int nSteps, int ncomp,
                                            std::span<float> values);
// count listed locations over nSteps steps from step: values[t*count + i] is
// location indices[i] of step step+t, in list order (a location listed twice
// is delivered twice). "Indices" is not consulted.
[[nodiscard]] int xfReadScalarValuesAtIndices(hid_t datasetId, int count, std::span<const int> indices, int step,
                                              int nSteps, std::span<float> values);
// Activity bytes (0 inactive) of a row of "Active", or of one location over nSteps rows.
[[nodiscard]] int xfReadActivityTimestep(hid_t datasetId, int step, int n, std::span<unsigned char> active);
[[nodiscard]] int xfReadActiveValsAtIndex(hid_t datasetId, int index, int firstStep, int nSteps,
                                          std::span<unsigned char> active);

void XF_GET_DATASET_NUM_TIMES(hid_t datasetId, int& ntimes, XfStatus& err);
void XF_GET_DATASET_NUM_VALUES(hid_t datasetId, int& nvalues, XfStatus& err);
void XF_GET_DATASET_NUM_ACTIVE(hid_t datasetId, int& nactive, XfStatus& err);
void XF_GET_DATASET_VEC_NUM_COMPONENTS(hid_t datasetId, int& ncomp, XfStatus& err);
void XF_READ_DATASET_TIMES(hid_t datasetId, int ntimes, std::span<double> times, XfStatus& err);
void XF_READ_DATASET_TIME(hid_t datasetId, int step, double& time, XfStatus& err);
void XF_READ_DATASET_MINS(hid_t datasetId, int ntimes, std::span<float> mins, XfStatus& err);
void XF_READ_DATASET_MAXS(hid_t datasetId, int ntimes, std::span<float> maxs, XfStatus& err);
void XF_READ_SCALAR_VALUES_TIMESTEP(hid_t datasetId, int step, int n, std::span<float> values, XfStatus& err);
void XF_READ_VECTOR_VALUES_TIMESTEP(hid_t datasetId, int step, int n, int ncomp, std::span<float> values,
                                    XfStatus& err);
void XF_READ_SCALAR_VALUES_AT_INDEX(hid_t datasetId, int index, int firstStep, int nSteps, std::span<float> values,
                                    XfStatus& err);
void XF_READ_VECTOR_VALUES_AT_INDEX(hid_t datasetId, int index, int firstStep, int nSteps, int ncomp,
                                    std::span<float> values, XfStatus& err);
void XF_READ_SCALAR_VALUES_AT_INDICES(hid_t datasetId, int count, std::span<const int> indices, int step, int nSteps,
                                      std::span<float> values, XfStatus& err);
// Activity as integers 1 (active) or 0.
void XF_READ_ACTIVITY_TIMESTEP(hid_t datasetId, int step, int n, std::span<int> active, XfStatus& err);
void XF_READ_ACTIVE_VALS_AT_INDEX(hid_t datasetId, int index, int firstStep, int nSteps, std::span<int> active,
                                  XfStatus& err);

}  // namespace hov
