#pragma once
// Writing a file so that a failure leaves the previous one as it was.
#include <span>
#include <string>

// Writes `bytes` beside the file `name`, then lets the new file take the old one's place.
// False, with the old file untouched, if any of it could not be written.
bool replace_file(const std::string& name, std::span<const unsigned char> bytes);
