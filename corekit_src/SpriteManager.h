// Creates and deletes every sprite and shares each image file among the
// sprites that show it: an image is loaded once (Image) and freed when its
// last sprite goes. One instance, owned by the GLManager; the tables are
// process-wide. Needs a current OpenGL context to load images.
// Relies on Image, Sprite and the device manager.
#pragma once

#include <list>
#include <map>
#include <string>

class Image;
class Sprite;

struct LoadedImageInfo {
    int nbSpritesUsingThisImage = 0;
    Image* image = nullptr;
};

class SpriteManager {
public:
    // defaultImageName: the image of a sprite created without a name.
    explicit SpriteManager(const std::string& parDefaultImageName);
    ~SpriteManager();

    SpriteManager(const SpriteManager&) = delete;
    SpriteManager& operator=(const SpriteManager&) = delete;

    // A new sprite of the image file (null: the default image) with the
    // hot-spot alignment (1 to 5).
    Sprite* createSprite(const char* parFilename, int hotSpotAlignment = 1);
    Sprite* createSprite(const std::string& parFilename, int hotSpotAlignment = 1) {
        return createSprite(parFilename.c_str(), hotSpotAlignment);
    }
    // Deletes a sprite; a sprite not (or no longer) known is ignored.
    void deleteSprite(Sprite* sprite);
    // Drops one use of a cached image, freeing it with its last use.
    void removeSprite(Image* image);
    // Called before the window goes: every sprite must have been deleted.
    void cleanup();

    // Use count of a cached image file, 0 when not loaded.
    static int imageUseCount(const std::string& parFilename);

    std::string defaultImageName;

    // All live sprites, in creation order.
    static std::list<Sprite*> sprites;
    // Image cache by file name (exact bytes).
    static std::map<std::string, LoadedImageInfo> images;
};
