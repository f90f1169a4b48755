// A world save killed at any moment: a child process saving a large world
// over an older one is killed with SIGKILL at seeded random moments, and
// the file on disk must then always be the complete old world or the
// complete new one, and load.
#include "WorldTestSupport.h"

#include "TestSupport.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;
using worldtest::HeadlessWorld;

namespace {

class WorldSaveKill : public HeadlessWorld {
protected:
    void SetUp() override { makeWorld(10.f, 16); }

    // Separate boxes of one cube, 20 units apart on a square of ground.
    void addBoxes(int from, int to) {
        for (int i = from; i < to; ++i) {
            const Vector3f centre(5.f + 20.f * float(i % 250), 5.f + 20.f * float(i / 62500),
                                  5.f + 20.f * float((i / 250) % 250));
            ASSERT_TRUE(world->addZone(Vector3f(10, 10, 10), centre, solid)) << i;
        }
    }

    // Saves the world in a child process that is killed after `delay`
    // (or ends by itself before). True when the kill came first.
    bool saveAndKill(const std::string& path, std::chrono::microseconds delay) {
        std::fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            if (!std::freopen("/dev/null", "w", stdout)) _exit(2);
            world->saveWorldTo(path);
            _exit(0);
        }
        timespec pause{time_t(delay.count() / 1000000), long(delay.count() % 1000000) * 1000};
        nanosleep(&pause, nullptr);
        const bool killed = kill(child, SIGKILL) == 0;
        int status = 0;
        waitpid(child, &status, 0);
        return killed && WIFSIGNALED(status);
    }

    TempDir dir;
};

TEST_F(WorldSaveKill, TheFileIsAlwaysTheWholeOldOrTheWholeNewWorld) {
    const std::string path = dir.file("world.dat");
    addBoxes(0, 30000);
    world->saveWorldTo(path);
    const std::string oldWorld = readFile(path);
    addBoxes(30000, 60000);
    const auto start = std::chrono::steady_clock::now();
    world->saveWorldTo(dir.file("new.dat"));
    const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    const std::string newWorld = readFile(dir.file("new.dat"));
    ASSERT_GT(newWorld.size(), oldWorld.size() + 1000000);

    // Kill moments spread over the whole save and a little beyond it.
    std::mt19937 random(14);
    std::uniform_int_distribution<long> moment(0, saveTime.count() * 5 / 4);
    int sawOld = 0, sawNew = 0, killedDuringSave = 0;
    for (int trial = 0; trial < 24; ++trial) {
        writeFile(path, oldWorld);
        const long delay = moment(random);
        if (saveAndKill(path, std::chrono::microseconds(delay))) ++killedDuringSave;
        const std::string onDisk = readFile(path);
        const bool isOld = onDisk == oldWorld, isNew = onDisk == newWorld;
        EXPECT_TRUE(isOld || isNew) << "trial " << trial << ", killed after " << delay
                                    << " us: " << onDisk.size() << " bytes on disk";
        sawOld += isOld;
        sawNew += isNew;
    }
    std::printf("save takes %ld us; %d of 24 children killed while saving; old world %d "
                "times, new world %d times\n",
                long(saveTime.count()), killedDuringSave, sawOld, sawNew);
    RecordProperty("killedDuringSave", killedDuringSave);

    // Both outcomes load into the world they were saved from.
    for (const std::string* bytes : {&oldWorld, &newWorld}) {
        writeFile(path, *bytes);
        world->loadWorldFrom(path);
        world->saveWorldTo(dir.file("again.dat"));
        EXPECT_EQ(readFile(dir.file("again.dat")), *bytes);
    }
}

}  // namespace
