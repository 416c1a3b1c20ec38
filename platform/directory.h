#pragma once
// The directory search: ordinary files of the current directory (no directories, no hidden
// dot-files) whose names match a "*"/"?" pattern without regard to letter case. Names longer
// than 12 characters are skipped; names come in alphabetical order, letter case ignored.

struct ffblk {
    char ff_name[13];
    long ff_fsize;
    int next_index;  // position of the search in its name list
};

// Both return 0 when a name was found, -1 when there are no (more) names.
int findfirst(const char* pattern, ffblk* block, int attrib);
int findnext(ffblk* block);
