#include "progress/practice.h"

#include <unistd.h>

#include <cerrno>

#include "platform/run/options.h"
#include "progress/children.h"
#include "progress/progress_file.h"

namespace {

std::string g_dir;
std::string g_child;  // whose record the draws are weighed by
int g_on = -1;        // -1 until looked up in this data directory
bool g_loaded = false;
std::vector<answer> g_record;

// The state of the run's data directory (tests change it between runs).
void look_here() {
    if (g_dir == options().data_dir && g_child == child_playing() && g_on >= 0) return;
    g_dir = options().data_dir;
    g_child = child_playing();
    g_on = access(progress_path(g_dir, PRACTICE_ON_FILE).c_str(), F_OK) == 0 ? 1 : 0;
    g_loaded = false;
    g_record.clear();
}

}  // namespace

bool practice_on() {
    if (options().practice) return true;
    look_here();
    return g_on == 1;
}

bool practice_toggle() {
    look_here();
    const bool on = !practice_on();
    g_on = on ? 1 : 0;
    const std::string path = progress_path(g_dir, PRACTICE_ON_FILE);
    if (!on) return unlink(path.c_str()) == 0 || errno == ENOENT;
    // Written whole and renamed into place, as the page keeps its files.
    std::string problem;
    return replace_file(path,
                        "While this file is here, the question games of VOXAMELO for NUMBERS ask more often\n"
                        "what the child finds hard. Remove it, or press H on the adult page, to stop.\n",
                        &problem);
}

const std::vector<answer>& practice_record() {
    look_here();
    if (!g_loaded) {
        g_record = progress_read(g_dir, record_file_of(g_child));
        g_loaded = true;
    }
    return g_record;
}

void practice_note(const answer& a) {
    look_here();
    if (!g_loaded) return;  // read with the file when first asked for
    if (g_record.size() >= static_cast<size_t>(PROGRESS_LIMIT))
        g_record.erase(g_record.begin(), g_record.begin() + PROGRESS_DROP);
    g_record.push_back(a);
}

void practice_forget() {
    g_record.clear();
    g_loaded = false;
}
