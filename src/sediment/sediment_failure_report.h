// The sediment block of the report on a cell whose sediment transport equation
// failed to solve.
#pragma once

#include <string>
#include <vector>

namespace hov {

struct Model;

// The lines of the sediment block on active cell i (the flow's failure report,
// SOLVER_FAILURE_REPORT, writes them after its flow block for equation 4; the hook
// m.hydro.sediment_failure_lines). Label lines and lines of the cell's values in
// free format (FreeLine), a field that is not allocated left out of its line:
//   alphat(i),dz(i)
// single size: wsfall(1),varsigma(i,ks),Sb(i,1) / btk(i,1),btk1(i,1) /
//   CtstarP(i,1),Ctkstar(i,1) / Ctk(i,1),Ctk1(i,1)
// several sizes, each over ks = 1..nsed: dzk, wsfall, Sb, varsigma, CtstarP, btk, btk1,
//   Ctk, Ctk1, pbk(i,ks,1), pbk1; then db(i,1),db1(i,1),dbmin0(i).
// Reads m.sed.
std::vector<std::string> sediment_failure_lines(const Model& m, int i);

}  // namespace hov
