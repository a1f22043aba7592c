// Status codes of the data-file library.
//
// Every core operation returns an integer status: zero or positive is success
// (what it holds differs by operation: 0, 1, a count or the new identifier of a
// create or open), negative is failure. Callers test the sign, never "> 0".
// Besides the codes below, a few operations return -1, -2 or -3 of their own
// (told with each), and every other negative status comes unchanged from HDF5.
#pragma once

#include <cstdint>

namespace hov {

// Status handed back in the last argument of a model-facing operation (XF_...).
// 64-bit, because a create or open hands back the new HDF5 identifier (hid_t)
// there, and an identifier must never pass through a 32-bit integer.
using XfStatus = std::int64_t;

namespace xfstatus {
inline constexpr int not_hdf5_file = -4001;    // the named file is not an HDF5 file
inline constexpr int wrong_file_type = -4002;  // root "File Type" missing, unreadable or not "Xmdf"
inline constexpr int not_simple = -4101;       // dataspace not simple, or its extent cannot be read
inline constexpr int wrong_class = -4201;      // stored type class is not the one needed
inline constexpr int wrong_count = -4301;      // element count, index beyond a rank, or selection outside the extent
inline constexpr int no_values = -4302;        // a count below 1 where values are needed
inline constexpr int bad_dataset = -4304;      // dataset missing or malformed, not extendable or writable; wrong group kind
inline constexpr int mesh_elem_count = -4501;  // element count differs from "NumElems"
inline constexpr int mesh_node_count = -4502;  // node count differs from "NumNodes"
inline constexpr int not_a_mesh = -4503;       // group's "Grouptype" is not "MESH"
inline constexpr int mesh_dataset = -4505;     // "Types", "Nodeids" or "NodeLocs" missing or of the wrong shape
inline constexpr int grid_value = -4601;       // grid type, extrusion type or orientation out of range
inline constexpr int grid_dims = -4602;        // number of dimensions not 2 or 3, or grid not 3-D where needed
inline constexpr int extrusion_type = -4603;   // extrusion type other than 0, 2 or 3 where values are written
inline constexpr int extrusion_count = -4604;  // extrusion value count does not fit the grid
inline constexpr int general_failure = -9901;  // no memory, a caller's buffer too small, min/max records disagree
}  // namespace xfstatus

}  // namespace hov
