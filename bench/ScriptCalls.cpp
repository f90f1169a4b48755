// Cost of the script host's calls: one callback from the engine, one engine
// function from the script, and one custom object update pass.
#include "world/CustomObject.h"
#include "script/CustomObjectScript.h"
#include "script/ScriptHost.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Loads `source` as the game script from a temporary folder.
ScriptHandle* loadSource(const std::string& source) {
    // The folder is made once per process and becomes the working directory, so every load writes
    // world.lua there and replaces the previous script.
    static std::string dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/blockscape-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        // Without the chdir the script would be written into whatever folder the program started
        // in.
        if (chdir(dir.c_str()) != 0) std::abort();
    }
    FILE* f = std::fopen("world.lua", "wb");
    std::fwrite(source.data(), 1, source.size(), f);
    std::fclose(f);
    return loadScript(nullptr, nullptr);
}

void BM_CallbackFromEngine(benchmark::State& state) {
    ScriptHandle* h = loadSource("n = 0\nfunction lua_loop() n = n + 1 end\n");
    // Each iteration is one engine call of the script's lua_loop.
    for (auto _ : state) callScriptFunction(h, "lua_loop");
    delete h;
}
BENCHMARK(BM_CallbackFromEngine);

void BM_EngineFunctionFromScript(benchmark::State& state) {
    ScriptHandle* h = loadSource(
        "function lua_loop() for i = 1, 1000 do addToGlobalVar('n', 1) end end\n");
    for (auto _ : state) callScriptFunction(h, "lua_loop");
    // One iteration makes 1000 engine calls from the script, so items count those calls.
    state.SetItemsProcessed(state.iterations() * 1000);
    delete h;
}
BENCHMARK(BM_EngineFunctionFromScript);

void BM_CustomObjectUpdatePass(benchmark::State& state) {
    ScriptHandle* h = loadSource(
        "function lua_load_0() end\nfunction lua_unload_0() end\n"
        "function lua_manage_0()\n"
        "  setObjectLocalVariable1(getObjectLocalVariable1() + getDistanceToPlayer())\n"
        "end\n");
    std::vector<CustomObject> objects;
    for (int i = 0; i < state.range(0); ++i)
        objects.emplace_back(Vector3f(static_cast<float>(i), 0.f, 0.f), 0);
    for (auto _ : state) {
        // Each pass is bracketed by begin and end, with every object managed in between.
        beginCustomObjectPass(h);
        for (CustomObject& o : objects) manageCustomObject(o);
        endCustomObjectPass(h);
    }
    // Items are object updates, for example 1000 per iteration at Arg(1000).
    state.SetItemsProcessed(state.iterations() * state.range(0));
    delete h;
}
BENCHMARK(BM_CustomObjectUpdatePass)->Arg(100)->Arg(1000);

}  // namespace
