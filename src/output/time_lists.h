// Output time lists from the card file.
#pragma once

namespace hov {

struct Model;

// Reads the time-list card on the current line of the card file (the card
// word, a row count r, then r rows of start, end and increment in hours, which
// may run on over the following lines) and replaces output time list k (1..4)
// in m.out.timelist. A row gives start, start + increment, ... up to end (the
// start alone when the increment is not positive or the end lies before the
// start); a row whose (end - start)/increment lies within 1e-9 (relative) of a
// whole number ends on its end time itself, so that rounding never drops it.
// A row whose increment is not positive while its end lies after its start
// gives its start alone and draws a warning naming the card, line and row. The
// rows are merged into one ascending list, and a time within 0.001 h of the
// time kept before it is dropped. More than 10^6 times, or a value that cannot
// be read, stops the run with an input error.
void READ_TIME_LIST(Model& m, int k);

}  // namespace hov
