// The text of the panels beside the menu entries. Each line stays inside its
// bevelled box: at most 22 characters of 8 pixels.
#include <cstdio>
#include <string>

#include "spine/menu_layout.h"

// Where the README is: the top of the source tree, or once installed the
// folder it was installed in, over two lines.
char readme_panel_lines[2][23] = {"SOURCE AND README.md:", "TOP OF THE SOURCE TREE"};

void name_readme_place(const std::string& dir) {
    std::snprintf(readme_panel_lines[0], sizeof readme_panel_lines[0], "SOURCE AND README.md:");
    std::snprintf(readme_panel_lines[1], sizeof readme_panel_lines[1], "TOP OF THE SOURCE TREE");
    const std::string lead = "README.md: ";
    const size_t width = sizeof readme_panel_lines[0] - 1;
    // The folder parted after a '/' so that each part fits its line.
    for (size_t cut = dir.size(); cut != std::string::npos && cut > 0; cut = dir.rfind('/', cut - 1)) {
        const std::string first = lead + dir.substr(0, cut), second = dir.substr(cut);
        if (first.size() <= width && second.size() <= width && cut < dir.size()) {
            std::snprintf(readme_panel_lines[0], sizeof readme_panel_lines[0], "%s", first.c_str());
            std::snprintf(readme_panel_lines[1], sizeof readme_panel_lines[1], "%s", second.c_str());
            return;
        }
    }
}

// What the program is and where to find its source and README.
const char* const about_panel_lines[6] = {
    N_("VOXAMELO for NUMBERS"), N_("VERSION 1.5"),         N_("FREE SOFTWARE, GPL 3+"),
    readme_panel_lines[0],  readme_panel_lines[1], N_("ALSO: man voxamelo"),
};

// For the grown-up: own recordings, the phone and emergency numbers, and
// where to read more.
const char* const adult_note_lines[8] = {
    N_("FOR THE GROWN-UP:"),     N_("RECORD YOUR OWN VOICE"), N_("IN THE VOICE STUDIO."),  adult_menu_line,
    N_("OR WORK PHONE NUMBER,"), N_("E YOUR EMERGENCY NO."),  N_("MORE IN THE README.md"), N_("AND man voxamelo"),
};

// What else comes with the program.
const char* const package_panel_lines[8] = {
    N_("ALSO IN THIS PACKAGE:"), "",
    N_("THE VOICE STUDIO, TO"),  N_("RECORD YOUR OWN VOICE;"),
    N_("voxamelo-voc, FOR WAV"), N_("FILES; THE VOICE PACK"),
    N_("AND ITS phrases.tsv;"),  N_("TWO MANUAL PAGES."),
};
