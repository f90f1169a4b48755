/*
 * Runs the model tests. main sets up Google Test, makes each death test rerun the program instead
 * of forking, and registers one WindowEnvironment whose temporary folder backs the modeltest file
 * helpers. The helpers reach that folder through the environment pointer, so they work only after
 * main has stored it, which means from inside tests.
 */
#include "ModelTestSupport.h"

#include "DeviceManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace modeltest {

namespace {

testsupport::WindowEnvironment* environment = nullptr;

}  // namespace

const testsupport::TempDir& workDir() { return environment->dir; }

void write(const std::string& name, const std::string& text) {
    testsupport::writeFile(workDir().file(name), text);
}

void writeTga(const std::string& name, unsigned char r, unsigned char g, unsigned char b) {
    std::string bytes(18, '\0');
    bytes[2] = 2;  // uncompressed true colour
    bytes[12] = 2;  // width 2
    bytes[14] = 2;  // height 2
    bytes[16] = 24;
    // Four pixels fill the 2 x 2 picture, each stored blue, green, red after the 18-byte header.
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<char>(b));
        bytes.push_back(static_cast<char>(g));
        bytes.push_back(static_cast<char>(r));
    }
    write(name, bytes);
}

void writeTriangleObj(const std::string& name) {
    write(name, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
}

}  // namespace modeltest

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    modeltest::environment = new testsupport::WindowEnvironment("blockscape-model-test");
    ::testing::AddGlobalTestEnvironment(modeltest::environment);
    return RUN_ALL_TESTS();
}
