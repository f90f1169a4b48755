// The build's own paths and kind, given by the build as definitions to this
// file alone.
#include "TestSupport.h"

namespace testsupport {

const std::string& gameDir() {
    static const std::string path = BLOCKSCAPE_GAME_DIR;
    return path;
}

const std::string& starterDir() {
    static const std::string path = BLOCKSCAPE_STARTER_DIR;
    return path;
}

const std::string& artefactDir() {
    static const std::string path = BLOCKSCAPE_ARTEFACT_DIR;
    return path;
}

const std::string& programPath() {
    static const std::string path = BLOCKSCAPE_BINARY;
    return path;
}

const std::string& worldbuilderPath() {
    static const std::string path = BLOCKSCAPE_WORLDBUILDER;
    return path;
}

bool gameSanitized() {
#ifdef BLOCKSCAPE_GAME_SANITIZED
    return true;
#else
    return false;
#endif
}

}  // namespace testsupport
