/*
 * Tells a leftover temporary by the shape of its name and sweeps a folder of such files, the
 * caller's predicate choosing which names count.
 */
#include "guard/stale_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <ctime>

std::string temporary_for(const std::string& name) {
    constexpr size_t suffix = 7;  // ".XXXXXX"
    // A dot with nothing before it is refused, so NAME is never empty: "a.Xy12Z9" has eight
    // characters, its dot at index 1, and gives "a".
    if (name.size() <= suffix || name[name.size() - suffix] != '.') return {};
    for (size_t i = name.size() - suffix + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return {};
    return name.substr(0, name.size() - suffix);
}

void remove_stale_files(const std::string& dir, bool (*ours)(const std::string& name)) {
    const std::string folder = dir.empty() ? std::string(".") : dir;
    DIR* d = opendir(folder.c_str());
    if (!d) return;
    const time_t now = std::time(nullptr);
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (!ours(name)) continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        // lstat judges a symbolic link as itself, so a link is left alone.
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) continue;
        // A file changed during the scan gets a zero or negative age and stays.
        if (now - st.st_mtime < 2) continue;
        unlink(path.c_str());
    }
    closedir(d);
}
