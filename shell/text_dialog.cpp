#include "shell/text_dialog.h"

// Not built yet: the text entry dialog; it cancels at once.
char* get_string(const char*, const char*, int, const char*) { return const_cast<char*>(cancel_sentinel); }
