// One program per data directory: two children's voices over each other and
// two writers of phone.no are never wanted.
#pragma once
#include <string>

// The exit status of a start refused because another program holds the lock.
constexpr int data_dir_in_use_status = 4;

enum class data_lock_result { held, in_use, not_lockable };

// Takes the lock on dir for the rest of the process's life. The lock is on
// the directory itself, so nothing is written there and a read-only folder
// can be locked too; the system drops it when the process ends, however it
// ends. Where flock cannot lock (the folder cannot be opened, or its file
// system has no locks), a lock file in the folder does the same
// (guard/pid_lock.h). not_lockable (neither works: problem says why) lets
// the run go on unguarded.
data_lock_result lock_data_dir(const std::string& dir, std::string* problem = nullptr);
