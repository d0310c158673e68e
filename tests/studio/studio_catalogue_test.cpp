// The studio offers every voice of the table of voice words, once each, with its words.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/run/options.h"
#include "speech/voice_words.h"
#include "studio/studio_catalogue.h"
#include "support/run_program.h"

namespace {

// In the table's order, under the table's headings, each group together.
TEST(StudioCatalogue, ListsTheTableOfVoiceWordsOnceEach) {
    // Gathers the names in the order the studio offers them, across the groups, for the comparison
    // with the table at the end.
    std::vector<std::string> offered;
    std::set<std::string> titles;
    for (const studio_group& g : studio_groups()) {
        EXPECT_FALSE(g.names.empty()) << g.title;
        // insert reports false for a title already in the set, which catches a group split in two.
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
    // Comparing whole vectors checks order, gaps and repeats at once.
    EXPECT_EQ(offered, table);
    // As a std::string the title is compared by its characters, not by its address.
    EXPECT_EQ(studio_groups().front().title, std::string("MENU"));
    EXPECT_EQ(studio_groups().back().title, std::string("ADULT CONTROL"));
}

TEST(StudioCatalogue, WordsComeFromTheTable) {
    EXPECT_EQ(studio_words("welcome.voc"), "Hello! Welcome! Let's play with numbers!");
    EXPECT_EQ(studio_words("thecorr.voc"), "The correct answer is");
    // The name must match with its extension; a name that is not found gives empty words.
    EXPECT_EQ(studio_words("welcome"), "");
    EXPECT_EQ(studio_words(""), "");
}

// Another pack shows what its own files say, in its language.
TEST(StudioCatalogue, WordsOfAnotherPackComeFromItsPhraseList) {
    const run_options saved = options();
    const std::string voices = make_temp_dir();
    std::filesystem::create_directories(voices + "/es");
    write_file(voices + "/es/phrases.tsv",
               "# name<TAB>words\nwelcome.voc\t¡Hola! ¡Bienvenidos!\r\n"
               "seeya.voc\t\nnot-a-voice.voc\tNada\n");
    run_options o = saved;
    o.voices_dir = voices;
    o.data_dir = voices;  // not the working folder, whose voices/es is the shipped Spanish pack
    o.voice_pack = "es";
    set_options(o);
    EXPECT_EQ(studio_words("welcome.voc"), "¡Hola! ¡Bienvenidos!");
    EXPECT_EQ(studio_words("seeya.voc"), "See you later! Bye bye!") << "no words of its own: the table's";
    EXPECT_EQ(studio_words("THANKYOU.voc"), "Thank you!");
    EXPECT_EQ(studio_words("not-a-voice.voc"), "");
    o.voice_pack.clear();
    set_options(o);
    EXPECT_EQ(studio_words("welcome.voc"), "Hello! Welcome! Let's play with numbers!");
    set_options(saved);
    std::filesystem::remove_all(voices);
}

}  // namespace
