// The about panel names the README's folder once installed, over its two
// lines of at most 22 characters; otherwise it keeps the source tree's words.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "spine/menu_layout.h"

TEST(ReadmePanel, NamesTheInstalledFolderOverTwoLines) {
    const struct {
        const char* dir;
        const char* first;
        const char* second;
    } cases[] = {
        {"", "SOURCE AND README.md:", "TOP OF THE SOURCE TREE"},
        {"/usr/share/doc/voxamelo", "README.md: /usr/share", "/doc/voxamelo"},
        {"/usr/local/share/doc/voxamelo", "README.md: /usr/local", "/share/doc/voxamelo"},
        // Too long for the panel: its start and its end, the doc folder.
        {"/a/very/long/prefix/for/the/program/share/doc/voxamelo", "README.md: /a/very", ".../share/doc/voxamelo"},
        {"/opt/voxamelo-1.5.0-for-the-school/share/doc/voxamelo", "README.md: /opt", ".../share/doc/voxamelo"},
        {"/x/share/doc/a-doc-folder-named-at-great-length", "README.md: /x/share", "...med-at-great-length"},
        // Under the home folder, "~" for it when that makes it fit.
        {"/home/a-parent/.local/share/doc/voxamelo", "README.md: ~/.local", "/share/doc/voxamelo"},
    };
    const char* home = std::getenv("HOME");
    const std::string saved_home = home != nullptr ? home : "";
    setenv("HOME", "/home/a-parent", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir);
        name_readme_place("");  // back to the build tree's words
        name_readme_place(c.dir);
        EXPECT_STREQ(about_panel_lines[3], c.first);
        EXPECT_STREQ(about_panel_lines[4], c.second);
        EXPECT_LE(std::strlen(about_panel_lines[3]), 22u);
        EXPECT_LE(std::strlen(about_panel_lines[4]), 22u);
    }
    if (home != nullptr)
        setenv("HOME", saved_home.c_str(), 1);
    else
        unsetenv("HOME");
}
