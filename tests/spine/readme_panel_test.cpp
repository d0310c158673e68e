// The about panel names the README's folder once installed, over its two
// lines of at most 22 characters; otherwise it keeps the source tree's words.
#include <gtest/gtest.h>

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
        {"/a/very/long/prefix/for/the/program/share/doc/voxamelo",
         "SOURCE AND README.md:", "TOP OF THE SOURCE TREE"},  // too long for the panel: as in a build tree
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir);
        name_readme_place("");  // back to the build tree's words
        name_readme_place(c.dir);
        EXPECT_STREQ(about_panel_lines[3], c.first);
        EXPECT_STREQ(about_panel_lines[4], c.second);
        EXPECT_LE(std::strlen(about_panel_lines[3]), 22u);
        EXPECT_LE(std::strlen(about_panel_lines[4]), 22u);
    }
}
