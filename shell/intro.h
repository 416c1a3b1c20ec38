#pragma once

// The intro screen; returns after one complete mouse click.
void intro();
