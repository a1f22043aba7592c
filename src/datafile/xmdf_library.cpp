// Library state, error stack and the error walk of the data-file library.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

#include "datafile/xmdf_file_driver.h"
#include "datafile/xmdf_files.h"
#include "datafile/xmdf_library.h"
#include "datafile/xmdf_private.h"

namespace hov {

// Keeps the process-wide settings of the data-file library and turns HDF5 failures into readable
// messages. XF_INITIALIZE or a byte-order choice marks the state as initialized, and the type
// getters derive the file types from the stored byte order. After install_error_walk, a failing
// HDF5 call runs xfpWalkHdf5Errors, which formats each record and pushes it on the error stack,
// where callers first ask for the count and then for the texts. The remaining helpers build and
// read HDF5 strings. The assertion matters because statuses and identifiers are passed back
// through the same variable.
static_assert(std::is_same_v<XfStatus, hid_t>, "a model-facing status must hold an HDF5 identifier");

namespace {

constexpr int error_stack_slots = 256;
constexpr std::size_t error_message_chars = 255;

// Process-wide state of the library (main thread only, no lock).
struct LibraryState {
  bool initialized = false;
  bool bigEndian = false;
  bool parallel = false;
  int parallelRank = 0;
  std::int64_t maxReadValues = 2000000;
  // Absent until the first push; discarded by every file create and open.
  std::optional<std::vector<std::string>> errors;
};

// The function-local static is built on first use, so it is ready even when another file's static
// initializer calls in.
LibraryState& state() {
  static LibraryState s;
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// Library state

void xfpSetFileFloatTypes() { xfpSetFileFloatTypesEndian(false); }

// Choosing a byte order also counts as initializing the library. XF_INITIALIZE goes through here
// with false, so a big-endian choice has to be made after it or it is reset.
void xfpSetFileFloatTypesEndian(bool bigEndian) {
  state().bigEndian = bigEndian;
  state().initialized = true;
}

bool xfpIsInitialized() { return state().initialized; }

// The types are looked up at each call: HDF5's predefined type identifiers are
// only valid while HDF5 is open.
hid_t xfpGetFileFloatType() { return state().bigEndian ? H5T_IEEE_F32BE : H5T_IEEE_F32LE; }
hid_t xfpGetFileDoubleType() { return state().bigEndian ? H5T_IEEE_F64BE : H5T_IEEE_F64LE; }

void xfSetFloatType(bool bigEndian) { xfpSetFileFloatTypesEndian(bigEndian); }
hid_t xfGetFloatType() { return xfpGetFileFloatType(); }
hid_t xfGetDoubleType() { return xfpGetFileDoubleType(); }

void xfpSetParallelRank(int rank) {
  state().parallel = true;
  state().parallelRank = rank;
}
bool xfpIsParallel() { return state().parallel; }
int xfpGetParallelRank() { return state().parallelRank; }

std::int64_t xfpGetMaxReadValues() { return state().maxReadValues; }
void xfpSetMaxReadValues(std::int64_t n) { state().maxReadValues = n; }

int xfpDebugLine(const std::string& source, int line) {
  std::FILE* f = std::fopen(kXfDebugFile, "a");
  if (f == nullptr) return -1;
  // The outcome is kept in a variable so that fclose runs whether or not the write succeeded.
  const bool written = std::fprintf(f, "%s:%d\n", source.c_str(), line) >= 0;
  return std::fclose(f) == 0 && written ? 0 : -1;
}

void XF_INITIALIZE(XfStatus& err) {
  (void)H5open();
  xfpSetFileFloatTypes();
  err = 0;
}

void XF_TERMINATE(XfStatus& err) {
  const ssize_t n = H5Fget_obj_count(static_cast<hid_t>(H5F_OBJ_ALL), H5F_OBJ_ALL);
  // The count taken above sizes the listing. A zero or negative count skips it, and the shutdown
  // goes ahead either way.
  if (n > 0) {
    std::vector<OpenIdentifierInfo> records;
    (void)xfGetOpenIdentifiersInfo(static_cast<hid_t>(H5F_OBJ_ALL), static_cast<int>(n), records);
  }
  {
    // The files still open are closed by the shutdown.
    xfdetail::ClosingFiles closing;
    (void)H5close();
  }
  // A later use (HDF5 reopens itself) selects the file types and registers
  // the file driver again.
  xfdetail::forget_file_driver();
  // Only this flag is reset; the byte order, parallel rank and read limit keep their values.
  state().initialized = false;
  err = 0;
}

// ---------------------------------------------------------------------------
// Error stack

void xfpInitErrorStack() {
  auto& errors = state().errors;
  if (!errors) {
    errors.emplace();
    errors->reserve(error_stack_slots);
  }
}

// Once 256 messages are held, further ones are dropped, so the earliest survive. One HDF5 record
// takes three messages: 85 records fill 255 slots, and the 86th keeps just its first line.
void xfpPushError(std::string_view text) {
  xfpInitErrorStack();
  auto& errors = *state().errors;
  if (static_cast<int>(errors.size()) >= error_stack_slots) return;
  errors.emplace_back(text.substr(0, error_message_chars));
}

void xfpClearErrorStack() { state().errors.reset(); }

// Accepts -1 as well as 0 to 9. A level of 10 leaves a message on the stack and returns false.
bool xfpCheckCompression(int compression) {
  if (compression >= -1 && compression <= 9) return true;
  xfpPushError("Error: compression level " + std::to_string(compression) + " is outside -1 to 9");
  return false;
}

int xfGetNumErrorMessages(int& num) {
  const auto& errors = state().errors;
  num = errors ? static_cast<int>(errors->size()) : 0;
  return num;
}

// The caller passes the number from xfGetNumErrorMessages; a push in between makes it stale and
// gives -1. With no stack at all the result is -1 even for num 0.
int xfGetErrorMessages(int num, std::vector<std::string>& messages) {
  const auto& errors = state().errors;
  if (!errors || num != static_cast<int>(errors->size())) return -1;
  messages = *errors;
  return 1;
}

namespace {

// Text of an HDF5 error message id (major or minor), empty when unknown.
std::string hdf5_message_text(hid_t id) {
  // The first call only asks for the length, which excludes the terminating NUL; hence the extra
  // character below, removed again by the second resize.
  const ssize_t size = H5Eget_msg(id, nullptr, nullptr, 0);
  if (size <= 0) return {};
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  if (H5Eget_msg(id, nullptr, text.data(), text.size()) < 0) return {};
  text.resize(static_cast<std::size_t>(size));
  return text;
}

// printf-style formatting into at most 255 characters.
template <class... Args>
std::string format255(const char* format, Args... args) {
  char buffer[error_message_chars + 1];
  const int n = std::snprintf(buffer, sizeof buffer, format, args...);
  if (n < 0) return {};
  return std::string(buffer);
}

// Always returns 0, since a nonzero value would stop the HDF5 walk before the remaining records.
herr_t copy_record(unsigned n, const H5E_error2_t* record, void* /*clientData*/) {
  if (record != nullptr) xfpCopyHdf5Error(n, *record);
  return 0;
}

const char* or_empty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

void xfpCopyHdf5Error(unsigned n, const H5E_error2_t& record) {
  // Called from inside HDF5: nothing may escape.
  try {
    // The width arguments 2 and 4 pad an empty string, which indents the major and minor lines
    // below their record. Record 0 starts as "  #000: ".
    xfpPushError(format255("%*s#%03d: %s line %u in %s(): %s\n", 2, "", static_cast<int>(n),
                           or_empty(record.file_name), record.line, or_empty(record.func_name),
                           or_empty(record.desc)));
    const std::string major = hdf5_message_text(record.maj_num);
    xfpPushError(format255("%*smajor(%02d): %s\n", 4, "", static_cast<int>(record.maj_num), major.c_str()));
    const std::string minor = hdf5_message_text(record.min_num);
    xfpPushError(format255("%*sminor(%02d): %s\n", 4, "", static_cast<int>(record.min_num), minor.c_str()));
  } catch (...) {
  }
}

herr_t xfpWalkHdf5Errors(hid_t estack, void* /*clientData*/) {
  (void)H5Ewalk2(estack, H5E_WALK_UPWARD, copy_record, nullptr);
  return 0;
}

namespace xfdetail {

void install_error_walk() {
  xfpClearErrorStack();
  (void)H5Eset_auto2(H5E_DEFAULT, xfpWalkHdf5Errors, nullptr);
}

// False in a serial run. After xfpSetParallelRank it is true on every rank but 0.
bool skip_raw_write() { return state().parallel && state().parallelRank != 0; }

// Strips trailing spaces only: "ab  " becomes "ab", leading spaces stay, and an all-blank text
// becomes empty.
std::string trimmed(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// The size must include the NUL. On success release hands the identifier to the caller, who has to
// close it; otherwise the negative HDF5 status is returned in its place.
hid_t string_type(std::size_t size) {
  H5Type type(H5Tcopy(H5T_C_S1));
  if (!type.ok()) return type.get();
  if (const herr_t s = H5Tset_size(type.get(), size); s < 0) return s;
  if (const herr_t s = H5Tset_strpad(type.get(), H5T_STR_NULLTERM); s < 0) return s;
  return type.release();
}

// Measures up to the first NUL, so "abc" gets a type of 4 bytes. An empty text still gets 1, as
// HDF5 refuses a string size of zero.
OneString::OneString(const std::string& text) : type(string_type(std::strlen(text.c_str()) + 1)) {
  const hsize_t one = 1;
  if (type.ok()) space.reset(H5Screate_simple(1, &one, &one));
}

int OneString::status() const {
  if (!type.ok()) return static_cast<int>(type.get());
  if (!space.ok()) return static_cast<int>(space.get());
  return 0;
}

// Text i starts at i * size and ends at its first NUL or after size bytes. A buffer too short for
// count texts yields fewer: with size 4 and 10 bytes, only two.
std::vector<std::string> unpack_strings(const std::vector<char>& buffer, std::size_t size, int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    const std::size_t at = size * static_cast<std::size_t>(i);
    if (at + size > buffer.size()) break;
    const char* s = buffer.data() + at;
    texts.emplace_back(s, ::strnlen(s, size));
  }
  return texts;
}

// The callback receives the memory type and buffer chosen here, so one routine can serve different
// HDF5 read calls. The texts are replaced only after a successful read.
int read_texts(hid_t stored, int count, const std::function<herr_t(hid_t, void*)>& read,
               std::vector<std::string>& texts) {
  if (count < 1) return xfstatus::wrong_count;
  const auto n = static_cast<std::size_t>(count);
  const H5T_cset_t cset = H5Tget_cset(stored);
  const htri_t variable = H5Tis_variable_str(stored);
  if (variable < 0) return static_cast<int>(variable);
  if (variable > 0) {
    H5Type mem(H5Tcopy(H5T_C_S1));
    if (!mem.ok()) return static_cast<int>(mem.get());
    if (const herr_t s = H5Tset_size(mem.get(), H5T_VARIABLE); s < 0) return s;
    // HDF5 does not convert between character sets, so the memory type must carry the stored one
    // or the read fails.
    if (cset >= 0) {
      if (const herr_t s = H5Tset_cset(mem.get(), cset); s < 0) return s;
    }
    std::vector<char*> pointers(n, nullptr);
    const herr_t status = read(mem.get(), pointers.data());
    if (status < 0) return status;
    texts.clear();
    for (const char* p : pointers) texts.emplace_back(p != nullptr ? p : "");
    // The library allocated the texts; it frees them.
    const hsize_t extent = n;
    H5Space space(H5Screate_simple(1, &extent, nullptr));
    if (space.ok()) (void)H5Dvlen_reclaim(mem.get(), space.get(), H5P_DEFAULT, pointers.data());
    return status;
  }
  // One byte more than stored, so a text stored without its NUL keeps all its
  // characters and always ends inside the buffer.
  const std::size_t size = H5Tget_size(stored) + 1;
  H5Type mem(string_type(size));
  if (!mem.ok()) return static_cast<int>(mem.get());
  if (cset >= 0) {
    if (const herr_t s = H5Tset_cset(mem.get(), cset); s < 0) return s;
  }
  std::vector<char> buffer(size * n, '\0');
  const herr_t status = read(mem.get(), buffer.data());
  if (status >= 0) texts = unpack_strings(buffer, size, count);
  return status;
}

}  // namespace xfdetail

}  // namespace hov
