// The table of voice words and the shipped voice pack: every name the program
// asks for is in the table and the pack and will be played, every file in the
// pack is asked for, and all were made alike.
#include <gtest/gtest.h>

#include <numeric>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "speech/voc.h"
#include "speech/voice_file.h"
#include "speech/voice_words.h"
#include "support/run_program.h"
#include "support/source_voices.h"

namespace fs = std::filesystem;

namespace {

const std::string pack_dir = std::string(VOX_SOURCE_DIR) + "/voices";

std::set<std::string> names_in_the_phrase_list(const std::string& pack = pack_dir) {
    std::set<std::string> names;
    std::ifstream in(pack + "/phrases.tsv");
    EXPECT_TRUE(in) << pack << " has no phrases.tsv";
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        EXPECT_NE(tab, std::string::npos) << line;
        EXPECT_GT(line.size(), tab + 1) << "no words for " << line;
        names.insert(line.substr(0, tab));
    }
    return names;
}

std::set<std::string> split_places(const std::string& list) {
    std::set<std::string> places;
    for (size_t from = 0; from <= list.size();) {
        const size_t comma = std::min(list.find(',', from), list.size());
        places.insert(list.substr(from, comma - from));
        from = comma + 1;
    }
    return places;
}

TEST(VoiceWords, SourcesNameVoicesOnlyThroughTheTable) {
    for (const std::string& found : voice_literals_in_sources())
        ADD_FAILURE() << found << " is named past the table of voice words";
}

// What a source plays is what the table says it plays: a voice that no longer
// plays, or a new use not written down, shows here.
TEST(VoiceWords, EachVoiceListsTheSourcesThatPlayIt) {
    std::map<std::string, std::string> by_constant;
    for (const voice_word& w : voice_words) {
        EXPECT_TRUE(by_constant.emplace(voice_constant_for(w.name), w.name).second) << w.name;
        EXPECT_NE(std::string(w.words), "") << w.name;
        EXPECT_NE(std::string(w.group), "") << w.name;
    }
    std::map<std::string, std::set<std::string>> playing;  // name: the sources that use its constant
    for (const auto& [place, constants] : voice_constants_in_sources()) {
        for (const std::string& c : constants) {
            const auto known = by_constant.find(c);
            if (known == by_constant.end())
                ADD_FAILURE() << place << " names voices::" << c << ", not in the table";
            else
                playing[known->second].insert(place);
        }
    }
    ASSERT_GT(playing.size(), 30u);
    for (const voice_word& w : voice_words) EXPECT_EQ(split_places(w.played_by), playing[w.name]) << w.name;
}

TEST(VoiceWords, EveryVoiceAPinnedRunPlaysIsInTheTable) {
    size_t voices_heard = 0;
    for (const auto& entry : fs::directory_iterator(std::string(VOX_SOURCE_DIR) + "/tests/scripts")) {
        if (entry.path().extension() != ".trace") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const size_t at = line.find(" voice ");
            if (at == std::string::npos) continue;
            const std::string name = line.substr(at + 7, line.find(' ', at + 7) - at - 7);
            EXPECT_NE(find_voice_word(name), nullptr) << entry.path().filename() << ": " << name;
            ++voices_heard;
        }
    }
    EXPECT_GT(voices_heard, 20u);
    // Names keep their exact spelling: the table is not a case-folding lookup.
    EXPECT_NE(find_voice_word("THANKYOU.voc"), nullptr);
    EXPECT_EQ(find_voice_word("thankyou.voc"), nullptr);
    EXPECT_EQ(find_voice_word("welcome"), nullptr);
}

// The shipped pack, and each other pack in a folder of its own beside its files.
TEST(VoicePack, EachPackHoldsEveryVoiceTheTableListsAndNothingElse) {
    std::set<std::string> table;
    for (const voice_word& w : voice_words) table.insert(w.name);
    ASSERT_EQ(table.size(), std::size(voice_words)) << "a name stands twice";
    std::vector<std::string> packs{pack_dir};
    for (const auto& entry : fs::directory_iterator(pack_dir))
        if (entry.is_directory()) packs.push_back(entry.path().string());
    for (const std::string& pack : packs) {
        SCOPED_TRACE(pack);
        const std::set<std::string> listed = names_in_the_phrase_list(pack);
        for (const std::string& name : table)
            EXPECT_TRUE(listed.count(name)) << name << " is played but not in phrases.tsv";
        for (const std::string& name : listed)
            EXPECT_TRUE(table.count(name)) << name << " is in the pack but not in the table of voice words";
        for (const auto& entry : fs::directory_iterator(pack)) {
            const std::string name = entry.path().filename().string();
            // A pack's notes (how it was made, its voice's licence) and its
            // sentences' order beside its files.
            if (name != "phrases.tsv" && name != "README.md" && name != "NOTES" && name != "sentences.tsv" &&
                !(pack == pack_dir && entry.is_directory())) {
                EXPECT_TRUE(listed.count(name)) << name << " is not made from phrases.tsv";
            }
        }
    }
}

// Loudness as EBU R128 measures it: K-weighted (the two filters designed for
// the file's rate), the mean square of 400 ms blocks every 100 ms, gated at
// -70 LUFS and 10 LU below the mean; a file shorter than a block is one.
double loudness_lufs(const std::vector<int16_t>& samples, double rate) {
    struct biquad {
        double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
        double run(double x) {
            const double y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };
    const double pi = 3.14159265358979323846;
    double k = std::tan(pi * 1681.974450955533 / rate), q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    biquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    k = std::tan(pi * 38.13547087602444 / rate), q = 0.5003270373238773;
    a0 = 1 + k / q + k * k;
    biquad high_pass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    std::vector<double> power;
    for (int16_t v : samples) {
        const double y = high_pass.run(shelf.run(v / 32768.0));
        power.push_back(y * y);
    }
    const size_t block = std::min(power.size(), static_cast<size_t>(0.4 * rate));
    const auto step = static_cast<size_t>(0.1 * rate);
    std::vector<double> blocks;
    for (size_t at = 0; block > 0 && at + block <= power.size(); at += step)
        blocks.push_back(
            std::accumulate(power.begin() + static_cast<long>(at), power.begin() + static_cast<long>(at + block), 0.0) /
            static_cast<double>(block));
    const auto gated_mean = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double z : blocks)
            if (-0.691 + 10 * std::log10(z) > gate) sum += z, ++n;
        return n ? -0.691 + 10 * std::log10(sum / n) : -99.0;
    };
    return gated_mean(gated_mean(-70) - 10);
}

TEST(VoicePack, EveryFilePassesTheChecksAndWasMadeAlike) {
    std::map<std::string, double> loudness;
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
        // No clipping; one loudness for all, as a listener hears it.
        int peak = 0;
        for (int16_t v : s.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_LT(peak, 32000);
        if (name != "clap.voc") loudness[name] = loudness_lufs(s.samples, s.rate);
    }
    std::vector<double> all;
    for (const auto& [name, lufs] : loudness) all.push_back(lufs);
    ASSERT_FALSE(all.empty());
    std::sort(all.begin(), all.end());
    const double median = all[all.size() / 2];
    EXPECT_NEAR(median, -20, 1.0);
    for (const auto& [name, lufs] : loudness) EXPECT_NEAR(lufs, median, 1.0) << name;
}

}  // namespace
