// voxamelo-voc as a parent uses it: a recording in, a voice file out that the
// program accepts, and a look inside any voice file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>

#include "speech/voc.h"
#include "speech/voc_wav.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

const std::string tool = std::string(VOX_BUILD_DIR) + "/tools/voxamelo-voc";

struct tool_run {
    int status = -1;
    std::string out;
};

tool_run run_tool(const std::string& args) {
    tool_run r;
    FILE* p = popen((tool + " " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// 24-bit stereo at 44.1 kHz, the same 440 Hz tone in both channels.
std::string recording(double seconds) {
    const auto frames = static_cast<uint32_t>(44100 * seconds);
    std::string w = "RIFF....WAVEfmt ";
    auto put = [&w](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) w += static_cast<char>(v >> (8 * i));
    };
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(44100, 4);
    put(44100 * 6, 4);
    put(6, 2);
    put(24, 2);
    w += "data";
    put(frames * 6, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        const auto v = static_cast<int32_t>(0.4 * 8388607 * std::sin(2 * std::numbers::pi * 440 * i / 44100.0));
        put(static_cast<uint32_t>(v), 3);
        put(static_cast<uint32_t>(v), 3);
    }
    return w;
}

struct VocTool : ::testing::Test {
    std::string dir = make_temp_dir();
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(VocTool, EncodedRecordingIsAcceptedAndDecodesToTheSameSound) {
    write_file(dir + "/great.wav", recording(1.0));
    tool_run r = run_tool("encode " + dir + "/great.wav " + dir + "/great.voc");
    ASSERT_EQ(r.status, 0) << r.out;

    r = run_tool("info " + dir + "/great.voc");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("type 9"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("22050 Hz, mono"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("accepted for playing"), std::string::npos) << r.out;

    ASSERT_EQ(run_tool("decode " + dir + "/great.voc " + dir + "/back.wav").status, 0);
    const std::string back = read_file(dir + "/back.wav");
    wav_audio wav;
    std::string error;
    ASSERT_TRUE(wav_read(std::vector<uint8_t>(back.begin(), back.end()), wav, error)) << error;
    EXPECT_EQ(wav.rate, 22050);
    EXPECT_EQ(wav.channels, 1);
    ASSERT_EQ(wav.samples.size(), 22050u);
    // The same tone, mixed down from the two channels: compare with the ideal.
    double dot = 0, a2 = 0, b2 = 0;
    for (size_t i = 1000; i < 21000; ++i) {
        const double ideal = 0.4 * std::sin(2 * std::numbers::pi * 440 * static_cast<double>(i) / 22050);
        dot += ideal * wav.samples[i];
        a2 += ideal * ideal;
        b2 += static_cast<double>(wav.samples[i]) * wav.samples[i];
    }
    EXPECT_GT(dot / std::sqrt(a2 * b2), 0.999);
    EXPECT_NEAR(std::sqrt(b2 / a2), 1.0, 0.01);
}

TEST_F(VocTool, RefusesWhatTheProgramWouldNotPlay) {
    // Too long for a voice file: nothing is written under the name.
    write_file(dir + "/long.wav", recording(25.0));
    tool_run r = run_tool("encode " + dir + "/long.wav " + dir + "/long.voc");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("at most"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir + "/long.voc"));

    write_file(dir + "/text.wav", "not a recording");
    EXPECT_EQ(run_tool("encode " + dir + "/text.wav " + dir + "/x.voc").status, 1);
    EXPECT_EQ(run_tool("encode " + dir + "/none.wav " + dir + "/x.voc").status, 1);
    // 21 bytes whose last chunk has an odd length and no pad byte: once read past the buffer.
    r = run_tool("encode " VOX_SOURCE_DIR "/tests/fuzz/regressions/wav/wav_odd_chunk.wav " + dir + "/odd.voc");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("no format chunk"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir + "/odd.voc"));

    // A file whose validity word is wrong: listed, but said not to play.
    std::vector<int16_t> samples(100, 1000);
    std::vector<uint8_t> voc = voc_encode(samples.data(), samples.size(), 22050);
    voc[24] ^= 1;
    write_file(dir + "/bad.voc", std::string(voc.begin(), voc.end()));
    r = run_tool("info " + dir + "/bad.voc");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("not played: the validity word"), std::string::npos) << r.out;
    EXPECT_EQ(run_tool("decode " + dir + "/bad.voc " + dir + "/bad.wav").status, 1);
    EXPECT_FALSE(fs::exists(dir + "/bad.wav"));

    // A block running past the end: accepted, but the sound stops there.
    voc = voc_encode(samples.data(), samples.size(), 22050);
    voc.resize(voc.size() - 20);
    write_file(dir + "/cut.voc", std::string(voc.begin(), voc.end()));
    r = run_tool("info " + dir + "/cut.voc");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("stops early"), std::string::npos) << r.out;

    EXPECT_EQ(run_tool("").status, 2);
    EXPECT_EQ(run_tool("play x.voc").status, 2);
}

}  // namespace
