// The program with its real window backend and real audio output, SDL's disk
// driver standing in for a sound card: what it writes must be the voices it
// was given, each whole, the last one included although the program ends
// right after it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>

#include "speech/voc.h"
#include "support/run_program.h"
#include "voc_builder.h"

namespace fs = std::filesystem;

namespace {

constexpr int device_rate = 48000;  // what the output asks for; the disk driver takes it as asked

// A rising sweep, unlike anything else, in 16-bit at 22,050 Hz.
std::vector<int16_t> sweep() {
    std::vector<int16_t> s(static_cast<size_t>(0.6 * 22050));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double hz = 300 + 2700 * static_cast<double>(i) / static_cast<double>(s.size());
        phase += 2 * std::numbers::pi * hz / 22050;
        s[i] = static_cast<int16_t>(16000 * std::sin(phase));
    }
    return s;
}

// A 700 Hz tone in 8-bit at the time constant 0xA6 (11,111 Hz).
std::vector<uint8_t> tone8() {
    std::vector<uint8_t> s(3333);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] =
            static_cast<uint8_t>(128 + 90 * std::sin(2 * std::numbers::pi * 700 * static_cast<double>(i) / (1e6 / 90)));
    return s;
}

std::vector<float> to_float(const std::vector<int16_t>& s) {
    std::vector<float> f(s.size());
    for (size_t i = 0; i < s.size(); ++i) f[i] = s[i] / 32768.0f;
    return f;
}

// Finds expected in the captured channel from its first loud sample on:
// the best normalised correlation near there, and where it was found.
std::pair<double, size_t> locate(const std::vector<float>& captured, const std::vector<float>& expected, size_t from) {
    size_t onset = from;
    while (onset < captured.size() && std::fabs(captured[onset]) < 0.05f) ++onset;
    double best = 0;
    size_t at = onset;
    for (size_t start = onset > 80 ? onset - 80 : 0; start < onset + 80; ++start) {
        if (start + expected.size() > captured.size()) break;
        double dot = 0, a = 0, b = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            dot += expected[i] * captured[start + i];
            a += expected[i] * expected[i];
            b += captured[start + i] * captured[start + i];
        }
        const double c = dot / std::sqrt(a * b + 1e-12);
        if (c > best) {
            best = c;
            at = start;
        }
    }
    return {best, at};
}

// Runs the program in a window with SDL's disk driver as its sound card,
// pressing keys; delay_ms, when given, makes the device slower than the clock.
struct disk_run {
    bool no_window = false;   // no window could be opened here
    bool ended_well = false;  // exit status 0
    std::string trace;
    std::string bytes;  // what the device was given: 16-bit stereo
};

disk_run run_with_disk_audio(const std::string& work, const std::string& data, const char* keys,
                             const char* delay_ms = nullptr) {
    const std::string raw = work + "/out.raw";
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
        if (delay_ms) setenv("SDL_DISKAUDIODELAY", delay_ms, 1);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
        execl(VOX_BINARY, VOX_BINARY, "--window", "--data-dir", data.c_str(), "--trace", (work + "/trace").c_str(),
              "--keys", keys, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    disk_run run;
    run.trace = read_file(work + "/trace");
    run.no_window = WIFEXITED(status) && WEXITSTATUS(status) == 1 && run.trace.find("voice") == std::string::npos;
    run.ended_well = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.bytes = read_file(raw);
    return run;
}

TEST(VoiceDiskAudio, TheOutputHoldsEachVoiceWhole) {
    const std::string work = make_temp_dir();
    const std::string data = work + "/data";
    fs::create_directory(data);
    const std::vector<int16_t> greeting = sweep();
    const std::vector<uint8_t> greeting_file = voc_encode(greeting.data(), greeting.size(), 22050);
    write_file(data + "/welcome.voc", std::string(greeting_file.begin(), greeting_file.end()));
    voc_builder farewell;
    farewell.sound(0xA6, 0, tone8()).end();
    write_file(data + "/seeya.voc", std::string(farewell.bytes.begin(), farewell.bytes.end()));

    // A device slower than the clock: the end must be waited for.
    const disk_run run = run_with_disk_audio(work, data, "<after 1500><Esc>y", "40");
    if (run.no_window) {
        fs::remove_all(work);
        GTEST_SKIP() << "no window could be opened here";
    }
    ASSERT_TRUE(run.ended_well) << run.trace;
    EXPECT_NE(run.trace.find("voice welcome.voc played"), std::string::npos) << run.trace;
    EXPECT_NE(run.trace.find("voice seeya.voc played"), std::string::npos) << run.trace;

    const std::string& bytes = run.bytes;
    const size_t frames = bytes.size() / 4;
    std::vector<float> left(frames), right(frames);
    for (size_t i = 0; i < frames; ++i) {
        int16_t l, r;
        std::memcpy(&l, bytes.data() + 4 * i, 2);
        std::memcpy(&r, bytes.data() + 4 * i + 2, 2);
        left[i] = l / 32768.0f;
        right[i] = r / 32768.0f;
    }
    EXPECT_EQ(left, right) << "a mono voice sounds the same on both sides";

    const std::vector<float> greeting_heard = voc_resample(to_float(greeting), 1, 22050, device_rate);
    const auto [greeting_match, greeting_at] = locate(left, greeting_heard, 0);
    EXPECT_GT(greeting_match, 0.99);

    std::vector<int16_t> farewell_samples;
    for (uint8_t v : tone8()) farewell_samples.push_back(static_cast<int16_t>((v - 128) * 256));
    const std::vector<float> farewell_heard = voc_resample(to_float(farewell_samples), 1, 11111, device_rate);
    const auto [farewell_match, farewell_at] = locate(left, farewell_heard, greeting_at + greeting_heard.size());
    EXPECT_GT(farewell_match, 0.99) << "the farewell is there to its last sample";
    EXPECT_GT(farewell_at, greeting_at + greeting_heard.size());
    // Nothing but silence around them.
    for (size_t i = 0; i + 100 < greeting_at; ++i)
        ASSERT_LT(std::fabs(left[i]), 0.01f) << "before the greeting, at " << i;
    fs::remove_all(work);
}

// After a few seconds of quiet the device is closed, and the next voice opens
// it again and is heard whole. SDL's disk driver starts its file anew at each
// open: what is left in it is the farewell alone.
TEST(VoiceDiskAudio, AfterAQuietTheDeviceIsClosedAndTheNextVoiceOpensIt) {
    const std::string work = make_temp_dir();
    const std::string data = work + "/data";
    fs::create_directory(data);
    const std::vector<int16_t> greeting = sweep();
    const std::vector<uint8_t> greeting_file = voc_encode(greeting.data(), greeting.size(), 22050);
    write_file(data + "/welcome.voc", std::string(greeting_file.begin(), greeting_file.end()));
    voc_builder farewell;
    farewell.sound(0xA6, 0, tone8()).end();
    write_file(data + "/seeya.voc", std::string(farewell.bytes.begin(), farewell.bytes.end()));

    const disk_run run = run_with_disk_audio(work, data, "<after 6000><Esc>y");
    if (run.no_window) {
        fs::remove_all(work);
        GTEST_SKIP() << "no window could be opened here";
    }
    ASSERT_TRUE(run.ended_well) << run.trace;
    EXPECT_NE(run.trace.find("voice seeya.voc played"), std::string::npos) << run.trace;
    std::vector<float> left(run.bytes.size() / 4);
    for (size_t i = 0; i < left.size(); ++i) {
        int16_t l;
        std::memcpy(&l, run.bytes.data() + 4 * i, 2);
        left[i] = l / 32768.0f;
    }
    std::vector<int16_t> farewell_samples;
    for (uint8_t v : tone8()) farewell_samples.push_back(static_cast<int16_t>((v - 128) * 256));
    const std::vector<float> farewell_heard = voc_resample(to_float(farewell_samples), 1, 11111, device_rate);
    EXPECT_GT(locate(left, farewell_heard, 0).first, 0.99) << "the farewell, heard whole through the woken device";
    const std::vector<float> greeting_heard = voc_resample(to_float(greeting), 1, 22050, device_rate);
    EXPECT_LT(locate(left, greeting_heard, 0).first, 0.5) << "the greeting went with the device closed after it";
    // The farewell begins soon after the device opens: no long run of silence first.
    size_t onset = 0;
    while (onset < left.size() && std::fabs(left[onset]) < 0.05f) ++onset;
    EXPECT_LT(onset, static_cast<size_t>(device_rate / 5)) << "silence before the woken device's first voice";
    fs::remove_all(work);
}

// A voice longer than the output takes at once is made at the output's rate
// and goes to it in pieces while it plays: the output still holds it whole,
// as the output's own conversion would have made it.
TEST(VoiceDiskAudio, ALongVoiceIsHeardWholeWhileItIsMade) {
    const std::string work = make_temp_dir();
    const std::string data = work + "/data";
    fs::create_directory(data);
    std::vector<int16_t> greeting(static_cast<size_t>(12 * 22050));
    double phase = 0;
    for (size_t i = 0; i < greeting.size(); ++i) {
        const double hz = 200 + 3000 * static_cast<double>(i) / static_cast<double>(greeting.size());
        phase += 2 * std::numbers::pi * hz / 22050;
        greeting[i] = static_cast<int16_t>(12000 * std::sin(phase));
    }
    const std::vector<uint8_t> file = voc_encode(greeting.data(), greeting.size(), 22050);
    write_file(data + "/welcome.voc", std::string(file.begin(), file.end()));

    const disk_run run = run_with_disk_audio(work, data, "<after 500><Esc>y");
    if (run.no_window) {
        fs::remove_all(work);
        GTEST_SKIP() << "no window could be opened here";
    }
    ASSERT_TRUE(run.ended_well) << run.trace;
    const std::string& bytes = run.bytes;
    std::vector<float> left(bytes.size() / 4);
    for (size_t i = 0; i < left.size(); ++i) {
        int16_t l;
        std::memcpy(&l, bytes.data() + 4 * i, 2);
        left[i] = l / 32768.0f;
    }
    const std::vector<float> heard = voc_resample(to_float(greeting), 1, 22050, device_rate);
    const auto [match, at] = locate(left, heard, 0);
    EXPECT_GT(match, 0.999) << "found at " << at << " of " << left.size();
    fs::remove_all(work);
}

}  // namespace
