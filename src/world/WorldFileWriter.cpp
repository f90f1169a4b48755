#include "world/WorldFileWriter.h"

#include "FailCheck.h"
#include "platform/Platform.h"

void WorldFileWriter::commit(const std::string& parFilename) {
    const platform::FileReplaceResult saved =
        platform::replaceFile(parFilename, data(), size());
    if (saved.ok) return;
    // The report keeps naming the check on the temporary file's creation.
    const void* const fd = saved.step == "creating" ? nullptr : &saved;
    CK_CHECK_MSG(fd != NULL, "could not create a file next to world file '" + parFilename +
                                 "': " + saved.reason);
    CK_FAIL_MSG("could not save world file '" + parFilename + "' (" + saved.step + ": " +
                saved.reason + "); the previous file is left as it was");
}
