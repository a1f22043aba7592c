#include "sediment/bed_datasets.h"

#include <algorithm>

#include "core/dataset_readers.h"
#include "model.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace hov {

Array1<float>& percentile_values(Model& m, int e) {
  auto& s = m.sed;
  switch (kPercentiles[static_cast<std::size_t>(e) - 1]) {
    case 16:
      return s.d16;
    case 35:
      return s.d35;
    case 50:
      return s.d50;
    case 84:
      return s.d84;
    case 90:
      return s.d90;
    default:
      return s.pctextra(e);
  }
}

void sediment_setup_stop(Model& m, const std::vector<std::string>& lines, const std::string& file) {
  std::string joined;
  for (const std::string& l : lines) {
    m.io.say_both(l);
    if (!joined.empty()) joined += '\n';
    joined += l;
  }
  m.io.con.say("Press <RETURN> to continue...");
  wait_and_stop(m.io, joined, file);
}

void READ_PERCENTILE_DSET(Model& m, const std::string& file, const std::string& path) {
  sediment_setup_stop(m,
                      {"ERROR: Could not find percentile dataset ", "       File: " + file, "       Path: " + path,
                       "Check input files and restart"},
                      file);
}

void copy_to_ghost_cells(const Model& m, Array1<float>& values) {
  const GridState& g = m.grid;
  for (int c = g.ncells + 1; c <= g.ncellsD; ++c) {
    for (int k = 1; k <= static_cast<int>(g.cell2cell.extent(2)); ++k) {
      const int b = g.cell2cell(c, k);
      if (b >= 1 && b <= g.ncells) {
        values(c) = values(b);
        break;
      }
    }
  }
}

namespace {

// Reads time step 1 of a dataset into values (ncellsD elements, created when
// absent); the ghost cells take their boundary cells' values. False when the
// dataset cannot be read (values then keep what they held).
bool read_cells(Model& m, const std::string& file, const std::string& path, Array1<float>& values) {
  if (values.size() != m.grid.ncellsD) values.assign(m.grid.ncellsD, 0.0f);
  int ierr = 0;
  READ_SCALAR_DSET(m, file, path, values, ierr);
  if (ierr < 0) return false;
  copy_to_ghost_cells(m, values);
  return true;
}

// Stops naming the dataset that cannot be read.
[[noreturn]] void dataset_missing(Model& m, const char* what, const std::string& file, const std::string& path) {
  sediment_setup_stop(m,
                      {std::string("ERROR: Could not read the ") + what + " dataset", "       File: " + file,
                       "       Path: " + path, "Check input files and restart"},
                      file);
}

}  // namespace

void read_grain_size_dataset(Model& m, const std::string& file, const std::string& path, Array1<float>& values) {
  if (!read_cells(m, file, path, values)) READ_PERCENTILE_DSET(m, file, path);
  for (int i = 1; i <= m.grid.ncells; ++i)
    if (!(values(i) > 0.0f))
      sediment_setup_stop(
          m,
          {"ERROR: Grain size " + fw::F(values(i), 0, 4) + " is not positive in cell " + std::to_string(i),
           "       File: " + file, "       Path: " + path, "Check input files and restart"},
          file);
}

// Reads: m.sed (pctdataset), the datasets. Writes: the percentile arrays, npctread.
void READ_PERCENTILES(Model& m) {
  auto& s = m.sed;
  for (int e = 1; e <= 11; ++e) {
    const PercentileDataset& d = s.pctdataset(e);
    if (!d.pcdset) continue;
    read_grain_size_dataset(m, d.file, d.path, percentile_values(m, e));
    ++s.npctread;
  }
}

// Reads: m.sed (nsed, nlayer, fracfile, fracpath), the datasets. Writes: m.sed.pbk.
void READ_BED_FRACTIONS(Model& m) {
  auto& s = m.sed;
  const int nlay = static_cast<int>(s.pbk.extent(3));
  const std::string base(fw::rtrim(s.fracpath));
  Array1<float> values(m.grid.ncellsD);
  for (int l = 1; l <= std::max(nlay - 1, 1); ++l) {
    for (int k = 1; k <= s.nsed; ++k) {
      const std::string path = base + " " + std::to_string(k) + " (" + std::to_string(l) + ")";
      if (!read_cells(m, s.fracfile, path, values)) dataset_missing(m, "bed fraction", s.fracfile, path);
      for (int i = 1; i <= m.grid.ncellsD; ++i) s.pbk(i, k, l) = values(i);
    }
  }
  // The deepest layer, which no dataset fills, takes the fractions above it.
  if (nlay > 1)
    for (int k = 1; k <= s.nsed; ++k)
      for (int i = 1; i <= m.grid.ncellsD; ++i) s.pbk(i, k, nlay) = s.pbk(i, k, nlay - 1);
}

// Reads: m.sed (nlayer, dbmix, layfile, laypath), the datasets. Writes: m.sed.db.
void READ_LAYER_DATASETS(Model& m) {
  auto& s = m.sed;
  const int nlay = static_cast<int>(s.db.extent(2));
  const int nd = m.grid.ncellsD;
  const std::string base(fw::rtrim(s.laypath));
  Array1<float> values(nd);
  for (int l = 1; l <= nlay - 1; ++l) {
    const std::string path = base + " (" + std::to_string(l) + ")";
    if (!read_cells(m, s.layfile, path, values)) dataset_missing(m, "bed layer", s.layfile, path);
    for (int i = 1; i <= nd; ++i) s.db(i, l) = values(i);
  }
  // Dataset layer k becomes layer k + 1; the first is split into the mixing layer and the rest.
  for (int k = nlay - 1; k >= 2; --k)
    for (int i = 1; i <= nd; ++i) s.db(i, k + 1) = s.db(i, k);
  int thin = 0;
  for (int i = 1; i <= nd; ++i) {
    const float rest = s.db(i, 1) - s.dbmix;
    if (rest < 0.0f && i <= m.grid.ncells) ++thin;
    if (nlay >= 2) s.db(i, 2) = std::max(rest, 0.0f);
    s.db(i, 1) = s.dbmix;
  }
  if (thin > 0)
    m.io.say_both("WARNING: The first bed layer dataset is thinner than the mixing layer in " + std::to_string(thin) +
                  " cells; bed layer 2 is 0 there");
}

// Reads: m.sed (tracerfile, tracerpath), the dataset. Writes: m.sed (pbk, pbk1).
void READ_TRACER_FRACTION(Model& m) {
  auto& s = m.sed;
  Array1<float> values(m.grid.ncellsD);
  if (!file_exists(s.tracerfile)) {
    m.io.con.line("");
    sediment_setup_stop(m, {"ERROR: Could not open file " + s.tracerfile}, s.tracerfile);
  }
  if (!read_cells(m, s.tracerfile, s.tracerpath, values)) {
    m.io.con.line("");
    sediment_setup_stop(m, {"ERROR: Invalid dataset path " + s.tracerpath}, s.tracerfile);
  }
  s.pbk.fill(0.0f);
  s.pbk1.fill(0.0f);
  for (int i = 1; i <= m.grid.ncellsD; ++i) {
    s.pbk(i, 1, 1) = values(i);
    s.pbk1(i, 1) = values(i);
  }
}

}  // namespace hov

namespace hov {

// Reads: m.grid.ncells, m.sed (nsed, dlim, pctdataset, the percentile arrays).
// Writes: m.sed.pbk of the active cells; releases the percentile arrays other
// than d35, d50 and d90.
void BEDFRAC_PERCENTILES(Model& m) {
  auto& s = m.sed;
  std::vector<int> given;
  for (int e = 1; e <= 11; ++e)
    if (s.pctdataset(e).pcdset) given.push_back(e);
  if (given.empty())
    sediment_setup_stop(m,
                        {"ERROR: BED_COMPOSITION_INPUT PERCENTILES needs at least one of the cards D05_DATASET to "
                         "D95_DATASET"},
                        m.run.cardfile);
  const int nlay = static_cast<int>(s.pbk.extent(3));
  const std::size_t np = given.size();
  std::vector<float> pct(np), size(np), cum(static_cast<std::size_t>(s.nsed) + 1);
  for (std::size_t j = 0; j < np; ++j)
    pct[j] = static_cast<float>(kPercentiles[static_cast<std::size_t>(given[j]) - 1]);
  for (int i = 1; i <= m.grid.ncells; ++i) {
    for (std::size_t j = 0; j < np; ++j) size[j] = percentile_values(m, given[j])(i);
    // Cumulative percent finer at each class limit, linear in the size between given percentiles.
    for (int lim = 1; lim <= s.nsed + 1; ++lim) {
      const float M = s.dlim(lim);
      float p = 0.0f;
      if (size.front() > M) {
        p = 0.0f;
      } else if (M > size.back()) {
        p = 100.0f;
      } else {
        for (std::size_t j = 0; j + 1 < np; ++j) {
          if (size[j] < M && M <= size[j + 1]) {
            const float w = std::clamp((M - size[j]) / (size[j + 1] - size[j]), 0.0f, 1.0f);
            p = (1.0f - w) * pct[j] + w * pct[j + 1];
          }
        }
      }
      cum[static_cast<std::size_t>(lim) - 1] = p;
    }
    float sum = 0.0f;
    for (int k = 1; k <= s.nsed; ++k) {
      const float f =
          std::max(1e-20f, (cum[static_cast<std::size_t>(k)] - cum[static_cast<std::size_t>(k) - 1]) / 100.0f);
      s.pbk(i, k, 1) = f;
      sum += f;
    }
    if (sum < 0.5f)
      sediment_setup_stop(m, {"WARNING: Sum of fractions is less than 0.5", "i= " + std::to_string(i)}, m.run.cardfile);
    for (int k = 1; k <= s.nsed; ++k) {
      const float f = s.pbk(i, k, 1) / sum;
      for (int l = 1; l <= nlay; ++l) s.pbk(i, k, l) = f;
    }
  }
  for (int e = 1; e <= 11; ++e) s.pctextra(e).clear();
  s.d16.clear();
  s.d84.clear();
}

}  // namespace hov
