/*
 * Checks whether a folder stays read-only for the program even when the tests run as root. A
 * forked child gives up the capabilities that override file permissions and then tries to create a
 * file there. The parent turns the child's exit code into an empty string or a reason to skip.
 * obeyFilePermissions is also used by itself in a child just before it runs the program.
 */
#include "ReadOnlyFolder.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace testsupport {

bool obeyFilePermissions() {
    // Processes that are not root are not changed here.
    if (geteuid() != 0) return true;
    const int overrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};
    // Out of the bounding set, so that starting the program does not give
    // them back (the superuser gets every capability of that set on exec).
    for (int cap : overrides)
        if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) return false;
    // The result is ignored; clearing ambient capabilities only stops them from passing on to the
    // program.
    prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2];
    if (syscall(SYS_capget, &header, data) != 0) return false;
    for (int cap : overrides) {
        // Capabilities are spread over two 32-bit words: CAP_DAC_OVERRIDE (1) is bit 1 and
        // CAP_DAC_READ_SEARCH (2) is bit 2, both in word 0.
        const unsigned bit = 1u << (cap % 32);
        data[cap / 32].effective &= ~bit;
        data[cap / 32].permitted &= ~bit;
        data[cap / 32].inheritable &= ~bit;
    }
    return syscall(SYS_capset, &header, data) == 0;
}

std::string readOnlyFolderProblem(const std::string& gameFolder,
                                  const std::string& readOnlyFolder) {
    // Buffered output is flushed before the fork so the child does not write it a second time.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The child ends with _exit so it runs none of the parent's exit handlers or test
        // teardown.
        if (!obeyFilePermissions()) _exit(1);
        if (access(programPath().c_str(), X_OK) != 0 || access(gameFolder.c_str(), R_OK | X_OK) != 0)
            _exit(2);
        const std::string probe = readOnlyFolder + "/.write-probe";
        // O_EXCL never reuses an existing file, so success proves the folder is writable; the
        // probe is removed and exit code 3 reports it.
        const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            close(fd);
            unlink(probe.c_str());
            _exit(3);
        }
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return "the permission probe did not run";
    switch (WEXITSTATUS(status)) {
    case 0: return "";
    case 1: return "this process may not give up the capabilities that override permissions";
    case 2: return "without those capabilities the program or the game folder is out of reach";
    default: return "the folder can still be written after giving up those capabilities";
    }
}

}  // namespace testsupport
