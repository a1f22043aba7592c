// Private helpers of the data-file library (xfp...): library state, error
// stack, group paths and kinds, and the typed dataset and attribute primitives
// on which every family of the library (files, properties, dataset groups,
// meshes, grids, ...) is built.
//
// Conventions every source of the library follows:
// - A helper returns an int status (hid_t where it hands out a new identifier);
//   negative is failure (codes in xmdf_status.h, others from HDF5 unchanged).
// - Identifiers that a helper opens are held by the owners of h5_handles.h, so
//   nothing stays open on any path; only what is handed to the caller leaves.
// - Failing HDF5 calls reach the error stack through the error walk installed by
//   the file create and open; a probing call that expects absence runs under
//   xfdetail::Hdf5ErrorsOff so it adds nothing.
// - Caller arrays are spans; a span shorter than the count asked for gives
//   xfstatus::general_failure and touches nothing.
// - Texts handed back are std::string.
#pragma once

#include <hdf5.h>

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/h5_handles.h"
#include "datafile/xmdf_status.h"

namespace hov {

// ---------------------------------------------------------------------------
// Library state (xmdf_library.cpp). One instance per process, main thread only.

// Selects the 32-bit and 64-bit IEEE little-endian file types and marks the
// library initialised (file create and open call it when not yet initialised).
void xfpSetFileFloatTypes();
// The same, choosing the big-endian pair when bigEndian is true.
void xfpSetFileFloatTypesEndian(bool bigEndian);
bool xfpIsInitialized();
// HDF5 types with which float and double attributes and double datasets are stored.
hid_t xfpGetFileFloatType();
hid_t xfpGetFileDoubleType();

// Parallel-writer mode: off at load. When on with a rank other than 0, the raw
// writes of xfpWriteDset (and the float and double writers built on it) and of
// xfpAppendDset1DDouble/Float are skipped and report 0.
void xfpSetParallelRank(int rank);
bool xfpIsParallel();
int xfpGetParallelRank();

// Largest number of values that the sparse-dataset readers read in one piece
// (2000000 at load).
std::int64_t xfpGetMaxReadValues();
void xfpSetMaxReadValues(std::int64_t n);

// A debugging aid of the library that nothing calls: appends the line
// "<source>:<line>\n" ("%s:%d\n") to the text file kXfDebugFile of the working
// folder, creating it when absent. 0, or -1 when the file cannot be opened or
// written.
inline constexpr const char* kXfDebugFile = "xmdf_debug.txt";
[[nodiscard]] int xfpDebugLine(const std::string& source, int line);

// ---------------------------------------------------------------------------
// Error stack (xmdf_library.cpp): up to 256 messages of at most 255 characters.

// Creates the stack (empty) unless it exists.
void xfpInitErrorStack();
// Adds a message, cut to 255 characters; dropped when 256 are held.
void xfpPushError(std::string_view text);
// True for a deflate level that datasets can be created with: -1 (none) or 0..9.
// A group that stores its level for later datasets refuses any other at create,
// since every later step would fail; false pushes a message naming the level.
[[nodiscard]] bool xfpCheckCompression(int compression);
// Discards the stack and every message in it.
void xfpClearErrorStack();
// HDF5's automatic error handler while files are in use: walks the current
// error records innermost first and copies each to the stack; prints nothing.
herr_t xfpWalkHdf5Errors(hid_t estack, void* clientData);
// Pushes three messages for the error record at position n:
// "  #%03d: %s line %u in %s(): %s\n", "    major(%02d): %s\n", "    minor(%02d): %s\n".
void xfpCopyHdf5Error(unsigned n, const H5E_error2_t& record);

// ---------------------------------------------------------------------------
// Groups and group kinds (xmdf_groups.cpp).

// Opens or creates the "/"-separated path below parent; a group the call
// creates at the end of the path gets "Grouptype" = kind, an existing last
// group must have that kind (else -4304). Returns the last group's id, open.
// An empty path, or one that starts with "/", gives -4304.
[[nodiscard]] hid_t xfpCreateGroupPath(hid_t parent, const std::string& path, const std::string& kind);
// True when the group's "Grouptype" reads and equals kind exactly (probing call).
bool xfpIsGroupOfType(hid_t group, const std::string& kind);
// Reads the group's "Grouptype" (probing call); the reader's status.
[[nodiscard]] int xfpReadGroupType(hid_t group, std::string& kind);

// State of one search for groups of a kind below a file or group.
struct GroupPathSearch {
  std::string kind;            // kind wanted
  bool counting = true;        // true: count; false: collect paths
  bool recurseIntoFound = false;
  int count = 0;               // counting: groups found; collecting: paths the caller allows
  int pathSize = 0;            // counting: longest path + 1; collecting: the caller's limit per path
  int stored = 0;              // paths collected
  std::vector<std::string>* paths = nullptr;
  // Groups already entered, by file number and object address: a group reached
  // again (a hard-link cycle, or a second link to one group) is skipped.
  std::set<std::pair<unsigned long, haddr_t>> visited;
};
// One level of the search below id (a file: its root; a group); 0 or the first
// failure. Kind-marked groups are entered only when "Generic" or when
// recurseIntoFound is set; untyped groups always.
[[nodiscard]] int xfpRecurseCountGroups(hid_t id, GroupPathSearch& search);
// Counting pass: number of groups of kind below id and the longest path + 1; 1 or a failure.
[[nodiscard]] int xfpCountGroupsOfType(hid_t id, const std::string& kind, int& count, int& pathSize,
                                       bool recurseIntoFound);
// Collecting pass: the paths, relative to id (from a file: full paths without
// the leading "/"); -9901 when more than count paths or a path of pathSize
// characters or more is found; 1 or a failure.
[[nodiscard]] int xfpGetGroupPathsOfType(hid_t id, const std::string& kind, int count, int pathSize,
                                         std::vector<std::string>& paths, bool recurseIntoFound);
// The object's path without its leading "/"; 1, or -1 for the root (or a failure).
[[nodiscard]] int xfpGetObjectPath(hid_t id, std::string& path);
// Unlinks every member of the group; 1 or the status of a failing query.
[[nodiscard]] int xfpClearGroup(hid_t group);

// ---------------------------------------------------------------------------
// Dataset-creation record (xmdf_private.cpp).

// Flag bits of DsetCreation::flags.
inline constexpr unsigned xfp_dset_szip = 1;
inline constexpr unsigned xfp_dset_shuffle = 2;

// How a dataset is to be created. The record owns its arrays; the fill value
// belongs to the caller, who keeps it alive until the dataset is created.
// Unset extents hold hsize_t(-1), which as a maximum means unlimited.
struct DsetCreation {
  int rank = 0;
  std::vector<hsize_t> dims;
  std::vector<hsize_t> maxdims;
  bool chunked = false;
  std::vector<hsize_t> chunks;  // present only when chunked
  int deflate = -1;             // -1: no deflate filter
  unsigned flags = 0;           // xfp_dset_szip | xfp_dset_shuffle
  bool hasFill = false;
  hid_t fillType = -1;
  const void* fillValue = nullptr;
};

[[nodiscard]] int xfpInitDsetCreation(DsetCreation& rec, int rank, bool chunked, int deflate);
[[nodiscard]] int xfpResizeDsetCreation(DsetCreation& rec, int rank, bool chunked, int deflate);
void xfpFreeDsetCreation(DsetCreation& rec);
// -4301 when index is not below the rank; else stores the extents, 1.
[[nodiscard]] int xfpSetDsetDim(DsetCreation& rec, int index, hsize_t dim, hsize_t maxdim, hsize_t chunk);
[[nodiscard]] int xfpSetDsetFillValue(DsetCreation& rec, hid_t type, const void* value);
[[nodiscard]] int xfpSetDsetSzip(DsetCreation& rec, bool on);
[[nodiscard]] int xfpSetDsetShuffle(DsetCreation& rec, bool on);
// New dataspace / dataset-creation list from the record; the caller closes it.
[[nodiscard]] hid_t xfpCreateDsetDataspace(const DsetCreation& rec);
[[nodiscard]] hid_t xfpCreateDsetPropertyList(const DsetCreation& rec);

// ---------------------------------------------------------------------------
// Dataset creation, whole writes, string datasets, whole readers (xmdf_private.cpp).

// Creates the dataset and leaves it open in dset (the caller closes it); the id or a failure.
[[nodiscard]] hid_t xfpCreateDset(hid_t group, const std::string& name, const DsetCreation& rec, hid_t type,
                                  hid_t& dset);
// Creates the dataset with the stored type and writes the whole extent from
// values, whose memory type is the same type (the caller guarantees the size).
[[nodiscard]] int xfpWriteDset(hid_t group, const std::string& name, const DsetCreation& rec, hid_t type,
                               const void* values);
[[nodiscard]] int xfpWriteDsetFloat(hid_t group, const std::string& name, const DsetCreation& rec,
                                    std::span<const float> values);
[[nodiscard]] int xfpWriteDsetDouble(hid_t group, const std::string& name, const DsetCreation& rec,
                                     std::span<const double> values);
[[nodiscard]] int xfpWriteDsetInt(hid_t group, const std::string& name, hid_t storedType, const DsetCreation& rec,
                                  std::span<const int> values);
[[nodiscard]] int xfpWriteDsetUInt(hid_t group, const std::string& name, hid_t storedType, const DsetCreation& rec,
                                   std::span<const unsigned> values);
[[nodiscard]] int xfpWriteDsetUChar(hid_t group, const std::string& name, hid_t storedType,
                                    const DsetCreation& rec, std::span<const unsigned char> values);

// One fixed-length NUL-terminated string of text length + 1 bytes.
[[nodiscard]] int xfpWriteDsetString(hid_t group, const std::string& name, const std::string& text);
// count strings of width + 1 bytes (longer texts cut to width), one chunk,
// deflate 9; count below 1 or fewer than count texts: -9901.
[[nodiscard]] int xfpWriteDsetStrings(hid_t group, const std::string& name, int count, int width,
                                      const std::vector<std::string>& texts);
// A one-element string dataset: -4101 not simple or rank not 1, -4301 not 1 element.
[[nodiscard]] int xfpReadDsetString(hid_t group, const std::string& name, std::string& text);

// Whole one-dimensional read of exactly n elements into values (n elements of
// memType): -4201 other class, -4304 not simple, rank not 1 or extent not n.
[[nodiscard]] int xfpReadDset1D(hid_t group, const std::string& name, hsize_t n, H5T_class_t cls, hid_t memType,
                                void* values);
// Whole one-dimensional read of n values, any class; every failure -4304.
[[nodiscard]] int xfpReadDset1DDouble(hid_t group, const std::string& name, hsize_t n, std::span<double> values);
[[nodiscard]] int xfpReadDset1DFloat(hid_t group, const std::string& name, hsize_t n, std::span<float> values);
// Whole read of an integer dataset whose rank and extents equal the given ones.
[[nodiscard]] int xfpReadDsetInt(hid_t group, const std::string& name, int rank, std::span<const hsize_t> dims,
                                 std::span<int> values);
// Whole read of a float dataset of exactly that extent; when the group holds
// "Indices", value k goes to values[Indices[k]] (index -1: skipped; an index
// outside values: -4301).
[[nodiscard]] int xfpReadDsetDoubleIndexed(hid_t group, const std::string& name, int rank,
                                           std::span<const hsize_t> dims, std::span<double> values);

// ---------------------------------------------------------------------------
// Portion readers, portion writers with growth, appending writers
// (xmdf_private_portions.cpp). Portions are 0-based starts and counts; values
// hold the selected elements in row-major order of the dataset.

// The one staged portion reader behind every portion and box reader of the
// library (the xfp readers here and the xft readers of xmdf_timestep.cpp): opens
// the dataset, checks its class and that its dataspace is simple and of the
// given rank, selects the union of the boxes, and reads the selected elements in
// row-major order through a temporary, so that a read failing part-way (a
// damaged chunk) leaves the caller's values as they were. An empty selection
// reads nothing and gives 0. A box holds the start and count of each of the
// first rank dimensions.
struct PortionBox {
  std::array<hsize_t, 3> start{};
  std::array<hsize_t, 3> count{};
};
// The steps at which a portion read can fail.
enum class PortionStep { open, type, wrong_class, space, not_simple, rank, select, outside, memory, read };
// How a family of readers reports a failing step. By default every check gives
// -4304 and a selection that fails or lies outside the extent -4301; with
// passStatus a failing type query or selection returns the storage library's
// status (the time-step readers). report, when set, prints the step: status is
// the failing call's status, detail the stored class, rank or point count.
struct PortionRules {
  bool passStatus = false;
  void (*report)(PortionStep step, int status, int detail, hid_t group, const std::string& name) = nullptr;
};
// Prints "<file>:<line>: ERROR in <routine>: " and then format with its arguments, a
// format the compiler checks against them (the reports of the portion readers).
[[gnu::format(printf, 4, 5)]] void xfpPrintStepError(const char* file, int line, const char* routine,
                                                     const char* format, ...);
[[nodiscard]] int xfpReadPortionsStaged(hid_t group, const std::string& name, int rank, H5T_class_t cls,
                                        hid_t memType, std::span<const PortionBox> boxes, void* values,
                                        std::size_t capacity, std::size_t elementSize,
                                        const PortionRules& rules = {});
template <class T>
[[nodiscard]] int xfpReadPortionsStaged(hid_t group, const std::string& name, int rank, H5T_class_t cls,
                                        hid_t memType, std::span<const PortionBox> boxes, std::span<T> values,
                                        const PortionRules& rules = {}) {
  return xfpReadPortionsStaged(group, name, rank, cls, memType, boxes, values.data(), values.size(), sizeof(T),
                               rules);
}

[[nodiscard]] int xfpReadDset1DIntPortion(hid_t group, const std::string& name, hsize_t start, hsize_t count,
                                          std::span<int> values);
[[nodiscard]] int xfpReadDset1DDoublePortion(hid_t group, const std::string& name, hsize_t start, hsize_t count,
                                             std::span<double> values);
[[nodiscard]] int xfpReadDset2DIntPortion(hid_t group, const std::string& name, hsize_t rowStart, hsize_t rows,
                                          hsize_t colStart, hsize_t cols, std::span<int> values);
[[nodiscard]] int xfpReadDset2DFloatPortion(hid_t group, const std::string& name, hsize_t rowStart, hsize_t rows,
                                            hsize_t colStart, hsize_t cols, std::span<float> values);
[[nodiscard]] int xfpReadDset2DDoublePortion(hid_t group, const std::string& name, hsize_t rowStart,
                                             hsize_t rows, hsize_t colStart, hsize_t cols,
                                             std::span<double> values);
[[nodiscard]] int xfpReadDset2DUCharPortion(hid_t group, const std::string& name, hsize_t rowStart, hsize_t rows,
                                            hsize_t colStart, hsize_t cols, std::span<unsigned char> values);
// n boxes, box i given by rowStarts[i], rows[i], colStarts[i], cols[i].
[[nodiscard]] int xfpReadDset2DFloatPortions(hid_t group, const std::string& name, int n,
                                             std::span<const hsize_t> rowStarts, std::span<const hsize_t> rows,
                                             std::span<const hsize_t> colStarts, std::span<const hsize_t> cols,
                                             std::span<float> values);
[[nodiscard]] int xfpReadDset3DDoublePortion(hid_t group, const std::string& name, hsize_t start1, hsize_t count1,
                                             hsize_t start2, hsize_t count2, hsize_t start3, hsize_t count3,
                                             std::span<double> values);
[[nodiscard]] int xfpReadDset3DFloatPortion(hid_t group, const std::string& name, hsize_t start1, hsize_t count1,
                                            hsize_t start2, hsize_t count2, hsize_t start3, hsize_t count3,
                                            std::span<float> values);
// n boxes; box i is the six values boxes[6i .. 6i+5] (start 1, count 1, start 2, count 2, start 3, count 3).
[[nodiscard]] int xfpReadDset3DDoublePortions(hid_t group, const std::string& name, int n,
                                              std::span<const hsize_t> boxes, std::span<double> values);

// Writes a rows x cols rectangle, growing the extent when the maxima allow;
// every failure -4304.
[[nodiscard]] int xfpWriteDset2DPortion(hid_t group, const std::string& name, hid_t memType, hsize_t rowStart,
                                        hsize_t rows, hsize_t colStart, hsize_t cols, const void* values);
[[nodiscard]] int xfpWriteDset2DFloatPortion(hid_t group, const std::string& name, hsize_t rowStart, hsize_t rows,
                                             hsize_t colStart, hsize_t cols, std::span<const float> values);
// The same for rank 3; all three dimensions are checked against their maxima and grown.
[[nodiscard]] int xfpWriteDset3DPortion(hid_t group, const std::string& name, hid_t memType, hsize_t rowStart,
                                        hsize_t rows, hsize_t colStart, hsize_t cols, hsize_t start3,
                                        hsize_t count3, const void* values);
[[nodiscard]] int xfpWriteDset1DFloatPortion(hid_t group, const std::string& name, hsize_t start, hsize_t count,
                                             std::span<const float> values);

// Appending writers: grow the first dimension (Columns: the second) by the
// count and write the new part; other extents must match (else -4304).
[[nodiscard]] int xfpAppendDset1DDouble(hid_t group, const std::string& name, hsize_t count,
                                        std::span<const double> values);
[[nodiscard]] int xfpAppendDset1DFloat(hid_t group, const std::string& name, hsize_t count,
                                       std::span<const float> values);
[[nodiscard]] int xfpAppendDset1DInt(hid_t group, const std::string& name, hsize_t count,
                                     std::span<const int> values);
[[nodiscard]] int xfpAppendDset2DFloatRows(hid_t group, const std::string& name, hsize_t rows, hsize_t cols,
                                           std::span<const float> values);
[[nodiscard]] int xfpAppendDset2DDoubleRows(hid_t group, const std::string& name, hsize_t rows, hsize_t cols,
                                            std::span<const double> values);
[[nodiscard]] int xfpAppendDset2DUCharRows(hid_t group, const std::string& name, hsize_t rows, hsize_t cols,
                                           std::span<const unsigned char> values);
[[nodiscard]] int xfpAppendDset2DDoubleColumns(hid_t group, const std::string& name, hsize_t cols, hsize_t rows,
                                               std::span<const double> values);
[[nodiscard]] int xfpAppendDset3DDouble(hid_t group, const std::string& name, hsize_t a, hsize_t b, hsize_t c,
                                        std::span<const double> values);
[[nodiscard]] int xfpAppendDset3DFloat(hid_t group, const std::string& name, hsize_t a, hsize_t b, hsize_t c,
                                       std::span<const float> values);

// ---------------------------------------------------------------------------
// Attributes and dataspace queries (xmdf_private_attributes.cpp).

// exists = an attribute of that name can be opened (probing call); 1.
[[nodiscard]] int xfpDoesAttributeExist(hid_t object, const std::string& name, bool& exists);
// n strings of a string attribute (scalar with n = 1, or rank 1 of extent n).
// Absent: the open's status (probing); -4201 other class; -4101 not simple;
// -4301 other rank or count.
[[nodiscard]] int xfpReadAttributeString(hid_t object, const std::string& name, int n,
                                         std::vector<std::string>& texts);
// The same for one string.
[[nodiscard]] int xfpReadAttributeString(hid_t object, const std::string& name, std::string& text);
// n values of a rank-1 attribute: absent the open's status (recorded);
// -4201 other class; -4101 not simple or rank not 1; -4301 extent not n.
[[nodiscard]] int xfpReadAttributeInt(hid_t object, const std::string& name, int n, std::span<int> values);
// As the int reader, but an absent attribute gives -1 with nothing recorded.
[[nodiscard]] int xfpReadAttributeFloat(hid_t object, const std::string& name, int n, std::span<float> values);
[[nodiscard]] int xfpReadAttributeDouble(hid_t object, const std::string& name, int n, std::span<double> values);
// Creates a one-string attribute (fails when it exists).
[[nodiscard]] int xfpWriteAttributeString(hid_t object, const std::string& name, const std::string& text);
// Creates or overwrites an int attribute of n elements (an existing one of
// another element count: -4301, left as it was).
[[nodiscard]] int xfpWriteAttributeInt(hid_t object, const std::string& name, int n, std::span<const int> values);
// Create a float (file float type) or double (file double type) attribute of n
// elements (fail when it exists).
[[nodiscard]] int xfpWriteAttributeFloat(hid_t object, const std::string& name, int n,
                                         std::span<const float> values);
[[nodiscard]] int xfpWriteAttributeDouble(hid_t object, const std::string& name, int n,
                                          std::span<const double> values);

// rank of a dataspace (not positive: returned, nothing filled), else fills
// dims and maxdims and returns the rank.
[[nodiscard]] int xfpGetDataspaceDims(hid_t space, int& rank, std::vector<hsize_t>& dims,
                                      std::vector<hsize_t>& maxdims);
// The same for a dataset by name; -1 when it or its dataspace cannot be opened.
[[nodiscard]] int xfpGetDsetDims(hid_t group, const std::string& name, int& rank, std::vector<hsize_t>& dims,
                                 std::vector<hsize_t>& maxdims);

// ---------------------------------------------------------------------------
// Properties (xmdf_properties.cpp).

// Opens "PROPERTIES" below the group, without a kind test.
[[nodiscard]] hid_t xfpOpenPropertyGroup(hid_t group, hid_t& propertyGroup);

// ---------------------------------------------------------------------------
// Helpers shared by the sources of the library.
namespace xfdetail {

// The text without its trailing blanks (leading blanks stay): how every text
// argument of a model-facing operation reaches its core function.
std::string trimmed(std::string_view text);

// Clears the error stack and installs the error walk as HDF5's automatic
// error handler (done by every file create and open; it stays installed).
void install_error_walk();

// True when parallel-writer mode skips this process's raw writes.
bool skip_raw_write();

// A fixed-length string type of size bytes, NUL-terminated; the caller owns it.
[[nodiscard]] hid_t string_type(std::size_t size);

// The type (text length + 1 bytes, up to the text's first NUL) and the
// one-element dataspace (maximum 1) under which one text is stored.
struct OneString {
  explicit OneString(const std::string& text);
  H5Type type;
  H5Space space;
  // 0, or the negative status of the step that failed.
  int status() const;
};

// count fixed-length strings of size bytes each, each up to its first NUL.
std::vector<std::string> unpack_strings(const std::vector<char>& buffer, std::size_t size, int count);

// Reads the count texts of a string attribute or dataset whose stored type is
// `stored`, through read(memory type, buffer) (H5Aread or H5Dread of the whole
// object). Both string kinds that writers use are taken: fixed length (each text
// up to its first NUL, a text that fills its field keeps every character) and
// variable length, in the stored character set. Returns the read's status.
[[nodiscard]] int read_texts(hid_t stored, int count, const std::function<herr_t(hid_t, void*)>& read,
                             std::vector<std::string>& texts);

}  // namespace xfdetail

}  // namespace hov
