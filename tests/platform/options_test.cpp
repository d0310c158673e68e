// The command line: what each option sets, and the bad ones refused with status 2.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "guard/input_file.h"
#include "platform/run/options.h"
#include "platform/surface/gfx.h"
#include "platform/surface/surface.h"
#include "support/run_program.h"

namespace {

// Gives back the status of parse_options: -1 to go on, 0 when the option was answered and the
// program should stop, 2 when the command line is refused. The vector is taken by value, so
// putting the program's name in front leaves the caller's row unchanged. No null follows the last
// word; the count alone marks the end. The words are borrowed pointers and must outlive the call.
int parse(std::vector<const char*> args, run_options* out, std::string* message) {
    args.insert(args.begin(), "voxamelo");
    return parse_options(static_cast<int>(args.size()), args.data(), out, message);
}

TEST(Options, ValuesReachTheRunOptions) {
    run_options o;
    std::string msg;
    ASSERT_EQ(parse({"--headless", "--adapter", "ega64:0", "--monitor", "amber", "--speed", "2.5", "--seed", "42",
                     "--draws", "32767,0,5", "--keys", "12<Esc>", "--no-sound", "--no-mouse", "--window"},
                    &o, &msg),
              -1)
        << msg;
    EXPECT_TRUE(o.headless);
    // The word "ega64:0" is split at the colon, the name giving the driver and the number after it
    // the mode.
    EXPECT_EQ(o.adapter_driver, GFX_EGA64);
    EXPECT_EQ(o.adapter_mode, 0);
    EXPECT_EQ(o.monitor, 1);
    EXPECT_DOUBLE_EQ(o.speed, 2.5);
    EXPECT_TRUE(o.have_seed);
    EXPECT_EQ(o.seed, 42u);
    // The list keeps its order, and 0 and 32767 are both accepted as draws.
    EXPECT_EQ(o.draws, (std::vector<int>{32767, 0, 5}));
    EXPECT_EQ(o.keys, "12<Esc>");
    EXPECT_TRUE(o.have_keys);
    EXPECT_TRUE(o.no_sound && o.no_mouse && o.window);
}

TEST(Options, AdapterNames) {
    struct {
        const char* name;
        int16_t driver;
    } cases[] = {{"vga", GFX_VGA}, {"ega", GFX_EGA},   {"ega64", GFX_EGA64}, {"egamono", GFX_EGAMONO},
                 {"cga", GFX_CGA}, {"mcga", GFX_MCGA}, {"herc", GFX_HERC},   {"none", GFX_NONE_ADAPTER}};
    for (const auto& c : cases) {
        run_options o;
        std::string msg;
        ASSERT_EQ(parse({"--adapter", c.name}, &o, &msg), -1) << c.name << msg;
        EXPECT_EQ(o.adapter_driver, c.driver) << c.name;
        // Without a colon and a number the mode stays -1, which keeps "no mode given" apart from
        // mode 0, a real choice in the test above.
        EXPECT_EQ(o.adapter_mode, -1) << c.name;
    }
}

TEST(Options, BadOptionsAndValuesGiveOneLineNamingThem) {
    // Each row starts with the word the message has to name, because the loop searches for
    // args[0]. In a new row, put the option to be named first.
    const std::vector<std::vector<const char*>> cases = {
        {"--bogus"},
        {"--speed", "0"},
        {"--speed", "fast"},
        {"--adapter", "svga"},
        {"--adapter", "ega:x"},
        {"--monitor", "blue"},
        {"--seed", "-1"},
        {"--draws", "1,40000"},
        {"--draws", "1,,2"},
        {"--data-dir", "/nonexistent/voxamelo"},
        {"--keys-file", "/nonexistent/voxamelo.keys"},
        {"--window", "--fullscreen"},
        {"--keys", "1", "--keys-file", "/dev/null"},
        {"--keys"},
        {"--voices-dir", "/nonexistent/voxamelo"},
        {"stray"},
        {"stray", "--window", "words"},
    };
    for (const auto& args : cases) {
        run_options o;
        std::string msg;
        EXPECT_EQ(parse(args, &o, &msg), 2) << args[0];
        // The message carries no line end of its own; whoever prints it adds one.
        EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
        EXPECT_NE(msg.find(args[0]), std::string::npos) << msg;
    }
}

// A word echoed in an error shows its control characters escaped: a newline
// does not split the line, an escape sequence does not reach the terminal.
TEST(Options, ControlCharactersInEchoedWordsAreShownEscaped) {
    // The text in shown is a part of the message, not all of it. The \x07 and "bell" are separate
    // literals because a hex escape takes in every hex digit that follows: joined, the b and e
    // would become part of the number.
    const struct {
        std::vector<const char*> args;
        const char* shown;
    } cases[] = {
        {{"--bo\ngus"}, "voxamelo: --bo\\ngus: not an option"},
        {{"--monitor", "\x1b[31mred"}, "'\\x1B[31mred' is not white"},
        {{"stray\r\tword"}, "voxamelo: stray\\r\\tword: not an option"},
        {{"--voice-pack", "es\x7f"}, "voxamelo: --voice-pack: not a pack's name"},
        {{"--data-dir",
          "/nonexistent/\x07"
          "bell"},
         "no folder /nonexistent/\\x07bell"},
    };
    for (const auto& c : cases) {
        run_options o;
        std::string msg;
        EXPECT_EQ(parse(c.args, &o, &msg), 2) << c.args[0];
        EXPECT_NE(msg.find(c.shown), std::string::npos) << msg;
        // Plain char may be signed, and a byte of 128 or more would then be negative and pass for
        // a control character without the cast. DEL, 127, lies above the printable range and needs
        // its own check.
        for (char ch : msg) EXPECT_FALSE(static_cast<unsigned char>(ch) < 32 || ch == 127) << msg;
    }
    // The program prints it so, in one line.
    program_run run = run_program({"", {"--backend", "no\nsuch\x1b]0;title\x07"}});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.stderr_text.find("no\\nsuch\\x1B]0;title\\x07"), std::string::npos) << run.stderr_text;
    // Exactly one line end: the one added in printing, with the newline inside the word shown as a
    // backslash and an n.
    EXPECT_EQ(std::count(run.stderr_text.begin(), run.stderr_text.end(), '\n'), 1);
}

// Input files must be regular and of a sane size: /dev/zero once grew the
// program past 5.8 GB and a FIFO blocked it for ever.
TEST(Options, KeyScriptAndCaptureFilesAreRegularFilesOfASaneSize) {
    const std::string dir = make_temp_dir();
    const std::string fifo = dir + "/fifo";
    // Nothing ever opens this FIFO for writing, so an ordinary blocking open for reading would
    // hang the test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = dir + "/big.keys";
    // One byte over the limit, the smallest size that has to be refused.
    write_file(big, std::string(key_script_limit + 1, 'x'));
    const std::string small = dir + "/small.keys";
    write_file(small, "12<Esc>y");
    // The words are strings, not pointers, because some of the paths are made at run time. The
    // rows own them while the loop below hands out pointers to their characters.
    struct row {
        std::vector<std::string> args;
        const char* why;  // empty: accepted
    };
    const std::vector<row> rows = {
        {{"--keys-file", "/dev/zero"}, "not a regular file"},
        {{"--keys-file", fifo}, "not a regular file"},
        {{"--keys-file", big}, "larger than 1 MiB"},
        {{"--voice-studio", "--capture", fifo}, "not a regular file"},
        {{"--voice-studio", "--capture", "/dev/zero"}, "not a regular file"},
        {{"--keys-file", small}, ""},
    };
    for (const row& r : rows) {
        std::vector<const char*> args;
        for (const std::string& a : r.args) args.push_back(a.c_str());
        run_options o;
        std::string msg;
        const int status = parse(args, &o, &msg);
        // An empty reason marks a row that must be accepted. Its file's text has to arrive in keys
        // unchanged, just as if it had been typed after --keys.
        if (r.why[0] == '\0') {
            EXPECT_EQ(status, -1) << msg;
            EXPECT_EQ(o.keys, "12<Esc>y");
            continue;
        }
        EXPECT_EQ(status, 2) << r.args.back();
        EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
        EXPECT_NE(msg.find(r.why), std::string::npos) << msg;
    }
    std::filesystem::remove_all(dir);
}

TEST(Options, HelpAndVersionAnswerAndStop) {
    run_options o;
    std::string msg;
    EXPECT_EQ(parse({"--version"}, &o, &msg), 0);
    // Only the start of the version is compared, so a later 1.x still passes.
    EXPECT_NE(msg.find("voxamelo 1."), std::string::npos) << msg;
    EXPECT_EQ(parse({"--help"}, &o, &msg), 0);
    EXPECT_EQ(msg.find("Excludes"), std::string::npos) << msg;
    for (const char* opt : {"--window", "--adapter", "--keys-file", "--draws", "--shots", "--trace", "--speed"})
        EXPECT_NE(msg.find(opt), std::string::npos) << opt;
    // Each value is named as the manual names it.
    for (const char* opt : {"--capture FILE.wav", "--data-dir DIR", "--keys SCRIPT", "--speed X"})
        EXPECT_NE(msg.find(opt), std::string::npos) << opt;
}

// The --backend line names what it is given, joined as a sentence, and
// wraps at 80 columns under the option's words as the other lines do.
TEST(Options, HelpListsTheBackendsItIsGiven) {
    // Each expected text ends with its newline, so a name too many or a stray comma after the list
    // fails the search.
    struct {
        std::vector<std::string> backends;
        std::string says;
    } cases[] = {
        {{}, "run on the backend NAME\n"},
        {{"headless"}, "run on the backend NAME: headless\n"},
        {{"sdl", "headless"}, "run on the backend NAME: sdl or headless\n"},
        {{"web", "headless"}, "run on the backend NAME: web or headless\n"},
        {{"sdl", "kmsdrm", "headless"}, "run on the backend NAME: sdl, kmsdrm or headless\n"},
    };
    for (const auto& c : cases) {
        run_options o;
        std::string msg;
        // Calls parse_options directly because the parse helper has no way to pass the list of
        // backends.
        const char* args[] = {"voxamelo", "--help"};
        ASSERT_EQ(parse_options(2, args, &o, &msg, c.backends), 0);
        EXPECT_NE(msg.find("  --backend NAME        " + c.says), std::string::npos) << msg;
    }
    // Twelve names of eight or nine letters come to 98 characters before any commas, so the list
    // cannot fit on one line of 80.
    std::vector<std::string> many;
    for (int i = 0; i < 12; ++i) many.push_back("backend" + std::to_string(i));
    run_options o;
    std::string msg;
    const char* args[] = {"voxamelo", "--help"};
    ASSERT_EQ(parse_options(2, args, &o, &msg, many), 0);
    for (const auto& name : many) EXPECT_NE(msg.find(name), std::string::npos) << name;
    size_t from = 0;
    // Here end - from is a line's length without its newline, so a line of exactly 80 characters
    // passes.
    for (size_t end; (end = msg.find('\n', from)) != std::string::npos; from = end + 1)
        EXPECT_LE(end - from, 80u) << msg.substr(from, end - from);
    // The last name must stand on a continued line. Going back to the newline before it finds that
    // line's start, which must hold 24 spaces: the width of "  --backend NAME" and its padding,
    // where the option's words begin.
    const size_t at = msg.find("backend11");
    EXPECT_EQ(msg.substr(msg.rfind('\n', at) + 1, 24), std::string(24, ' ')) << msg;
}

TEST(Options, DataDirBecomesAbsoluteAndVoicesAreLookedUpThereFirst) {
    run_options o;
    std::string msg;
    ASSERT_EQ(parse({"--data-dir", "."}, &o, &msg), -1) << msg;
    ASSERT_FALSE(o.data_dir.empty());
    EXPECT_EQ(o.data_dir[0], '/');
    set_options(o);
    std::vector<std::string> dirs = voice_search_dirs();
    ASSERT_FALSE(dirs.empty());
    EXPECT_EQ(dirs[0], o.data_dir);
    // The options set here are shared by the whole process. Putting the defaults back lets the
    // next check see the search start at "." and keeps this folder out of later tests.
    set_options(run_options{});
    EXPECT_EQ(voice_search_dirs()[0], ".");
}

}  // namespace

namespace {

// Sets an environment variable for one test and puts the old value back.
struct scoped_env {
    // The old value is copied, since the pointer from getenv may no longer hold it after setenv.
    // The flag had tells a variable that was unset from one that was set but empty, so that each
    // is put back as it was.
    std::string name, saved;
    bool had;
    // A null value removes the variable for the scope's lifetime.
    scoped_env(const char* n, const char* value) : name(n), had(std::getenv(n) != nullptr) {
        if (had) saved = std::getenv(n);
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~scoped_env() {
        if (had)
            setenv(name.c_str(), saved.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// However the program is started (--user-data is what old desktop entries
// say), it works in the XDG data home unless --data-dir chooses.
TEST(Options, DataDirIsTheXdgDataHomeUnlessChosen) {
    const std::string xdg = make_temp_dir(), home = make_temp_dir(), chosen = make_temp_dir();
    struct {
        const char* xdg;  // XDG_DATA_HOME, or null for none
        std::vector<const char*> args;
        std::string want;
    } cases[] = {
        {xdg.c_str(), {}, xdg + "/voxamelo"},
        {xdg.c_str(), {"--user-data"}, xdg + "/voxamelo"},
        {nullptr, {}, home + "/.local/share/voxamelo"},
        {"relative/ignored", {}, home + "/.local/share/voxamelo"},
        {xdg.c_str(), {"--data-dir", chosen.c_str()}, chosen},
        {xdg.c_str(), {"--user-data", "--data-dir", chosen.c_str()}, chosen},
    };
    // HOME is set for every row, but it decides the folder only where XDG_DATA_HOME is missing or
    // relative; a relative path there is ignored.
    scoped_env home_env("HOME", home.c_str());
    for (const auto& c : cases) {
        // Made inside the loop, so the variable is restored before the next row sets its own.
        scoped_env xdg_env("XDG_DATA_HOME", c.xdg);
        run_options o;
        std::string msg;
        ASSERT_EQ(parse(c.args, &o, &msg), -1) << msg;
        EXPECT_EQ(o.data_dir, c.want) << (c.xdg ? c.xdg : "(no XDG_DATA_HOME)");
        // Parsing also makes the folder, with any missing parents such as .local/share under the
        // empty home. The second row finds the folder of the first already there, which must not
        // be an error.
        EXPECT_TRUE(std::filesystem::is_directory(c.want)) << c.want;
    }
}

// The program's own data folder is its owner's alone: made so, and an older
// one left open is closed; a folder chosen with --data-dir is left as it is.
TEST(Options, TheOwnDataFolderIsItsOwnersAlone) {
    const std::string xdg = make_temp_dir(), chosen = make_temp_dir();
    scoped_env xdg_env("XDG_DATA_HOME", xdg.c_str());
    // The umask belongs to the whole process and would affect the result: with 022 a folder made
    // with the usual 0777 comes out as 0755, so finding 0700 shows that the mode was asked for.
    // The old mask is put back at the end.
    const mode_t before = umask(022);
    const auto mode_of = [](const std::string& path) {
        struct stat st {};
        stat(path.c_str(), &st);
        // Drops the file type and keeps the permission bits together with setuid, setgid and
        // sticky.
        return st.st_mode & 07777;
    };
    run_options o;
    std::string msg;
    ASSERT_EQ(parse({}, &o, &msg), -1) << msg;
    EXPECT_EQ(mode_of(xdg + "/voxamelo"), 0700u);
    // Stands in for a folder left open by an earlier run; the next parse has to tighten it
    // although it already exists.
    chmod((xdg + "/voxamelo").c_str(), 0755);
    ASSERT_EQ(parse({}, &o, &msg), -1) << msg;
    EXPECT_EQ(mode_of(xdg + "/voxamelo"), 0700u);
    chmod(chosen.c_str(), 0755);
    ASSERT_EQ(parse({"--data-dir", chosen.c_str()}, &o, &msg), -1) << msg;
    EXPECT_EQ(mode_of(chosen), 0755u);
    umask(before);
}

TEST(Options, UnmakeableDataDirIsRefusedInOneLine) {
    const std::string home = make_temp_dir();
    // A plain file where a folder is needed makes creating anything beneath it fail even for root,
    // which missing permissions would not do.
    write_file(home + "/file", "");
    scoped_env xdg_env("XDG_DATA_HOME", (home + "/file").c_str());
    run_options o;
    std::string msg;
    EXPECT_EQ(parse({}, &o, &msg), 2);
    // The message names --data-dir although it was not on the command line.
    EXPECT_NE(msg.find("--data-dir"), std::string::npos) << msg;
    EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
}

}  // namespace
