// What the progress record costs: an answer kept (budget 1 ms, the child
// must never wait for it), the first answer of a run (which looks over the
// whole file), the rewrite at the limit, and the progress picture drawn from
// a full file. The run ends with the figures against their budget.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/surface/gfx.h"
#include "platform/surface/surface.h"
#include "progress/progress_file.h"
#include "settings/progress_picture.h"
#include "state/program_state.h"

namespace {

namespace fs = std::filesystem;

answer nth_answer(long n) {
    answer a;
    a.when = 1798000000 + n * 7;
    a.game = static_cast<question_game>(n % QUESTION_GAMES);
    a.first = static_cast<int8_t>(n % 9 + 1);
    a.second = a.game == question_game::addition || a.game == question_game::subtraction ? 1 : 0;
    a.expected = static_cast<int8_t>(a.game == question_game::addition      ? a.first + 1
                                     : a.game == question_game::subtraction ? a.first - 1
                                                                            : a.first);
    a.right = n % 4 != 0 && a.expected <= 9;
    a.pressed = static_cast<char>(a.right ? '0' + a.expected : '0' + (a.expected + 3) % 10);
    a.milliseconds = static_cast<int32_t>(1000 + n % 5000);
    return a;
}

struct scratch_dir {
    std::string path;
    scratch_dir() {
        char name[] = "/tmp/voxamelo-bench-progress-XXXXXX";
        path = mkdtemp(name) ? name : "/tmp";
    }
    ~scratch_dir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // A file that holds the limit's worth of answers.
    void fill(long lines) const {
        std::ofstream out(progress_path(path, PROGRESS_FILE), std::ios::trunc);
        out << ANSWER_HEADER;
        for (long n = 0; n < lines; ++n) out << format_answer(nth_answer(n));
    }
};

// Appends as a long run does, the rewrite once in a thousand answers included.
void BM_RecordAnswer(benchmark::State& state) {
    scratch_dir dir;
    dir.fill(PROGRESS_LIMIT - 10);
    progress_log log{dir.path};
    long n = PROGRESS_LIMIT;
    progress_append(log, nth_answer(n++));  // the run's first answer looks over the file
    for (auto _ : state)
        if (!progress_append(log, nth_answer(n++))) state.SkipWithError(log.problem.c_str());
}
BENCHMARK(BM_RecordAnswer)->Iterations(20000);

void BM_RecordFirstAnswerOfARunOnAFullFile(benchmark::State& state) {
    scratch_dir dir;
    dir.fill(PROGRESS_LIMIT - 2000);
    long n = PROGRESS_LIMIT;
    for (auto _ : state) {
        progress_log log{dir.path};
        if (!progress_append(log, nth_answer(n++))) state.SkipWithError(log.problem.c_str());
    }
}
BENCHMARK(BM_RecordFirstAnswerOfARunOnAFullFile)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_RewriteAtTheLimit(benchmark::State& state) {
    scratch_dir dir;
    long n = PROGRESS_LIMIT;
    for (auto _ : state) {
        state.PauseTiming();
        dir.fill(PROGRESS_LIMIT);
        progress_log log{dir.path};
        log.lines = PROGRESS_LIMIT;
        state.ResumeTiming();
        if (!progress_append(log, nth_answer(n++))) state.SkipWithError(log.problem.c_str());
    }
}
BENCHMARK(BM_RewriteAtTheLimit)->Unit(benchmark::kMillisecond);

// Read, summed up and drawn, as R on the adult screen does.
void BM_DrawPictureFromAFullFile(benchmark::State& state) {
    scratch_dir dir;
    dir.fill(PROGRESS_LIMIT);
    surface_set_adapter(GFX_EGA, 1);
    gfx_open(GFX_EGA, 1, "");
    ::state.graph_driver = GFX_EGA;
    ::state.max_x = gfx_max_x();
    ::state.max_y = gfx_max_y();
    ::state.center_x = static_cast<int16_t>(::state.max_x / 2);
    ::state.center_y = static_cast<int16_t>(::state.max_y / 2);
    for (auto _ : state) {
        progress_view v;
        v.summary = summarize(progress_read(dir.path), 1798000000 + PROGRESS_LIMIT * 7);
        v.file = progress_path(dir.path, PROGRESS_FILE);
        draw_progress_picture(v);
        benchmark::ClobberMemory();
    }
    gfx_close();
}
BENCHMARK(BM_DrawPictureFromAFullFile)->Unit(benchmark::kMillisecond);

class budget_reporter : public benchmark::ConsoleReporter {
public:
    budget_reporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}
    double record_ms = -1, picture_ms = -1;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const double ms = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
            if (r.benchmark_name().rfind("BM_RecordAnswer", 0) == 0) record_ms = ms;
            if (r.benchmark_name().rfind("BM_DrawPictureFromAFullFile", 0) == 0) picture_ms = ms;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    budget_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.record_ms >= 0) std::printf("an answer recorded: %.4f ms (budget 1 ms)\n", reporter.record_ms);
    if (reporter.picture_ms >= 0)
        std::printf("the picture from a full file: %.1f ms (a key press: budget 100 ms)\n", reporter.picture_ms);
    benchmark::Shutdown();
    return 0;
}
