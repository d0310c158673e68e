// A parent's voice files: written whole into the data directory only, under
// the voice's name; removed in every spelling; never in the voice pack.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/run/options.h"
#include "studio/studio_files.h"
#include "studio/studio_record.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

// Checks saving, removing and looking up a parent's recordings against real files in a fresh
// temporary directory. The functions under test take a voice name but no directory: they find
// their place through the process-wide options, so each test steers them by changing those
// options. The fixture's helpers set the data directory, the voices folder or the pack one at a
// time, and the tests then compare what the studio reports with what is on disk. The options are
// restored and the directory removed after each test, so no test sees another's settings or files.
class StudioFiles : public testing::Test {
protected:
    void SetUp() override {
        // Taken before use_dir changes anything; a later copy would make TearDown restore the
        // test's own directory.
        saved = options();
        dir = make_temp_dir();
        use_dir(dir);
    }
    void TearDown() override {
        set_options(saved);
        fs::remove_all(dir);
    }
    // Starts from the current options, so a pack or voices folder chosen earlier stays in force.
    // The directory is not created, which lets tests name one that does not exist.
    void use_dir(const std::string& d) {
        run_options o = options();
        o.data_dir = d;
        set_options(o);
    }
    // A voices folder of its own: the default pack's files and the pack "es".
    std::string use_own_voices() {
        const std::string voices = dir + "/installed";
        fs::create_directories(voices + "/es");
        // The empty string gives voices/welcome.voc, "/es" gives voices/es/welcome.voc. copy_file
        // makes no folders, so they must exist by now.
        for (const char* pack : {"", "/es"}) fs::copy_file(shipped_welcome(), voices + pack + "/welcome.voc");
        run_options o = options();
        o.voices_dir = voices;
        set_options(o);
        return voices;
    }
    void use_pack(const std::string& pack) {
        run_options o = options();
        o.voice_pack = pack;
        set_options(o);
    }
    static std::string shipped_welcome() { return std::string(VOX_SOURCE_DIR) + "/voices/welcome.voc"; }
    // Hidden files are listed too, so a leftover temporary would show up. Subfolders appear by
    // name only, and sorting is needed because directory_iterator promises no order.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    run_options saved;
    std::string dir;
};

std::vector<uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

TEST_F(StudioFiles, SavedFileIsWholeUnderItsNameWithNothingBeside) {
    std::string why;
    ASSERT_TRUE(save_own_voice("welcome.voc", bytes_of("first"), &why)) << why;
    ASSERT_TRUE(save_own_voice("welcome.voc", bytes_of("second, longer"), &why)) << why;
    EXPECT_EQ(read_file(dir + "/welcome.voc"), "second, longer");
    EXPECT_EQ(entries(), std::vector<std::string>{"welcome.voc"});
    struct stat st;
    ASSERT_EQ(stat((dir + "/welcome.voc").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving only the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a parent's recording is the family's alone";
}

TEST_F(StudioFiles, FailedSaveLeavesWhatWasThereAndNoTemporaryFile) {
    std::string why;
    // A directory where the file should go: the rename cannot replace it.
    fs::create_directory(dir + "/seeya.voc");
    // With a file inside, the directory also cannot be replaced by way of a plain rmdir, and its
    // survival shows that nothing was cleared out to make room.
    write_file(dir + "/seeya.voc/inside", "kept");
    EXPECT_FALSE(save_own_voice("seeya.voc", bytes_of("new"), &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(read_file(dir + "/seeya.voc/inside"), "kept");
    EXPECT_EQ(entries(), std::vector<std::string>{"seeya.voc"});

    // A data directory that does not exist must make the save fail, not be created by it.
    use_dir(dir + "/gone");
    EXPECT_FALSE(save_own_voice("seeya.voc", bytes_of("new"), &why));
    EXPECT_FALSE(fs::exists(dir + "/gone"));
}

TEST_F(StudioFiles, NamesThatLeaveTheDirectoryAreRefused) {
    std::string why;
    for (const char* name : {"", "../welcome.voc", "a/b.voc", ".", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(save_own_voice(name, bytes_of("x"), &why));
    }
    EXPECT_TRUE(entries().empty());
}

TEST_F(StudioFiles, RemovingPutsBackTheShippedVoiceInEverySpellingAndTouchesNothingElse) {
    write_file(dir + "/THANKYOU.voc", "mine");
    write_file(dir + "/thankyou.voc", "mine too");
    write_file(dir + "/phone.no", "555-1212");
    write_file(dir + "/welcome.voc", "other voice");
    std::string why;
    ASSERT_TRUE(remove_own_voice("THANKYOU.voc", &why)) << why;
    // The sort goes by byte value, so in such lists capitals come before small letters.
    EXPECT_EQ(entries(), (std::vector<std::string>{"phone.no", "welcome.voc"}));
    EXPECT_EQ(studio_voice_source("THANKYOU.voc"), voice_source::shipped);
    // Nothing there to remove is no fault.
    EXPECT_TRUE(remove_own_voice("THANKYOU.voc", &why)) << why;
}

TEST_F(StudioFiles, SourceSaysWhichFileTheGamesWouldPlay) {
    EXPECT_EQ(studio_voice_source("welcome.voc"), voice_source::shipped);
    EXPECT_EQ(studio_voice_source("nosuch.voc"), voice_source::missing);
    // A file of the parent's that cannot be played counts as own_broken, not as missing.
    write_file(dir + "/nosuch.voc", "too short to play");
    EXPECT_EQ(studio_voice_source("nosuch.voc"), voice_source::own_broken);
    // Spelled in capitals yet found when asked for as welcome.voc: the lookup ignores case.
    write_file(dir + "/WELCOME.VOC", "");  // empty: the games say it cannot be opened
    EXPECT_EQ(studio_voice_source("welcome.voc"), voice_source::own_broken);

    studio_take take;
    take.samples.assign(2205, 1000);
    std::string why;
    ASSERT_TRUE(save_take("welcome.voc", take, &why)) << why;
    // The empty WELCOME.VOC was there when the save began, so this also shows that it no longer
    // decides the answer.
    EXPECT_EQ(studio_voice_source("welcome.voc"), voice_source::own);
}

TEST_F(StudioFiles, VoicePackFolderIsNeverWrittenNorEmptied) {
    // The phrase list is what marks this directory as a pack; once it is deleted below, the same
    // directory stops counting as one.
    write_file(dir + "/phrases.tsv", "welcome.voc\tHello!\n");
    write_file(dir + "/welcome.voc", "shipped");
    EXPECT_TRUE(studio_dir_is_pack());
    std::string why;
    EXPECT_FALSE(save_own_voice("welcome.voc", bytes_of("mine"), &why));
    EXPECT_FALSE(remove_own_voice("welcome.voc", &why));
    EXPECT_EQ(read_file(dir + "/welcome.voc"), "shipped");

    fs::remove(dir + "/phrases.tsv");
    EXPECT_FALSE(studio_dir_is_pack());
    // The pack the program found, under another spelling of its path.
    use_dir(std::string(VOX_SOURCE_DIR) + "/voices/../voices");
    EXPECT_TRUE(studio_dir_is_pack());
}

// Another pack's recordings live in voices/NAME, so that one pack's never
// stands in for another's, and the older flat ones stay the default pack's.
TEST_F(StudioFiles, EachPackKeepsItsOwnRecordings) {
    use_own_voices();
    studio_take take;
    take.samples.assign(2205, 1000);
    std::string why;
    ASSERT_TRUE(save_take("welcome.voc", take, &why)) << why;
    const std::string flat = read_file(dir + "/welcome.voc");

    use_pack("es");
    EXPECT_EQ(studio_data_dir(), dir + "/voices/es");
    EXPECT_FALSE(studio_dir_is_pack());
    EXPECT_EQ(studio_voice_source("welcome.voc"), voice_source::shipped);
    // Different in length and sign from the first take, so the two files cannot match by chance.
    take.samples.assign(4410, -1000);
    ASSERT_TRUE(save_take("welcome.voc", take, &why)) << why;
    EXPECT_EQ(studio_voice_source("welcome.voc"), voice_source::own);
    EXPECT_NE(read_file(dir + "/voices/es/welcome.voc"), flat);
    EXPECT_EQ(read_file(dir + "/welcome.voc"), flat);
    ASSERT_TRUE(remove_own_voice("welcome.voc", &why)) << why;
    // The default pack's recording still lies in the data directory here, and must not be taken
    // for one of "es".
    EXPECT_EQ(studio_voice_source("welcome.voc"), voice_source::shipped);

    use_pack("");
    EXPECT_EQ(read_file(dir + "/welcome.voc"), flat);
    EXPECT_EQ(studio_voice_source("welcome.voc"), voice_source::own);
}

TEST_F(StudioFiles, AnotherPacksFolderIsMadeOnlyInsideADataDirectoryThatIsNotAPack) {
    const std::string voices = use_own_voices();
    use_pack("es");
    std::string why;
    // The pack is still "es", so the save would need gone/voices/es; not even the first of those
    // folders may appear.
    use_dir(dir + "/gone");
    EXPECT_FALSE(save_own_voice("welcome.voc", bytes_of("mine"), &why));
    EXPECT_FALSE(fs::exists(dir + "/gone"));

    // The voices folder itself as the data directory: nothing is made inside it.
    use_dir(voices);
    EXPECT_TRUE(studio_dir_is_pack());
    EXPECT_FALSE(save_own_voice("welcome.voc", bytes_of("mine"), &why));
    // Where the "es" recordings would have gone, had the voices folder been accepted as a data
    // directory.
    EXPECT_FALSE(fs::exists(voices + "/voices"));
    EXPECT_EQ(read_file(voices + "/es/welcome.voc"), read_file(shipped_welcome()));
}

}  // namespace
