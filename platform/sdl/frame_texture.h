#pragma once
#include <SDL.h>
#include <cstdint>

#include "platform/graphics.h"

// Converts the indexed frame into 32-bit ARGB pixels, `pitch` bytes a row.
void convert_frame(const frame& indexed, std::uint32_t* pixels, int pitch);
// Converts the frame straight into a streaming ARGB8888 texture.
bool upload_frame(SDL_Texture* texture, const frame& indexed);
