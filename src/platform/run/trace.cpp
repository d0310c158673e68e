// Each line is flushed at once, so a run that is killed still leaves what it did.
#include "platform/run/trace.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "guard/output_file.h"
#include "platform/run/clock.h"
#include "platform/run/runtime.h"

namespace {
FILE* g_trace = nullptr;
std::string g_path;

// A trace that lost a line is worth nothing from there on: it is closed,
// and the loss reported.
void trace_failed(int error) {
    std::fclose(g_trace);
    g_trace = nullptr;
    platform_output_failed("--trace: cannot write " + g_path + ": " + std::strerror(error));
}
}  // namespace

bool trace_open(const std::string& path, std::string* problem) {
    trace_close();
    std::string why;
    g_trace = open_output_stream(path, &why);
    g_path = path;
    if (!g_trace && problem) *problem = why;
    return g_trace != nullptr;
}

void trace_close() {
    if (!g_trace) return;
    FILE* f = g_trace;
    g_trace = nullptr;
    if (std::fclose(f) != 0) platform_output_failed("--trace: cannot write " + g_path + ": " + std::strerror(errno));
}

void trace_event(const char* format, ...) {
    if (!g_trace) return;
    std::fprintf(g_trace, "%ld ", static_cast<long>(clock_now_ms()));
    va_list args;
    va_start(args, format);
    std::vfprintf(g_trace, format, args);
    va_end(args);
    std::fputc('\n', g_trace);
    if (std::fflush(g_trace) != 0 || std::ferror(g_trace)) trace_failed(errno);
}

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
