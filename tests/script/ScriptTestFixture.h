// In-process fixture for the script host: a temporary working folder with a
// game script, loaded through the real host with no window, sound or font.
#pragma once

#include "script/ScriptHost.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <unistd.h>

#include <memory>
#include <string>

class ScriptFixture : public ::testing::Test {
protected:
    void SetUp() override { inDir.reset(new testsupport::WorkingDirectory(dir.path())); }
    void TearDown() override {
        delete handle;
        handle = nullptr;
        inDir.reset();
    }
    // Writes world.lua and loads it.
    ScriptHandle* load(const std::string& source) {
        delete handle;
        testsupport::writeFile(dir.file("world.lua"), source);
        handle = loadScript(nullptr, nullptr);
        return handle;
    }
    // Loads a script whose lua_loop runs `body`, then calls lua_loop once.
    void runLoop(const std::string& body) {
        load("function lua_loop()\n" + body + "\nend\n");
        callScriptFunction(handle, "lua_loop");
    }

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::WorkingDirectory> inDir;
    ScriptHandle* handle = nullptr;
};
