/*
 * Turns the cards that describe open boundaries, tides and tidal gates into settings of m.bnd,
 * without opening the model parameters file or looking at the grid. One table pairs the card words
 * with the handler that stores their values and with their help text, and it drives both the
 * reader and the card reference. Handlers take values from the current line strictly in order, so
 * the order of the calls is the card format. Defaults must be set before the first card, because
 * they wipe the whole boundary state. The nodal factors come after the last card, when the start
 * year is known.
 */
#include "boundary/boundary_cards.h"

#include <string_view>

#include "boundary/tidal_constituents.h"
#include "core/card_values.h"
#include "model.h"
#include "platform/format.h"

namespace hov {

// Writes: every setting of m.bnd, and m.flow.lwallfric (on), lponding,
// lonecell and m.run.ltelgrid (off).
void BND_DEFAULTS(Model& m) {
  // Assigning a fresh state also empties the string lists and returns ngate and igatescheme to the
  // values that the gate cards test to detect a repeated card.
  m.bnd = BoundaryState{};
  m.flow.lwallfric = true;
  m.flow.lponding = false;
  m.flow.lonecell = false;
  m.run.ltelgrid = false;
}

namespace {

// A cell-string card: the file word (read, not used) and the group path.
CellStringCard read_cell_string(Model& m, std::string_view card) {
  CellStringCard s;
  // The file word has to be taken first, since the next call returns the word after it. It is kept
  // because READ_BND_DATA compares it with the model parameters file and warns when they differ;
  // the string is read from the parameters file either way.
  s.file = card_text(m, card);
  s.path = card_text(m, card);
  // The record number lets later messages name the card's line; the boundary setup leaves the line
  // out of its message when this is 0.
  s.line = m.run.cards->record_number();
  return s;
}

// The count is taken from the list after each append, so the two agree however often the card is
// repeated. Duplicate paths are not looked for here.
void add_cell_string(Model& m, std::string_view card, std::vector<CellStringCard>& list, int& count) {
  list.push_back(read_cell_string(m, card));
  count = static_cast<int>(list.size());
}

// n cumulative end positions (elements 1..n, element 0 = 0), never decreasing.
Array1<int> read_end_positions(Model& m, std::string_view card, int n, const std::string& what) {
  // Element 0 stays 0 so that owner j holds items ptr(j-1)+1 to ptr(j) without a special case for
  // the first. With ends 2 5, the first owns items 1 to 2 and the second 3 to 5.
  Array1<int> ptr(n + 1, 0, 0);
  for (int j = 1; j <= n; ++j) {
    ptr(j) = card_int(m, card);
    // Equal neighbours pass and mean an owner with no items: ends 2 2 leave the second empty. For
    // j = 1 the comparison is with 0, which catches a negative first value.
    if (ptr(j) < ptr(j - 1))
      card_error(m, card, "The end positions of the " + what + " must not decrease (gate " + std::to_string(j) + ")");
  }
  return ptr;
}

// TIDAL_GATE_NUMBER_ID n e1..en c1..cm (d a b s) for each gate.
void read_gate_card(Model& m, std::string_view card) {
  BoundaryState& b = m.bnd;
  if (b.ngate > 0) card_error(m, card, "The tidal gates are already defined");
  const int n = card_int(m, card);
  // A count of zero or less defines no gates and leaves ngate at 0, so a later gate card is still
  // accepted.
  if (n <= 0) return;
  Array1<int> ptr = read_end_positions(m, card, n, "gates");
  // The last end position is the length of the whole cell list, so the end positions must be read
  // before the cells. It is also saved here because ptr is moved away below.
  const int ncell = ptr(n);
  Array1<int> cell(ncell);
  // Cell numbers are stored as given; READ_BND_DATA checks them against the active cells once the
  // grid is available.
  for (int e = 1; e <= ncell; ++e) cell(e) = card_int(m, card);
  Array1<int> dir(n);
  Array1<float> c1(n), c2(n), sill(n);
  for (int j = 1; j <= n; ++j) {
    dir(j) = card_int(m, card);
    c1(j) = card_real(m, card);
    c2(j) = card_real(m, card);
    sill(j) = card_real(m, card);
    if (dir(j) < 1 || dir(j) > 4) card_error(m, card, "The direction of gate " + std::to_string(j) + " must be 1 to 4");
  }
  // Values are gathered in local arrays and handed to m.bnd only after the whole card has been
  // read.
  b.ngate = n;
  b.igateptr = std::move(ptr);
  b.gatecell = std::move(cell);
  b.igatedir = std::move(dir);
  b.gatecoef1 = std::move(c1);
  b.gatecoef2 = std::move(c2);
  b.gatesill = std::move(sill);
  b.gateopen.assign(ncell, 0);
  b.igatecelldir.assign(ncell, 0);
  b.igatecellopp.assign(ncell, 0);
  for (int j = 1; j <= n; ++j) {
    // Spreads each gate's direction over its cells, so that code walking the cell list needs no
    // search for the owning gate. With ends 2 5 and directions 1 3, cells 1 to 2 get direction 1
    // and cells 3 to 5 get direction 3.
    for (int e = b.igateptr(j - 1) + 1; e <= b.igateptr(j); ++e) {
      b.igatecelldir(e) = b.igatedir(j);
      b.igatecellopp(e) = FaceDirTable::iopposite(b.igatedir(j));
    }
  }
}

// TIDAL_GATE_OPERATE_SCHEME 1 (t0 P L) per gate, or 2 k1..kn (t L) per opening.
void read_gate_schedule(Model& m, std::string_view card) {
  BoundaryState& b = m.bnd;
  // The schedule line does not repeat the number of gates; ngate tells how many values to read,
  // hence the fixed card order.
  if (b.ngate <= 0) card_error(m, card, "The gate schedule must follow the TIDAL_GATE_NUMBER_ID card");
  if (b.igatescheme != 0) card_error(m, card, "The gate schedule is already defined");
  const int scheme = card_int(m, card);
  const int n = b.ngate;
  if (scheme == 1) {
    // In scheme 1 the arrays have one element per gate. The periods are checked to be positive
    // later, in READ_BND_DATA.
    Array1<float> start(n), period(n), len(n);
    for (int j = 1; j <= n; ++j) {
      start(j) = card_real(m, card);
      period(j) = card_real(m, card);
      len(j) = card_real(m, card);
    }
    b.gatestart = std::move(start);
    b.gateperiod = std::move(period);
    b.gateopenlen = std::move(len);
  } else if (scheme == 2) {
    // In scheme 2 start and length are indexed by opening, not by gate, and igateopptr maps
    // between them. For two gates, ends 1 3 give the first gate opening 1 and the second openings
    // 2 to 3, so three pairs follow. No period is stored.
    Array1<int> ptr = read_end_positions(m, card, n, "openings");
    const int k = ptr(n);
    Array1<float> start(k), len(k);
    for (int e = 1; e <= k; ++e) {
      start(e) = card_real(m, card);
      len(e) = card_real(m, card);
    }
    b.igateopptr = std::move(ptr);
    b.gatestart = std::move(start);
    b.gateopenlen = std::move(len);
  }
  b.igatescheme = scheme;
}

// The constituent codes of the built-in table, as a constituent line names them.
std::vector<std::string> tide_codes() {
  std::vector<std::string> codes;
  for (const Constituent& c : constituent_table()) codes.emplace_back(c.code);
  return codes;
}

// The boundary cards in the order in which the reader tests them.
const TopicCard bnd_cards[] = {
    {{"HDRIVER_CELLSTRING"},
     [](Model& m, std::string_view c) { add_cell_string(m, c, m.bnd.wsestrname, m.bnd.nwsestr); },
     {"file (not used), path", "none",
      "A water-level boundary: the group of a cell string in the model parameters file with one water-level series for "
      "the whole string. Repeat the card for more strings."}, kCardRepeats},
    {{"QDRIVER_CELLSTRING"}, [](Model& m, std::string_view c) { add_cell_string(m, c, m.bnd.qstrname, m.bnd.nqstr); },
     {"file (not used), path", "none",
      "A flux boundary: a cell string with a discharge series in m^3/s per cell of the string (the string carries "
      "the series times its number of cells), spread over its faces. Repeat the card for more strings."},
     kCardRepeats},
    {{"CROSS-SHORE_CELLSTRING"},
     [](Model& m, std::string_view c) { add_cell_string(m, c, m.bnd.csstrname, m.bnd.ncsstr); },
     {"file (not used), path", "none",
      "A cross-shore boundary: a cell string (cells only) across the shore from a water-level boundary. Repeat the "
      "card for more strings."}, kCardRepeats},
    {{"MULTI_HDRIVER_CELLSTRING"},
     [](Model& m, std::string_view c) { add_cell_string(m, c, m.bnd.mwsestrname, m.bnd.nmwsestr); },
     {"file (not used), path", "none",
      "A water-level boundary with one water-level series per cell. Repeat the card for more strings."}, kCardRepeats},
    {{"MULTI_VDRIVER_CELLSTRING"},
     [](Model& m, std::string_view c) { add_cell_string(m, c, m.bnd.mvelstrname, m.bnd.nmvelstr); },
     {"file (not used), path", "none",
      "A velocity boundary with velocity and water-level series per cell. Repeat the card for more strings."}, kCardRepeats},
    {{"TIDAL_CONSTITUENTS_BEGIN"},
     [](Model& m, std::string_view) {
       READ_TIDE_CARDS(m);
       // READ_BND_DATA turns the tide on only when both this flag and ltidestr are set. A string
       // alone stops the run, while constituents alone are ignored with a warning.
       m.bnd.ltidecards = true;
     },
     {"nothing; then one line per constituent, `TIDAL_CONSTITUENT_<code> amplitude phase` (m, degrees), and "
      "`TIDAL_CONSTITUENTS_END`; codes", "none", "The tidal constituents of the tidal boundary, at most 37 lines.",
      [](const Model&) { return tide_codes(); }}},
    {{"TIDAL_CONSTITUENTS_END"}, [](Model&, std::string_view) {},
     {"nothing", "", "Ends the constituent block."}},
    {{"TIDAL_CELLSTRING"},
     [](Model& m, std::string_view c) {
       // There is a single tidal string, so a repeated card would overwrite the earlier one rather
       // than add to a list.
       m.bnd.tidestrname = read_cell_string(m, c);
       m.bnd.ltidestr = true;
     },
     {"file (not used), path", "none",
      "The tidal boundary: the cell string whose water level is the sum of the constituents."}},
    {{"TIDAL_CORRECTIONS"}, [](Model& m, std::string_view c) { m.bnd.ltidecorr = word_is_on(card_text(m, c)); },
     {"ON or OFF", [](const Model& m) { return card_shown(m.bnd.ltidecorr); },
      "The nodal corrections of the constituents for the start year (`STARTING_JDATE`)."}},
    {{"TIDAL_GATE_NUMBER_ID"}, read_gate_card,
     {"n, e1..en, the cells, then per gate: direction, a, b, sill", "none",
      "Tidal gates: n gates, the cumulative end position of each gate in the cell list, the cell numbers, and per gate "
      "its face direction (1 north, 2 east, 3 south, 4 west), two discharge coefficients and its sill level (m)."}},
    {{"TIDAL_GATE_OPERATE_SCHEME"}, read_gate_schedule,
     {"1, then per gate: start, period, open time; or 2, k1..kn, then per opening: start, duration", "none",
      "When the gates open, in hours: 1 periodically, 2 at listed openings (k1..kn the cumulative end positions of "
      "each gate's openings). Follows `TIDAL_GATE_NUMBER_ID`."}},
};

}  // namespace

// Reads: the card's line of the card file (and, for the constituent block, the
// lines up to its end). Writes: the setting(s) of the card in m.bnd.
void READ_BND_CARDS(Model& m, std::string& cardname, bool& foundcard) {
  read_topic_card(m, bnd_cards, cardname, foundcard);
}

std::vector<CardEntry> bnd_card_entries() { return card_entries(bnd_cards); }

// Reads: m.flow.iyr and the constituents. Writes: m.bnd.tidenodef, tideeqarg.
void finish_bnd_cards(Model& m) { TIDE_YEAR_FACTORS(m); }

}  // namespace hov
