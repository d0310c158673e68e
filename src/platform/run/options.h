// The command line, parsed once at start.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct run_options {
    bool headless = false;        // the headless backend: --headless or --backend headless
    std::string backend;          // by name; empty: the build's default
    bool window = false;          // a window instead of full screen
    int monitor = 0;              // 0 white, 1 amber, 2 green
    std::string adapter = "vga";  // NAME[:MODE]
    int16_t adapter_driver = 9;   // what gfx_detect reports (GFX_NONE_ADAPTER for "none")
    int16_t adapter_mode = -1;    // -1: the adapter's highest mode
    bool no_sound = false;
    bool no_mouse = false;
    double speed = 1.0;
    std::string data_dir;    // absolute; empty only in tests: the current directory
    std::string voices_dir;  // absolute; empty: the pack found beside the program
    std::string voice_pack;  // the pack spoken with; empty: the default pack
    std::string language;    // --language CODE; empty: the one kept, else the system's
    std::string keys;        // the key script
    bool have_keys = false;  // a script was given (even an empty one)
    bool have_seed = false;
    unsigned seed = 0;
    std::vector<int> draws;     // served by the first random15 calls
    std::string trace_file;     // absolute
    bool trace_text = false;    // the trace says every text drawn and its frame
    std::string shots_dir;      // absolute
    bool progress = false;      // print the question games' record and end
    std::string child;          // --child: whose record the games keep; empty: as chosen on the adult page
    bool csv = false;           // --progress as CSV, a line a number and game
    bool practice = false;      // the question games practise what is hard
    bool voice_studio = false;  // the parents' voice studio instead of the games
    std::string capture_file;   // absolute; a WAV that stands in for the microphone
};

const run_options& options();

// Parses argv into *out. Returns -1 to go on, 0 when --help or --version
// was answered (text in *message), 2 for a bad option or value (a one-line
// error in *message).
// backends names the backends this build has, the default first, for --help
// to list (the start's table; empty: none listed).
int parse_options(int argc, const char* const* argv, run_options* out, std::string* message,
                  const std::vector<std::string>& backends = {});
// The languages this build has screens for: "en" first, then the
// catalogues' codes in order.
std::vector<std::string> language_codes();
bool language_code_known(const std::string& code);

// Makes parsed options the ones options() returns.
void set_options(const run_options& parsed);

// A child's name is part of its record's file name: letters, digits,
// spaces and '-', at most CHILD_NAME_LONGEST, neither starting nor ending
// with a space.
constexpr int CHILD_NAME_LONGEST = 24;
bool child_name_ok(const std::string& name);

// Where the voice files of a pack are looked up, in order. The default pack
// (no name): the data directory, then the voices folder: --voices-dir, else
// the one installed beside the program (in a build tree, the source tree's).
// The pack NAME: the data directory's voices/NAME, then the voices folder's
// NAME. A name that is not a plain folder name has no folders at all.
std::vector<std::string> voice_search_dirs(const std::string& pack = {});
// The language spoken (a code such as "de"; empty or "en": English). In
// another language the folders above are the data directory's CODE (and
// CODE/voices/NAME) and the voices folder's CODE (CODE/NAME), then the
// English pack's folder, which stands in for a word the language lacks.
void set_voice_language(const std::string& language);
const std::string& voice_language();

// Where the screens' catalogues are (CODE/LC_MESSAGES/voxamelo.mo below it):
// installed, the locale folder under the prefix; in a build tree, the
// "locale" folder beside the program. Empty when there is none.
std::string installed_catalogue_dir();

// The installed folder of a pack (the voices folder itself for the default
// one; "CODE/NAME" for a language's own pack); empty when there is none.
std::string voice_pack_dir(const std::string& pack);
// Where the pack NAME is, for the folders given (voices_dir empty: the
// installed one): its installed folder, else the data directory's
// voices/NAME; empty when it has neither, so that no voice could be found.
std::string voice_pack_where(const std::string& pack, const std::string& data_dir, const std::string& voices_dir);
// The voices folder the packs are looked for in (voices_dir empty: the
// installed one); empty when there is none.
std::string voices_folder(const std::string& voices_dir);
// A pack's name is a plain folder name: letters, digits, '-', '_', '.', not
// starting with '.' or '-', at most 64 characters.
bool voice_pack_name_ok(const std::string& pack);

// Where the README was installed with the program (as share/doc/voxamelo
// beside its voice pack): the folder, or empty when there is none (a build
// tree). readme_dir_beside asks it for a program in program_dir.
std::string installed_readme_dir();
std::string readme_dir_beside(const std::string& program_dir);
