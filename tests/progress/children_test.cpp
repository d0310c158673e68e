/*
 * Checks which children's names are accepted, how they are kept in the data directory, and that
 * each child's answers reach a record of their own. The middle test works on the files within this
 * process: a choice is written to child.playing and a new name to children. The last one starts
 * the whole program several times on one directory, so that a choice made in one run has to be
 * found by the next.
 */
#include "progress/children.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/run/options.h"
#include "support/run_program.h"

namespace {

TEST(Children, NamesThatAreSafeInAFileName) {
    for (const char* good : {"Anna", "Anna Maria", "Jean-Luc", "Kid 2", "A"}) EXPECT_TRUE(child_name_ok(good)) << good;
    // The name becomes part of a file name, so path signs, dots and control characters are out, as
    // are spaces at either end. The last one is refused for its 25 letters.
    for (const char* bad :
         {"", " Anna", "Anna ", "../Anna", "An/na", "Anna.csv", "Zoë", "a\tb", "Anna_B", "abcdefghijklmnopqrstuvwxy"})
        EXPECT_FALSE(child_name_ok(bad)) << bad;
    // The unnamed child's file has no hyphen, so no name can lead to it.
    EXPECT_EQ(record_file_of(""), "progress.csv");
    EXPECT_EQ(record_file_of("Anna Maria"), "progress-Anna Maria.csv");
}

TEST(Children, TheNamesTypedAndThoseWithARecordAreKeptOnceEach) {
    const std::string dir = make_temp_dir();
    write_file(dir + "/children", "Ben\r\nanna\n../bad\n\n");
    write_file(dir + "/progress-Anna.csv", "");
    write_file(dir + "/progress-Cleo.csv", "");
    write_file(dir + "/progress.csv", "");
    // Typed names come first, in their order, then those known only by a record. "anna" and
    // progress-Anna.csv are one child, in the spelling met first; "../bad", the blank line and the
    // plain progress.csv give no name.
    EXPECT_EQ(kept_children(dir), (std::vector<std::string>{"Ben", "anna", "Cleo"}));

    run_options o;
    o.data_dir = dir;
    set_options(o);
    EXPECT_EQ(child_playing(), "");
    std::string problem;
    ASSERT_TRUE(choose_child("CLEO", &problem)) << problem;
    EXPECT_EQ(child_playing(), "Cleo");  // as first kept
    EXPECT_EQ(read_file(dir + "/child.playing"), "Cleo\n");
    ASSERT_TRUE(choose_child("Dan", &problem)) << problem;
    // Adding Dan writes the list anew, without the CR, the blank line and the bad name. Cleo is
    // not in it: her record already keeps her name.
    EXPECT_EQ(read_file(dir + "/children"), "Ben\nanna\nDan\n");
    ASSERT_TRUE(choose_child("", &problem)) << problem;
    EXPECT_EQ(child_playing(), "");
    EXPECT_EQ(read_file(dir + "/child.playing"), "");

    o.child = "Ben";  // --child wins
    set_options(o);
    EXPECT_EQ(child_playing(), "Ben");
    // The options are shared by the whole process, so later tests must not find this directory or
    // Ben in them.
    set_options(run_options{});
}

// Each child's answers go to its own record; the unnamed child's to
// progress.csv as before names were kept.
TEST(Children, EachChildPlaysIntoItsOwnRecord) {
    const std::string dir = make_temp_dir();
    const std::string keys = "4<after 6000>1<after 6000>2<after 6000><Esc><after 4000><Esc>y";
    run_program({.keys = keys, .extra = {"--seed", "5"}, .data_dir = dir});
    run_program({.keys = keys, .extra = {"--seed", "5", "--child", "Anna Maria"}, .data_dir = dir});
    EXPECT_TRUE(std::filesystem::exists(dir + "/progress.csv"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/progress-Anna Maria.csv"));
    // Same seed and same keys, so as many answers of the same length. The texts themselves differ,
    // since each line carries its time.
    EXPECT_EQ(read_file(dir + "/progress.csv").size(), read_file(dir + "/progress-Anna Maria.csv").size());

    // Chosen on the adult page, then played: the next run plays for Ben.
    run_program({.keys = "9CBen<Enter><after 3000><Esc>y", .data_dir = dir});
    EXPECT_EQ(read_file(dir + "/child.playing"), "Ben\n");
    // No --child here: Ben comes from child.playing alone.
    run_program({.keys = keys, .extra = {"--seed", "5"}, .data_dir = dir});
    EXPECT_TRUE(std::filesystem::exists(dir + "/progress-Ben.csv"));
    const program_run printed = run_program({.keys = "", .extra = {"--progress"}, .data_dir = dir});
    EXPECT_NE(printed.stdout_text.find("progress-Ben.csv"), std::string::npos) << printed.stdout_text;

    const program_run refused = run_program({.keys = "", .extra = {"--child", "../x"}, .data_dir = dir});
    EXPECT_EQ(refused.exit_status, 2);
    EXPECT_NE(refused.stderr_text.find("letters, digits, spaces and - only"), std::string::npos) << refused.stderr_text;
}

}  // namespace
