#include "output/time_lists.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <utility>
#include <vector>

#include "core/card_values.h"
#include "model.h"

namespace hov {

namespace {

// A list may hold at most this many times.
constexpr double max_list_times = 1.0e6;

// A row keeps its end time when (end - start)/increment lies this little
// (relative) below a whole number: 0.3/0.1 is 2.9999999999999996 in 64 bits.
constexpr double kWholeTolerance = 1e-9;

struct TimeRow {
  double start, increment;
  long long count;  // times of the row, at least 1
  double end;       // the row's last time when it ends on its end time, else NaN

  double time(long long j) const {
    return j == count - 1 && !std::isnan(end) ? end : start + static_cast<double>(j) * increment;
  }
};

// Times of a row (at least 1) from the quotient q = (e - s)/d: trunc(q) + 1,
// or round(q) + 1 when q lies within kWholeTolerance (relative) of the whole
// number round(q). `on_end` tells whether the last time is the end time.
double row_count(double q, bool& on_end) {
  const double whole = std::round(q);
  on_end = whole >= 1.0 && std::fabs(q - whole) <= kWholeTolerance * whole;
  const double n = on_end ? whole : std::trunc(q);
  return n >= 0.0 ? n + 1.0 : 1.0;
}

}  // namespace

// Reads: the card line (and the following lines its rows run on to) through
// m.run.cards. Writes: m.out.timelist(k).
void READ_TIME_LIST(Model& m, int k) {
  HOV_VERIFY(k >= 1 && k <= 4, "output time list number outside 1..4");
  card_values(m);
  const std::string card = m.run.cards->items().front();
  const std::string too_many = "More than 1000000 output times in the list";

  // Rows: start s, end e, increment d. A row gives s + j d for j = 0 .. c-1 with
  // c = int((e - s)/d) + 1 when d > 0 (round((e - s)/d) + 1 and e itself as the
  // last time when the quotient lies within 1e-9 of a whole number, so that
  // rounding never loses the end time), and its start alone otherwise (also
  // when its end lies a whole increment or more before its start). A row whose
  // increment is not positive while its end lies after its start draws a
  // warning naming the row.
  const int nrows = card_int(m, card);
  if (nrows > max_list_times) card_error(m, card, too_many);
  std::vector<TimeRow> rows;
  rows.reserve(static_cast<std::size_t>(std::max(nrows, 0)));
  double total = 0.0;
  for (int i = 0; i < nrows; ++i) {
    const double s = card_double_continued(m, card);
    const double e = card_double_continued(m, card);
    const double d = card_double_continued(m, card);
    double c = 1.0;
    bool on_end = false;
    if (d > 0.0) {
      c = row_count((e - s) / d, on_end);
      if (c > max_list_times) card_error(m, card, too_many);
    } else if (e > s) {
      card_doubt(m, card,
                 "has row " + std::to_string(i + 1) + " (" + card_number(s) + " " + card_number(e) + " " +
                     card_number(d) + ") whose increment is not positive: the row gives its start time " +
                     card_number(s) + " h alone");
    }
    total += c;
    if (total > max_list_times) card_error(m, card, too_many);
    rows.push_back({s, d, static_cast<long long>(c), on_end ? e : std::nan("")});
  }

  // Merge: take the smallest next time of all rows (the later row first on
  // equal times); keep it when it lies more than 0.001 h from the time kept
  // before it. The first time is always kept.
  struct Cursor {
    double time;
    std::size_t row;
    long long j;
  };
  const auto later = [](const Cursor& a, const Cursor& b) {
    return a.time > b.time || (a.time == b.time && a.row < b.row);
  };
  std::priority_queue<Cursor, std::vector<Cursor>, decltype(later)> next(later);
  for (std::size_t i = 0; i < rows.size(); ++i) next.push({rows[i].start, i, 0});
  std::vector<double> kept;
  kept.reserve(static_cast<std::size_t>(total));
  while (!next.empty()) {
    Cursor c = next.top();
    next.pop();
    if (kept.empty() || std::fabs(c.time - kept.back()) > 0.001) kept.push_back(c.time);
    const TimeRow& row = rows[c.row];
    if (++c.j < row.count) {
      c.time = row.time(c.j);
      next.push(c);
    }
  }

  OutputTimeList& list = m.out.timelist(k);
  list.count = static_cast<int>(kept.size());
  list.times.assign(list.count);
  std::copy(kept.begin(), kept.end(), list.times.begin());
}

}  // namespace hov
