// The studio offers every voice of the table of voice words, once each, with its words.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "studio/studio_catalogue.h"
#include "speech/voice_words.h"

namespace {


// In the table's order, under the table's headings, each group together.
TEST(StudioCatalogue, ListsTheTableOfVoiceWordsOnceEach) {
    std::vector<std::string> offered;
    std::set<std::string> titles;
    for (const studio_group& g : studio_groups()) {
        EXPECT_FALSE(g.names.empty()) << g.title;
        EXPECT_TRUE(titles.insert(g.title).second) << g.title << " stands twice";
        for (const char* name : g.names) {
            offered.push_back(name);
            const voice_word* w = find_voice_word(name);
            ASSERT_NE(w, nullptr) << name;
            EXPECT_STREQ(w->group, g.title) << name;
            EXPECT_FALSE(studio_words(name).empty()) << name << " has no words";
        }
    }
    std::vector<std::string> table;
    for (const voice_word& w : voice_words) table.push_back(w.name);
    EXPECT_EQ(offered, table);
    EXPECT_EQ(studio_groups().front().title, std::string("MENU"));
    EXPECT_EQ(studio_groups().back().title, std::string("ADULT CONTROL"));
}

TEST(StudioCatalogue, WordsComeFromTheTable) {
    EXPECT_EQ(studio_words("welcome.voc"), "Hello! Welcome! Let's play with numbers!");
    EXPECT_EQ(studio_words("thecorr.voc"), "The correct answer is");
    EXPECT_EQ(studio_words("welcome"), "");
    EXPECT_EQ(studio_words(""), "");
}

}  // namespace
