// Each line is flushed at once, so a run that is killed still leaves what it did.
#include "platform/trace.h"

#include <cstdarg>
#include <cstdio>

#include "platform/clock.h"

namespace {
FILE* g_trace = nullptr;
}

bool trace_open(const std::string& path) {
    // Closes an earlier trace first, so its handle is not lost. Mode "w" then empties an existing
    // file, and a failed open leaves tracing off.
    trace_close();
    g_trace = std::fopen(path.c_str(), "w");
    return g_trace != nullptr;
}

void trace_close() {
    if (g_trace) std::fclose(g_trace);
    g_trace = nullptr;
}

bool trace_enabled() { return g_trace != nullptr; }

void trace_event(const char* format, ...) {
    // With no trace open, neither the clock is read nor the arguments formatted.
    if (!g_trace) return;
    std::fprintf(g_trace, "%ld ", static_cast<long>(clock_now_ms()));
    va_list args;
    va_start(args, format);
    std::vfprintf(g_trace, format, args);
    va_end(args);
    std::fputc('\n', g_trace);
    std::fflush(g_trace);
}

// Keeps text on one trace line. Byte 7 becomes the four characters \x07, while bytes from 128 up
// pass unchanged; reading them as unsigned keeps them out of the control range. The text must be
// non-null and end in a zero byte.
std::string trace_escape(const char* text) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        switch (*p) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (*p < 32 || *p == 127) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", *p);
                out += hex;
            } else {
                out += static_cast<char>(*p);
            }
        }
    }
    return out;
}
