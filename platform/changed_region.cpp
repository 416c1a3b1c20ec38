#include "platform/changed_region.h"

#include <algorithm>
#include <limits>

namespace {

long long area(const screen_rect& r) { return static_cast<long long>(r.width()) * r.height(); }

screen_rect joined(const screen_rect& a, const screen_rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool contains(const screen_rect& outer, const screen_rect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// Two rectangles are worth one when the one has no more pixels than the two together:
// neighbouring columns of a stroke, a rectangle drawn over another.
bool worth_joining(const screen_rect& a, const screen_rect& b) { return area(joined(a, b)) <= area(a) + area(b); }

}  // namespace

void changed_region::add(screen_rect r) {
    for (int i = 0; i < count;) {
        if (contains(list[i], r)) return;
        if (worth_joining(list[i], r)) {
            // The larger rectangle may now be worth joining with one passed over before.
            r = joined(list[i], r);
            remove(i);
            i = 0;
        } else {
            ++i;
        }
    }
    if (count == capacity) {
        int best = 0;
        long long least_growth = std::numeric_limits<long long>::max();
        for (int i = 0; i < count; ++i) {
            const long long growth = area(joined(list[i], r)) - area(list[i]);
            if (growth < least_growth) least_growth = growth, best = i;
        }
        r = joined(list[best], r);
        remove(best);
        add(r);
        return;
    }
    list[count++] = r;
}
