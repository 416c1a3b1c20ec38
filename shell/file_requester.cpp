#include "shell/file_requester.h"

// Not built yet: the file requester; it cancels at once.
char* filerequester() { return nullptr; }
