// One scan of the command buttons against the latest poll.
#include "shell/command_panel.h"

#include "platform/graphics.h"
#include "toolkit/mymouse.h"
#include "toolkit/screen_services.h"

// Scans on after a press, so if several buttons return 93 the highest index wins.
int buttons_check(button* buttonarray, int numtocheck) {
    int waspressed = -1, notpressed = 0;
    update_help_line_report();
    for (int n = 0; n < numtocheck; ++n) {
        const int r = buttonarray[n].mouseover();
        if (r == 93) waspressed = n;
        if (r == 0) ++notpressed;
    }
    // Blanks the help line once no button reports anything; setting blanked stops later scans from
    // repainting it.
    if (notpressed == numtocheck && blanked == 0 && !help_line_report_stands()) {
        hidden_cursor hidden;
        setfillstyle(SOLID_FILL, YELLOW);
        bar(0, 468, 640, 480);
        blanked = 1;
    }
    return waspressed;
}
