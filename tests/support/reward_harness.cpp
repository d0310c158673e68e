/*
 * Runs one routine in a forked child and carries everything it did back to the test through files.
 * run_reward makes the work directory and forks; child starts the platform, runs the body with
 * count_work hooked to every drawing operation, and writes its results, trace and screens there.
 * The parent waits for the child to end, reads those files into a reward_result and then deletes
 * the directory. Parent and child share no memory after the fork, so a new result needs both a
 * line written in child and a branch reading it in run_reward.
 */
#include "support/reward_harness.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/console/console.h"
#include "platform/input/key_queue.h"
#include "platform/run/clock.h"
#include "platform/run/runtime.h"
#include "platform/run/trace.h"
#include "platform/start/start.h"
#include "platform/surface/png_writer.h"
#include "platform/surface/surface.h"
#include "screen/display.h"
#include "state/program_state.h"
#include "support/platform_probe.h"
#include "support/run_program.h"

namespace {

// The tail served after a case's own draws: distinct, so the next value read
// tells how many were taken.
constexpr int tail_start = 1000;
// The tail runs from 1000 to 30999, so it stays inside the 15-bit range of a draw.
constexpr int tail_length = 30000;

// The drawing hook receives a pixel count and nothing else, so its state lives in these globals.
// They change in the child alone, which is why each case starts again from zero.
const reward_setup* g_setup = nullptr;
long g_ops = 0;
size_t g_next_key = 0;
std::string g_work;

void save_frame(const std::string& path) {
    surface_view view = surface_current();
    std::ofstream out(path, std::ios::binary);
    out << view.width << ' ' << view.height << '\n';
    out.write(reinterpret_cast<const char*>(view.pixels), static_cast<std::streamsize>(view.width) * view.height);
}

frame load_frame(const std::string& path) {
    frame f;
    std::ifstream in(path, std::ios::binary);
    if (!(in >> f.width >> f.height)) return f;
    // Eats the newline after the header; left in, it would become the first pixel and shift all
    // the others by one.
    in.get();
    f.pixels.resize(static_cast<size_t>(f.width) * f.height);
    in.read(reinterpret_cast<char*>(f.pixels.data()), static_cast<std::streamsize>(f.pixels.size()));
    return f;
}

std::vector<double> g_op_times;

void count_work(int) {
    ++g_ops;
    if (g_setup->record_op_times) g_op_times.push_back(clock_now_ms());
    const auto& keys = g_setup->keys;
    // Keys must be listed in rising after_op: one whose operation has already passed never matches
    // and holds back those behind it. Several keys for the same operation are queued together, in
    // list order.
    while (g_next_key < keys.size() && keys[g_next_key].after_op == g_ops) {
        key_queue_push(keys[g_next_key].code, keys[g_next_key].scan);
        ++g_next_key;
    }
    if (g_setup->shot_after_op == g_ops) {
        save_frame(g_work + "/kept.frame");
        if (!g_setup->png_dir.empty()) write_png((g_setup->png_dir + "/kept.png").c_str(), surface_current());
    }
}

[[noreturn]] void child(const reward_setup& setup, const reward_body& body) {
    std::string draws;
    for (int d : setup.draws) draws += std::to_string(d) + ",";
    if (setup.count_draws)
        for (int i = 0; i < tail_length; ++i) draws += std::to_string(tail_start + i) + ",";
    if (!draws.empty()) draws.pop_back();
    std::string data_dir = g_work + "/data";
    mkdir(data_dir.c_str(), 0755);
    std::vector<std::string> args = {"voxamelo", "--headless", "--no-sound", "--data-dir", data_dir, "--trace",
                                     g_work + "/trace.txt", "--adapter", setup.adapter, "--keys", "", "--seed", "7",
                                     // drawing nearly free, so that long figures never meet the
                                     // end of the (empty) key script; delays keep their length
                                     "--speed", "1000"};
    if (!draws.empty()) {
        args.push_back("--draws");
        args.push_back(draws);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (platform_start(static_cast<int>(args.size()), argv.data()) != -1) _exit(90);

    seed_random();
    open_display();
    set_screen_metrics();
    state.voice_on = setup.voice_on == 1;
    state.activity_key = 0;
    for (int k : setup.keys_before) key_queue_push(k);

    // Set before the hook is installed, since count_work reads it. Opening the display came
    // earlier, so its drawing is not counted.
    g_setup = &setup;
    count_drawing_work(count_work);
    std::map<std::string, std::string> values;
    const double start = clock_now_ms();
    body(values);
    const double elapsed = clock_now_ms() - start;
    count_drawing_work(nullptr);

    // Where the served list now stands: the one place its next four values fit.
    std::vector<int> served = setup.draws;
    if (setup.count_draws)
        for (int i = 0; i < tail_length; ++i) served.push_back(tail_start + i);
    int next[4];
    for (int& n : next) n = random15();
    int used = -1;
    // With draws 5, 9 and the tail, a routine that took three values leaves 1001 to 1004 next;
    // they sit at index 3, so 3 were used. No match gives -1, more than one gives -2.
    for (size_t k = 0; k + 4 <= served.size(); ++k) {
        if (served[k] == next[0] && served[k + 1] == next[1] && served[k + 2] == next[2] && served[k + 3] == next[3]) {
            used = used == -1 ? static_cast<int>(k) : -2;
        }
    }
    std::ofstream out(g_work + "/results.txt");
    // The default six digits would round long times.
    out.precision(12);
    out << "draws_used " << used << '\n';
    out << "drawing_ops " << g_ops << '\n';
    out << "keys_left " << key_queue_count() << '\n';
    out << "activity_key " << static_cast<int>(static_cast<unsigned char>(state.activity_key)) << '\n';
    out << "elapsed_ms " << elapsed << '\n';
    out << "background_rgb " << surface_current().palette[0] << '\n';
    for (auto& [name, value] : values) out << "value." << name << ' ' << value << '\n';
    for (double t : g_op_times) out << "op_time " << t << '\n';
    // _exit does not flush C++ streams, so the file has to be closed by hand.
    out.close();
    save_frame(g_work + "/final.frame");
    if (!setup.png_dir.empty()) write_png((setup.png_dir + "/final.png").c_str(), surface_current());
    platform_finish(0);
    _exit(0);
}

}  // namespace

reward_result run_reward(const reward_setup& setup, const reward_body& body) {
    reward_result result;
    g_work = make_temp_dir();
    // Text still in the buffer would be copied into the child and could be written a second time
    // from there.
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open((g_work + "/stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            close(fd);
        }
        child(setup, body);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;

    std::istringstream results(read_file(g_work + "/results.txt"));
    // Pairs are split at white space, so a value the body stores must be one non-empty word; "a b"
    // would put every later pair out of step.
    for (std::string name, value; results >> name >> value;) {
        if (name == "draws_used")
            result.draws_used = std::atoi(value.c_str());
        else if (name == "drawing_ops")
            result.drawing_ops = std::atol(value.c_str());
        else if (name == "keys_left")
            result.keys_left = std::atoi(value.c_str());
        else if (name == "activity_key")
            result.activity_key = std::atoi(value.c_str());
        else if (name == "elapsed_ms")
            result.elapsed_ms = std::atof(value.c_str());
        else if (name == "background_rgb")
            result.background_rgb = static_cast<unsigned>(std::atol(value.c_str()));
        else if (name == "op_time")
            result.op_times.push_back(std::atof(value.c_str()));
        else if (name.rfind("value.", 0) == 0)
            result.values[name.substr(6)] = value;
    }
    std::istringstream trace(read_file(g_work + "/trace.txt"));
    for (std::string line; std::getline(trace, line);) {
        // "12.5 some text" becomes time 12.5 and line "some text". Lines without a space are
        // dropped from both lists, so times and trace keep matching indices.
        size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        result.times.push_back(std::atof(line.substr(0, space).c_str()));
        result.trace.push_back(line.substr(space + 1));
    }
    result.kept = load_frame(g_work + "/kept.frame");
    result.final_screen = load_frame(g_work + "/final.frame");
    std::string cleanup = "rm -rf '" + g_work + "'";
    if (std::system(cleanup.c_str()) != 0) {
    }
    return result;
}

// For value 3 of n 10 this gives 98310 / 10 = 9831: 9831 * 10 / 32767 is 3, while 9830 still gives
// 2.
int draw_giving(int value, int n) {
    // ceil(value * 32767 / n), in 32 bits like the program's own formula
    return (value * 32767 + n - 1) / n;
}

std::vector<std::string> lines_starting(const reward_result& run, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : run.trace)
        if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    return out;
}
