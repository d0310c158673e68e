// The command line's refusals in the program's own words, one line each
// naming the option; "--" as the end of the options; a help that fits 80
// columns.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/run/options.h"

namespace {

// Pins the exact wording of the refusals from parse_options and the shape of its help text. The
// helper adds the program name, drops the parsed options and hands back just the status and the
// message. The test that reads parsed values therefore builds its own argument list and calls
// parse_options directly.
int parse(std::vector<const char*> args, std::string* message) {
    args.insert(args.begin(), "voxamelo");
    run_options o;
    return parse_options(static_cast<int>(args.size()), args.data(), &o, message);
}

TEST(OptionWords, RefusalsSayWhatIsWrongInPlainWords) {
    // The long seed, twenty nines, is too large even for 64 bits, so the parser must notice the
    // overflow rather than let it wrap to a valid seed.
    const struct {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--speed", "abc"}, "voxamelo: --speed: 'abc' is not a number from 0.01 to 1000"},
        {{"--speed", "0"}, "voxamelo: --speed: '0' is not a number from 0.01 to 1000"},
        {{"--speed"}, "voxamelo: --speed: needs a value (see voxamelo --help)"},
        {{"--keys"}, "voxamelo: --keys: needs a value (see voxamelo --help)"},
        {{"--seed", "x"}, "voxamelo: --seed: 'x' is not a whole number from 0 to 4294967295"},
        {{"--seed", "99999999999999999999"},
         "voxamelo: --seed: '99999999999999999999' is not a whole number from 0 to 4294967295"},
        {{"--monitor", "red"}, "voxamelo: --monitor: 'red' is not white, amber or green"},
        {{"--data-dir", "/nonexistent/voxamelo"}, "voxamelo: --data-dir: no folder /nonexistent/voxamelo"},
        {{"--voices-dir", "/nonexistent/voxamelo"}, "voxamelo: --voices-dir: no folder /nonexistent/voxamelo"},
        {{"--window=yes"}, "voxamelo: --window: takes no value"},
        {{"--bogus"}, "voxamelo: --bogus: not an option this program knows (see voxamelo --help)"},
        {{"-w"}, "voxamelo: -w: not an option this program knows (see voxamelo --help)"},
        {{"--", "stray"}, "voxamelo: stray: not an option this program knows (see voxamelo --help)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        std::string message;
        EXPECT_EQ(parse(c.args, &message), 2);
        // The whole message is compared, so rewording a refusal means changing its row here; none
        // ends with a newline.
        EXPECT_EQ(message, c.says);
    }
}

TEST(OptionWords, DoubleDashEndsTheOptionsAndValuesTakeEitherForm) {
    std::string message;
    EXPECT_EQ(parse({"--window", "--"}, &message), -1) << message;
    run_options o;
    // Speed comes once joined by "=" and once as a separate word, to show that both forms set the
    // same option.
    std::vector<const char*> args = {"voxamelo", "--speed=2", "--seed", "7", "--speed", "3", "--"};
    ASSERT_EQ(parse_options(static_cast<int>(args.size()), args.data(), &o, &message), -1) << message;
    EXPECT_DOUBLE_EQ(o.speed, 3);  // the last one given counts
    EXPECT_EQ(o.seed, 7u);
}

TEST(OptionWords, HelpFitsEightyColumns) {
    std::string help;
    ASSERT_EQ(parse({"--help"}, &help), 0);
    std::istringstream lines(help);
    int count = 0;
    // getline takes the newline off, so 80 counts the text alone.
    for (std::string line; std::getline(lines, line); ++count) EXPECT_LE(line.size(), 80u) << line;
    // Without this, an empty help would pass the width check, as the loop would never run.
    EXPECT_GT(count, 20);
    EXPECT_EQ(help.back(), '\n');
}

}  // namespace
