#pragma once

// What get_string returns when the user cancels.
constexpr const char* cancel_sentinel = "~~~~~";

// Asks for one line of at most `max_string_length` characters, starting from `old_string`.
// Returns the text (valid until the next call) or the cancel sentinel.
char* get_string(const char* title, const char* prompt, int max_string_length, const char* old_string);
