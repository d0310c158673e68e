// The studio offers every voice the program plays, once each, with its words.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "studio/studio_catalogue.h"
#include "support/run_program.h"
#include "support/source_voices.h"

namespace {


TEST(StudioCatalogue, EveryVoiceTheProgramPlaysOnceWithItsWords) {
    std::map<std::string, int> offered;
    for (const studio_group& g : studio_groups()) {
        EXPECT_FALSE(g.names.empty()) << g.title;
        for (const char* name : g.names) {
            ++offered[name];
            EXPECT_FALSE(studio_words(name).empty()) << name << " has no words";
        }
    }
    const std::set<std::string> played = voice_names_in_sources();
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
