/*
 * Runs the program from its arguments. Help, version and new-game requests end it early, and so
 * does any error, which goes to standard error with exit code 1. A replay is read and a record
 * target checked from the starting folder, then the file-access rules are set and the game folder
 * is entered. A replay player or a recorder becomes the frame source, and the engine's frames run
 * until the engine stops.
 */
#include "engine/GameLaunch.h"

#include "engine/CommandLine.h"
#include "engine/FolderStamp.h"
#include "engine/GameEngine.h"
#include "engine/GameFolders.h"
#include "engine/ReplayFile.h"
#include "engine/ReplayPlayer.h"
#include "engine/ReplayRecorder.h"
#include "script/GameFileAccess.h"
#include "FrameClock.h"
#include "ObjMesh.h"
#include "platform/Platform.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <utility>

int runGame(const std::vector<std::string>& args) {
    const CommandLine command = readCommandLine(args);
    for (const std::string& warning : command.warnings) std::cerr << warning << std::endl;
    if (!command.error.empty()) {
        std::cerr << "Command line: " << command.error << std::endl;
        return 1;
    }
    if (command.help) {
        std::cout << usageText();
        return 0;
    }
    if (command.version) {
        std::cout << "Blockscape " << BLOCKSCAPE_VERSION << std::endl;
        return 0;
    }
    // The shipped folders are needed both to make a new game and, below, for the shared asset
    // rule.
    const ShippedFolders shipped = shippedFoldersNear(platform::executablePath());
    if (!command.newGameFolder.empty()) {
        const std::string problem = makeNewGame(command.newGameFolder, shipped);
        if (!problem.empty()) {
            std::cerr << problem << std::endl;
            return 1;
        }
        std::cout << "New game made in " << command.newGameFolder
                  << ". Play it with: blockscape " << shellQuoted(command.newGameFolder)
                  << std::endl;
        return 0;
    }
    // The replay and record files are named from the folder the program
    // started in: the replay is read (and checked) before the game folder
    // is entered, before the window opens.
    ReplayRequest request = command.replay;
    ReplayContents replayed;
    // Both files are handled before enterGameFolder changes the working folder, so relative names
    // still mean the starting folder; the record name is made absolute for when the recorder opens
    // it later.
    if (!request.replayFile.empty()) replayed = replayfile::load(request.replayFile);
    if (!request.recordFile.empty()) {
        request.recordFile = platform::absolutePath(request.recordFile);
        const std::string refused = GameFileAccess::recordTargetProblem(request.recordFile);
        if (!refused.empty()) {
            std::cerr << "--record " << request.recordFile << ": refused, " << refused
                      << "; nothing was written." << std::endl;
            return 1;
        }
    }
    // This is set even when no recording was asked for, and then it gets an empty name.
    GameFileAccess::setRecordingFile(request.recordFile);
    // A game's links may reach the engine's own assets, nothing else.
    GameFileAccess::setSharedAssetFolder(platform::resolvedPath(shipped.demo));
    // The files a model names follow the same rule as the model.
    ObjMesh::fileCheck = &GameFileAccess::readProblem;
    const std::string problem = enterGameFolder(
        command.gameFolder, shipped,
        userDemoFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
    if (!problem.empty()) {
        std::cerr << problem << std::endl;
        return 1;
    }
    const bool fullscreen = command.fullscreen;
    std::unique_ptr<ReplayPlayer> player;
    std::unique_ptr<ReplayRecorder> recorder;
    if (!request.replayFile.empty()) {
        ReplayContents contents = std::move(replayed);
        // These lines list how the game folder now differs from the one the replay recorded; they
        // are only printed, and the replay runs anyway.
        for (const std::string& line : stampDifferences(contents.files, stampGameFolder(".")))
            std::cout << line << std::endl;
        if (!contents.endMarked)
            std::cout << "Replay: " << request.replayFile
                      << " has no end mark (the recorded run ended abruptly); playing its "
                      << contents.frames.size() << " frames" << std::endl;
        player.reset(new ReplayPlayer(std::move(contents), request.fast));
        setFrameSource(player.get());
    } else if (!request.recordFile.empty()) {
        recorder.reset(new ReplayRecorder(request.recordFile, stampGameFolder(".")));
        setFrameSource(recorder.get());
    }

    // The engine is told whether a replay or a recording is under way.
    GameEngine engine(args.empty() ? std::string() : args[0], fullscreen, player || recorder);
    while (engine.running && !(player && player->finished())) engine.frame();
    // The frame source is cleared before the player and recorder are destroyed at the end of this
    // scope, and the recorder finishes only after the engine has shut down.
    engine.shutdown();
    if (recorder) recorder->finish();
    setFrameSource(nullptr);
    return 0;
}
