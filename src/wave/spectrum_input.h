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
// waves to run). Otherwise the scan ends quietly where the step reads would end or fail
// (end of file, an item that is not a number), which they report themselves. Records
// (nested input: cycles) whose energy densities are all 0, which run as calm input, are
// warned of once (console and diagnostics file), naming the file, their number and the
// first five by record, stamp and line. Reads m.wave (specin's name, ibnd, nnest, nfreq,
// ndir).
void wave_check_spectrum_records(WaveModel& m);

// Reads the next record of the pass: the header line (istamp, wspd, wdir, fpk, wlev)
// and the nfreq x ndir energy matrix into spec, and writes "Wave Input Index =".
// In run mode 3 the end of the file at the start of a record rewinds it and serves the
// first record again (istamp raised by itms - 1). A value that is not a number stops the
// run naming file and record. The end of the input elsewhere (inside a record, nested
// input or "wave.spc" run out) stops a run-mode-3 run, naming the file, the record and
// the wave run (every wave run needs a spectrum); in run mode 1 it ends the run (inside
// a record with the message, and m.wave.input_end names the record). The second pass of
// a two-pass step looks along the reversed axis (wdir
// back in degrees, minus 180): with "wave.spc" it reads its record there ("Wave Spc
// Input Index ="; a header that cannot be read keeps the previous values); without it
// the pass is calm input (|wdir| < 120 or a wind file) or computes nothing (qwork,
// wperiod, wdirec cleared, imod 2, dwt the depth turned by 180 degrees plus wlev, dxm
// and dym reversed). Reads m.wave options, itms, iprpw; writes the record members of
// m.wave and where the input stands (specrec, spechead, spc2rec, input_end).
SpectrumRead WAVE_READ_SPECTRUM(WaveModel& m);

// The steering restart (run mode 3): passes over the spectrum input of the first `runs`
// wave runs as those runs read it, so that the next step takes the record the
// uninterrupted run takes: each run's record of the spectrum file by the steps' rules
// (the reset at the end of a plain file included; with nested input its cycle) and,
// in two-pass steps, its record of "wave.spc"; quietly. An end of the input that the
// steps would meet stops the run as there. Reads and writes m.wave (the readers, the
// record members, where the input stands; itms as it was).
void wave_skip_spectra(WaveModel& m, int runs);

}  // namespace hov
