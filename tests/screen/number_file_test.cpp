#include "number_files/number_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

struct PhoneWords : ::testing::Test {
    std::string dir = make_temp_dir();
    std::string path = dir + "/phone.no";
    // Guard bytes around the slots catch a write past either of them.
    struct {
        char before[8];
        char words[2][PHONE_WORD_SIZE];
        char after[8];
    } slots;

    void SetUp() override {
        std::memset(&slots, '#', sizeof slots);
        std::strcpy(slots.words[0], "old-1");
        std::strcpy(slots.words[1], "old-2");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(path, fs::perms::owner_all, ignored);
        fs::remove_all(dir, ignored);
    }
    bool read() { return read_phone_words(path, slots.words); }
    std::string first() const { return slots.words[0]; }
    std::string second() const { return slots.words[1]; }
    bool guards_intact() const {
        for (char c : slots.before)
            if (c != '#') return false;
        for (char c : slots.after)
            if (c != '#') return false;
        return true;
    }
};

struct word_case {
    const char* content;
    const char* first;
    const char* second;
};

TEST_F(PhoneWords, ReadsTheFirstTwoWordsWithinTheirSlots) {
    const word_case cases[] = {
        {"555-1212", "555-1212", "old-2"},                       // as the adult screen writes it
        {"555-1212\n", "555-1212", "old-2"},                     // a line end does no harm
        {"  \t\n 555 1212 \r\n", "555", "1212"},                 // blanks lead and part the words
        {"0161-496-0000", "0161-496-0000", "old-2"},             // as it is typed with blanks
        {"123456789012345", "123456789012345", "old-2"},         // exactly fills the slot
        {"0123456789012345678", "012345678901234", "old-2"},     // the longest entry: first 15 kept
        {"01234567890123456789 42 7", "012345678901234", "42"},  // the rest of a long word is skipped
        {"", "old-1", "old-2"},                                  // no word: both slots as they were
        {" \n\n ", "old-1", "old-2"},
    };
    for (const word_case& c : cases) {
        SetUp();
        write_file(path, c.content);
        ASSERT_TRUE(read()) << c.content;
        EXPECT_EQ(first(), c.first) << '"' << c.content << '"';
        EXPECT_EQ(second(), c.second) << '"' << c.content << '"';
        EXPECT_TRUE(guards_intact()) << c.content;
    }
}

TEST_F(PhoneWords, AShorterWordLeavesNothingOfTheOldOneBehind) {
    write_file(path, "0123456789abcde abcdefghijklmnopq");
    ASSERT_TRUE(read());
    write_file(path, "911 7");
    ASSERT_TRUE(read());
    EXPECT_EQ(first(), "911");
    EXPECT_EQ(std::string(slots.words[0], PHONE_WORD_SIZE), "911" + std::string(PHONE_WORD_SIZE - 3, '\0'));
    EXPECT_EQ(second(), "7");
}

TEST_F(PhoneWords, AReadOnlyFileIsStillRead) {
    write_file(path, "555-1212");
    fs::permissions(path, fs::perms::owner_read);
    ASSERT_TRUE(read());
    EXPECT_EQ(first(), "555-1212");
}

TEST_F(PhoneWords, MissingFileOrNoPlainFileCannotBeOpened) {
    EXPECT_FALSE(read());
    fs::create_directory(path);
    EXPECT_FALSE(read());
    fs::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(read());  // and returns at once instead of waiting for a writer
    EXPECT_EQ(first(), "old-1");
    EXPECT_EQ(second(), "old-2");
}

TEST_F(PhoneWords, BinaryBytesAndHugeFilesStayInBounds) {
    std::string binary(
        "\x01\xff\x80\x00\x7f"
        "abcdefgh\x00zz\x0b"
        "55\xfe",
        20);
    write_file(path, binary);
    ASSERT_TRUE(read());
    EXPECT_EQ(std::string(slots.words[0], 15), binary.substr(0, 15));
    EXPECT_EQ(slots.words[0][15], '\0');
    EXPECT_EQ(second(), "55\xfe");
    EXPECT_TRUE(guards_intact());

    // One endless word: its start is kept, and reading stops long before its end.
    SetUp();
    write_file(path, std::string(8 << 20, '7') + " 123");
    ASSERT_TRUE(read());
    EXPECT_EQ(first(), "777777777777777");
    EXPECT_EQ(second(), "old-2");
    EXPECT_TRUE(guards_intact());
}

}  // namespace
