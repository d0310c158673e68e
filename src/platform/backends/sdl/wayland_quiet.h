// Keeps the Wayland client library's complaint off standard error where no
// Wayland display can be reached ("error: XDG_RUNTIME_DIR is invalid or not
// set in the environment." when SDL tries it on a machine without one): the
// program's own line says all there is to say.
#pragma once

// Call before SDL's video starts; does nothing where a Wayland display could
// be reached, so real trouble with a real one is still reported.
void quiet_wayland_without_display();
