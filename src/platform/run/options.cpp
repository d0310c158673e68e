// The command line. A bad option or value, or any word that is not an option,
// ends the run with one line and status 2.
#include "platform/run/options.h"

#include <CLI/CLI.hpp>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "platform/run/input_file.h"
#include "platform/surface/gfx.h"
#include "platform/surface/surface.h"

namespace fs = std::filesystem;

namespace {

run_options g_options;

struct adapter_name {
    const char* name;
    int16_t code;
};

constexpr adapter_name adapters[] = {
    {"vga", GFX_VGA},   {"ega", GFX_EGA},   {"ega64", GFX_EGA64}, {"egamono", GFX_EGAMONO},
    {"cga", GFX_CGA},   {"mcga", GFX_MCGA}, {"herc", GFX_HERC},   {"none", GFX_NONE_ADAPTER},
};

// NAME[:MODE] into driver and mode; an empty string on success, else the complaint.
std::string parse_adapter(const std::string& text, int16_t* driver, int16_t* mode) {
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
    if (colon != std::string::npos) {
        if (mode_text.empty() || mode_text.size() > 4 || mode_text.find_first_not_of("0123456789") != std::string::npos)
            return "bad mode '" + mode_text + "'";
        *mode = static_cast<int16_t>(std::atoi(mode_text.c_str()));
    }
    return "";
}

std::string parse_draws(const std::string& text, std::vector<int>* out) {
    out->clear();
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, ',')) {
        if (item.empty() || item.size() > 5 || item.find_first_not_of("0123456789") != std::string::npos)
            return "bad value '" + item + "' (numbers 0 to 32767, separated by commas)";
        int v = std::atoi(item.c_str());
        if (v > 32767) return "bad value '" + item + "' (numbers 0 to 32767, separated by commas)";
        out->push_back(v);
    }
    return "";
}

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
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') {
            const passwd* pw = getpwuid(getuid());
            home = pw != nullptr ? pw->pw_dir : nullptr;
        }
        if (home == nullptr || home[0] != '/') {
            *problem = "no home directory to keep it in; choose one with --data-dir";
            return "";
        }
        base = fs::path(home) / ".local" / "share";
    }
    fs::path dir = base / "voxamelo";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        *problem = "cannot make " + dir.string() + "; choose another with --data-dir";
        return "";
    }
    return dir.string();
}

}  // namespace

const run_options& options() { return g_options; }

void set_options(const run_options& parsed) { g_options = parsed; }

int parse_options(int argc, const char* const* argv, run_options* out, std::string* message) {
    run_options o;
    CLI::App app{"VOXAMELO for NUMBERS: talking number games for young children.", "voxamelo"};
    app.set_version_flag("--version", std::string("voxamelo ") + VOX_VERSION);
    app.get_formatter()->column_width(30);

    bool fullscreen = false, user_data = false;
    std::string monitor, adapter, data_dir, voices_dir, keys_file, draws;

    // Options that exclude each other are checked after parsing: CLI11's own
    // check would clutter --help with "Excludes:" lines.
    app.add_flag("--window", o.window, "Start in a window");
    app.add_flag("--fullscreen", fullscreen, "Start full screen (the default)");
    app.add_option("--monitor", monitor, "Phosphor of the monochrome screens: white, amber or green")
        ->check(CLI::IsMember({"white", "amber", "green"}))
        ->type_name("NAME");
    app.add_option("--adapter", adapter,
                   "Display adapter to act as: vga (default), ega, ega64, egamono, cga, mcga, herc or none; "
                   "NAME:MODE forces a mode")
        ->type_name("NAME[:MODE]");
    app.add_flag("--no-sound", o.no_sound, "Act as a machine without audio output");
    app.add_flag("--no-mouse", o.no_mouse, "Act as a machine without a mouse");
    app.add_option("--speed", o.speed, "Scale the speed of the drawing animations (2 = twice as fast)")
        ->check(CLI::Range(0.01, 1000.0).description(""))
        ->type_name("X");
    app.add_option("--data-dir", data_dir,
                   "Keep phone.no and your own recordings in DIR instead of $XDG_DATA_HOME/voxamelo")
        ->check(CLI::ExistingDirectory.description(""))
        ->type_name("DIR");
    app.add_option("--voices-dir", voices_dir, "Take the shipped voice pack from DIR")
        ->check(CLI::ExistingDirectory.description(""))
        ->type_name("DIR");
    app.add_option("--voice-pack", o.voice_pack, "Speak with the voice pack NAME, a folder in the voices folder")
        ->type_name("NAME");
    // Older desktop entries ask for the user's data directory, now the default.
    app.add_flag("--user-data", user_data, "Accepted from older desktop entries; the data directory is the default");
    app.add_flag("--headless", o.headless, "Run without a window, on a virtual clock, driven by a key script");
    app.add_option("--backend", o.backend, "Run on the backend NAME (sdl or web, whichever this build has; headless)")
        ->type_name("NAME");
    auto* keys_opt = app.add_option("--keys", o.keys, "A key script that types for the child")->type_name("SCRIPT");
    auto* keys_file_opt = app.add_option("--keys-file", keys_file, "Read the key script from FILE")
                              ->check(CLI::ExistingFile.description(""))
                              ->type_name("FILE");
    auto* seed_opt = app.add_option("--seed", o.seed, "Seed the random numbers with N")->type_name("N");
    app.add_option("--draws", draws, "Comma-separated values (0 to 32767) served by the first random draws")
        ->type_name("LIST");
    app.add_option("--trace", o.trace_file, "Write a trace of what the program said, played and showed")
        ->type_name("FILE");
    app.add_option("--shots", o.shots_dir, "Write a PNG of the screen each time the program waits for a key")
        ->type_name("DIR");
    app.add_flag("--voice-studio", o.voice_studio, "Open the voice studio: record the program's words in your own voice");
    app.add_option("--capture", o.capture_file, "Take the sound of a WAV file as the microphone")
        ->check(CLI::ExistingFile.description(""))
        ->type_name("FILE.wav");

    // Words that are not options are refused as a wrong option is, in the
    // order they were given.
    app.allow_extras();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        *message = app.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        *message = std::string(e.what()) + "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        *message = std::string("voxamelo: ") + e.what();
        return 2;
    }
    auto fail = [&](const std::string& option, const std::string& why) {
        *message = "voxamelo: " + option + ": " + why;
        return 2;
    };
    if (!app.remaining().empty())
        return fail(app.remaining().front(), "not an option this program knows (see voxamelo --help)");

    if (o.window && fullscreen) return fail("--window", "cannot be given with --fullscreen");
    if (keys_opt->count() > 0 && keys_file_opt->count() > 0)
        return fail("--keys", "cannot be given with --keys-file");
    if (o.headless && !o.backend.empty() && o.backend != "headless")
        return fail("--headless", "cannot be given with --backend " + o.backend);
    if (o.headless) o.backend = "headless";
    else if (o.backend == "headless") o.headless = true;

    if (monitor == "amber") o.monitor = 1;
    else if (monitor == "green") o.monitor = 2;
    if (!adapter.empty()) {
        o.adapter = adapter;
        std::string why = parse_adapter(adapter, &o.adapter_driver, &o.adapter_mode);
        if (!why.empty()) return fail("--adapter", why);
    }
    if (!draws.empty() || app.count("--draws") > 0) {
        std::string why = parse_draws(draws, &o.draws);
        if (!why.empty()) return fail("--draws", why);
    }
    o.have_seed = seed_opt->count() > 0;
    o.have_keys = keys_opt->count() > 0 || keys_file_opt->count() > 0;
    if (keys_file_opt->count() > 0) {
        std::vector<char> text;
        std::string why;
        if (!read_input_file(keys_file, key_script_limit, &text, &why)) return fail("--keys-file", why);
        o.keys.assign(text.begin(), text.end());
    }
    if (!data_dir.empty()) {
        o.data_dir = absolute_path(data_dir);
    } else {
        std::string why;
        o.data_dir = user_data_dir(&why);
        if (o.data_dir.empty()) return fail("data directory", why);
    }
    if (!voices_dir.empty()) o.voices_dir = absolute_path(voices_dir);
    if (app.count("--voice-pack") > 0 && !voice_pack_name_ok(o.voice_pack))
        return fail("--voice-pack", "not a pack's name (letters, digits, '-', '_' and '.')");
    if (!o.trace_file.empty()) o.trace_file = absolute_path(o.trace_file);
    if (!o.capture_file.empty()) {
        o.capture_file = absolute_path(o.capture_file);
        std::string why;
        if (!read_input_file(o.capture_file, capture_file_limit, nullptr, &why)) return fail("--capture", why);
    }
    if (!o.shots_dir.empty()) {
        o.shots_dir = absolute_path(o.shots_dir);
        std::error_code ec;
        fs::create_directories(o.shots_dir, ec);
        if (!fs::is_directory(o.shots_dir)) return fail("--shots", "cannot make the directory " + o.shots_dir);
    }
    *out = o;
    return -1;
}
