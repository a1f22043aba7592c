// Interleaved lanes for passes whose items depend on earlier items (internal to
// src/solvers): a Gauss-Seidel sweep, where a cell reads the new values of its
// lower neighbours and the old values of its higher ones, and a triangular solve,
// where a row reads the finished values of the rows it depends on.
//
// A group covers kLanes consecutive segments of `seglen` items; at step t lane j
// handles item first + j·seglen + t − delay(j). For every coupled pair q < p in
// different lanes the delays make q come at a strictly earlier step than p, so p
// sees q's new value and q sees p's old one, exactly as in a pass in item order,
// and the items of one step are independent of each other.
#pragma once

#include <algorithm>
#include <climits>

#include "solvers/state.h"

namespace hov::solvers {

// Lanes per group: the most a LaneGroup holds and the default. A pass may use
// fewer (Lanes below): more lanes overlap more chains on one processor, fewer
// lanes read fewer memory streams at once, which matters when every processor
// of the machine is sweeping.
constexpr int kLanes = 4;

// The group of the segments starting at `first` (items before `end`). deps(x, fn)
// calls fn(y) for every item y coupled to x. With kBothWays the couplings of both
// items of a pair are followed (a neighbour table that may not be symmetric);
// without it each item lists the earlier items it depends on.
template <bool kBothWays, int Lanes = kLanes, class Deps>
LaneGroup make_lane_group(int first, int seglen, int end, const Deps& deps) {
  static_assert(Lanes >= 1 && Lanes <= kLanes);
  LaneGroup grp;
  grp.first = first;
  grp.seglen = seglen;
  const int last = std::min(end, first + Lanes * seglen);
  grp.last = last;
  const auto lane = [&](int c) { return c >= first && c < last ? (c - first) / seglen : -1; };
  for (int j = 1; j < Lanes; ++j) {
    const int sj = first + j * seglen;
    if (sj >= last) break;
    int d = 0;
    const auto constrain = [&](int q, int lq, int p) {
      d = std::max(d, grp.delay[static_cast<std::size_t>(lq)] + (q - (first + lq * seglen)) - (p - sj) + 1);
    };
    for (int x = kBothWays ? first : sj; x < std::min(last, sj + seglen); ++x) {
      const int lx = lane(x);
      deps(x, [&](int y) {
        const int ly = lane(y);
        if (lx == j && ly >= 0 && ly < j) {
          constrain(y, ly, x);
        } else if (kBothWays && lx < j && ly == j) {
          constrain(x, lx, y);
        }
      });
    }
    grp.delay[static_cast<std::size_t>(j)] = d;
  }
  return grp;
}

// The steps of a group of `Lanes` lanes: lane j starts at item s[j] with len[j]
// items and waits d[j] steps; the group runs steps 0..tend-1, and in steps
// tlo..thi-1 every lane is inside its segment (none when thi <= tlo).
template <int Lanes>
struct LaneSteps {
  int s[Lanes], len[Lanes], d[Lanes];
  int tend = 0, tlo = 0, thi = INT_MAX;
  explicit LaneSteps(const LaneGroup& grp) {
    for (int j = 0; j < Lanes; ++j) {
      s[j] = grp.first + j * grp.seglen;
      len[j] = std::clamp(grp.last - s[j], 0, grp.seglen);
      d[j] = grp.delay[static_cast<std::size_t>(j)];
      tend = std::max(tend, len[j] + d[j]);
      tlo = std::max(tlo, d[j]);
      thi = std::min(thi, len[j] > 0 ? len[j] + d[j] : 0);
    }
  }
  // f(item) for the items of step t, in lane order.
  template <class F>
  void step(int t, const F& f) const {
    for (int j = 0; j < Lanes; ++j) {
      const int o = t - d[j];
      if (o >= 0 && o < len[j]) f(s[j] + o);
    }
  }
};

// Calls f(item) for the items of the group in lane order, and f4(items) with the
// Lanes items of a step while every lane is inside its segment. Lanes must be the
// count the group was made with.
template <int Lanes = kLanes, class F, class F4>
inline void run_lane_group(const LaneGroup& grp, const F& f, const F4& f4) {
  const LaneSteps<Lanes> ls(grp);
  if (ls.thi <= ls.tlo) {
    for (int t = 0; t < ls.tend; ++t) ls.step(t, f);
    return;
  }
  for (int t = 0; t < ls.tlo; ++t) ls.step(t, f);
  int item[Lanes];
  for (int t = ls.tlo; t < ls.thi; ++t) {
    for (int j = 0; j < Lanes; ++j) item[j] = ls.s[j] + t - ls.d[j];
    f4(item);
  }
  for (int t = ls.thi; t < ls.tend; ++t) ls.step(t, f);
}

// The same with the items of a full step handed to f one by one.
template <int Lanes = kLanes, class F>
inline void run_lane_group(const LaneGroup& grp, const F& f) {
  run_lane_group<Lanes>(grp, f, [&f](const int* item) {
#pragma GCC unroll 4
    for (int j = 0; j < Lanes; ++j) f(item[j]);
  });
}

}  // namespace hov::solvers
