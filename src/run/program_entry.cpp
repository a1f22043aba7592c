#include "run/program_entry.h"

#include "model.h"
#include "platform/fpcontrol.h"
#include "platform/threads.h"
#include "run/flow_driver.h"
#include "run/hooks.h"
#include "run/run_reports.h"
#include "run/startup.h"
#include "steering/wave_interpolation.h"
#include "wave/wave_model.h"

namespace hov {

int hov_main(Model& m, const std::vector<std::string>& args) {
  set_flush_to_zero();
  (void)threads::max_threads();  // starts the OpenMP run time
  threads::adapt();              // the first sample of the processors' use
  install_hooks(m);
  STARTUP(m, args);
  RUN_HEADER(m);
  warn_unused_coupling_cards(m);
  if (m.run.irunmode == RunMode::wave_alone) {
    // The wave model alone; it writes its messages into the diagnostics file. Its
    // steering interval is 3 h, held in seconds as on every other path.
    START_STAMP(m);
    m.run.dtsteer = 3.0f * 3600.0f;
    m.run.timesec = 0.0;
    m.out.coldstart = true;
    WaveModel wave{m.wave, m.io};
    HOV_WAVE(wave, wave_call(m, m.steer.ncycle, m.out.coldstart));
  } else {
    FLOW_DRIVER(m);
  }
  RUN_END(m);
  // Diagnostics lost on the way (a full disk, a file made read-only) make the
  // run's record incomplete: the run says so and does not end as a success.
  if (m.io.diag.failed()) {
    m.io.con.say("ERROR: The diagnostics file " + m.run.diagfile + " could not be written: " + m.io.diag.failure());
    return 1;
  }
  return 0;
}

}  // namespace hov
