#include "engine/CommandLine.h"

bool fullscreenRequested(const std::vector<std::string>& args) {
    return args.size() >= 2 && args[1] == "--fullscreen";
}
