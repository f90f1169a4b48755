// Read-only folders for tests of failed saves, also when the tests run as
// the superuser (whose folder permissions are otherwise overridden): the
// program's process gives up the capabilities that override file and
// folder permissions before it starts, so it stays the same user, with the
// same access to the build and the game folder. Relies on Linux
// capabilities (prctl, capset).
#pragma once

#include <string>

namespace testsupport {

// Makes the calling process, and any program it starts, obey file and
// folder permissions. For a child process just before it starts the
// program (GameProcess's inChild). False when the system does not allow it.
bool obeyFilePermissions();

// Empty when a process obeying file permissions can run the program and
// read the game folder but cannot create a file in `readOnlyFolder`;
// otherwise the reason why not, for the test to skip with.
std::string readOnlyFolderProblem(const std::string& gameFolder,
                                  const std::string& readOnlyFolder);

}  // namespace testsupport
