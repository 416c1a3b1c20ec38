#pragma once
// The parts of the screen drawn since the hosts last showed it, as a few rectangles, so that a
// stroke that changes four columns costs four columns to show, not the whole frame.
#include <array>
#include <span>

// Corners included, on the screen.
struct screen_rect {
    int left, top, right, bottom;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

class changed_region {
public:
    static constexpr int capacity = 8;
    // Takes in a rectangle already clipped to the screen. Rectangles that cost no more shown as
    // one than as two are joined, and when the list is full the new one joins the rectangle it
    // grows least, so the list stays short and covers everything added.
    void add(screen_rect r);
    bool empty() const { return count == 0; }
    std::span<const screen_rect> rects() const { return {list.data(), static_cast<size_t>(count)}; }

private:
    void remove(int i) { list[i] = list[--count]; }
    std::array<screen_rect, capacity> list{};
    int count = 0;
};
