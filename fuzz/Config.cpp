// Fuzz target: the configuration reader on any bytes.
#include "FuzzInput.h"
#include "XMLSimple.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // load takes a path, so the bytes go through a scratch file; the three getters then query keys
    // from whatever the load accepted.
    const std::string path = fuzzinput::writeFile("config.xml", data, size);
    fuzzinput::run([&] {
        XMLSimple config;
        config.load(path);
        config.getInt("size_one_region");
        config.getDouble("size_one_cube");
        config.getBool("enable_water");
    });
    return 0;
}
