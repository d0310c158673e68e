/*
 * Times each answer, dates it and hands it to two keepers: the practice record in memory and the
 * answer file on disk. Recording and its switch go through log_here, which ties the cached state
 * to the current data directory and child. progress_question_put has to run before
 * progress_record_answer, since the time taken is counted from it. progress_answers reads the file
 * afresh on each call.
 */
#include "progress/progress.h"

#include <cstdio>
#include <cstdlib>

#include "guard/standard_streams.h"
#include "platform/console/console.h"
#include "platform/run/options.h"
#include "platform/run/runtime.h"
#include "progress/children.h"
#include "progress/number_report.h"
#include "progress/practice.h"
#include "progress/progress_file.h"

namespace {

constexpr int esc = 27;

progress_log g_log;
int g_recording = -1;  // -1 until looked up in this data directory
long g_put_at = 0;
bool g_have_origin = false;
std::time_t g_origin = 0;

// The log of the run's data directory (tests change it between runs).
progress_log& log_here() {
    // A change of child counts like a change of directory: the old log's line count and problem
    // belong to another file.
    if (g_log.dir != options().data_dir || g_log.file != record_file_of(child_playing()) || g_recording < 0) {
        g_log = progress_log{};
        g_log.dir = options().data_dir;
        g_log.file = record_file_of(child_playing());
        g_recording = progress_recording_on(g_log.dir) ? 1 : 0;
    }
    return g_log;
}

}  // namespace

std::time_t progress_now() {
    if (!options().headless) return std::time(nullptr);
    if (!g_have_origin) {
        // Taking off the virtual time already run puts the origin at the clock's zero: first asked
        // at 5000 ms, it is the wall time less 5 s.
        g_origin = std::time(nullptr) - timer_ms() / 1000;
        g_have_origin = true;
    }
    return g_origin + timer_ms() / 1000;
}

void progress_question_put() { g_put_at = timer_ms(); }

void progress_record_answer(question_game game, int first, int second, int expected, int key, bool right) {
    if (key == esc) return;
    progress_log& log = log_here();
    // With recording off but practice on, the answer still goes to practice_note, but not to the
    // file.
    if (g_recording != 1 && !practice_on()) return;
    answer a;
    a.when = progress_now();
    a.game = game;
    a.first = static_cast<int8_t>(first);
    a.second = static_cast<int8_t>(second);
    a.expected = static_cast<int8_t>(expected);
    a.pressed = pressed_as_kept(key);
    a.right = right;
    const long ms = timer_ms() - g_put_at;
    a.milliseconds = static_cast<int32_t>(ms < 0 ? 0 : ms);
    practice_note(a);
    if (g_recording == 1) progress_append(log, a);
}

bool progress_recording() {
    log_here();
    return g_recording == 1;
}

bool progress_toggle_recording() {
    progress_log& log = log_here();
    const bool on = g_recording != 1;
    g_recording = on ? 1 : 0;
    return progress_set_recording(log, on);
}

bool progress_erase_record() {
    // Otherwise the draws would go on weighing the erased answers from memory.
    practice_forget();
    return progress_erase(log_here());
}

std::vector<answer> progress_answers() { return progress_read(options().data_dir, record_file_of(child_playing())); }

std::string progress_file_path() {
    const std::string path = progress_path(options().data_dir, record_file_of(child_playing()).c_str());
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return path;
    std::string prefix = home;
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    // The added slash keeps out a folder whose name only begins alike: with HOME /home/ann,
    // /home/anna/x stays whole and /home/ann/x becomes ~/x. A HOME of / shortens nothing.
    if (prefix.size() > 1 && path.compare(0, prefix.size() + 1, prefix + "/") == 0)
        return "~" + path.substr(prefix.size());
    return path;
}

const std::string& progress_problem() { return log_here().problem; }

int print_progress_summary() {
    const std::string text = options().csv ? report_csv(report_numbers(progress_answers(), std::time(nullptr)))
                                           : summary_text(summarize(progress_answers(), std::time(nullptr)),
                                                          progress_file_path(), progress_recording());
    std::string why;
    if (write_standard_output(text, &why)) return 0;
    std::fprintf(stderr, "voxamelo: --progress: cannot write the record to standard output: %s\n", why.c_str());
    return output_failed_status;
}
