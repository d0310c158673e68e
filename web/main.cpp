// The program in a browser page. The voice studio records from a microphone
// and stays on the desktop.
#include <sys/stat.h>

#include <cstdlib>

#include "language/language.h"
#include "platform/run/options.h"
#include "platform/run/runtime.h"
#include "platform/start/start.h"
#include "spine/startup.h"

int main(int argc, char** argv) {
    // The browser's file system starts with a umask of 0777, which would make
    // phone.no unwritable on the next visit; a page inherits none, so the
    // usual one.
    umask(022);
    int status = platform_start(argc, argv);
    // The page learns of the end from exit, also when main itself returns
    // (main was unwound long before, at the program's first sleep).
    if (status >= 0) std::exit(status);
    start_language();  // the browser's languages arrive as LANGUAGE (page.js)
    std::exit(platform_finish(voxamelo_main()));
}
