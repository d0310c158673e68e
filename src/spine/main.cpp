/*
 * Starts the platform, then passes the result of the progress summary, the voice studio or the
 * program proper to platform_finish; a start status of zero or more ends the process at once
 * instead.
 */
#include "language/language.h"
#include "platform/run/options.h"
#include "platform/run/runtime.h"
#include "platform/start/start.h"
#include "progress/progress.h"
#include "settings/phone_file.h"
#include "spine/startup.h"
#include "studio/studio_files.h"
#include "studio/voice_studio.h"

int main(int argc, char** argv) {
    int status = platform_start(argc, argv);
    if (status >= 0) return status;
    // Ahead of the clean-up, so asking for the summary removes no temporaries.
    if (options().progress) return platform_finish(print_progress_summary());
    remove_stale_number_temporaries(options().data_dir);
    remove_stale_voice_temporaries(options().data_dir);
    start_language();
    return platform_finish(options().voice_studio ? voice_studio() : voxamelo_main());
}
