/*
 * runGame returns 0 without reading its arguments.
 */
#include "GameEngine.h"

int runGame(const std::vector<std::string>& args) {
    (void)args;
    return 0;
}
