/*
 * Writes the collected bytes through the platform's replaceFile and, on failure, prints one
 * console line built from the step and reason it reports.
 */
#include "world/WorldFileWriter.h"

#include "platform/Platform.h"

#include <iostream>

bool WorldFileWriter::commit(const std::string& parFilename) {
    const platform::FileReplaceResult saved =
        platform::replaceFile(parFilename, data(), size());
    if (saved.ok) return true;
    std::cout << failureText(parFilename, saved.step, saved.reason) << std::endl;
    return false;
}

std::string WorldFileWriter::failureText(const std::string& parFilename, const std::string& step,
                                         const std::string& reason) {
    // A failure at the step named "creating" is worded as being unable to create a file next to
    // the target; any other step is named as it came.
    if (step == "creating")
        return "Could not save world file '" + parFilename +
               "': cannot create a file next to it (" + reason +
               "); the previous file is left as it was";
    return "Could not save world file '" + parFilename + "' (" + step + ": " + reason +
           "); the previous file is left as it was";
}
