// Fuzz target: the TGA reader on any bytes.
#include "FuzzInput.h"
#include "ImageLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // readTGA reads from an open file handle, so the fuzz bytes are put into a file first.
    const std::string path = fuzzinput::writeFile("input.tga", data, size);
    fuzzinput::run([&] {
        fuzzinput::File fp = fuzzinput::open(path, "rb");
        TGAImage image;
        std::string error;
        // A successful, non-empty read must hold exactly width × height × components bytes. The
        // products are taken in size_t so that large dimensions cannot overflow int.
        if (readTGA(fp.get(), image, error, false) && !image.data.empty() &&
            image.data.size() != size_t(image.width) * size_t(image.height) * size_t(image.components))
            fuzzinput::broken("TGA pixel buffer of the wrong size");
    });
    return 0;
}
