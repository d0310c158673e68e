// The studio offers every voice the program plays, once each, with its words.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "studio/studio_catalogue.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

// Every voice name written in the program's sources outside the studio, and
// the digits that say_number puts together.
std::set<std::string> names_the_program_plays() {
    std::set<std::string> names;
    const std::regex literal("\"([A-Za-z0-9_]+\\.(voc|esp|drv))\"");
    for (const auto& entry : fs::recursive_directory_iterator(std::string(VOX_SOURCE_DIR) + "/src")) {
        if (!entry.is_regular_file() || entry.path().parent_path().filename() == "studio") continue;
        const std::string text = read_file(entry.path().string());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    for (char d = '0'; d <= '9'; ++d) names.insert(std::string(1, d) + ".voc");
    return names;
}

TEST(StudioCatalogue, EveryVoiceTheProgramPlaysOnceWithItsWords) {
    std::map<std::string, int> offered;
    for (const studio_group& g : studio_groups()) {
        EXPECT_FALSE(g.names.empty()) << g.title;
        for (const char* name : g.names) {
            ++offered[name];
            EXPECT_FALSE(studio_words(name).empty()) << name << " has no words";
        }
    }
    const std::set<std::string> played = names_the_program_plays();
    ASSERT_GT(played.size(), 30u);
    for (const std::string& name : played) EXPECT_EQ(offered[name], 1) << name;
    for (const auto& [name, count] : offered) EXPECT_TRUE(played.count(name)) << name << " is never played";
}

TEST(StudioCatalogue, WordsComeFromThePhraseList) {
    EXPECT_EQ(studio_words("welcome.voc"), "Hello! Welcome! Let's play with numbers!");
    EXPECT_EQ(studio_words("thecorr.voc"), "The correct answer is");
    EXPECT_EQ(studio_words("welcome"), "");
    EXPECT_EQ(studio_words(""), "");
}

}  // namespace
