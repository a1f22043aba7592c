/*
 * Builds the sediment part of a failure report as text, reading the model without changing it.
 * Each report_pair call adds a label and its values to one list, so the call order is the report
 * order. The grain-size mode picks one of two sequences after a shared first pair.
 */
#include "sediment/sediment_failure_report.h"

#include "hydro/failure_report.h"
#include "model.h"

namespace hov {

std::vector<std::string> sediment_failure_lines(const Model& m, int i) {
  const SedimentState& s = m.sed;
  std::vector<std::string> out;
  report_pair(out, "alphat(i),dz(i)", FreeLine().of(s.alphat, i).of(s.dz, i));
  if (s.singlesize) {
    report_pair(out, "wsfall(1),varsigma(i,ks),Sb(i,1)",
                FreeLine().of(s.wsfall, 1).of(s.varsigma, i, 1).of(s.Sb, i, 1));
    report_pair(out, "btk(i,1),btk1(i,1)", FreeLine().of(s.btk, i, 1).of(s.btk1, i, 1));
    report_pair(out, "CtstarP(i,1),Ctkstar(i,1)", FreeLine().of(s.CtstarP, i, 1).of(s.Ctkstar, i, 1));
    report_pair(out, "Ctk(i,1),Ctk1(i,1)", FreeLine().of(s.Ctk, i, 1).of(s.Ctk1, i, 1));
    return out;
  }
  // Serves arrays indexed (cell, class): with nsed = 3, classes(s.Sb) collects Sb(i,1), Sb(i,2)
  // and Sb(i,3) in that order.
  const auto classes = [&](const Array2<float>& a) {
    FreeLine l;
    for (int ks = 1; ks <= s.nsed; ++ks) l.of(a, i, ks);
    return l;
  };
  FreeLine fall, pb;
  // These two don't fit the lambda: wsfall has no cell index, and pbk needs a third index, fixed
  // here at the surface layer, 1.
  for (int ks = 1; ks <= s.nsed; ++ks) {
    fall.of(s.wsfall, ks);
    pb.of(s.pbk, i, ks, 1);
  }
  report_pair(out, "(dzk(i,ks),ks=1,nsed)", classes(s.dzk));
  report_pair(out, "(wsfall(ks),ks=1,nsed)", fall);
  report_pair(out, "(Sb(i,ks),ks=1,nsed)", classes(s.Sb));
  report_pair(out, "(varsigma(i,ks),ks=1,nsed)", classes(s.varsigma));
  report_pair(out, "(CtstarP(i,ks),ks=1,nsed)", classes(s.CtstarP));
  report_pair(out, "(btk(i,ks),ks=1,nsed)", classes(s.btk));
  report_pair(out, "(btk1(i,ks),ks=1,nsed)", classes(s.btk1));
  report_pair(out, "(Ctk(i,ks),ks=1,nsed)", classes(s.Ctk));
  report_pair(out, "(Ctk1(i,ks),ks=1,nsed)", classes(s.Ctk1));
  report_pair(out, "(pbk(i,ks,1),ks=1,nsed)", pb);
  report_pair(out, "(pbk1(i,ks),ks=1,nsed)", classes(s.pbk1));
  // The set-up sizes db and db1 in its multiple-size path, hence their place in this branch.
  report_pair(out, "db(i,1),db1(i,1),dbmin0(i)", FreeLine().of(s.db, i, 1).of(s.db1, i, 1).of(s.dbmin0, i));
  return out;
}

}  // namespace hov
