// Sequential unformatted files: every record framed by a 4-byte little-endian
// count of its data bytes before and after the data; integers 32-bit signed and
// reals 32-bit IEEE 754, both little-endian. The interpolation caches are such files.
// And FNV-1a, the checksum the caches keep of the geometry they were built for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace hov {

// The bits of a 32-bit real as a record word, and back.
std::int32_t real_word(float value);
float word_real(std::int32_t word);

// FNV-1a (64 bits) over the bytes of values.
struct Fnv1a {
  std::uint64_t h = 14695981039346656037ull;
  void add(const void* p, std::size_t n);
  template <class T>
  void add(const T& v) {
    add(&v, sizeof v);
  }
  // The n values from p.
  template <class T>
  void add_values(const T* p, std::ptrdiff_t n) {
    if (n > 0) add(p, sizeof(T) * static_cast<std::size_t>(n));
  }
};

// Builds the records of a file in memory, then writes the file at once.
class UnformattedWriter {
 public:
  void record(std::span<const std::int32_t> words);
  void record(std::initializer_list<std::int32_t> words) { record(std::span<const std::int32_t>(words)); }
  void reserve(std::size_t bytes) { out_.reserve(bytes); }
  const std::vector<char>& bytes() const { return out_; }
  // Writes the records to the file (replacing it); false when it cannot be written completely.
  bool save(const std::string& path) const;

 private:
  std::vector<char> out_;
};

// Reads the records of a file loaded whole; any fault (a short file, a record of
// another length) makes every later read fail.
class UnformattedReader {
 public:
  // False when the file cannot be opened.
  bool load(const std::string& path);
  // The next record, which must hold exactly words.size() words.
  bool record(std::span<std::int32_t> words);
  // Every byte of the file has been read without a fault.
  bool at_end() const { return ok_ && pos_ == data_.size(); }

 private:
  std::int32_t word();
  std::vector<char> data_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace hov
