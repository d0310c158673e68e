// Finding a voice by name in the data directory and the pack, and the rules a
// file must pass before it is played.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "speech/voc.h"
#include "speech/voice_file.h"
#include "support/run_program.h"
#include "voc_builder.h"

namespace fs = std::filesystem;

namespace {

// Builds the smallest useful voice: two 8-bit samples in one sound block at time constant 156
// (1,000,000 / (256 - 156) = 10,000 Hz), then the end block. The tests damage, cut or pad copies
// of it, so each differs from a playable file in one respect.
std::string good_file() {
    voc_builder b;
    b.sound(156, 0, {0x80, 0x90}).end();
    return std::string(b.bytes.begin(), b.bytes.end());
}

struct VoiceFile : ::testing::Test {
    std::string data = make_temp_dir();
    std::string pack = make_temp_dir();
    // The order is the search order, data before pack. It must stay declared after both, since
    // members are initialised in declaration order.
    std::vector<std::string> dirs{data, pack};

    void TearDown() override {
        fs::remove_all(data);
        fs::remove_all(pack);
    }
    // Gives only the verdict; the bytes read are dropped.
    voice_load_result load(const std::string& name) {
        std::vector<uint8_t> bytes;
        return voice_load(name, dirs, bytes);
    }
};

TEST_F(VoiceFile, DataDirectoryFirstThenThePackWithoutRegardToCase) {
    write_file(pack + "/thankyou.voc", good_file());
    write_file(pack + "/great.voc", good_file());
    write_file(data + "/Great.VOC", good_file());
    EXPECT_EQ(voice_find("THANKYOU.voc", dirs), pack + "/thankyou.voc");
    EXPECT_EQ(voice_find("great.voc", dirs), data + "/Great.VOC") << "a parent's recording wins";
    EXPECT_EQ(voice_find("nothing.voc", dirs), "");
    // Two spellings in one place: the exact one, else always the same one.
    write_file(data + "/great.voc", good_file());
    // Needs a file system that tells case apart, as data now holds three spellings. "Great.voc"
    // matches none exactly, and the expected GREAT.voc is the first in byte order, capitals
    // sorting before small letters.
    write_file(data + "/GREAT.voc", good_file());
    EXPECT_EQ(voice_find("great.voc", dirs), data + "/great.voc");
    EXPECT_EQ(voice_find("Great.voc", dirs), data + "/GREAT.voc");
}

TEST_F(VoiceFile, NamesCannotReachOutsideTheDirectories) {
    const std::string outside = make_temp_dir();
    write_file(outside + "/secret.voc", good_file());
    fs::create_directory(data + "/sub");
    // A real file below data, so an empty answer shows that the name was refused, not that nothing
    // was there.
    write_file(data + "/sub/x.voc", good_file());
    const std::string rel = "../" + fs::path(outside).filename().string() + "/secret.voc";
    for (const std::string& name :
         {rel, outside + "/secret.voc", std::string("sub/x.voc"), std::string(".."), std::string("."), std::string("")})
        EXPECT_EQ(voice_find(name, dirs), "") << name;
    fs::remove_all(outside);
}

TEST_F(VoiceFile, WhatIsMissingAndWhatIsRejected) {
    write_file(data + "/empty.voc", "");
    fs::create_directory(data + "/folder.voc");
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here.
    ASSERT_EQ(mkfifo((data + "/pipe.voc").c_str(), 0600), 0);
    voc_builder bad;
    bad.sound(156, 0, {1}).end();
    // Flips one bit in the header's last two bytes, the validity word at 24 and 25.
    bad.bytes[25] ^= 0x40;
    write_file(data + "/badword.voc", std::string(bad.bytes.begin(), bad.bytes.end()));
    // One byte less than the 26-byte header.
    write_file(data + "/short.voc", good_file().substr(0, 25));
    std::string huge = good_file();
    // Zeros after the end block bring it to exactly the limit, which is already too big; one byte
    // less still loads.
    huge.resize(voc_size_limit, '\0');
    write_file(data + "/huge.voc", huge);
    huge.resize(voc_size_limit - 1);
    write_file(data + "/big.voc", huge);
    write_file(data + "/good.voc", good_file());
    write_file(data + "/locked.voc", good_file());
    chmod((data + "/locked.voc").c_str(), 0);

    EXPECT_EQ(load("nothing.voc"), voice_load_result::missing);
    // Nothing to read counts as missing, while 25 bytes of a header count as rejected.
    EXPECT_EQ(load("empty.voc"), voice_load_result::missing);
    EXPECT_EQ(load("folder.voc"), voice_load_result::missing);
    EXPECT_EQ(load("pipe.voc"), voice_load_result::missing) << "and it did not hang";
    // Root can read a file whatever its mode, so the check would fail there.
    if (geteuid() != 0) {
        EXPECT_EQ(load("locked.voc"), voice_load_result::missing);
    }
    EXPECT_EQ(load("badword.voc"), voice_load_result::rejected);
    EXPECT_EQ(load("short.voc"), voice_load_result::rejected);
    EXPECT_EQ(load("huge.voc"), voice_load_result::rejected);
    EXPECT_EQ(load("big.voc"), voice_load_result::loaded);

    std::vector<uint8_t> bytes;
    ASSERT_EQ(voice_load("GOOD.voc", dirs, bytes), voice_load_result::loaded);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), good_file());
}

}  // namespace
