// The interpolation cache files of the grid transfers ("Intpcoef_flwav.bin" in the
// flow project's folder, "Intpcoef_wavfl.bin" in the folder of the ".sim" file).
//
// Sequential unformatted files (platform/unformatted.h):
//   record 1  layout version (5)
//   record 2  GRID_MODIFICATION_NUMBER
//   record 3  ncells, ncellsD, niw, njw
//   record 4  the fingerprint of the geometry the maps were built for (below)
//   then the map's own records (flow-to-wave: two per wave node, i outer, j inner;
//   wave-to-flow: two per flow cell).
// The fingerprint: the origins and angles of both grids (reals xoriginfl, yoriginfl,
// anglefl, xorig, yorig, azimuth), an FNV-1a checksum (two words, low first) of the
// flow cells' centres, widths and neighbours, of the wave grid's column and row
// positions and of the boundary cell lists, the map's extrapolation setting (1 given,
// 2 automatic) and distance (real), and the lengths of the water-level, flux and
// cross-shore boundary lists. Moving or turning a grid keeps its sizes; the
// fingerprint makes the cache of the old position unusable.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/unformatted.h"

namespace hov {

struct Model;

inline constexpr std::int32_t kIntpCoefVersion = 5;
inline constexpr int kIntpCoefPrintWords = 13;
using IntpCoefPrint = std::array<std::int32_t, kIntpCoefPrintWords>;

// The fingerprint record of a map whose extrapolation setting is (iextrap, extrap).
IntpCoefPrint intpcoef_fingerprint(const Model& m, int iextrap, float extrap);

// A cache file of one of the two maps.
struct IntpCoefCache {
  std::string file;       // the cache's path
  std::string_view what;  // "flow-to-wave" or "wave-to-flow"
  IntpCoefPrint print;    // the fingerprint of this run's grids
};

// Opens the cache and checks records 1 to 4 against this run. True when the body
// may be read from r. False when there is no file (silently) or when it does not
// fit: then a line in the diagnostics file (and on the console) says why, and the
// file is deleted. A folder of the cache's name is warned of and left alone: the
// map is calculated and not saved.
bool open_intpcoef_cache(Model& m, const IntpCoefCache& c, UnformattedReader& r);
// The body of a cache that turned out unusable (short, damaged, an index outside
// the grids, a weight that is not finite): says why and deletes the file.
void reject_intpcoef_cache(Model& m, const IntpCoefCache& c, std::string_view why);
// Records 1 to 4 of a new cache.
void start_intpcoef_cache(const Model& m, const IntpCoefCache& c, UnformattedWriter& w);
// Writes the cache; a file that cannot be written draws a warning and the run goes
// on with the computed maps.
void save_intpcoef_cache(Model& m, const IntpCoefCache& c, const UnformattedWriter& w);

}  // namespace hov
