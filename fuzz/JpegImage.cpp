// Fuzz target: the JPEG decoder on any bytes.
#include "FuzzInput.h"
#include "ImageLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzinput::writeFile("input.jpg", data, size);
    fuzzinput::run([&] {
        fuzzinput::File fp = fuzzinput::open(path, "rb");
        int32_t width = 0, height = 0;
        PixelBuffer pixels = loadJpeg(fp.get(), width, height, false, path);
        // Read both ends: the buffer must really hold what was announced.
        const size_t bytes = size_t(width) * size_t(height) * 3;
        if (pixels && bytes > 0) {
            volatile unsigned char corners = pixels[0] ^ pixels[bytes - 1];
            (void)corners;
        }
    });
    return 0;
}
