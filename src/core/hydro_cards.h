// The general and hydrodynamic cards of the card file: defaults, the topic
// reader and the start date.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/card_help.h"
#include "platform/arrays.h"

namespace hov {

struct Model;

// Gives every general and hydrodynamic setting its default (m.flow's settings
// and the clock and time-step settings of m.run) before the card file is read.
void HYDRO_DEFAULTS(Model& m);

// Topic reader of the general and hydrodynamic cards. Sets foundcard true when
// the word is one of its cards and then reads the card's values from its line
// of the card file (m.run.cards); otherwise sets foundcard false and reads
// nothing. A missing or unreadable value, or a value the card refuses, stops
// the run with an input error naming card, line and file.
void READ_HYDRO_CARD(Model& m, std::string& cardname, bool& foundcard);

// After the card loop: the start date from the last STARTING_JDATE and
// STARTING_JDATE_HOUR cards (hour 0 without the hour card), whatever their
// order: iyr, imonth, iday, ihour, cumdays, reftime, jhour0 and jhouryear.
// Without STARTING_JDATE nothing is computed; the hour card alone is an error.
void finish_hydro_cards(Model& m);

// A run with nothing to run stops before its first step: the run ends at
// DURATION_RUN (m.run.stimet), and a run whose clock (m.run.timesec) is already
// there or past it would make no step, write no output and no hot-start file.
// `start` names the start and its time ("the cold start at 0 h", "the hot start
// from <file> at 1.5 h"). The error names DURATION_RUN, its value (and line), or
// that the card file has none, and the start; the run stops with exit status 1.
void require_time_to_run(Model& m, const std::string& start);

// The start date from a two-digit year (00-69 are 2000-2069, 70-99 are
// 1970-1999) and a day of the year (1..365, 366 in a leap year; the caller
// checks the range). Out: year the full year, month and day the date, cumdays
// the day of the year at the end of each month, julian the Julian date of the
// start (hour whole hours after midnight).
void YDAY_TO_JULIAN(int& year, int& month, int& day, int hour, FixedArray1<int, 12>& cumdays, double& julian);

// The full year of a two-digit year (00-69 are 2000-2069, 70-99 are 1970-1999),
// and whether a year is a leap year.
int full_year(int yy);
bool is_leap_year(int year);

// The general and hydrodynamic cards as the card reference lists them.
std::vector<CardEntry> hydro_card_entries();

}  // namespace hov
