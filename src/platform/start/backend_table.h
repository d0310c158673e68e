// The backends this build has, by name, and the choice among them: the
// start's, above every backend (the table is made by the build from the
// backend folders it compiles).
#pragma once
#include "platform/backends/backend.h"

struct backend_entry {
    const char* name;
    const backend& (*get)();
};
// The first is the build's default.
extern const backend_entry backend_table[];
extern const int backend_count;
// The backend named name, or null when this build has none by that name.
const backend* find_backend(const char* name);
