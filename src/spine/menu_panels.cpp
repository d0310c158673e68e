// The text of the panels beside the menu entries. Each line stays inside its
// bevelled box: at most 22 characters of 8 pixels.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "spine/menu_layout.h"

// Where the README is: the top of the source tree, or once installed the
// folder it was installed in, over two lines.
char readme_panel_lines[2][23] = {"SOURCE AND README.md:", "TOP OF THE SOURCE TREE"};

namespace {

void set_readme_lines(const std::string& first, const std::string& second) {
    std::snprintf(readme_panel_lines[0], sizeof readme_panel_lines[0], "%s", first.c_str());
    std::snprintf(readme_panel_lines[1], sizeof readme_panel_lines[1], "%s", second.c_str());
}

// The folder parted after a '/' so that each part fits its line.
bool part_whole(const std::string& lead, const std::string& dir, size_t width) {
    for (size_t cut = dir.size(); cut != std::string::npos && cut > 0; cut = dir.rfind('/', cut - 1)) {
        const std::string first = lead + dir.substr(0, cut), second = dir.substr(cut);
        if (first.size() <= width && second.size() <= width && cut < dir.size()) {
            set_readme_lines(first, second);
            return true;
        }
    }
    return false;
}

}  // namespace

void name_readme_place(const std::string& dir) {
    set_readme_lines("SOURCE AND README.md:", "TOP OF THE SOURCE TREE");
    if (dir.empty()) return;
    const std::string lead = "README.md: ";
    const size_t width = sizeof readme_panel_lines[0] - 1;
    if (part_whole(lead, dir, width)) return;
    // Under the home folder, "~" stands for it, as a shell writes it.
    std::string shown = dir;
    const char* home = std::getenv("HOME");
    const std::string home_dir = home != nullptr ? home : "";
    if (home_dir.size() > 1 && shown.compare(0, home_dir.size(), home_dir) == 0 && shown[home_dir.size()] == '/') {
        shown = "~" + shown.substr(home_dir.size());
        if (part_whole(lead, shown, width)) return;
    }
    // Still too long: its start as far as it fits the first line, "..." for
    // the middle and its end, the doc folder itself, on the second.
    const std::string dots = "...";
    std::string tail = shown.substr(shown.size() - std::min(shown.size(), width - dots.size()));
    if (const size_t slash = tail.find('/'); slash != std::string::npos && tail.size() - slash > 1)
        tail = tail.substr(slash);
    std::string head;
    for (size_t cut = shown.find('/', 1); cut != std::string::npos && lead.size() + cut <= width;
         cut = shown.find('/', cut + 1))
        head = shown.substr(0, cut);
    if (head.empty()) head = shown.substr(0, std::min(shown.size(), width - lead.size()));
    set_readme_lines(lead + head, dots + tail);
}

// What the program is and where to find its source and README.
const char* const about_panel_lines[6] = {
    N_("VOXAMELO for NUMBERS"), N_("VERSION 1.5"),     N_("FREE SOFTWARE, GPL 3+"),
    readme_panel_lines[0],      readme_panel_lines[1], N_("ALSO: man voxamelo"),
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
