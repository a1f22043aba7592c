/*
 * Reads a row-ordered Cartesian grid from a data file, checks it and turns it into cell records
 * with neighbour links, from which the active and ghost cells are numbered. READ_CARTGRID compares
 * the counts before it sizes the arrays, reads and checks the values, closes the grid file and
 * only then reads the friction. Its records pass through build_cartesian_grid to CELL_MAPPING,
 * which calls number_cells and then derives the row and column of each active cell. Results go
 * into the shared Model, and a failed check ends the run with a message.
 */
#include "core/cartesian_grid.h"

#include <cmath>
#include <span>

#include "core/cell_numbering.h"
#include "core/data_file_access.h"
#include "core/file_names.h"
#include "datafile/xmdf.h"
#include "model.h"
#include "platform/format.h"

namespace hov {

namespace {

// Stops the run when the columns and rows do not make the records.
void check_grid_shape(Model& m, std::ptrdiff_t ncoordi, std::ptrdiff_t ncoordj, std::ptrdiff_t ncellsfull) {
  // The counts arrive as std::ptrdiff_t, so on a 64-bit build 50000 x 50000 = 2500000000 is
  // compared in full, where an int product would overflow.
  if (ncoordi * ncoordj == ncellsfull) return;
  const std::string msg = "MAPPING ERROR: Grid structure is not understood by this code";
  m.io.say_both(msg);
  m.io.say_both("Grid file " + m.run.gridfile + ": \"CellTypes\" holds " + std::to_string(ncellsfull) +
                " values, \"CoordsI\" and \"CoordsJ\" describe " + std::to_string(ncoordi) + " x " +
                std::to_string(ncoordj) + " cells");
  wait_and_stop(m.io, msg, m.run.gridfile);
}

// The grid file's reading steps; every failure stops the run naming file and path.
class GridFileReader {
 public:
  GridFileReader(Model& m, const std::string& file) : m_(m), file_(file), data_(file) {
    if (!data_.ok()) stop("ERROR: Grid file " + file + " " + open_failure_cause(file, data_.status()));
  }

  // Group ids are not closed one by one: they belong to the open file and must not be used after
  // close().
  hid_t group(const std::string& path) {
    hid_t id = -1;
    if (data_.open_group(path, id) < 0)
      stop("ERROR: Could not open group \"" + (path.empty() ? std::string("/") : path) + "\" in grid file " + file_);
    return id;
  }

  // The dataset is looked up by name inside group; where only builds the path for the message, so
  // it must be empty or end in "/".
  int count(hid_t group, const std::string& where, const char* name) {
    int n = 0;
    XfStatus err = 0;
    XF_GET_PROPERTY_NUMBER(group, name, n, err);
    if (err < 0) unreadable(where + name);
    return n;
  }

  // The caller sizes values first, since its length is the number of values requested.
  void floats(hid_t group, const std::string& where, const char* name, Array1<float>& values) {
    XfStatus err = 0;
    XF_READ_PROPERTY_FLOAT(group, name, static_cast<int>(values.size()), std::span(values.data(), values.size()), err);
    if (err < 0) unreadable(where + name);
  }

  void ints(hid_t group, const std::string& where, const char* name, Array1<int>& values) {
    XfStatus err = 0;
    XF_READ_PROPERTY_INT(group, name, static_cast<int>(values.size()), std::span(values.data(), values.size()), err);
    if (err < 0) unreadable(where + name);
  }

  // The close status is dropped because the values have been read by then. The destructor of data_
  // may close again without effect.
  void close() { (void)data_.close(); }

  [[noreturn]] void unreadable(const std::string& path) {
    stop("ERROR: Could not read dataset \"" + path + "\" of grid file " + file_);
  }
  [[noreturn]] void stop(const std::string& message) { fatal(m_.io, message, file_); }

  const ReadOnlyDataFile& data() const { return data_; }

 private:
  Model& m_;
  std::string file_;
  ReadOnlyDataFile data_;
};

// Time step 1 of the scalar dataset at path, n values, into values; false when
// the group cannot be opened or the step not read (values then unchanged).
bool read_first_step(const ReadOnlyDataFile& data, const std::string& path, Array1<float>& values) {
  hid_t id = -1;
  // An empty path is refused here because open_group would take it for the root group.
  if (path.empty() || data.open_group(path, id) < 0) return false;
  XfStatus err = 0;
  XF_READ_SCALAR_VALUES_TIMESTEP(id, 1, static_cast<int>(values.size()), std::span(values.data(), values.size()), err);
  return err >= 0;
}

// The number of values per time step of the dataset group at path; -1 when it
// cannot be told (the read that follows then reports the failure).
int values_per_step(const ReadOnlyDataFile& data, const std::string& path) {
  hid_t id = -1;
  if (path.empty() || data.open_group(path, id) < 0) return -1;
  int n = 0;
  XfStatus err = 0;
  XF_GET_DATASET_NUM_VALUES(id, n, err);
  return err < 0 ? -1 : n;
}

// A per-record dataset must hold one value per grid record: a dataset made for
// another grid would be read without a word.
void require_values_per_record(Model& m, const ReadOnlyDataFile& data, const std::string& label,
                               const std::string& path, const std::string& file, int ncellsfull) {
  const int n = values_per_step(data, path);
  if (n < 0 || n == ncellsfull) return;
  fatal(m.io,
        "ERROR: The " + label + " dataset \"" + path + "\" of " + file + " holds " + std::to_string(n) +
            " values per time step; the grid has " + std::to_string(ncellsfull) + " records",
        file);
}

// Cell edges must be finite and increase from the origin; an active record's
// depth must be a number. Each failure names the file, the dataset and the record.
void check_cartesian_records(Model& m, const CartGridRecords& cart, const std::string& file,
                             const std::string& coordsgroup, const std::string& depthpath) {
  auto edges = [&](const Array1<float>& c, const char* name, const char* what) {
    // Starting from 0 makes the first edge obey the same rule as the others, so every width
    // CELL_MAPPING derives is above zero. Edges 100, 250, 250 stop the run at value 3, since equal
    // edges would give a cell of no width.
    float prev = 0.0f;
    for (int i = 1; i <= c.size(); ++i) {
      if (!(std::isfinite(c(i)) && c(i) > prev))
        fatal(m.io,
              "ERROR: Value " + std::to_string(i) + " of \"" + coordsgroup + name + "\" in grid file " + file +
                  " is " + fw::G(c(i)) + ": the " + what + " edges must be finite and increase from 0",
              file, i);
      prev = c(i);
    }
  };
  edges(cart.coordi, "CoordsI", "column");
  edges(cart.coordj, "CoordsJ", "row");
  const int ni = cart.coordi.size();
  for (int k = 1; k <= cart.depthrec.size(); ++k) {
    // Inactive records may hold a depth that is not a number. The test needs the cell types, so
    // they must be read before this check runs.
    if (cart.celltype(k) <= 0 || std::isfinite(cart.depthrec(k))) continue;
    fatal(m.io,
          "ERROR: Record " + std::to_string(k) + " (column " + std::to_string((k - 1) % ni + 1) + ", row " +
              std::to_string((k - 1) / ni + 1) + ") of the depth dataset \"" + depthpath + "\" in grid file " + file +
              " is " + fw::G(cart.depthrec(k)) + ": the depth of an active cell must be a number",
          file, k);
  }
}

}  // namespace

std::string friction_read_failure(const std::string& file, const std::string& path) {
  return read_failure_message("Bottom friction", file, "time step 1 of the bottom friction dataset \"" + path + "\"");
}

// Reads: m.run.gridfile, m.flow (celltypespath, bathypath, lfricconst,
// fricconst, fricfile, fricpath) and the grid file. Writes: through
// build_cartesian_grid.
void READ_CARTGRID(Model& m) {
  const FlowState& f = m.flow;
  const std::string& file = m.run.gridfile;
  GridFileReader grid(m, file);
  // The depth dataset's path also names the grid group.
  if (f.bathypath.empty())
    grid.stop("ERROR: The card file has no BATHYMETRY_DATASET card: no depth dataset in grid file " + file);

  // The group text keeps its last "/", so it can be joined directly to "CellTypes" in messages.
  const std::string typesgroup = group_of_dataset(f.celltypespath);
  const hid_t types = grid.group(typesgroup);
  const int ncellsfull = grid.count(types, typesgroup, "CellTypes");

  // For "Grid/Sets/Depth" this gives "Grid" without a slash, which is why where adds one. A path
  // without "/" gives an empty name and so the root group.
  const std::string gridgroup = first_path_component(f.bathypath);
  const hid_t coords = grid.group(gridgroup);
  const std::string where = gridgroup.empty() ? std::string() : gridgroup + "/";
  const int ncoordi = grid.count(coords, where, "CoordsI");
  const int ncoordj = grid.count(coords, where, "CoordsJ");
  check_grid_shape(m, ncoordi, ncoordj, ncellsfull);

  CartGridRecords cart;
  cart.coordi.assign(ncoordi, 0.0f);
  cart.coordj.assign(ncoordj, 0.0f);
  cart.depthrec.assign(ncellsfull, 0.0f);
  cart.celltype.assign(ncellsfull, 0);
  grid.floats(coords, where, "CoordsI", cart.coordi);
  grid.floats(coords, where, "CoordsJ", cart.coordj);

  require_values_per_record(m, grid.data(), "depth", f.bathypath, file, ncellsfull);
  if (!read_first_step(grid.data(), f.bathypath, cart.depthrec))
    grid.stop("ERROR: Could not read time step 1 of the depth dataset \"" + f.bathypath + "\" of grid file " + file);

  grid.ints(types, typesgroup, "CellTypes", cart.celltype);
  // build_cartesian_grid repeats only the shape check, so records it gets from another caller must
  // already have increasing edges and finite active depths.
  check_cartesian_records(m, cart, file, where, f.bathypath);
  // Closed before the friction is read: the friction dataset often lies in the grid file.
  grid.close();

  // The constant wins over a dataset path. With neither, fricrec stays empty and number_cells
  // writes no friction value for the active cells.
  if (f.lfricconst) {
    cart.fricrec.assign(ncellsfull, f.fricconst);
  } else if (!f.fricpath.empty()) {
    cart.fricrec.assign(ncellsfull, 0.0f);
    // The result outlives the inner block, whose end closes the friction file before
    // friction_read_failure opens it again to find the cause.
    bool read = false;
    {
      const ReadOnlyDataFile fricdata(f.fricfile);
      if (fricdata.ok()) require_values_per_record(m, fricdata, "bottom friction", f.fricpath, f.fricfile, ncellsfull);
      read = fricdata.ok() && read_first_step(fricdata, f.fricpath, cart.fricrec);
    }
    if (!read) fatal(m.io, friction_read_failure(f.fricfile, f.fricpath), f.fricfile);
  }

  build_cartesian_grid(m, cart);
}

void build_cartesian_grid(Model& m, const CartGridRecords& cart) {
  const std::ptrdiff_t ncoordi = cart.coordi.size();
  const std::ptrdiff_t ncoordj = cart.coordj.size();
  // Checked here as well, so that records which did not come through READ_CARTGRID are also
  // covered.
  check_grid_shape(m, ncoordi, ncoordj, cart.celltype.size());
  m.grid.ncoordi = static_cast<int>(ncoordi);
  m.grid.ncoordj = static_cast<int>(ncoordj);
  CELL_MAPPING(m, cart);
}

void CELL_MAPPING(Model& m, const CartGridRecords& cart) {
  const int ni = static_cast<int>(cart.coordi.size());
  const int nj = static_cast<int>(cart.coordj.size());
  const int nrec = ni * nj;
  // The loops below index these arrays by record number up to nrec, so a shorter array would be
  // read past its end.
  HOV_VERIFY(cart.celltype.size() == nrec && cart.depthrec.size() == nrec, "grid records of the wrong length");
  HOV_VERIFY(cart.fricrec.empty() || cart.fricrec.size() == nrec, "friction records of the wrong length");

  // A local set of records is needed because number_cells rewrites the neighbour slots while cart
  // is const.
  GridRecords rec(nrec);
  rec.source = m.run.gridfile;
  if (!cart.fricrec.empty()) rec.fric = cart.fricrec;
  for (int j = 1; j <= nj; ++j) {
    // The edge before the first row or column is the origin and is not stored. With coordj 100,
    // 250, row 2 has south = 100, dy = 150 and its centre at y = 250 - 75 = 175.
    const float south = j > 1 ? cart.coordj(j - 1) : 0.0f;
    const float dyj = cart.coordj(j) - south;
    for (int i = 1; i <= ni; ++i) {
      // With ni = 4 and nj = 3, column 3 of row 2 is record 7; its neighbours are 11 north, 8
      // east, 3 south and 6 west.
      const int k = (j - 1) * ni + i;
      const float west = i > 1 ? cart.coordi(i - 1) : 0.0f;
      rec.active(k) = cart.celltype(k) > 0 ? 1 : 0;
      rec.dx(k) = cart.coordi(i) - west;
      rec.dy(k) = dyj;
      rec.x(k) = cart.coordi(i) - 0.5f * rec.dx(k);
      rec.y(k) = cart.coordj(j) - 0.5f * rec.dy(k);
      rec.depth(k) = cart.depthrec(k);
      // Only the odd slots are set; the even ones keep the 0 from the GridRecords constructor.
      // plan_side therefore sees at most one neighbour per side, and a 0 at the grid's rim leads
      // to the same full-size ghost cell as an inactive neighbour does.
      rec.nbrec(k, 1) = j < nj ? k + ni : 0;  // north
      rec.nbrec(k, 3) = i < ni ? k + 1 : 0;   // east
      rec.nbrec(k, 5) = j > 1 ? k - ni : 0;   // south
      rec.nbrec(k, 7) = i > 1 ? k - 1 : 0;    // west
    }
  }
  // Must come before the steps below, which use the ncells, ncellsD, mapid and face tables it
  // fills.
  number_cells(m, rec);

  GridState& g = m.grid;
  // Sized for ghost cells too, but the loop fills active cells only, so ghost entries stay 0.
  g.icell.assign(g.ncellsD, 0);
  g.jcell.assign(g.ncellsD, 0);
  for (int n = 1; n <= g.ncells; ++n) {
    const int k = g.mapid(n);
    // Undoes the record formula: with ni = 4, record 7 gives icell = 6 / 4 + 1 = 2 (row) and jcell
    // = 6 % 4 + 1 = 3 (column).
    g.icell(n) = (k - 1) / ni + 1;
    g.jcell(n) = (k - 1) % ni + 1;
  }

  // Ghost neighbours do not count, so a grid with a single active cell stops here. The message's i
  // is the column and is therefore taken from jcell.
  if (const int n = first_isolated_cell(g); n > 0) {
    const std::string msg = "ERROR: Invalid ocean cell at i=" + fw::I(g.jcell(n), 6) + " j=" + fw::I(g.icell(n), 6);
    m.io.line_both(msg);
    PRESS_RETURN(m);
    // The exception carries the record number in the file, not the cell number.
    throw RunStop(msg, 1, m.run.gridfile, g.mapid(n));
  }
}

}  // namespace hov
