// Process entry: builds the argument list and hands it to runGame.
#include "engine/GameLaunch.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
    return runGame(args);
}
