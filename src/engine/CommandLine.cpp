/*
 * Turns the argument list into a CommandLine with three scans of the same list.
 * fullscreenRequested and replayRequested each scan it on their own, then readCommandLine scans it
 * again for everything else and skips what those two took. Every scan starts at element 1 and
 * steps over an option's value with an extra increment, so a file or folder name is not read as an
 * option or as the game folder. The replay error wins over the --new error; unknown or extra
 * arguments only add warnings.
 */
#include "engine/CommandLine.h"

// Skipping the values of --record, --replay and --new makes "--record --fullscreen" false here,
// with "--fullscreen" as the record file name.
bool fullscreenRequested(const std::vector<std::string>& args) {
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--fullscreen") return true;
        // The value of an option is no option itself.
        if (args[i] == "--record" || args[i] == "--replay" || args[i] == "--new") ++i;
    }
    return false;
}

ReplayRequest replayRequested(const std::vector<std::string>& args) {
    ReplayRequest r;
    // Failing returns a fresh request, so no file name read before the error comes back with it.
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
            // The value must exist, be non-empty and not start with "--"; "--record -x" is
            // accepted and records into "-x".
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].compare(0, 2, "--") == 0)
                return fail(a + " needs a file name");
            std::string& file = a == "--record" ? r.recordFile : r.replayFile;
            // A second --record (or second --replay) fails rather than replacing the first file
            // name.
            if (!file.empty()) return fail(a + " is given twice");
            file = args[++i];
        }
    }
    // These checks run after the whole scan, so the order of the options does not matter.
    if (!r.recordFile.empty() && !r.replayFile.empty())
        return fail("--record and --replay cannot go together");
    if (r.fast && r.replayFile.empty()) return fail("--fast goes with --replay only");
    return r;
}

CommandLine readCommandLine(const std::vector<std::string>& args) {
    CommandLine c;
    c.fullscreen = fullscreenRequested(args);
    c.replay = replayRequested(args);
    if (!c.replay.error.empty()) c.error = c.replay.error;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--fullscreen") continue;
        if (a == "--fast") continue;
        // When --record or --replay is the last argument, ++i passes the end and the loop stops.
        if (a == "--record" || a == "--replay") {
            ++i;  // the file name, checked by replayRequested
            continue;
        }
        if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--version") {
            c.version = true;
        } else if (a == "--new") {
            // An option after --new is no folder name (--new --help must
            // not make a folder called --help); ./-name reaches such a folder.
            if (i + 1 >= args.size() || args[i + 1].empty() ||
                (args[i + 1].size() > 1 && args[i + 1][0] == '-')) {
                // A replay error already in c.error is kept. The continue leaves the next argument
                // to be read on its own, so "--new --help" still sets help.
                if (c.error.empty()) c.error = "--new needs a folder name";
                continue;
            }
            c.newGameFolder = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            c.warnings.push_back("Unknown argument ignored: " + a);
        } else if (c.gameFolder.empty() && !a.empty()) {
            c.gameFolder = a;
        } else {
            // An empty argument also ends here, as an extra argument.
            c.warnings.push_back("Extra argument ignored: " + a);
        }
    }
    return c;
}

std::string usageText() {
    return "Usage: blockscape [--fullscreen] [GAME_FOLDER] [options]\n"
           "Runs the game in GAME_FOLDER (default: the current folder), which holds\n"
           "world.lua, world.dat, config.xml and the assets.\n"
           "\n"
           "Options:\n"
           "  --fullscreen     start in full screen\n"
           "  --new FOLDER     make a new game in FOLDER from the template and stop\n"
           "  --record FILE    record every frame's input into a replay FILE\n"
           "  --replay FILE    play a recorded replay FILE again\n"
           "  --fast           with --replay: do not wait between frames\n"
           "  --help           print this text and stop\n"
           "  --version        print the version and stop\n"
           "\n"
           "In the game: F5 reloads world.lua (so does saving it), F12 saves a\n"
           "screenshot in the game folder's screenshots/ folder.\n";
}
