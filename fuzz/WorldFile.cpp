// Fuzz target: the world file reader on any bytes.
#include "FuzzInput.h"
#include "world/IndexedWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzinput::writeFile("world.dat", data, size);
    fuzzinput::run([&] {
        IndexedWorld world(10.f, 16);
        world.loadWorldFrom(path);
    });
    return 0;
}
