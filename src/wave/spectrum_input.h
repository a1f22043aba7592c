// The input spectrum file: its header and the record of each pass.
#pragma once

namespace hov {

struct WaveModel;

// Outcome of reading the record of a pass.
enum class SpectrumRead {
  record,       // a record for the pass
  end_quietly,  // the input ended after a complete record: the normal end of a run
  end_message,  // the input ended inside a record ("end of file encountered reading boundary spectrum")
  calm_input,   // second pass without "wave.spc": calm input (height 0) with the first pass's bins
  no_sea,       // second pass without "wave.spc" and nothing to march: the pass goes to its output
};

// Reads the spectrum file's header from m.wave.specin: nfreq and ndir (with nested
// input also nnest and aznest), then the nfreq frequencies. nfreq or ndir outside
// 1..50, frequencies that are not positive and increasing, and an unreadable header
// stop the run naming file and record. Writes m.wave.nfreq, ndir, nnest, aznest, freq.
void WAVE_SPECTRUM_HEADER(WaveModel& m);

// Looks through every record of the spectrum file once, before the first step, with
// a reader of its own (the step reads are not moved): a wind speed or an energy
// density that no sea has stops the run naming file, record and value, and so does a
// spectrum file (not nested input) that ends before its first record is complete (no
// waves to run). Otherwise the
// scan ends quietly where the step reads would end or fail (end of file, an item that
// is not a number), which they report themselves. Reads m.wave (specin's name, ibnd,
// nnest, nfreq, ndir).
void wave_check_spectrum_records(WaveModel& m);

// Reads the next record of the pass: the header line (istamp, wspd, wdir, fpk, wlev)
// and the nfreq x ndir energy matrix into spec, and writes "Wave Input Index =".
// In run mode 3 the end of the file rewinds it once and serves the first record again
// (istamp raised by itms - 1). A value that is not a number stops the run naming file
// and record. The second pass of a two-pass step looks along the reversed axis (wdir
// back in degrees, minus 180): with "wave.spc" it reads its record there ("Wave Spc
// Input Index ="; a header that cannot be read keeps the previous values); without it
// the pass is calm input (|wdir| < 120 or a wind file) or computes nothing (qwork,
// wperiod, wdirec cleared, imod 2, dwt the depth turned by 180 degrees plus wlev, dxm
// and dym reversed). Reads m.wave options, itms, iprpw; writes the record members of m.wave.
SpectrumRead WAVE_READ_SPECTRUM(WaveModel& m);

}  // namespace hov
