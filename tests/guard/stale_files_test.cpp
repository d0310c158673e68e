// Temporaries left by writes that were killed half way.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "guard/stale_files.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

// A temporary's name is the real name, a dot and exactly six letters or digits; an empty answer
// means it is none. The last name has such an end but no real name before it.
TEST(StaleFiles, TemporaryNamesAreKnownByTheirSixLetterEnd) {
    EXPECT_EQ(temporary_for("phone.no.a1B2c3"), "phone.no");
    EXPECT_EQ(temporary_for(".great.voc.XXXXXX"), ".great.voc");
    EXPECT_EQ(temporary_for("phone.no"), "");
    EXPECT_EQ(temporary_for("phone.no.a1B2c"), "");
    EXPECT_EQ(temporary_for("phone.no-a1B2c3"), "");
    EXPECT_EQ(temporary_for("phone.no.a1-2c3"), "");
    EXPECT_EQ(temporary_for(".abcdef"), "");
}

TEST(StaleFiles, OnlyOldOnesOfOursGo) {
    const std::string dir = make_temp_dir();
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const char* name : {"x.tmp.old111", "x.tmp.new222", "other.old333", "x.tmp"})
        write_file(dir + "/" + name, "x");
    fs::create_directory(dir + "/x.tmp.dir444");
    fs::create_symlink(dir + "/x.tmp", dir + "/x.tmp.lnk555");
    // The link is left out because last_write_time follows links and would only date x.tmp again.
    // With x.tmp old, a check that looked through the link would find an old plain file and remove
    // the link.
    for (const char* name : {"x.tmp.old111", "other.old333", "x.tmp", "x.tmp.dir444"})
        fs::last_write_time(dir + "/" + name, old);
    remove_stale_files(dir, [](const std::string& name) { return temporary_for(name) == "x.tmp"; });
    EXPECT_FALSE(fs::exists(dir + "/x.tmp.old111"));
    EXPECT_TRUE(fs::exists(dir + "/x.tmp.new222")) << "one being written now is left";
    EXPECT_TRUE(fs::exists(dir + "/other.old333"));
    EXPECT_TRUE(fs::exists(dir + "/x.tmp"));
    // Old and rightly named, so only its being a directory keeps it.
    EXPECT_TRUE(fs::is_directory(dir + "/x.tmp.dir444"));
    EXPECT_TRUE(fs::is_symlink(dir + "/x.tmp.lnk555"));
    fs::remove_all(dir);
}
