// List-directed text records: the reader of the card file and of every text input.
//
// A record is one line. Its items are separated by blanks or commas; an item
// quoted with ' or " keeps its blanks, commas and slashes (a doubled quote inside
// stands for one quote). Folder separators "/" and "\" are ordinary characters.
// The reader counts records (1-based, blank lines included) and can read the
// current record again from its first item.
#pragma once

#include <fstream>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hov {

// Splits one record into its items. With `unclosed`, *unclosed becomes the index
// of an item whose quote is never closed (it runs to the end of the record), or
// npos when every quote is closed.
std::vector<std::string> split_items(std::string_view record);
std::vector<std::string> split_items(std::string_view record, std::size_t* unclosed);

// Parses a list-directed number; nullopt when the text is not one. Reals accept
// Fortran forms such as "1.5", "1.", ".5", "1e3", "1.5D-2" and "6"; a value
// beyond the range of a 64-bit real ("1e999") is not a number.
std::optional<long long> parse_integer(std::string_view item);
std::optional<double> parse_real(std::string_view item);

// Outcome of a list-directed read of several values.
enum class ListStatus { ok, end_of_input, bad_value };
struct ListRead {
  ListStatus status = ListStatus::ok;
  std::ptrdiff_t count = 0;  // values stored before the read ended
  bool ok() const { return status == ListStatus::ok; }
};

// True when the line holds no NUL or other control byte (tabs and carriage
// returns are text): a line of a text file, not of a binary one.
bool is_text_line(std::string_view line);

// A UTF-8 byte-order mark at the start of the input is passed over.
class RecordReader {
 public:
  // Reads from a stream the caller keeps alive; `name` appears in error messages.
  RecordReader(std::istream& in, std::string name);
  // Opens a file; ok() tells whether it opened.
  explicit RecordReader(const std::string& path);

  bool ok() const { return in_ != nullptr && !open_failed_; }
  const std::string& name() const { return name_; }

  // Reads the next record; false at end of input.
  bool next_record();
  // Reads records until one with at least one item; false at end of input.
  bool next_nonblank_record();
  // Starts the items of the current record again from the first.
  void reread() { pos_ = 0; }
  // Steps back one record: the next next_record() gives the current record
  // again (same items, same record number).
  void back_one_record() { backed_ = true; }

  // A list-directed read of out.size() values that starts at the next record and
  // may span records (blank records are passed over); the items left on its last
  // record are not read. Values stored before an end of input or a value that is
  // not a number stay in `out`; record() is then the record where the read ended.
  // With `go_on` the read first takes the items left on the current record (the
  // next part of one read statement that reads values of several types).
  ListRead read_reals(std::span<double> out, bool go_on = false);
  ListRead read_integers(std::span<long long> out, bool go_on = false);

  long record_number() const { return recno_; }
  const std::string& record() const { return line_; }
  const std::vector<std::string>& items() const { return items_; }
  std::size_t items_left() const { return items_.size() - pos_; }
  // True when the item just taken (next_item, next_integer, next_real) opened a
  // quote that its record never closes.
  bool last_item_unclosed() const { return pos_ > 0 && pos_ - 1 == unclosed_; }

  // The next item of the current record; nullopt when the record has no more.
  std::optional<std::string> next_item();
  std::optional<long long> next_integer();
  std::optional<double> next_real();

 private:
  std::unique_ptr<std::ifstream> file_;
  std::istream* in_ = nullptr;
  bool open_failed_ = false;
  std::string name_;
  std::string line_;
  std::vector<std::string> items_;
  std::size_t pos_ = 0;
  std::size_t unclosed_ = std::string::npos;  // the item whose quote is not closed
  long recno_ = 0;
  bool backed_ = false;
};

}  // namespace hov
