// One program per folder where flock cannot lock (a network file system
// without a lock manager, a folder that cannot be opened for reading): a lock
// file in the folder holding the holder's process id.
#pragma once
#include <string>

inline constexpr const char* pid_lock_name = ".voxamelo.lock";

enum class pid_lock_result {
    held,    // the file is ours until the process ends
    in_use,  // a running program of ours holds it
    failed,  // no lock file can be made here: problem says why
};

// Takes dir's lock file. One left by a process that has ended (killed, or
// its machine switched off) is stale and taken over; so is one whose process
// id now belongs to another program. The file is removed when the process
// ends through exit (however main ends, or std::exit).
pid_lock_result take_pid_lock(const std::string& dir, std::string* problem);

// Removes the lock file now, when this process holds it.
void release_pid_lock();
