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
  s.file = card_text(m, card);
  s.path = card_text(m, card);
  s.line = m.run.cards->record_number();
  return s;
}

void add_cell_string(Model& m, std::string_view card, std::vector<CellStringCard>& list, int& count) {
  list.push_back(read_cell_string(m, card));
  count = static_cast<int>(list.size());
}

// n cumulative end positions (elements 1..n, element 0 = 0), never decreasing.
Array1<int> read_end_positions(Model& m, std::string_view card, int n, const std::string& what) {
  Array1<int> ptr(n + 1, 0, 0);
  for (int j = 1; j <= n; ++j) {
    ptr(j) = card_int(m, card);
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
  if (n <= 0) return;
  Array1<int> ptr = read_end_positions(m, card, n, "gates");
  const int ncell = ptr(n);
  Array1<int> cell(ncell);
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
    for (int e = b.igateptr(j - 1) + 1; e <= b.igateptr(j); ++e) {
      b.igatecelldir(e) = b.igatedir(j);
      b.igatecellopp(e) = FaceDirTable::iopposite(b.igatedir(j));
    }
  }
}

// TIDAL_GATE_OPERATE_SCHEME 1 (t0 P L) per gate, or 2 k1..kn (t L) per opening.
void read_gate_schedule(Model& m, std::string_view card) {
  BoundaryState& b = m.bnd;
  if (b.ngate <= 0) card_error(m, card, "The gate schedule must follow the TIDAL_GATE_NUMBER_ID card");
  if (b.igatescheme != 0) card_error(m, card, "The gate schedule is already defined");
  const int scheme = card_int(m, card);
  const int n = b.ngate;
  if (scheme == 1) {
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

// The boundary cards in the order in which the reader tests them.
const TopicCard bnd_cards[] = {
    {{"HDRIVER_CELLSTRING"},
     [](Model& m, std::string_view c) { add_cell_string(m, c, m.bnd.wsestrname, m.bnd.nwsestr); }},
    {{"QDRIVER_CELLSTRING"}, [](Model& m, std::string_view c) { add_cell_string(m, c, m.bnd.qstrname, m.bnd.nqstr); }},
    {{"CROSS-SHORE_CELLSTRING"},
     [](Model& m, std::string_view c) { add_cell_string(m, c, m.bnd.csstrname, m.bnd.ncsstr); }},
    {{"MULTI_HDRIVER_CELLSTRING"},
     [](Model& m, std::string_view c) { add_cell_string(m, c, m.bnd.mwsestrname, m.bnd.nmwsestr); }},
    {{"MULTI_VDRIVER_CELLSTRING"},
     [](Model& m, std::string_view c) { add_cell_string(m, c, m.bnd.mvelstrname, m.bnd.nmvelstr); }},
    {{"TIDAL_CONSTITUENTS_BEGIN"},
     [](Model& m, std::string_view) {
       READ_TIDE_CARDS(m);
       m.bnd.ltidecards = true;
     }},
    {{"TIDAL_CONSTITUENTS_END"}, [](Model&, std::string_view) {}},
    {{"TIDAL_CELLSTRING"},
     [](Model& m, std::string_view c) {
       m.bnd.tidestrname = read_cell_string(m, c);
       m.bnd.ltidestr = true;
     }},
    {{"TIDAL_CORRECTIONS"}, [](Model& m, std::string_view c) { m.bnd.ltidecorr = word_is_on(card_text(m, c)); }},
    {{"TIDAL_GATE_NUMBER_ID"}, read_gate_card},
    {{"TIDAL_GATE_OPERATE_SCHEME"}, read_gate_schedule},
};

}  // namespace

// Reads: the card's line of the card file (and, for the constituent block, the
// lines up to its end). Writes: the setting(s) of the card in m.bnd.
void READ_BND_CARDS(Model& m, std::string& cardname, bool& foundcard) {
  read_topic_card(m, bnd_cards, cardname, foundcard);
}

// Reads: m.flow.iyr and the constituents. Writes: m.bnd.tidenodef, tideeqarg.
void finish_bnd_cards(Model& m) { TIDE_YEAR_FACTORS(m); }

}  // namespace hov
