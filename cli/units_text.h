#pragma once
// Frequencies and times written for people: "2 MHz", "7812.5 Hz", "250 us"; and plain
// numbers in the shortest form that reads back the same: "0.1", "1e+308".
#include <string>

std::string number_text(double value);

std::string hertz_text(double hz);
std::string seconds_text(double seconds);
