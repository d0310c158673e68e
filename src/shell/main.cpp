#include "platform/runtime.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    int status = platform_start(argc, argv);
    if (status >= 0) return status;
    return platform_finish(voxamelo_main());
}
