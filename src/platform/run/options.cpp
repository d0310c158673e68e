// The command line. A bad option or value, or any word that is not an option,
// ends the run with one line and status 2, in the program's own words.
// "--NAME VALUE" and "--NAME=VALUE" both work; "--" ends the options.
#include "platform/run/options.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "guard/input_file.h"
#include "platform/run/trace.h"
#include "platform/surface/gfx.h"
#include "platform/surface/surface.h"

namespace fs = std::filesystem;

namespace {

// Holds what set_options last stored and the defaults until then. parse_options never touches it:
// it fills the caller's run_options, which the caller passes to set_options.
run_options g_options;

struct adapter_name {
    const char* name;
    int16_t code;
};

// The names are matched exactly, capitals included. The complaint in parse_adapter spells the same
// names out by hand, so a name added here must be added there too.
constexpr adapter_name adapters[] = {
    {"vga", GFX_VGA}, {"ega", GFX_EGA},   {"ega64", GFX_EGA64}, {"egamono", GFX_EGAMONO},
    {"cga", GFX_CGA}, {"mcga", GFX_MCGA}, {"herc", GFX_HERC},   {"none", GFX_NONE_ADAPTER},
};

// NAME[:MODE] into driver and mode; an empty string on success, else the complaint.
std::string parse_adapter(const std::string& text, int16_t* driver, int16_t* mode) {
    // The text is split at the first colon: "vga:2" gives the name "vga" and the mode text "2",
    // and "vga:1:2" gives "1:2", which the digit check then refuses.
    std::string name = text, mode_text;
    size_t colon = text.find(':');
    if (colon != std::string::npos) {
        name = text.substr(0, colon);
        mode_text = text.substr(colon + 1);
    }
    bool known = false;
    for (const adapter_name& a : adapters) {
        if (name == a.name) {
            *driver = a.code;
            known = true;
        }
    }
    if (!known) return "unknown adapter '" + name + "' (vga, ega, ega64, egamono, cga, mcga, herc or none)";
    *mode = -1;
    // Asks whether there was a colon, not whether there is mode text, so "vga:" is refused while
    // plain "vga" leaves the mode at -1, meaning none was forced. At most four digits means at
    // most 9999, which fits the int16_t.
    if (colon != std::string::npos) {
        if (mode_text.empty() || mode_text.size() > 4 || mode_text.find_first_not_of("0123456789") != std::string::npos)
            return "bad mode '" + mode_text + "'";
        *mode = static_cast<int16_t>(std::atoi(mode_text.c_str()));
    }
    return "";
}

// Reads the list item by item into out and returns an empty string on success, else the complaint.
// "1,,2" fails on its empty middle item, and an empty text gives an empty list. After a complaint
// out may hold the items before the bad one, so the caller must drop it.
std::string parse_draws(const std::string& text, std::vector<int>* out) {
    out->clear();
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, ',')) {
        // The limit of five digits comes before atoi so that the number always fits an int.
        // "99999" gets through here and is refused by the comparison with 32767.
        if (item.empty() || item.size() > 5 || item.find_first_not_of("0123456789") != std::string::npos)
            return "bad value '" + item + "' (numbers 0 to 32767, separated by commas)";
        int v = std::atoi(item.c_str());
        if (v > 32767) return "bad value '" + item + "' (numbers 0 to 32767, separated by commas)";
        out->push_back(v);
    }
    return "";
}

// Settles a path against the current directory at the moment of parsing, so a later change of
// directory does not alter what it means. The path need not exist: "." and ".." are folded by text
// alone, "/a/b/../c" becoming "/a/c". If the current directory cannot be had, the path comes back
// as typed.
std::string absolute_path(const std::string& p) {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    return ec ? p : a.lexically_normal().string();
}

// The user's own data directory: $XDG_DATA_HOME/voxamelo, created when missing.
// A relative XDG_DATA_HOME is ignored, as the XDG rules say.
std::string user_data_dir(std::string* problem) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        // HOME gets the same test as XDG_DATA_HOME: a relative or missing one is passed over, here
        // for the password entry of the real user. That entry may be missing as well, hence the
        // second test below.
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') {
            const passwd* pw = getpwuid(getuid());
            home = pw != nullptr ? pw->pw_dir : nullptr;
        }
        if (home == nullptr || home[0] != '/') {
            *problem = "no home directory to keep it in; choose one with --data-dir";
            // An empty return is the sign of failure, and problem then holds the reason; on
            // success problem is left alone.
            return "";
        }
        base = fs::path(home) / ".local" / "share";
    }
    fs::path dir = base / "voxamelo";
    std::error_code ec;
    // The missing parent folders are made too. A folder that already exists is no error, so ec is
    // looked at and not the return value, which is false in that case.
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        *problem = "cannot make " + dir.string() + "; choose another with --data-dir";
        return "";
    }
    // The program's own folder holds a family's recordings, numbers and a
    // child's record: its owner's alone, also when an older run made it open.
    struct stat st {};
    // lstat looks at the name itself, so when it is a symbolic link the folder behind it keeps its
    // mode. Otherwise, if the folder is this user's and group or others have any right to it,
    // those bits are dropped and the owner's kept: 0755 becomes 0700.
    if (lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) != 0)
        chmod(dir.c_str(), st.st_mode & 0700);
    return dir.string();
}

// The help, within 80 columns; every option is named as the manual names it.
constexpr const char* help_template =
    "Usage: voxamelo [OPTION...]\n"
    "VOXAMELO for NUMBERS: talking number games for young children.\n"
    "\n"
    "  --window              start in a window\n"
    "  --fullscreen          start full screen (the default)\n"
    "  --monitor NAME        the phosphor of the monochrome screens: white, amber\n"
    "                        or green\n"
    "  --adapter NAME[:MODE]\n"
    "                        act as another display: vga (the default), ega,\n"
    "                        ega64, egamono, cga, mcga, herc or none; MODE forces\n"
    "                        a mode\n"
    "  --no-sound            act as a machine without sound\n"
    "  --no-mouse            act as a machine without a mouse\n"
    "  --speed X             the speed of the drawing animations (2 = twice as fast)\n"
    "  --data-dir DIR        keep phone.no, emergency.no and your own recordings in\n"
    "                        DIR instead of $XDG_DATA_HOME/voxamelo\n"
    "  --voices-dir DIR      take the shipped voice pack from DIR\n"
    "  --voice-pack NAME     speak with the voice pack NAME, a folder in the voices\n"
    "                        folder\n"
    "  --language CODE       show and speak the language CODE\n"
    "                        (en, " VOX_LANGUAGES
    ")\n"
    "  --user-data           accepted from older desktop entries; changes nothing\n"
    "  --voice-studio        open the voice studio: record the program's words in\n"
    "                        your own voice\n"
    "  --capture FILE.wav    take the sound of a WAV file as the microphone\n"
    "  --progress            print what the question games recorded and end\n"
    "  --child NAME          keep the answers in NAME's own record (letters, digits,\n"
    "                        spaces and - only)\n"
    "  --csv                 with --progress: a line for each number of each game,\n"
    "                        for a spreadsheet\n"
    "  --practice            the question games ask what the child finds hard more\n"
    "                        often\n"
    "\n"
    "Scripted runs, for tests and pictures:\n"
    "  --headless            run without a window, on a virtual clock\n"
    "@BACKEND@"
    "  --keys SCRIPT         a key script that types for the child\n"
    "  --keys-file FILE      read the key script from FILE\n"
    "  --seed N              seed the random numbers with N\n"
    "  --draws LIST          values (0 to 32767, separated by commas) for the first\n"
    "                        random draws\n"
    "  --trace FILE          write a trace of what the program said, played and\n"
    "                        showed\n"
    "  --shots DIR           write a PNG of the screen each time the program waits\n"
    "                        for a key\n"
    "  --trace-text          the trace says every text drawn, where, and the\n"
    "                        rectangle it may draw in\n"
    "\n"
    "  --help                show this help\n"
    "  --version             show the program's version\n"
    "\n"
    "See man voxamelo for the key scripts and the exit status.\n";

}  // namespace

// Builds the list anew from VOX_LANGUAGES, a string literal with codes parted by commas or spaces,
// and puts "en" first because the literal is written after it in the help.
std::vector<std::string> language_codes() {
    std::vector<std::string> codes{"en"};
    std::string code;
    for (const char* c = VOX_LANGUAGES;; ++c) {
        // The closing zero counts as a separator, so the last code is stored before the loop ends.
        // The empty check lets separators stand together: in "xx, yy" the comma stores "xx" and
        // the space after it stores nothing.
        if (*c == ',' || *c == ' ' || *c == 0) {
            if (!code.empty()) codes.push_back(code);
            code.clear();
            if (*c == 0) break;
        } else {
            code += *c;
        }
    }
    return codes;
}

bool language_code_known(const std::string& code) {
    for (const std::string& known : language_codes())
        if (code == known) return true;
    return false;
}

namespace {

// The help, with the --backend line naming the backends this build has,
// wrapped as the other lines are.
std::string help_text(const std::vector<std::string>& backends) {
    // Builds one sentence first, such as "run on the backend NAME: a, b or c", and breaks it into
    // lines afterwards, so the number of backends and the length of their names do not matter.
    std::string says = "run on the backend NAME";
    for (size_t i = 0; i < backends.size(); ++i)
        says += (i == 0 ? ": " : i + 1 == backends.size() ? " or " : ", ") + backends[i];
    constexpr size_t column = 24, width = 80;
    // The first line opens with exactly 24 characters, the same as column, so the text starts
    // where the other options' text does. Changing one means changing the other.
    std::string lines = "  --backend NAME        ", line;
    size_t at = 0;
    while (at < says.size()) {
        size_t end = says.find(' ', at);
        if (end == std::string::npos) end = says.size();
        const std::string word = says.substr(at, end - at);
        // The 1 is the space before the word. With 24 columns taken by the margin, 56 are left for
        // text. The test for an empty line lets a word longer than that stand alone instead of
        // breaking the line for ever.
        if (!line.empty() && column + line.size() + 1 + word.size() > width) {
            lines += line + "\n" + std::string(column, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        at = end + 1;
    }
    lines += line + "\n";
    std::string text = help_template;
    // The 9 is the length of "@BACKEND@". The mark has no newline of its own in the template; the
    // lines put in its place end with one.
    text.replace(text.find("@BACKEND@"), 9, lines);
    return text;
}

// One option of the command line: a flag, or one that takes the next word
// (or what follows its "=") as its value.
struct option_spec {
    const char* name;
    bool takes_value;
};

// The parser knows an option by its entry here, and takes_value decides whether the following word
// is swallowed. A new option also needs its reading in parse_options and its lines in
// help_template.
constexpr option_spec option_specs[] = {
    {"--window", false},     {"--fullscreen", false}, {"--monitor", true},    {"--adapter", true},
    {"--no-sound", false},   {"--no-mouse", false},   {"--speed", true},      {"--data-dir", true},
    {"--voices-dir", true},  {"--voice-pack", true},  {"--user-data", false}, {"--headless", false},
    {"--backend", true},     {"--keys", true},        {"--keys-file", true},  {"--seed", true},
    {"--draws", true},       {"--trace", true},       {"--shots", true},      {"--voice-studio", false},
    {"--capture", true},     {"--progress", false},   {"--practice", false},  {"--csv", false},
    {"--child", true},       {"--help", false},       {"--version", false},   {"--language", true},
    {"--trace-text", false},
};

// Whole names only: a shortened "--head" is not found. The pointer leads into the constant table,
// so it stays valid.
const option_spec* find_option(const std::string& name) {
    for (const option_spec& o : option_specs)
        if (name == o.name) return &o;
    return nullptr;
}

// A whole number from 0 to limit, written in decimal digits only.
bool whole_number(const std::string& text, unsigned long long limit, unsigned long long* out) {
    // strtoull by itself would accept leading blanks and a sign, even a minus that wraps round, so
    // anything but digits is refused first. Twenty digits can still overflow, which shows in
    // errno; that is why errno is cleared before the call.
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0 || v > limit) return false;
    *out = v;
    return true;
}

// Accepts plain digits and points, so no sign, exponent, "inf" or "nan". On failure out keeps its
// value, which for the speed is the default.
bool decimal_number(const std::string& text, double low, double high, double* out) {
    if (text.empty() || text.size() > 32 || text.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // "1.2.3" passes the character check, but strtod stops at the second point and so does not
    // reach the end of the text. A lone "." converts nothing and fails the same way.
    if (end != text.c_str() + text.size() || !(v >= low && v <= high)) return false;
    *out = v;
    return true;
}

}  // namespace

// Hands out a reference to the one stored copy, so a reference kept across a set_options call
// shows the new values.
const run_options& options() { return g_options; }

void set_options(const run_options& parsed) { g_options = parsed; }

// Returns -1 when the program should go on, 0 when message holds the help or the version, and 2
// when it holds a complaint. The work is done in two steps: the loop gathers the words, then each
// option is checked and stored in o. out is written at the very end, so a refused command line
// leaves it as it was.
int parse_options(int argc, const char* const* argv, run_options* out, std::string* message,
                  const std::vector<std::string>& backends) {
    run_options o;
    // The words echoed as typed, but a control character shown escaped: a
    // newline or an escape sequence in a word neither splits the line nor
    // reaches the terminal.
    auto fail = [&](const std::string& option, const std::string& why) {
        *message = trace_escape(("voxamelo: " + option + ": " + why).c_str());
        return 2;
    };

    // The words after each option, by name; the last one given counts.
    std::map<std::string, std::string> values;
    std::set<std::string> given;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i] != nullptr ? argv[i] : "";
        // rfind with position 0 tests just the start of the word. A single "-" or "-h" therefore
        // fails here, as does every word after "--", even one that looks like an option.
        if (options_ended || word.rfind("--", 0) != 0 || word == "--") {
            if (word == "--" && !options_ended) {
                options_ended = true;  // the usual end of the options; no words may follow
                continue;
            }
            return fail(word, "not an option this program knows (see voxamelo --help)");
        }
        // The first "=" parts name and value, so "--keys=a=b" gives the value "a=b". Without one,
        // substr takes the whole word as the name.
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const option_spec* spec = find_option(name);
        if (spec == nullptr) return fail(name, "not an option this program knows (see voxamelo --help)");
        // Answered at once, before the words that follow are looked at; a mistake in an earlier
        // word has already ended the run.
        if (name == "--help") {
            *message = help_text(backends);
            return 0;
        }
        if (name == "--version") {
            *message = std::string("voxamelo ") + VOX_VERSION + "\n";
            return 0;
        }
        given.insert(name);
        if (!spec->takes_value) {
            if (equals != std::string::npos) return fail(name, "takes no value");
            continue;
        }
        if (equals != std::string::npos) {
            values[name] = word.substr(equals + 1);
        } else if (i + 1 < argc && argv[i + 1] != nullptr) {
            // The next word is taken whatever it looks like, so "--trace --csv" names a trace file
            // "--csv". Moving i past it keeps it from being read as an option as well.
            values[name] = argv[++i];
        } else {
            return fail(name, "needs a value (see voxamelo --help)");
        }
    }
    auto has = [&](const char* name) { return given.count(name) > 0; };
    // Looking up a name that was not given adds an empty entry, so has is asked first. References
    // into a std::map stay good when entries are added, so the result may be held.
    auto value = [&](const char* name) -> const std::string& { return values[name]; };

    o.window = has("--window");
    o.no_sound = has("--no-sound");
    o.no_mouse = has("--no-mouse");
    o.headless = has("--headless");
    o.voice_studio = has("--voice-studio");
    o.progress = has("--progress");
    o.practice = has("--practice");
    o.csv = has("--csv");
    if (has("--child")) {
        if (!child_name_ok(value("--child")))
            return fail("--child", "'" + value("--child") +
                                       "' is not a name that can be kept: letters, digits, spaces and - only, "
                                       "at most 24");
        o.child = value("--child");
    }
    if (o.csv && !o.progress) return fail("--csv", "is given only with --progress");
    if (o.window && has("--fullscreen")) return fail("--window", "cannot be given with --fullscreen");
    if (has("--keys") && has("--keys-file")) return fail("--keys", "cannot be given with --keys-file");
    if (has("--backend")) o.backend = value("--backend");
    // After these steps headless is true exactly when backend is "headless", whichever of the two
    // options was used, so later code may test either. The name is not compared with backends,
    // which serves the help alone.
    if (o.headless && !o.backend.empty() && o.backend != "headless")
        return fail("--headless", "cannot be given with --backend " + o.backend);
    if (o.headless)
        o.backend = "headless";
    else if (o.backend == "headless")
        o.headless = true;

    if (has("--monitor")) {
        const std::string& m = value("--monitor");
        if (m == "white")
            o.monitor = 0;
        else if (m == "amber")
            o.monitor = 1;
        else if (m == "green")
            o.monitor = 2;
        else
            return fail("--monitor", "'" + m + "' is not white, amber or green");
    }
    if (has("--adapter")) {
        o.adapter = value("--adapter");
        std::string why = parse_adapter(o.adapter, &o.adapter_driver, &o.adapter_mode);
        if (!why.empty()) return fail("--adapter", why);
    }
    // The lower bound keeps out 0, since drawing costs are divided by the speed: at 2, a clearing
    // of 45 ms is charged as 22.5 ms.
    if (has("--speed") && !decimal_number(value("--speed"), 0.01, 1000.0, &o.speed))
        return fail("--speed", "'" + value("--speed") + "' is not a number from 0.01 to 1000");
    if (has("--seed")) {
        unsigned long long seed = 0;
        // The limit is the largest 32-bit unsigned number, so the cast below loses nothing where
        // unsigned has 32 bits.
        if (!whole_number(value("--seed"), 4294967295ULL, &seed))
            return fail("--seed", "'" + value("--seed") + "' is not a whole number from 0 to 4294967295");
        o.seed = static_cast<unsigned>(seed);
        // A separate flag, because 0 is a seed like any other and could not stand for "none
        // given".
        o.have_seed = true;
    }
    if (has("--draws")) {
        std::string why = parse_draws(value("--draws"), &o.draws);
        if (!why.empty()) return fail("--draws", why);
    }
    // Kept apart from the text so that an empty script still counts as one that was given.
    o.have_keys = has("--keys") || has("--keys-file");
    if (has("--keys")) o.keys = value("--keys");
    if (has("--keys-file")) {
        std::vector<char> text;
        std::string why;
        // The file is read now, so one that cannot be read ends the run at the start, and o.keys
        // holds the script itself whichever option it came from.
        if (!read_input_file(value("--keys-file"), key_script_limit, &text, &why)) return fail("--keys-file", why);
        o.keys.assign(text.begin(), text.end());
    }
    auto existing_folder = [&](const char* name, std::string* folder) {
        const std::string& dir = value(name);
        std::error_code ec;
        // The form with ec reports an error, such as a folder that may not be looked into, as
        // false instead of throwing. An empty value is refused too, and folder is left alone on
        // failure.
        if (dir.empty() || !fs::is_directory(dir, ec)) return false;
        *folder = absolute_path(dir);
        return true;
    };
    if (has("--data-dir")) {
        if (!existing_folder("--data-dir", &o.data_dir)) return fail("--data-dir", "no folder " + value("--data-dir"));
    } else {
        // The default folder is made when it is missing, but one named with --data-dir must exist
        // already. Since this branch runs only without that option, naming a folder leaves no
        // unused default one behind.
        std::string why;
        o.data_dir = user_data_dir(&why);
        if (o.data_dir.empty()) return fail("data directory", why);
    }
    if (has("--voices-dir") && !existing_folder("--voices-dir", &o.voices_dir))
        return fail("--voices-dir", "no folder " + value("--voices-dir"));
    // Must come after both folders are settled, since the search for the pack uses o.data_dir and
    // o.voices_dir. The name is checked before it is searched for.
    if (has("--voice-pack")) {
        o.voice_pack = value("--voice-pack");
        if (!voice_pack_name_ok(o.voice_pack))
            return fail("--voice-pack", "not a pack's name (letters, digits, '-', '_' and '.')");
        // Refused at the start: a pack that is nowhere would leave every screen mute.
        if (voice_pack_where(o.voice_pack, o.data_dir, o.voices_dir).empty()) {
            const std::string folder = voices_folder(o.voices_dir);
            return fail("--voice-pack", "no voice pack named " + o.voice_pack + " (none in " +
                                            (folder.empty() ? std::string("the voices folder") : folder) + " nor in " +
                                            o.data_dir + "/voices)");
        }
    }
    o.trace_text = has("--trace-text");
    if (has("--language")) {
        o.language = value("--language");
        if (!language_code_known(o.language))
            return fail("--language", "no such language: " + o.language + " (en, " VOX_LANGUAGES ")");
    }
    // An empty value, as in "--trace=", means no trace rather than an error; --shots below does
    // the same.
    if (has("--trace") && !value("--trace").empty()) o.trace_file = absolute_path(value("--trace"));
    if (has("--capture")) {
        o.capture_file = absolute_path(value("--capture"));
        std::string why;
        // Called without a buffer, for its verdict alone: the options keep the path of the sound
        // and not its bytes.
        if (!read_input_file(o.capture_file, capture_file_limit, nullptr, &why)) return fail("--capture", why);
    }
    if (has("--shots") && !value("--shots").empty()) {
        o.shots_dir = absolute_path(value("--shots"));  // made at the start, as the trace is opened
    }
    *out = o;
    return -1;
}

bool child_name_ok(const std::string& name) {
    // The empty test must stay first, because front and back may not be called on an empty string.
    // Spaces are refused at the ends but allowed inside: "Ab 2" passes, " Ab" does not.
    if (name.empty() || name.size() > CHILD_NAME_LONGEST || name.front() == ' ' || name.back() == ' ') return false;
    for (char c : name) {
        // The ranges are written out instead of using isalpha, so the locale has no say. An
        // accented letter in UTF-8 consists of bytes outside them and is refused.
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != ' ' && c != '-') return false;
    }
    return true;
}
