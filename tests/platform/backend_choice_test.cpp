// The backend is chosen by name from those the build has; --headless is the
// headless one, so every older command line runs as it did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/start/backend_table.h"
#include "platform/run/clock.h"
#include "platform/run/options.h"
#include "platform/run/runtime.h"
#include "support/run_program.h"

namespace {

int parse(std::vector<const char*> args, run_options* out, std::string* message) {
    args.insert(args.begin(), "voxamelo");
    return parse_options(static_cast<int>(args.size()), args.data(), out, message);
}

TEST(BackendChoice, HeadlessFlagAndNameAgree) {
    struct {
        std::vector<const char*> args;
        bool headless;
        std::string backend;
    } cases[] = {
        {{"--headless"}, true, "headless"},
        {{"--backend", "headless"}, true, "headless"},
        {{"--headless", "--backend", "headless"}, true, "headless"},
        {{"--backend", "sdl"}, false, "sdl"},
        {{}, false, ""},
    };
    for (const auto& c : cases) {
        run_options o;
        std::string msg;
        ASSERT_EQ(parse(c.args, &o, &msg), -1) << msg;
        EXPECT_EQ(o.headless, c.headless) << c.args.size();
        EXPECT_EQ(o.backend, c.backend) << c.args.size();
    }
    run_options o;
    std::string msg;
    EXPECT_EQ(parse({"--headless", "--backend", "sdl"}, &o, &msg), 2);
    EXPECT_NE(msg.find("--headless"), std::string::npos) << msg;
    EXPECT_EQ(parse({"--backend"}, &o, &msg), 2);
}

TEST(BackendChoice, EveryBackendOfTheTableIsFoundByItsOwnName) {
    ASSERT_GE(backend_count, 2);
    for (int i = 0; i < backend_count; ++i) {
        const backend* b = find_backend(backend_table[i].name);
        ASSERT_NE(b, nullptr) << backend_table[i].name;
        EXPECT_EQ(b, &backend_table[i].get()) << backend_table[i].name;
        EXPECT_NE(b->wake, nullptr) << backend_table[i].name;
    }
    EXPECT_EQ(find_backend("headless"), &headless_backend());
    EXPECT_NE(find_backend("sdl"), nullptr) << "the desktop build's default";
    EXPECT_EQ(find_backend("nosuch"), nullptr);
    EXPECT_EQ(find_backend(""), nullptr);
}

TEST(BackendChoice, AnUnknownNameEndsTheStartNamingTheKnownOnes) {
    const std::string data = make_temp_dir();
    const char* args[] = {"voxamelo", "--backend", "framebuffer", "--data-dir", data.c_str(), nullptr};
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform_start(5, const_cast<char**>(args)), 2);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("--backend"), std::string::npos) << said;
    EXPECT_NE(said.find("framebuffer"), std::string::npos) << said;
    EXPECT_NE(said.find("sdl, headless"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

TEST(BackendChoice, StartingOnTheHeadlessBackendByNameMakesTheRunHeadless) {
    const std::string data = make_temp_dir();
    const char* args[] = {"voxamelo", "--backend", "headless", "--no-sound", "--data-dir", data.c_str(), nullptr};
    ASSERT_EQ(platform_start(6, const_cast<char**>(args)), -1);
    EXPECT_EQ(&active_backend(), &headless_backend());
    EXPECT_TRUE(platform_headless());
    EXPECT_TRUE(options().headless);
}

}  // namespace
