// The wave model's output files: their set-up (cycle counters, the text channels and
// their headers) and the entries of the per-step outputs.
#pragma once

#include <string>

namespace hov {

struct WaveModel;

// The text outputs of a pass: final fields, field files, set-up exchange, spectra at
// output cells, selected heights, nest output and the values at a point set
// (wave_step_output.cpp).
void WAVE_STEP_OUTPUT(WaveModel& m);
// Appends the step's wave fields to the wave data file xmdfname (wave_data_file.cpp).
// lsediment is the caller's sediment switch: a steered run whose flow moves the bed
// writes the depth it was given too ("Depth").
void WAVE_XMDF_OUT(WaveModel& m, bool lsediment);

// Set-up: the wind cycle counter "wind1.dat" (when a wind file was found), the
// field-output switch of a "swsteer" cycle, and the output-cell channels ("spec.out",
// "selhts.out") and the wave field file. Reads m.wave.iwindf, simname, kout, ixmdf,
// names, workdir; writes ncycwind, ixmdf, obsout, selhtsout, wavfldout, "wind1.dat".
void wave_open_cell_outputs(WaveModel& m);
// Set-up, after the depth grid: the field-file headers (ni, nj, dxw), the breaking,
// total/swell/sea, radiation-stress and set-up field files (ixmdf <= 0), the switches
// ibk := 2 (and irs := 1 in run mode 3), and the second spectrum file "wave.spc" with
// its counter "wave1.dat" (iview 1). Reads and writes m.wave options, isteer, ncycsw,
// iwet, lwavspc, spc2in and the channels.
void wave_open_field_outputs(WaveModel& m);
// Set-up, after the spectrum header: the header of "spec.out", the steering restart
// (run mode 3, hot start: the spectrum input of the call.continued wave runs a continued
// run made, else of int(timesec / dtsteer) wave runs, passed over as those runs read it,
// wave_skip_spectra) and the nest output ("nest.out", and "nst.dat" of a steering
// chain). Reads m.wave, m.wave.call (ncycle, coldstart, continued, timesec, dtsteer);
// writes the channels, inst and the spectrum readers.
void wave_output_headers(WaveModel& m);

// True when the ".sim" name ends in `text` just before its four-character extension;
// with `after_separator` the text must follow a folder separator ("/" or "\").
bool sim_name_ends_in(const std::string& simname, const std::string& text, bool after_separator);

// The file name of a fixed-name or default output in the working folder (m.wave.workdir)
// unless the name holds a folder of its own.
std::string wave_work_name(const WaveModel& m, const std::string& name);

}  // namespace hov
