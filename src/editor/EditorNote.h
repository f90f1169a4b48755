// A short line the editor shows on the screen for a few seconds after a
// command whose outcome would otherwise only reach the console: the world
// saved or loaded, a step undone or redone (named), a landscape generated,
// shadows computed. A newer note replaces the one shown. Times are the
// frame clock's milliseconds, passed in.
// Relies on nothing.
#pragma once

#include <cstdint>
#include <string>

class EditorNote {
public:
    static constexpr int64_t SHOWN_MILLIS = 3000;

    void show(const std::string& note, int64_t now) {
        text = note;
        shownAt = now;
    }
    // The note while it is shown at time now; empty before the first note
    // and once it has been shown long enough.
    std::string textAt(int64_t now) const {
        return now >= shownAt && now - shownAt < SHOWN_MILLIS ? text : std::string();
    }
    // The last note given, shown or not.
    const std::string& last() const { return text; }

private:
    std::string text;
    int64_t shownAt = 0;
};
