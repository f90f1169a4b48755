// The files a game script may reach. A game folder is untrusted: a script
// writes and reads its saved games (and the files that go with them) only
// as plain file names in the game folder, never the game's own files, never
// through a symbolic link and never anything but a regular file; the
// files it loads (models, sprites, sounds) resolve inside the game folder
// or the engine's shared asset folder. Every such file goes through here,
// so that the rule is the same everywhere. Relies on the platform layer.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class GameFileAccess {
public:
    // A saved game's world changes are kept beside it under its name with
    // this added ("a.sav" keeps "a.sav.world").
    static constexpr const char* kWorldChangesSuffix = ".world";

    // Why name is not a plain file name a script may use for a file of its
    // own in the game folder (empty when it is): empty, too long, holding
    // a folder part, a backslash or a control character, ".", "..", one of
    // the game's own files (world.dat, world.lua, config.xml,
    // extensions.txt, the replay being recorded), or ending with an
    // extension the engine loads (script, setting, picture, model, sound,
    // replay) or uses for its temporaries.
    static std::string nameProblem(const std::string& name);

    // nameProblem, then the file as it stands on disk: a symbolic link or
    // anything that is not a regular file (folder, pipe, device) is
    // refused. A file that does not exist passes.
    static std::string fileProblem(const std::string& name);

    // Writes a script's own file through the safe replacement (see
    // platform::replaceFile), never following a link. Empty on success,
    // else why nothing was written (the file as it was is kept).
    static std::string write(const std::string& name, const void* bytes, size_t size);

    // How reading a script's own file ended.
    enum ReadResult { READ_OK, READ_MISSING, READ_REFUSED, READ_FAILED };
    // Reads a script's own file whole, opened with no-follow and never
    // waiting on a pipe. problem says why on READ_REFUSED and READ_FAILED.
    static ReadResult read(const std::string& name, std::vector<unsigned char>& bytes,
                           std::string& problem);

    // The replay file being recorded (an absolute path), which scripts may
    // not touch; empty when none.
    static void setRecordingFile(const std::string& absolutePath);

    // True when name (a plain name) is one of the game's own files: the
    // fixed names and the engine-loaded extensions listed above.
    static bool isGameOwnFile(const std::string& name);

    // Why a file a script asks the engine to load (load3DModel,
    // load2DSprite, loadSound) is refused (empty when it may be loaded):
    // an absolute path, or a relative one whose ".." parts climb out of
    // the folder it is read from. The engine's shared assets are reached by
    // the same relative names, so the same rule keeps them inside.
    static std::string loadPathProblem(const std::string& path);

    // loadPathProblem, then the file as it stands: one that exists must be
    // a regular file (a pipe or a device would stall the loader, a folder
    // is no asset) and, links followed, lie in the game folder (the
    // working folder) or the engine's shared asset folder. A missing file
    // passes: its loader reports it.
    static std::string readProblem(const std::string& path);

    // Why a replay may not be recorded to path (empty when it may): a
    // path that exists must be a regular file (not a link, a folder, a
    // pipe or a device) and none of a game's own files (world.dat,
    // world.lua, config.xml, extensions.txt, or a script, setting,
    // picture, model or sound by its extension); an earlier replay may be
    // replaced. Checked before anything is written.
    static std::string recordTargetProblem(const std::string& path);

    // The engine's shared asset folder (the shipped demo), which a game's
    // links may reach; empty when there is none.
    static void setSharedAssetFolder(const std::string& folder);
};
