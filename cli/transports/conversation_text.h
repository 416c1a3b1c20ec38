#pragma once
// Bytes of a conversation as one line of text for the dry-run record and the trace: commands
// as written, an IEEE 488.2 block as `#<length> <N bytes: first codes>`, and raw binary from its
// first non-text byte to the end as `<N bytes: first codes>`.
#include <string>
#include <string_view>

std::string conversation_text(std::string_view bytes);

// The bytes of a block, as conversation_text shows them: `#<length> <N bytes: first codes>`.
std::string block_text(std::string_view block);
