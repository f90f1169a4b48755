#include "DeviceManager.h"

#include "FailCheck.h"

DeviceManager* deviceManager = nullptr;

void DeviceManager::create(const std::string& programPath, const std::string& title, int width,
                           int height, bool fullscreen) {
    CK_CHECK(deviceManager == NULL);
    DeviceManager* dm = new DeviceManager();
    // Published before the window starts so that code run during start-up
    // (textures, the size check) finds the device manager.
    deviceManager = dm;
    dm->startWindow(programPath, title, width, height, fullscreen);
}

void DeviceManager::destroy() {
    CK_CHECK(deviceManager != NULL);
    delete deviceManager;
    deviceManager = nullptr;
}

DeviceManager::~DeviceManager() = default;
