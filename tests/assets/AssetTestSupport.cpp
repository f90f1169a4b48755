/*
 * Backs the asset-test helpers: game file paths, and PNG reading through libpng's simplified API
 * in two steps, first the header and then the pixels as 8-bit RGBA. Failures call ADD_FAILURE, so
 * the test goes on with an empty picture instead of stopping.
 */
#include "AssetTestSupport.h"

#include <gtest/gtest.h>
#include <png.h>

#include "TestSupport.h"

std::string gamePath(const std::string& name) { return testsupport::gameDir() + "/" + name; }

double Picture::meanBrightness() const {
    double sum = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) sum += (rgba[i] + rgba[i + 1] + rgba[i + 2]) / 3.0;
    // An empty picture, as left by a failed load, gives 0 instead of dividing by zero.
    return rgba.empty() ? 0 : sum / (rgba.size() / 4);
}

Picture loadPicture(const std::string& name) {
    Picture p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::string path = gamePath(name);
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << "cannot read " << path;
        return p;
    }
    p.width = int(image.width);
    p.height = int(image.height);
    // The format flags are kept before the next step overwrites the format.
    p.colour = image.format & PNG_FORMAT_FLAG_COLOR;
    p.alpha = image.format & PNG_FORMAT_FLAG_ALPHA;
    p.sixteenBit = image.format & PNG_FORMAT_FLAG_LINEAR;
    // Asks libpng to convert whatever is stored to 8-bit RGBA, so PNG_IMAGE_SIZE below comes to
    // width * height * 4 bytes.
    image.format = PNG_FORMAT_RGBA;
    p.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) {
        ADD_FAILURE() << "cannot decode " << path;
        // Width and height stay set, but the empty pixels tell callers not to index the picture.
        p.rgba.clear();
    }
    return p;
}
