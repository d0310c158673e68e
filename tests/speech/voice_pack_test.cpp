// The shipped voice pack: every name the program asks for is there and will
// be played, every file in it is asked for, and all were made alike.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "speech/voc.h"
#include "speech/voice_file.h"
#include "support/run_program.h"
#include "support/source_voices.h"

namespace fs = std::filesystem;

namespace {

const std::string pack_dir = std::string(VOX_SOURCE_DIR) + "/voices";

std::set<std::string> names_in_the_phrase_list()
{
    std::set<std::string> names;
    std::ifstream in(pack_dir + "/phrases.tsv");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t tab = line.find('\t');
        EXPECT_NE(tab, std::string::npos) << line;
        EXPECT_GT(line.size(), tab + 1) << "no words for " << line;
        names.insert(line.substr(0, tab));
    }
    return names;
}

TEST(VoicePack, HoldsEveryVoiceTheProgramPlaysAndNothingElse)
{
    const std::set<std::string> played = voice_names_in_sources();
    const std::set<std::string> listed = names_in_the_phrase_list();
    ASSERT_GT(played.size(), 30u);
    for (const std::string& name : played)
        EXPECT_TRUE(listed.count(name)) << name << " is played but not in phrases.tsv";
    for (const std::string& name : listed)
        EXPECT_TRUE(played.count(name)) << name << " is in the pack but nothing plays it";
    for (const auto& entry : fs::directory_iterator(pack_dir)) {
        const std::string name = entry.path().filename().string();
        if (name != "phrases.tsv") {
            EXPECT_TRUE(listed.count(name)) << name << " is not made from phrases.tsv";
        }
    }
}

TEST(VoicePack, EveryFilePassesTheChecksAndWasMadeAlike)
{
    for (const std::string& name : names_in_the_phrase_list()) {
        SCOPED_TRACE(name);
        // The exact name is there, so the pack works on any file system.
        ASSERT_TRUE(fs::is_regular_file(pack_dir + "/" + name));
        std::vector<uint8_t> bytes;
        ASSERT_EQ(voice_load(name, {pack_dir}, bytes), voice_load_result::loaded);
        std::vector<voc_block> blocks;
        const voc_sound s = voc_decode(bytes.data(), bytes.size(), &blocks);
        EXPECT_TRUE(s.complete) << s.stop_reason;
        EXPECT_DOUBLE_EQ(s.rate, 22050);
        EXPECT_EQ(s.channels, 1);
        ASSERT_GE(blocks.size(), 2u);
        for (size_t i = 0; i + 1 < blocks.size(); ++i) {
            EXPECT_EQ(blocks[i].type, 9);
            EXPECT_NE(blocks[i].detail.find("16-bit PCM"), std::string::npos);
        }
        EXPECT_GT(s.seconds(), 0.15);
        EXPECT_LT(s.seconds(), 4.0) << "a child waits for every word";
        // Trimmed: a short lead-in and a short tail of silence, no more. A
        // word-final stop ("perfect") releases quietly after its closure.
        const auto quiet = [](int16_t v) { return std::abs(v) < 100; };
        size_t lead = 0, tail = 0;
        while (lead < s.samples.size() && quiet(s.samples[lead])) ++lead;
        while (tail < s.samples.size() && quiet(s.samples[s.samples.size() - 1 - tail])) ++tail;
        EXPECT_LT(lead, 22050u / 4) << "leading silence";
        EXPECT_LT(tail, 22050u * 2 / 5) << "trailing silence";
        // One loudness for all, and no clipping.
        double sum = 0;
        int peak = 0;
        for (int16_t v : s.samples) {
            sum += static_cast<double>(v) * v;
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        const double rms_db = 10 * std::log10(sum / static_cast<double>(s.samples.size()) / (32768.0 * 32768.0));
        EXPECT_NEAR(rms_db, -20, 1.0);
        EXPECT_LT(peak, 32000);
    }
}

} // namespace
