#pragma once
// Reading and replacing the files the editor keeps: WFM files, the cut buffer and the undo file.
// Neither waits on a FIFO or a device, and a failed replacement leaves the old file as it was.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

// What reading a file gave: its bytes, or why there are none ("not a regular file",
// "permission denied", "no such file or directory").
struct file_contents {
    std::vector<unsigned char> bytes;
    std::string problem;  // empty when the bytes were read
};

// The first `limit` bytes of `name`. A symbolic link is followed; anything but a regular file
// at its end is refused without being read.
file_contents read_regular_file(const std::string& name, std::size_t limit);

// Makes `bytes` the contents of the file `name`, or of the file a symbolic link there leads to.
// The new contents are written completely and synced in a new file beside it, which then
// takes its place with its mode and owner; a file with other hard links, or in a directory
// that cannot take a new file, is overwritten in place instead, with the space for the new
// bytes reserved first. False, with the reason in `why`, when the file cannot be written:
// the old contents then stay as they were. A symbolic link that another user planted in a
// sticky directory open to all (/tmp) is not followed, as the kernel would not follow it.
bool replace_file(const std::string& name, std::span<const unsigned char> bytes, std::string& why);

// As read_regular_file and replace_file, for the files a program keeps in its working
// directory: a symbolic link is followed only to a file in the same directory, so that neither
// reads nor writes, nor creates through a dangling link, a file anywhere else.
file_contents read_file_here(const std::string& name, std::size_t limit);
bool replace_file_here(const std::string& name, std::span<const unsigned char> bytes, std::string& why);
