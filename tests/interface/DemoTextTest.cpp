// The demo game's texts measured with the font the game ships: every
// message the script shows along the bottom of the window fits the window
// beside its left margin.
#include "Font.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// The window the demo opens and the message's left margin there.
const int kWindowWidth = 800;
const int kMessageLeft = 20;

Font& gameFont() {
    static Font* font = new Font(testsupport::gameDir() + "/default_font.png");
    return *font;
}

}  // namespace

TEST(DemoText, EveryMessageFitsTheWindow) {
    const std::string script = testsupport::readFile(testsupport::gameDir() + "/world.lua");
    // say("text" .. value .. "text"): the quoted parts with two digits for
    // each value joined in.
    const std::regex call(R"(say\((.*)\)\s*$)");
    const std::regex quoted("\"([^\"]*)\"");
    int messages = 0;
    size_t from = 0;
    while (from < script.size()) {
        size_t to = script.find('\n', from);
        if (to == std::string::npos) to = script.size();
        const std::string line = script.substr(from, to - from);
        from = to + 1;
        std::smatch m;
        if (!std::regex_search(line, m, call) || line.find("function say") != std::string::npos)
            continue;
        const std::string args = m[1];
        std::string text;
        for (auto it = std::sregex_iterator(args.begin(), args.end(), quoted);
             it != std::sregex_iterator(); ++it)
            text += (*it)[1].str() + (std::next(it) == std::sregex_iterator() ? "" : "88");
        ++messages;
        EXPECT_LE(gameFont().textWidth(-1, text, 1.f), kWindowWidth - 2 * kMessageLeft)
            << "\"" << text << "\" does not fit";
    }
    EXPECT_GE(messages, 10) << "the script's messages were found";
}
