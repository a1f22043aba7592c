// The input spectrum file: its header and the record of each pass.
#pragma once

namespace hov {

struct Model;

// Outcome of reading the record of a pass.
enum class SpectrumRead {
  record,       // a record for the pass
  end_quietly,  // the input ended after a complete record: the normal end of a run
  end_message,  // the input ended inside a record ("end of file encountered reading boundary spectrum")
};

// Reads the spectrum file's header from m.wave.specin: nfreq and ndir (with nested
// input also nnest and aznest), then the nfreq frequencies. nfreq or ndir outside
// 1..50 and an unreadable header stop the run naming file and record.
// Writes m.wave.nfreq, ndir, nnest, aznest, freq.
void WAVE_SPECTRUM_HEADER(Model& m);

// Reads the next record of the pass: the header line (istamp, wspd, wdir, fpk, wlev)
// and the nfreq x ndir energy matrix into spec, and writes "Wave Input Index =".
// In run mode 3 the end of the file rewinds it once and serves the first record again
// (istamp raised by itms - 1). A value that is not a number stops the run naming file
// and record. Reads m.wave options, itms, iprpw; writes the record members of m.wave.
SpectrumRead WAVE_READ_SPECTRUM(Model& m);

}  // namespace hov
