// Options changed in the menu are kept: the real program writes only the
// changed entries back into config.xml (the rest of the file byte for
// byte), and the next start takes them up again.
#include "ReplayScript.h"
#include "TestSupport.h"
#include "ConfigEdit.h"
#include "XMLSimple.h"
#include "engine/GameMenus.h"
#include "scene/GameSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace testsupport;

namespace {

// Plays a session: the main menu, its Options button, the clicks, the end
// of the session (the program then ends as after Quit).
void changeOptions(const std::string& dir, const std::vector<std::pair<int, int>>& clicks) {
    ReplayScript session;
    session.wait(5).keys("Escape").wait(2).click(100, 280).wait(2);
    for (const auto& click : clicks) session.click(click.first, click.second).wait(2);
    const RunResult r = session.wait(5).play(dir);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out.find("not kept in config.xml"), std::string::npos) << r.out;
}

// The text with `line` added before the closing tag of the group.
std::string withLine(std::string text, const std::string& group, const std::string& line) {
    const size_t close = text.find("  </" + group + ">");
    EXPECT_NE(close, std::string::npos) << group;
    return text.insert(close, "    " + line + "\n");
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

GameSettings settingsOf(const std::string& dir) {
    XMLSimple config;
    config.load(dir + "/config.xml");
    return GameSettings::read(config);
}

}  // namespace

TEST(OptionsKept, ChangedOptionsAreWrittenBackAndTakenUpAtTheNextStart) {
    GameFolder dir;
    const std::string original = readFile(dir.file("config.xml"));
    ASSERT_EQ(original.find("view_distance"), std::string::npos) << "the starter has none";
    const float shipped = settingsOf(dir.path()).viewDistance;

    // View distance "more", static shadows "off".
    changeOptions(dir.path(), {{400, 275}, {300, 325}});
    const float once = drawDistanceMore(shipped);
    const std::string viewLine = "<view_distance>" + ConfigEdit::numberText(once) + "</view_distance>";
    const std::string afterFirst =
        withLine(withLine(original, "double", viewLine), "bool", "<static_shadows>false</static_shadows>");
    EXPECT_EQ(readFile(dir.file("config.xml")), afterFirst);
    const GameSettings first = settingsOf(dir.path());
    EXPECT_EQ(first.viewDistance, once);
    EXPECT_FALSE(first.staticShadows);

    // The second start goes on from the kept values: "more" again grows the
    // kept distance, and static shadows "on" is a change only if the start
    // took up "off".
    changeOptions(dir.path(), {{400, 275}, {400, 325}, {400, 375}});
    const float twice = drawDistanceMore(once);
    const std::string afterSecond = withLine(
        replaced(replaced(afterFirst, viewLine,
                          "<view_distance>" + ConfigEdit::numberText(twice) + "</view_distance>"),
                 "<static_shadows>false</static_shadows>", "<static_shadows>true</static_shadows>"),
        "bool", "<reverse_mouse_y>true</reverse_mouse_y>");
    EXPECT_EQ(readFile(dir.file("config.xml")), afterSecond);
    const GameSettings second = settingsOf(dir.path());
    EXPECT_EQ(second.viewDistance, twice);
    EXPECT_TRUE(second.staticShadows);
    EXPECT_TRUE(second.reverseMouseY);
}

// A config.xml its owner made read-only is left as it is, bytes and
// permissions: the change holds for the run and the console says why it
// was not kept.
TEST(OptionsKept, ReadOnlySettingsAreLeftAsTheyAre) {
    GameFolder dir;
    const std::string path = dir.file("config.xml");
    const std::string original = readFile(path);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ReplayScript session;
    session.wait(5).keys("Escape").wait(2).click(100, 280).wait(2).click(400, 275).wait(5);
    const RunResult r = session.play(dir.path());
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.out.find("Options: view_distance not kept in config.xml: config.xml is read-only"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(readFile(path), original);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
}
