// The data-file library: HDF5 files in the XMDF layout.
//
// Core functions (xf...) return an int status, or a hid_t where they hand out a
// new identifier; negative is failure (xmdf_status.h). The model-facing
// operations (XF_...) take the same arguments, trim the trailing blanks of every
// text argument, and store the core's status in their last argument (XfStatus,
// 64-bit: after a create or open it holds the new identifier). Callers test
// the sign of a status. The library keeps process-wide state of its own
// (initialised flag, file float types, error stack, read limit), takes no
// Model and is called from the main thread only.
#pragma once

#include "datafile/xmdf_coordinates.h"
#include "datafile/xmdf_cross_sections.h"
#include "datafile/xmdf_dataset_readers.h"
#include "datafile/xmdf_dataset_writers.h"
#include "datafile/xmdf_datasets.h"
#include "datafile/xmdf_files.h"
#include "datafile/xmdf_geom_paths.h"
#include "datafile/xmdf_grids.h"
#include "datafile/xmdf_groups.h"
#include "datafile/xmdf_library.h"
#include "datafile/xmdf_meshes.h"
#include "datafile/xmdf_metadata.h"
#include "datafile/xmdf_multi_datasets.h"
#include "datafile/xmdf_properties.h"
#include "datafile/xmdf_reftime.h"
#include "datafile/xmdf_status.h"
