// The process-wide device manager: the window manager plus the configuration
// tables. Created once at start-up, destroyed last.
#pragma once

#include "GLManager.h"
#include "XMLSimple.h"

class DeviceManager : public GLManager {
public:
    static void create(const std::string& programPath, const std::string& title, int width,
                       int height, bool fullscreen);
    static void destroy();

    ~DeviceManager() override;

    XMLSimple config;

private:
    DeviceManager() = default;
};

extern DeviceManager* deviceManager;
