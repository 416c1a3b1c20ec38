#pragma once
// Frequencies and times written for people: "2 MHz", "7812.5 Hz", "250 us".
#include <string>

std::string hertz_text(double hz);
std::string seconds_text(double seconds);
