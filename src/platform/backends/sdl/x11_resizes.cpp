// Apart from the rest of the backend: Xlib's inner header defines macros
// (min, max) that the standard library's headers cannot live with.
#include "platform/backends/sdl/x11_resizes.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

namespace {

using wire_to_event = Bool (*)(Display*, XEvent*, xEvent*);

// The events a storm of resizes brings by the thousand, most of which SDL
// answers with questions to the server: the window's new size and place, its
// exposures, and (with no window manager, where the focus follows the
// pointer) the pointer and the focus crossing its edge as it moves, each
// followed by the keyboard's state. Of each kind only the last matters.
constexpr int joined[] = {ConfigureNotify, Expose, EnterNotify, LeaveNotify, FocusIn, FocusOut, KeymapNotify};
// How far into the queue one is looked for: the joining keeps it short, and
// a queue long with other events costs no more than this a step.
constexpr int looked_at = 64;
wire_to_event xlib_own[LASTEvent] = {};  // Xlib's conversion of each
Window storm_window = 0;

int kind_of(int type) {
    switch (type) {
    case LeaveNotify: return EnterNotify;
    case FocusOut: return FocusIn;
    default: return type;
    }
}

// Whether the event concerns the window (the keyboard's state names none).
bool of_window(const XEvent& e) { return e.type == KeymapNotify || e.xany.window == storm_window; }

// Called by Xlib, with the display locked, as each of those events is read:
// one for the window takes the place of one of its kind still waiting in the
// queue, unhandled, instead of queueing behind it.
Bool join_waiting(Display* display, XEvent* event, xEvent* wire) {
    const int type = wire->u.u.type & 0x7F;
    const Bool keep = xlib_own[type](display, event, wire);
    if (!keep || !of_window(*event)) return keep;
    int looked = 0;
    for (_XQEvent* queued = display->head; queued && looked < looked_at; queued = queued->next, ++looked) {
        if (kind_of(queued->event.type) == kind_of(event->type) && of_window(queued->event) &&
            queued->event.xany.send_event == event->xany.send_event) {
            queued->event = *event;
            return False;
        }
    }
    return True;
}

}  // namespace

void coalesce_window_resizes(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    storm_window = info.info.x11.window;
    for (int type : joined) xlib_own[type] = XESetWireToEvent(info.info.x11.display, type, join_waiting);
}
