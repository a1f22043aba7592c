/*
 * Decides whether a stored interpolation map still fits the run, and writes new ones. The run's
 * fingerprint travels in the cache description; opening compares it with the stored header and, on
 * a match, leaves the reader at the map's body. A mismatch, or a body the caller rejects, deletes
 * the file; a new cache is then started with the same header, filled with the map's records and
 * saved.
 */
#include "steering/interpolation_cache.h"

#include <algorithm>
#include <filesystem>

#include "model.h"
#include "platform/paths.h"

namespace hov {

namespace {

// The boundary list entries 1..ptr(n) (none when the count n is below 1).
int list_length(const Array1<int>& ptr, int n) { return n >= 1 ? ptr(n) : 0; }

// A cache that cannot be used is built again; a folder of that name is never removed.
void delete_cache(const std::string& file) {
  // Needed because std::filesystem::remove also deletes an empty folder.
  if (is_folder(file)) return;
  // The error-code form keeps a failed removal from throwing.
  std::error_code ec;
  std::filesystem::remove(file, ec);
}

}  // namespace

IntpCoefPrint intpcoef_fingerprint(const Model& m, int iextrap, float extrap) {
  const GridState& g = m.grid;
  const SteeringState& s = m.steer;
  const BoundaryState& b = m.bnd;
  const int nwse = list_length(b.iwsebnd_ptr, b.nwsebnd);
  const int nq = list_length(b.iqbnd_ptr, b.nqbnd);
  const int ncs = list_length(b.icsbnd_ptr, b.ncsbnd);
  // The checksum depends on the order of the values added, so swapping two of these calls makes
  // existing caches unusable.
  Fnv1a h;
  for (const Array1<float>* a : {&g.x, &g.y, &g.dx, &g.dy}) h.add_values(a->data(), a->size());
  h.add_values(g.ncface.data(), g.ncface.size());
  h.add_values(g.cell2cell.data(), g.cell2cell.size());
  h.add_values(s.xcolwav.data(), s.xcolwav.size());
  h.add_values(s.yrowwav.data(), s.yrowwav.size());
  // The length comes from the pointer array, so it is capped at the cell array's size to keep the
  // read inside it.
  h.add_values(b.iwsebnd_cell.data(), std::min<std::ptrdiff_t>(nwse, b.iwsebnd_cell.size()));
  h.add_values(b.iqbnd_cell.data(), std::min<std::ptrdiff_t>(nq, b.iqbnd_cell.size()));
  h.add_values(b.icsbnd_cell.data(), std::min<std::ptrdiff_t>(ncs, b.icsbnd_cell.size()));
  // A checksum of 0x0000000200000001 is stored as 1, then 2. The order of the words is part of the
  // file layout: change it together with kIntpCoefVersion.
  return {real_word(g.xoriginfl),
          real_word(g.yoriginfl),
          real_word(g.anglefl),
          real_word(m.wave.xorig),
          real_word(m.wave.yorig),
          real_word(m.wave.azimuth),
          static_cast<std::int32_t>(h.h & 0xFFFFFFFFu),
          static_cast<std::int32_t>(h.h >> 32),
          iextrap,
          real_word(extrap),
          nwse,
          nq,
          ncs};
}

bool open_intpcoef_cache(Model& m, const IntpCoefCache& c, UnformattedReader& r) {
  std::error_code ec;
  // An error during the lookup counts as no file, so it gives no message.
  if (!std::filesystem::exists(c.file, ec)) return false;
  if (is_folder(c.file)) {
    m.io.say_both("WARNING: The " + std::string(c.what) + " interpolation cache " + c.file +
                  " is a folder, not a file: the coefficients are calculated and not saved");
    return false;
  }
  const GridState& g = m.grid;
  const SteeringState& s = m.steer;
  std::int32_t version = 0, gridmod = 0;
  std::array<std::int32_t, 4> sizes{};
  IntpCoefPrint stored{};
  std::string why;
  // Each test runs only when the earlier ones passed, so records are read in file order and the
  // version is checked before the records whose layout it governs.
  if (!r.load(c.file)) {
    why = "it cannot be read";
  } else if (!r.record(std::span(&version, 1))) {
    why = "it is short or damaged";
  } else if (version != kIntpCoefVersion) {
    why = "it has layout version " + std::to_string(version) + ", not " + std::to_string(kIntpCoefVersion);
  } else if (!r.record(std::span(&gridmod, 1)) || !r.record(sizes) || !r.record(stored)) {
    why = "it is short or damaged";
  } else if (gridmod != m.flow.igridmod) {
    why = "it was made for GRID_MODIFICATION_NUMBER " + std::to_string(gridmod) + ", not " +
          std::to_string(m.flow.igridmod);
  } else if (sizes != std::array<std::int32_t, 4>{g.ncells, g.ncellsD, s.niw, s.njw}) {
    why = "it was made for grids of other sizes";
  } else if (stored != c.print) {
    why = "it was made for grids in another place or of another shape, or other extrapolation or boundary settings";
  }
  if (why.empty()) return true;
  reject_intpcoef_cache(m, c, why);
  return false;
}

void reject_intpcoef_cache(Model& m, const IntpCoefCache& c, std::string_view why) {
  m.io.say_both("The " + std::string(c.what) + " interpolation coefficients of " + c.file + " are not used (" +
                std::string(why) + "); they are calculated again");
  delete_cache(c.file);
}

void start_intpcoef_cache(const Model& m, const IntpCoefCache& c, UnformattedWriter& w) {
  // The order and grouping must match the reads in open_intpcoef_cache, one record per call.
  w.record({kIntpCoefVersion});
  w.record({m.flow.igridmod});
  w.record({m.grid.ncells, m.grid.ncellsD, m.steer.niw, m.steer.njw});
  w.record(c.print);
}

void save_intpcoef_cache(Model& m, const IntpCoefCache& c, const UnformattedWriter& w) {
  if (is_folder(c.file)) return;  // said when the cache was looked for
  if (w.save(c.file)) return;
  delete_cache(c.file);  // nothing half written stays behind
  m.io.say_both("WARNING: Could not write the " + std::string(c.what) + " interpolation coefficients to " + c.file +
                "; the run goes on without a cache");
}

}  // namespace hov
