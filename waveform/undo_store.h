#pragma once
// The one-level undo store pulundo.tmp: samples 0 to 32699, one byte each, nothing else. It is
// kept where the scratch store says. dataclass::undo takes a snapshot there while undo_mode is
// set, dataclass::undo_button restores it.
#include <string>

class dataclass;

// 1: the undo store is enabled (the editor's "/u" switch); Quit sets it too.
extern int undo_mode;

// Takes the snapshot whatever undo_mode says. False, with the reason in `why`, if it could not
// be written; an older snapshot then stays.
bool write_undo_snapshot(const dataclass& d, std::string& why);
