/*
 * Turns lines of text into items, and items into numbers. next_record takes one line from the
 * stream and splits it once into items_; the next_ calls then walk pos_ along that list and
 * convert on demand. A failed conversion leaves pos_ in place, so the same item can still be taken
 * as text. read_reals and read_integers share one template that drives these calls across records.
 */
#include "platform/records.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <istream>

namespace hov {

std::vector<std::string> split_items(std::string_view rec) { return split_items(rec, nullptr); }

std::vector<std::string> split_items(std::string_view rec, std::size_t* unclosed) {
  std::vector<std::string> items;
  if (unclosed != nullptr) *unclosed = std::string::npos;
  std::size_t i = 0;
  const std::size_t n = rec.size();
  auto is_blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (i < n) {
    while (i < n && is_blank(rec[i])) ++i;
    if (i >= n) break;
    // For "1,,2" the first comma is consumed with item 1 and the second lands here, giving two
    // items.
    if (rec[i] == ',') {  // a separator of its own; empty items are not kept
      ++i;
      continue;
    }
    std::string item;
    // A quote opens only at the start of an item: in ab'c it is an ordinary character. '' gives an
    // empty item, which is kept.
    if (rec[i] == '\'' || rec[i] == '"') {
      const char q = rec[i++];
      bool closed = false;
      while (i < n) {
        if (rec[i] == q) {
          if (i + 1 < n && rec[i + 1] == q) {
            item += q;
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        item += rec[i++];
      }
      // The item is pushed below, so the present size is its index.
      if (!closed && unclosed != nullptr) *unclosed = items.size();
    } else {
      while (i < n && !is_blank(rec[i]) && rec[i] != ',') item += rec[i++];
    }
    items.push_back(std::move(item));
    // Step over the blanks and at most one comma that end the item.
    while (i < n && is_blank(rec[i])) ++i;
    if (i < n && rec[i] == ',') ++i;
  }
  return items;
}

std::optional<long long> parse_integer(std::string_view item) {
  std::string s(item);
  if (s.empty()) return std::nullopt;
  std::size_t start = (s[0] == '+' || s[0] == '-') ? 1 : 0;
  if (start >= s.size()) return std::nullopt;
  // Checking every character first means strtoll cannot stop early, so no end pointer is needed;
  // "12a" and "1.0" are refused here.
  for (std::size_t i = start; i < s.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
  // strtoll sets errno on overflow but does not clear it on success; a stale ERANGE would reject a
  // good value.
  errno = 0;
  long long v = std::strtoll(s.c_str(), nullptr, 10);
  if (errno == ERANGE) return std::nullopt;
  return v;
}

std::optional<double> parse_real(std::string_view item) {
  std::string s(item);
  if (s.empty()) return std::nullopt;
  // Fortran exponent letters D and Q read as E.
  bool digit = false;
  for (auto& c : s) {
    if (c == 'd' || c == 'D' || c == 'q' || c == 'Q') c = 'E';
    if (std::isdigit(static_cast<unsigned char>(c))) digit = true;
  }
  if (!digit) return std::nullopt;
  // Keeps out forms that strtod itself would take, such as hexadecimal "0x10".
  for (char c : s) {
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-' || c == 'E' || c == 'e'))
      return std::nullopt;
  }
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(s.c_str(), &end);
  // The filter passes characters, not their order: for "1-2" strtod stops after the 1, and the
  // item is refused.
  if (end != s.c_str() + s.size()) return std::nullopt;
  // "1e999" is no number: it does not fit a 64-bit real (strtod gives infinity).
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

RecordReader::RecordReader(std::istream& in, std::string name) : in_(&in), name_(std::move(name)) {}

RecordReader::RecordReader(const std::string& path) : file_(std::make_unique<std::ifstream>(path)), name_(path) {
  if (!*file_) {
    open_failed_ = true;
  } else {
    // On a failed open in_ stays null, which makes next_record return false.
    in_ = file_.get();
  }
}

bool is_text_line(std::string_view line) {
  for (const char ch : line) {
    // As a signed char, a UTF-8 byte from 0x80 up would be negative and count as a control byte.
    const auto c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f) return false;
  }
  return true;
}

bool RecordReader::next_record() {
  // Line, items and record number are still in place, so only the position is reset.
  if (backed_) {
    backed_ = false;
    pos_ = 0;
    return true;
  }
  // Cleared before the read, so no old items remain after end of input.
  line_.clear();
  items_.clear();
  pos_ = 0;
  unclosed_ = std::string::npos;
  if (in_ == nullptr || !std::getline(*in_, line_)) return false;
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  // A UTF-8 byte-order mark before the first record is no part of it.
  if (recno_ == 0 && line_.starts_with("\xEF\xBB\xBF")) line_.erase(0, 3);
  ++recno_;
  items_ = split_items(line_, &unclosed_);
  return true;
}

bool RecordReader::next_nonblank_record() {
  // A record of commas alone has no items and is passed over too.
  while (next_record())
    if (!items_.empty()) return true;
  return false;
}

namespace {
template <class T, class Parse>
ListRead read_list(RecordReader& r, std::span<T> out, bool go_on, Parse parse) {
  ListRead res;
  const auto n = static_cast<std::ptrdiff_t>(out.size());
  bool first = true;
  // An empty `out` reads no record. Five values from records of three and four items take three,
  // then two.
  while (res.count < n) {
    const bool take_current = first && go_on;
    first = false;
    if (!take_current && !r.next_record()) {
      res.status = ListStatus::end_of_input;
      return res;
    }
    while (res.count < n && r.items_left() > 0) {
      const auto v = parse(r);
      // An item is known to be left, so no value here means it did not parse.
      if (!v) {
        res.status = ListStatus::bad_value;
        return res;
      }
      out[static_cast<std::size_t>(res.count++)] = *v;
    }
  }
  return res;
}
}  // namespace

ListRead RecordReader::read_reals(std::span<double> out, bool go_on) {
  return read_list(*this, out, go_on, [](RecordReader& r) { return r.next_real(); });
}

ListRead RecordReader::read_integers(std::span<long long> out, bool go_on) {
  return read_list(*this, out, go_on, [](RecordReader& r) { return r.next_integer(); });
}

std::optional<std::string> RecordReader::next_item() {
  if (pos_ >= items_.size()) return std::nullopt;
  return items_[pos_++];
}

std::optional<long long> RecordReader::next_integer() {
  if (pos_ >= items_.size()) return std::nullopt;
  auto v = parse_integer(items_[pos_]);
  if (v) ++pos_;
  return v;
}

std::optional<double> RecordReader::next_real() {
  if (pos_ >= items_.size()) return std::nullopt;
  auto v = parse_real(items_[pos_]);
  if (v) ++pos_;
  return v;
}

}  // namespace hov
