// Whole-file reading and safe file replacement: contents, permission bits,
// symbolic links, failures that leave the old file alone, and saves killed
// at random moments that never leave more than the one fixed temporary.
#include "TestSupport.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

platform::FileReplaceResult replace(const std::string& path, const std::string& bytes) {
    return platform::replaceFile(path, bytes.data(), bytes.size());
}

mode_t modeOf(const std::string& path) {
    struct stat info;
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(FileReplace, NewAndExistingFilesGetTheBytesAndKeepTheirMode) {
    TempDir dir;
    const mode_t mask = umask(022);
    ASSERT_TRUE(replace(dir.file("new.dat"), "first").ok);
    EXPECT_EQ(readFile(dir.file("new.dat")), "first");
    EXPECT_EQ(modeOf(dir.file("new.dat")), mode_t(0644));

    ASSERT_EQ(chmod(dir.file("new.dat").c_str(), 0600), 0);
    ASSERT_TRUE(replace(dir.file("new.dat"), "second, longer").ok);
    EXPECT_EQ(readFile(dir.file("new.dat")), "second, longer");
    EXPECT_EQ(modeOf(dir.file("new.dat")), mode_t(0600));

    ASSERT_TRUE(replace(dir.file("new.dat"), "").ok);
    EXPECT_EQ(readFile(dir.file("new.dat")), "");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"new.dat"});
    umask(mask);
}

TEST(FileReplace, SymbolicLinksAreFollowedAndStay) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("saves").c_str(), 0755), 0);
    writeFile(dir.file("saves/real.sav"), "old");
    ASSERT_EQ(chmod(dir.file("saves/real.sav").c_str(), 0640), 0);
    // A relative link to a relative link to the file.
    ASSERT_EQ(symlink("saves/real.sav", dir.file("middle.sav").c_str()), 0);
    ASSERT_EQ(symlink("middle.sav", dir.file("game.sav").c_str()), 0);

    platform::FileReplaceResult r = replace(dir.file("game.sav"), "new");
    ASSERT_TRUE(r.ok) << r.step << ": " << r.reason;
    EXPECT_EQ(r.temporary, dir.file("saves/real.sav.tmp"));
    struct stat info;
    ASSERT_EQ(lstat(dir.file("game.sav").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(readFile(dir.file("saves/real.sav")), "new");
    EXPECT_EQ(modeOf(dir.file("saves/real.sav")), mode_t(0640));
    EXPECT_EQ(entries(dir.file("saves")), std::vector<std::string>{"real.sav"});

    // A dangling link gets its target created.
    ASSERT_EQ(symlink("saves/later.sav", dir.file("later.sav").c_str()), 0);
    ASSERT_TRUE(replace(dir.file("later.sav"), "made").ok);
    EXPECT_EQ(readFile(dir.file("saves/later.sav")), "made");
}

TEST(FileReplace, FailuresNameTheStepAndLeaveNoTemporary) {
    TempDir dir;
    platform::FileReplaceResult r = replace(dir.file("missing/world.dat"), "x");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.step, "creating");
    EXPECT_EQ(r.reason, "No such file or directory");

    // A folder in the way of the rename: the temporary goes, the folder stays.
    ASSERT_EQ(mkdir(dir.file("world.dat").c_str(), 0755), 0);
    writeFile(dir.file("world.dat/inside"), "kept");
    r = replace(dir.file("world.dat"), "x");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.step, "replacing the old file");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"world.dat"});
    EXPECT_EQ(readFile(dir.file("world.dat/inside")), "kept");

    // A link planted at the temporary's name is removed, never written through.
    writeFile(dir.file("victim"), "untouched");
    ASSERT_EQ(symlink("victim", dir.file("game.sav.tmp").c_str()), 0);
    ASSERT_TRUE(replace(dir.file("game.sav"), "saved").ok);
    EXPECT_EQ(readFile(dir.file("victim")), "untouched");
    EXPECT_EQ(readFile(dir.file("game.sav")), "saved");
}

// Saves killed at random moments leave the file whole (old or new) and at
// most the one temporary, which the next save removes.
TEST(FileReplace, KilledSavesLeaveOneTemporaryAtMost) {
    TempDir dir;
    const std::string path = dir.file("world.dat");
    const size_t size = size_t(4) << 20;
    ASSERT_TRUE(replace(path, std::string(size, 'a')).ok);
    std::mt19937 random(7);
    for (int trial = 0; trial < 12; ++trial) {
        const char fill = char('b' + trial);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string bytes(size, fill);
            for (;;) platform::replaceFile(path, bytes.data(), bytes.size());
        }
        usleep(std::uniform_int_distribution<unsigned>(1000, 40000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        const std::string now = readFile(path);
        ASSERT_EQ(now.size(), size) << "trial " << trial;
        EXPECT_TRUE(now == std::string(size, now[0])) << "trial " << trial;
        for (const std::string& name : entries(dir.path()))
            EXPECT_TRUE(name == "world.dat" || name == "world.dat.tmp") << name;
    }
    ASSERT_TRUE(replace(path, "done").ok);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"world.dat"});
}

TEST(FileRead, WholeFilesAndWhyOthersCannotBeRead) {
    TempDir dir;
    std::vector<unsigned char> bytes{1, 2, 3};
    writeFile(dir.file("data"), std::string("\0ab", 3));
    EXPECT_EQ(platform::readWholeFile(dir.file("data"), bytes), platform::FileReadResult::ok);
    EXPECT_EQ(bytes, (std::vector<unsigned char>{0, 'a', 'b'}));
    // The system announces no size here; reading goes on to the real end.
    EXPECT_EQ(platform::readWholeFile("/proc/self/status", bytes), platform::FileReadResult::ok);
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("Pid:"), std::string::npos);

    EXPECT_EQ(platform::readWholeFile(dir.file("missing"), bytes),
              platform::FileReadResult::cannotOpen);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(platform::readWholeFile(dir.path(), bytes),
              platform::FileReadResult::notRegularFile);
    // A pipe with no writer is refused at once, not waited on.
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    EXPECT_EQ(platform::readWholeFile(dir.file("pipe"), bytes),
              platform::FileReadResult::notRegularFile);
    platform::FileBytes block;
    EXPECT_EQ(platform::readWholeFile(dir.file("pipe"), block),
              platform::FileReadResult::notRegularFile);
}

// Without following: a link is refused for reading and for replacing, and
// neither it nor its target changes; a pipe is refused for replacing.
TEST(FileRead, NoFollowRefusesLinksAndNonRegularFiles) {
    TempDir dir;
    writeFile(dir.file("target"), "kept");
    ASSERT_EQ(symlink(dir.file("target").c_str(), dir.file("link").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    std::vector<unsigned char> bytes;
    EXPECT_EQ(platform::readWholeFile(dir.file("link"), bytes, false),
              platform::FileReadResult::symbolicLink);
    EXPECT_EQ(platform::pathKind(dir.file("link")), platform::PathKind::symbolicLink);
    EXPECT_EQ(platform::pathKind(dir.file("pipe")), platform::PathKind::other);
    EXPECT_EQ(platform::pathKind(dir.file("target")), platform::PathKind::regularFile);
    EXPECT_EQ(platform::pathKind(dir.file("none")), platform::PathKind::missing);
    for (const char* name : {"link", "pipe"}) {
        const platform::FileReplaceResult r =
            platform::replaceFile(dir.file(name), "new", 3, false);
        EXPECT_FALSE(r.ok) << name;
        EXPECT_EQ(r.step, "checking") << name;
    }
    EXPECT_EQ(readFile(dir.file("target")), "kept");
    EXPECT_EQ(platform::pathKind(dir.file("link")), platform::PathKind::symbolicLink);
    EXPECT_TRUE(platform::replaceFile(dir.file("plain"), "new", 3, false).ok);
    EXPECT_EQ(readFile(dir.file("plain")), "new");
}

}  // namespace
