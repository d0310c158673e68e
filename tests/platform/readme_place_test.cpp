// Where the screens say the README is: the folder it was installed in, found
// from the program's own folder as the voice pack is; none in a build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/run/options.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

TEST(ReadmePlace, TheInstalledFolderBesideTheProgramOrNone) {
    const std::string prefix = make_temp_dir();
    fs::create_directories(prefix + "/games");
    EXPECT_EQ(readme_dir_beside(prefix + "/games"), "");  // no README installed
    fs::create_directories(prefix + "/share/doc/voxamelo");
    EXPECT_EQ(readme_dir_beside(prefix + "/games"), "");
    write_file(prefix + "/share/doc/voxamelo/README.md.gz", "");  // as the .deb has it
    EXPECT_EQ(readme_dir_beside(prefix + "/games"), prefix + "/share/doc/voxamelo");
    fs::remove(prefix + "/share/doc/voxamelo/README.md.gz");
    write_file(prefix + "/share/doc/voxamelo/README.md", "");  // as cmake --install has it
    EXPECT_EQ(readme_dir_beside(prefix + "/games"), prefix + "/share/doc/voxamelo");
    EXPECT_EQ(installed_readme_dir(), "");  // the test program is in a build tree
    fs::remove_all(prefix);
}
