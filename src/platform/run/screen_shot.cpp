/*
 * Writes the current surface as a numbered PNG in the chosen folder and notes it in the trace, or
 * reports the failure through platform_output_failed, which may end the run.
 */
#include "platform/run/screen_shot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/run/options.h"
#include "platform/run/runtime.h"
#include "platform/run/trace.h"
#include "platform/surface/png_writer.h"
#include "platform/surface/surface.h"

namespace {
int shots_taken = 0;
}

void take_screen_shot() {
    const std::string& dir = options().shots_dir;
    if (dir.empty()) return;
    surface_view view = surface_current();
    if (view.width <= 0 || view.height <= 0) return;
    char name[32];
    // Counted before the write: the first is 0001.png, and a failed one still uses up its number.
    std::snprintf(name, sizeof name, "%04d.png", ++shots_taken);
    const std::string path = dir + "/" + name;
    std::string problem;
    if (write_png(path.c_str(), view, &problem)) {
        trace_event("shot %s", name);
    } else {
        // Kept at once, as building the message could change errno.
        const int error = errno;
        platform_output_failed("--shots: cannot write " + path + ": " +
                               (problem.empty() ? std::strerror(error) : problem));
    }
}
