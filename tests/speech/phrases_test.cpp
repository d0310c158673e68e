// Spoken digits, praise and encouragement: which files each draw plays, and
// that every call takes its one draw whatever the voice switch and the key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/run/trace.h"
#include "speech/phrases.h"
#include "support/reward_harness.h"

namespace {

using names = std::vector<std::string>;
using namespace std::string_literals;

// The voices of each call, the calls separated by "mark" lines in the trace.
std::vector<names> voices_per_call(const reward_result& run) {
    // One list per call, in call order. A line "voice 3.voc played" after a mark adds "3.voc" to
    // the newest list.
    std::vector<names> calls;
    for (const std::string& line : run.trace) {
        // Each mark opens an empty list, so a call that plays nothing still has its entry and
        // index i stays the i-th call. Voices before the first mark are dropped, as back() needs a
        // list to exist.
        if (line == "mark")
            calls.emplace_back();
        else if (line.rfind("voice ", 0) == 0 && !calls.empty()) {
            // Six characters are the length of "voice "; the cut at the next space then drops the
            // word after the file name.
            std::string name = line.substr(6);
            calls.back().push_back(name.substr(0, name.find(' ')));
        }
    }
    return calls;
}

// The digits run first, then the other characters, so one index walks through both strings: calls
// 0 to 9 are digits, and the rest are looked up at i - 10.
TEST(SayNumber, PlaysTheDigitsFileAndNothingForOtherCharacters) {
    const std::string said = "0123456789";
    // The s suffix keeps the embedded NUL, which makes six characters. In ASCII '/' and ':' sit
    // just before '0' and just after '9', so a range check that is one off shows up here.
    const std::string silent = "- :/A\0"s;
    reward_result run = run_reward({}, [&](auto&) {
        for (char c : said) {
            trace_event("mark");
            say_number(c);
        }
        for (char c : silent) {
            trace_event("mark");
            say_number(c);
        }
    });
    ASSERT_TRUE(run.ok);
    std::vector<names> calls = voices_per_call(run);
    ASSERT_EQ(calls.size(), said.size() + silent.size());
    for (size_t i = 0; i < said.size(); ++i) EXPECT_EQ(calls[i], names{std::string(1, said[i]) + ".voc"});
    for (size_t i = said.size(); i < calls.size(); ++i)
        EXPECT_TRUE(calls[i].empty()) << "character " << int(silent[i - said.size()]);
    // Nothing is reported for the separators: any message names a digit's file.
    for (const std::string& line : lines_starting(run, "stdout "))
        EXPECT_NE(line.find(".voc"), std::string::npos) << line;
    EXPECT_EQ(run.draws_used, 0);
}

TEST(SayPraise, EachDrawPlaysItsEntry) {
    reward_setup setup;
    // Ten draws for the results 0 to 9, which the expected rows list as entries 1 to 10.
    for (int p = 1; p <= 10; ++p) setup.draws.push_back(draw_giving(p - 1, 10));
    setup.draws.push_back(32766);  // still entry 10
    setup.draws.push_back(32767);  // entry 11: nothing
    reward_result run = run_reward(setup, [&](auto&) {
        for (size_t i = 0; i < 12; ++i) {
            trace_event("mark");
            say_praise();
        }
    });
    ASSERT_TRUE(run.ok);
    // Row i belongs to draw i. The first entry plays two files, in this order, and "alright.voc"
    // comes twice at the end because 32766 picks the same entry as the tenth draw.
    const std::vector<names> expected = {
        {"alright.voc", "waytogo.voc"},
        {"great.voc"},
        {"waytogo.voc"},
        {"thatit.voc"},
        {"super.voc"},
        {"excell.voc"},
        {"super.voc"},
        {"correct.voc"},
        {"perfect.voc"},
        {"alright.voc"},
        {"alright.voc"},
        {},
    };
    EXPECT_EQ(voices_per_call(run), expected);
    // The draw that picks nothing counts too.
    EXPECT_EQ(run.draws_used, 12);
}

TEST(SayRetry, EachDrawPlaysItsEntryAndEscIsSilent) {
    reward_setup setup;
    for (int r = 1; r <= 4; ++r) setup.draws.push_back(draw_giving(r - 1, 4));
    setup.draws.push_back(32767);  // entry 5: nothing
    setup.draws.push_back(0);      // would be "tryagain", but the key is Esc
    reward_result run = run_reward(setup, [&](auto&) {
        // Four draws for the entries and the one past them go to an ordinary key; the sixth is
        // left for the Esc call below.
        for (int i = 0; i < 5; ++i) {
            trace_event("mark");
            say_retry('3');
        }
        trace_event("mark");
        say_retry(27);
    });
    ASSERT_TRUE(run.ok);
    const std::vector<names> expected = {
        {"tryagain.voc"}, {"almost.voc"}, {"oops.voc"}, {"nexttime.voc"}, {}, {},
    };
    EXPECT_EQ(voices_per_call(run), expected);
    // The last two lists are both empty, so only this count shows that the Esc call took its draw
    // as well.
    EXPECT_EQ(run.draws_used, 6);
}

TEST(Feedback, VoiceOffIsSilentButTakesTheSameDraws) {
    reward_setup setup;
    setup.voice_on = -2;
    // One draw for each of the four calls below, the Esc call included; a silent call that skipped
    // its draw would leave the count under 4.
    setup.draws = {0, 5000, 0, 20000};
    reward_result run = run_reward(setup, [&](auto&) {
        say_praise();
        say_praise();
        say_retry('1');
        say_retry(27);
    });
    ASSERT_TRUE(run.ok);
    EXPECT_TRUE(lines_starting(run, "voice ").empty());
    EXPECT_EQ(run.draws_used, 4);
}

}  // namespace
