/*
 * Packs 32-bit words into length-framed records in memory and unpacks them again, so each file is
 * written or read whole. Records come back in the order they were added, each asked for with its
 * original word count. A read fault lasts until the next load, so checking the last read is
 * enough.
 */
#include "platform/unformatted.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace hov {

std::int32_t real_word(float value) {
  std::int32_t w;
  std::memcpy(&w, &value, sizeof w);
  return w;
}

float word_real(std::int32_t word) {
  float v;
  std::memcpy(&v, &word, sizeof v);
  return v;
}

void Fnv1a::add(const void* p, std::size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  // The hash carries on from h, so splitting the bytes over several calls changes nothing, but
  // their order matters.
  for (std::size_t k = 0; k < n; ++k) h = (h ^ b[k]) * 1099511628211ull;
}

namespace {
void put_word(std::vector<char>& out, std::int32_t v) {
  // Shifting gives the low byte first on any host: 258 goes out as 2, 1, 0, 0.
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFFu));
}
}  // namespace

void UnformattedWriter::record(std::span<const std::int32_t> words) {
  const auto bytes = static_cast<std::int32_t>(4 * words.size());
  put_word(out_, bytes);
  for (std::int32_t w : words) put_word(out_, w);
  put_word(out_, bytes);
}

bool UnformattedWriter::save(const std::string& path) const {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (f) f.write(out_.data(), static_cast<std::streamsize>(out_.size()));
  // Closing flushes the buffer, so a write that fails only then still returns false.
  if (f) f.close();
  return static_cast<bool>(f);
}

bool UnformattedReader::load(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  data_.clear();
  pos_ = 0;
  ok_ = static_cast<bool>(f);
  if (!ok_) return false;
  // The stream buffer reports a failing read (a folder opened as a file) by an
  // exception of its own, whatever the stream's exception mask.
  try {
    data_.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    ok_ = !f.bad();
  } catch (const std::ios_base::failure&) {
    data_.clear();
    ok_ = false;
  }
  return ok_;
}

std::int32_t UnformattedReader::word() {
  if (!ok_ || pos_ + 4 > data_.size()) {
    ok_ = false;
    return 0;
  }
  std::uint32_t v = 0;
  // Without the unsigned char step, a byte of 0x80 or more could sign-extend into the higher
  // bytes.
  for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(data_[pos_ + k])) << (8 * k);
  pos_ += 4;
  return static_cast<std::int32_t>(v);
}

bool UnformattedReader::record(std::span<std::int32_t> words) {
  const auto bytes = static_cast<std::int32_t>(4 * words.size());
  if (!ok_ || word() != bytes) return ok_ = false;
  for (std::int32_t& w : words) w = word();
  // On failure here, words has already been overwritten.
  if (!ok_ || word() != bytes) return ok_ = false;
  return true;
}

}  // namespace hov
