#pragma once
// Where the cut buffer (pulsora.tmp) and the undo file (pulundo.tmp) are kept: as files in the
// current directory, never through a symbolic link out of it, or, while a scratch_in_memory
// lives, in memory of its own. A batch run of the editor's operations (Flip X and Delete
// unselct go through the cut buffer) then leaves the user's two files as they were.
#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The two scratch files' names.
inline constexpr const char* cut_buffer_name = "pulsora.tmp";
inline constexpr const char* undo_file_name = "pulundo.tmp";

// While one lives, every read and write of the two scratch files goes to it; it starts empty,
// so nothing is read from the files either. The innermost of nested ones is used.
class scratch_in_memory {
public:
    scratch_in_memory();
    ~scratch_in_memory();
    scratch_in_memory(const scratch_in_memory&) = delete;
    scratch_in_memory& operator=(const scratch_in_memory&) = delete;

private:
    friend std::optional<std::vector<unsigned char>> read_scratch(const char* name, std::size_t limit);
    friend bool write_scratch(const char* name, std::span<const unsigned char> bytes, std::string& why);
    std::map<std::string, std::vector<unsigned char>, std::less<>> files;
    scratch_in_memory* outer;
};

// The first `limit` bytes of scratch file `name`, or nothing when it cannot be read.
std::optional<std::vector<unsigned char>> read_scratch(const char* name, std::size_t limit);
// Replaces scratch file `name` with `bytes`. False, with the reason in `why` and the old
// contents kept, when that is not possible.
bool write_scratch(const char* name, std::span<const unsigned char> bytes, std::string& why);
