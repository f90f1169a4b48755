#include "engine/CommandLine.h"

bool fullscreenRequested(const std::vector<std::string>& args) {
    return args.size() >= 2 && args[1] == "--fullscreen";
}

ReplayRequest replayRequested(const std::vector<std::string>& args) {
    ReplayRequest r;
    auto fail = [](const std::string& error) {
        ReplayRequest failed;
        failed.error = error;
        return failed;
    };
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--fast") {
            r.fast = true;
        } else if (a == "--record" || a == "--replay") {
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].compare(0, 2, "--") == 0)
                return fail(a + " needs a file name");
            std::string& file = a == "--record" ? r.recordFile : r.replayFile;
            if (!file.empty()) return fail(a + " is given twice");
            file = args[++i];
        }
    }
    if (!r.recordFile.empty() && !r.replayFile.empty())
        return fail("--record and --replay cannot go together");
    if (r.fast && r.replayFile.empty()) return fail("--fast goes with --replay only");
    return r;
}
