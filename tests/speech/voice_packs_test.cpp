// Voice packs by name: where each pack's voices are looked up, and that a
// parent's recording for one pack never stands in for another pack's voice.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/run/options.h"
#include "speech/voice_file.h"
#include "support/run_program.h"
#include "voc_builder.h"

namespace fs = std::filesystem;

namespace {

std::string good_file() {
    voc_builder b;
    b.sound(156, 0, {0x80, 0x90}).end();
    return std::string(b.bytes.begin(), b.bytes.end());
}

// A data directory and a voices folder that holds the default pack and the pack "es".
struct VoicePacks : ::testing::Test {
    run_options saved = options();
    std::string data = make_temp_dir();
    std::string voices = make_temp_dir();

    void SetUp() override {
        fs::create_directory(voices + "/es");
        run_options o = saved;
        o.data_dir = data;
        o.voices_dir = voices;
        set_options(o);
    }
    void TearDown() override {
        set_options(saved);
        fs::remove_all(data);
        fs::remove_all(voices);
    }
};

TEST_F(VoicePacks, EachPackHasItsOwnFoldersTheDefaultOneAsAlways) {
    EXPECT_EQ(voice_search_dirs(), (std::vector<std::string>{data, voices}));
    EXPECT_EQ(voice_search_dirs(""), voice_search_dirs());
    EXPECT_EQ(voice_search_dirs("es"), (std::vector<std::string>{data + "/voices/es", voices + "/es"}));
    // A pack that is not installed still has the parent's folder, where a
    // whole pack of one's own may be put.
    EXPECT_EQ(voice_search_dirs("fr"), (std::vector<std::string>{data + "/voices/fr"}));
}

TEST_F(VoicePacks, NamesThatAreNotPlainFolderNamesHaveNoFolders) {
    for (const char* name : {".", "..", "../es", "es/..", "a/b", ".hidden", "-x", "es ", "\xc3\xa9"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(voice_pack_name_ok(name));
        EXPECT_TRUE(voice_search_dirs(name).empty());
    }
    EXPECT_FALSE(voice_pack_name_ok(std::string(65, 'a')));
    for (const char* name : {"es", "en-GB", "pt_BR", "grandma.2", "0"}) EXPECT_TRUE(voice_pack_name_ok(name)) << name;
}

// The parent's flat recordings are the default pack's; voices/es holds those for "es".
TEST_F(VoicePacks, ARecordingForOnePackDoesNotOverrideAnotherPacksVoice) {
    write_file(voices + "/welcome.voc", good_file());
    write_file(voices + "/es/welcome.voc", good_file());
    write_file(data + "/WELCOME.voc", "the parent's, for the default pack");
    EXPECT_EQ(voice_find("welcome.voc", voice_search_dirs()), data + "/WELCOME.voc");
    EXPECT_EQ(voice_find("welcome.voc", voice_search_dirs("es")), voices + "/es/welcome.voc");

    fs::create_directories(data + "/voices/es");
    write_file(data + "/voices/es/welcome.voc", "the parent's, for es");
    write_file(data + "/seeya.voc", "the parent's, for the default pack");
    EXPECT_EQ(voice_find("welcome.voc", voice_search_dirs("es")), data + "/voices/es/welcome.voc");
    EXPECT_EQ(voice_find("welcome.voc", voice_search_dirs()), data + "/WELCOME.voc");
    // Nor does a voice the other pack lacks come from the default pack.
    EXPECT_EQ(voice_find("seeya.voc", voice_search_dirs("es")), "");
}

// The program speaks with the pack --voice-pack names, and refuses a name
// that would reach outside the voices folder.
TEST_F(VoicePacks, TheProgramSpeaksWithThePackItIsGiven) {
    write_file(voices + "/welcome.voc", good_file());
    write_file(voices + "/es/welcome.voc", "not a voice file");
    const auto welcome = [&](std::vector<std::string> extra) {
        extra.insert(extra.end(), {"--voices-dir", voices});
        program_run run = run_program({"<Esc>y", extra, data});
        const std::vector<std::string> said = trace_lines(run, "voice welcome.voc");
        return said.empty() ? std::string("nothing") : said.front();
    };
    EXPECT_EQ(welcome({}), "voice welcome.voc silent");
    EXPECT_EQ(welcome({"--voice-pack", "es"}), "voice welcome.voc rejected");
    fs::create_directories(data + "/voices/fr");  // a pack of the parent's own, still empty
    EXPECT_EQ(welcome({"--voice-pack", "fr"}), "voice welcome.voc missing");

    program_run bad = run_program({"<Esc>y", {"--voice-pack", "../es"}, data});
    EXPECT_EQ(bad.exit_status, 2);
    EXPECT_TRUE(trace_lines(bad, "voice ").empty());
}

// A pack that is nowhere is refused at the start, as an unknown backend is,
// in one line naming it; the trace of a run names the pack it speaks with.
TEST_F(VoicePacks, AnUnknownPackIsRefusedAtTheStartAndTheTraceNamesThePackThatPlays) {
    program_run unknown = run_program({"<Esc>y", {"--voices-dir", voices, "--voice-pack", "nosuch"}, data});
    EXPECT_EQ(unknown.exit_status, 2);
    EXPECT_EQ(unknown.stderr_text, "voxamelo: --voice-pack: no voice pack named nosuch (none in " + voices +
                                       " nor in " + data + "/voices)\n");
    EXPECT_TRUE(unknown.trace.empty());

    program_run es = run_program({"<Esc>y", {"--voices-dir", voices, "--voice-pack", "es"}, data});
    EXPECT_EQ(trace_lines(es, "voice-pack "), std::vector<std::string>{"voice-pack es " + voices + "/es"});
    EXPECT_EQ(es.trace.front(), "voice-pack es " + voices + "/es");
    program_run plain = run_program({"<Esc>y", {"--voices-dir", voices}, data});
    EXPECT_TRUE(trace_lines(plain, "voice-pack").empty());
}

}  // namespace
