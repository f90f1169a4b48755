/*
 * Creates sprites and shares their images through a process-wide cache keyed by file name, in
 * which each entry counts the sprites that use it. createSprite loads an image only on its first
 * use and raises the count otherwise. deleteSprite takes the sprite off the live list and, through
 * removeSprite, drops one use of each of its images, freeing an image when its count reaches zero.
 */
#include "SpriteManager.h"

#include "DeviceManager.h"
#include "FailCheck.h"
#include "Image.h"
#include "Sprite.h"

#include <algorithm>

std::list<Sprite*> SpriteManager::sprites;
std::map<std::string, LoadedImageInfo> SpriteManager::images;

SpriteManager::SpriteManager(const std::string& parDefaultImageName)
    : defaultImageName(parDefaultImageName) {}

SpriteManager::~SpriteManager() = default;

Sprite* SpriteManager::createSprite(const char* parFilename, int hotSpotAlignment) {
    // A null name falls back to defaultImageName, so such sprites share the cache entry of that
    // name.
    const std::string name = parFilename != nullptr ? parFilename : defaultImageName;
    Image* image;
    auto it = images.find(name);
    if (it != images.end()) {
        it->second.nbSpritesUsingThisImage += 1;
        image = it->second.image;
    } else {
        image = new Image(deviceManager, name, false);
        LoadedImageInfo info;
        info.nbSpritesUsingThisImage = 1;
        info.image = image;
        images[name] = info;
    }
    Sprite* tmpsprite = new Sprite(std::vector<Image*>{image}, hotSpotAlignment);
    CK_CHECK(tmpsprite != NULL);
    sprites.push_back(tmpsprite);
    return tmpsprite;
}

void SpriteManager::deleteSprite(Sprite* sprite) {
    // The sprite is looked up first, so a second delete of the same pointer returns here before
    // any image count is touched.
    auto it = std::find(sprites.begin(), sprites.end(), sprite);
    if (it == sprites.end()) return;
    sprites.erase(it);
    for (Image* image : sprite->images) removeSprite(image);
    delete sprite;
}

void SpriteManager::removeSprite(Image* image) {
    // The cache is keyed by name, so the image is found by scanning for its pointer; an image not
    // in the cache changes nothing.
    for (auto it = images.begin(); it != images.end(); ++it) {
        LoadedImageInfo* lii = &it->second;
        if (lii->image != image) continue;
        CK_CHECK_MSG(lii->nbSpritesUsingThisImage > 0,
                     "SpriteManager::removeSprite : the sprite has no image ?");
        lii->nbSpritesUsingThisImage -= 1;
        if (lii->nbSpritesUsingThisImage == 0) {
            delete lii->image;
            // The entry is erased only after its Image is deleted, and the loop returns at once
            // because the erased iterator is no longer valid.
            images.erase(it);
        }
        return;
    }
}

void SpriteManager::cleanup() { CK_CHECK(sprites.size() == 0); }

int SpriteManager::imageUseCount(const std::string& parFilename) {
    auto it = images.find(parFilename);
    return it == images.end() ? 0 : it->second.nbSpritesUsingThisImage;
}
