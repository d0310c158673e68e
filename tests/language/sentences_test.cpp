// The sentences a language builds from its clips: the table's rules, the
// shipped English one, and a language's order heard in a game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "speech/sentences.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

std::string words_of(const sentence& s) {
    std::string out;
    for (const sentence_part& p : s) out += (out.empty() ? "" : " ") + (p.step ? "{" + p.name + "}" : p.name);
    return out;
}

TEST(Sentences, TheShippedEnglishTableIsTheProgramsOwnOrder) {
    std::ifstream in(std::string(VOX_SOURCE_DIR) + "/voices/sentences.tsv");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    const auto table = parse_sentences(text.str(), &problems);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // Equal sizes, together with every English name being found in the table, mean that the two
    // hold the same names. The ASSERT on count guards the at() below, which throws for a missing
    // name.
    ASSERT_EQ(table.size(), english_sentences().size());
    for (const auto& [name, parts] : english_sentences()) {
        ASSERT_TRUE(table.count(name)) << name;
        EXPECT_EQ(words_of(table.at(name)), words_of(parts)) << name;
    }
}

TEST(Sentences, ALineThatCannotBeUsedIsSaidAndLeftOut) {
    struct case_ {
        const char* line;
        const char* why;  // empty: used
    };
    // A sum may place its clips freely but must keep its placeholders complete and in order, so
    // moving whatdoes.voc to the end is accepted while swapping {second} and {first} is not. For a
    // refused line, why is a piece of the expected message, not all of it.
    const case_ cases[] = {
        {"sum.addition\twhatdoes.voc {first} {sign} plus.voc {second} {equals}", ""},
        {"sum.addition\t{first} {sign} plus.voc {second} {equals} whatdoes.voc", ""},  // the question at the end
        {"answer\t{answer} thecorr.voc", ""},
        {"phone\t{number}", ""},  // no clip at all
        {"praise.3\tsuper.voc great.voc", ""},
        {"sum.addition\twhatdoes.voc {first} {sign} plus.voc {equals}", "{first} {sign} {second} {equals}"},
        {"sum.addition\t{second} {first} {sign} {equals}", "in that order"},
        {"phone\tphoneno.voc {number} {number}", "{number}"},
        {"count\tcount.voc {number}", "no placeholder"},
        {"phone\tphoneno.voc banana.voc {number}", "no clip is called banana.voc"},
        {"phone\tPHONENO.voc {number}", "no clip is called PHONENO.voc"},  // names keep their case
        {"greeting\twelcome.voc", "no sentence is called greeting"},
        {"praise.11\tsuper.voc", "no sentence is called praise.11"},
        {"praise.2\t", "one to three clips"},
        {"phone phoneno.voc {number}", "no tab"},
    };
    for (const case_& c : cases) {
        std::vector<std::string> problems;
        const auto table = parse_sentences(std::string("# a comment\n\n") + c.line + "\n", &problems);
        if (std::string(c.why).empty()) {
            EXPECT_TRUE(problems.empty()) << c.line << ": " << (problems.empty() ? "" : problems.front());
            EXPECT_EQ(table.size(), 1u) << c.line;
        } else {
            // An ASSERT, since the checks after it read front().
            ASSERT_EQ(problems.size(), 1u) << c.line;
            EXPECT_NE(problems.front().find("line 3: "), std::string::npos) << problems.front();
            EXPECT_NE(problems.front().find(c.why), std::string::npos) << c.line << ": " << problems.front();
            EXPECT_TRUE(table.empty()) << c.line;
        }
    }
    std::vector<std::string> problems;
    // Each line is good alone; only the repeated name is the problem. The returned table is
    // ignored, so this does not settle which of the two lines is kept.
    parse_sentences("count\tcount.voc\ncount\tcount.voc\n", &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems.front().find("given twice"), std::string::npos);
}

// A voices folder with the English pack and a "de" pack whose sentences
// put the sum's question after it and the correct answer's words after the
// number; the clips it lacks come from English.
std::string voices_with_german_order(const std::string& sentences) {
    // The folder is named voices because the expected warning is matched from "voices/de/" on;
    // what stands before that differs from run to run. Creating de beneath it creates voices as
    // well.
    const std::string dir = make_temp_dir() + "/voices";
    fs::create_directories(dir + "/de");
    // Only the files directly in the folder are linked, so de holds nothing but the table written
    // below. The links need an absolute source path, as a relative one would be resolved from the
    // new folder.
    for (const auto& entry : fs::directory_iterator(std::string(VOX_SOURCE_DIR) + "/voices"))
        if (entry.is_regular_file()) fs::create_symlink(entry.path(), dir + "/" + entry.path().filename().string());
    write_file(dir + "/de/sentences.tsv", sentences);
    return dir;
}

// Takes the clip's name out of a trace line: "voice welcome.voc silent" gives "welcome.voc", the
// name starting after the six characters of "voice ". With no further space the count becomes huge
// and substr simply stops at the end of the line.
std::vector<std::string> voices_heard(const program_run& run) {
    std::vector<std::string> names;
    for (const std::string& line : trace_lines(run, "voice ")) names.push_back(line.substr(6, line.find(' ', 6) - 6));
    return names;
}

TEST(Sentences, TheSumIsSaidInTheLanguagesOrder) {
    // The third line is wrong on purpose: it must be reported and leave subtraction to English's
    // order, without costing the two good lines above it their effect.
    const std::string voices = voices_with_german_order(
        "sum.addition\t{first} {sign} plus.voc {second} {equals} whatdoes.voc\n"
        "answer\t{answer} thecorr.voc\n"
        "sum.subtraction\tthis line is wrong\n");
    // 1 + 0, answered 5: wrong, so the correct answer is said too.
    const program_run run = run_program({.keys = "6<after 9000>5<after 9000>x<after 3000><Esc><after 3000><Esc>y",
                                         .extra = {"--language", "de", "--voices-dir", voices, "--draws", "0,0,0,0"},
                                         .sound = true});
    const std::vector<std::string> heard = voices_heard(run);
    std::string said;
    for (const std::string& name : heard) said += name + " ";
    // The drawn numbers make the sum 1 + 0. The clips come in the order of the German line, the
    // question last, and the 5 that follows is the answer typed.
    EXPECT_NE(said.find("THANKYOU.voc 1.voc plus.voc 0.voc whatdoes.voc 5.voc"), std::string::npos) << said;
    // The right answer is 1, said before its words as the table's answer line asks.
    EXPECT_NE(said.find("1.voc thecorr.voc"), std::string::npos) << said;
    EXPECT_EQ(said.find("equal.voc"), std::string::npos) << "no clip where the language needs none: " << said;
    EXPECT_NE(
        run.stderr_text.find("voices/de/sentences.tsv line 3: no clip is called this; English's order is used there"),
        std::string::npos)
        << run.stderr_text;
}

}  // namespace
