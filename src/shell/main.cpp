/*
 * Starts the platform, then runs one of two programs, unless start-up returns 0 or more, which
 * becomes the exit status.
 */
#include "platform/options.h"
#include "platform/runtime.h"
#include "shell/startup.h"
#include "studio/voice_studio.h"

int main(int argc, char** argv) {
    int status = platform_start(argc, argv);
    if (status >= 0) return status;
    return platform_finish(options().voice_studio ? voice_studio() : voxamelo_main());
}
