// Fuzz target: a world file that loads is saved, loaded and saved again;
// both saves must be the same bytes.
#include "FuzzInput.h"
#include "world/IndexedWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzzinput::writeFile("input.dat", data, size);
    const std::string first = fuzzinput::scratchFolder() + "/first.dat";
    const std::string second = fuzzinput::scratchFolder() + "/second.dat";
    bool loaded = false;
    fuzzinput::run([&] {
        IndexedWorld world(10.f, 16);
        world.loadWorldFrom(input);
        loaded = true;
        world.saveWorldTo(first);
    });
    if (!loaded) return 0;
    {
        IndexedWorld world(10.f, 16);
        world.loadWorldFrom(first);
        world.saveWorldTo(second);
    }
    if (fuzzinput::readFile(first) != fuzzinput::readFile(second))
        fuzzinput::broken("a saved world reads back differently");
    return 0;
}
