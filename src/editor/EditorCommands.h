// The editor's commands in one table: per command its name, the keys that
// run it (and a key that must be held with them), its menu item's label,
// what it does, whether it is one undo step, whether the region grid
// shrinks to the regions in use afterwards, whether it is refused while a
// cube type's question series runs, and its line in the "Help" box. The
// editor's key dispatch, its menus and its help rows all read this table,
// so a command behaves the same whichever way it is run; menu items and
// help lines write a command's keys from its row, never by hand. Relies on Editor3D
// for the actions and on the key codes of KeyboardManager.
#pragma once

#include "KeyboardManager.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Editor3D;

// What an action is given besides the editor: the key that ran it (0 from
// a menu) and the number of script object types the game defines.
struct CommandCall {
    int key = 0;
    int nbScriptObjectTypes = 0;
};

struct EditorCommand {
    // Flags.
    static constexpr unsigned UNDO_STEP = 1;       // runs as one undo step
    static constexpr unsigned SHRINKS_GRID = 2;    // grid shrunk to the regions in use after
    static constexpr unsigned CUBE_TYPES = 4;      // changes the cube type list (or loads a
                                                   // world): refused during a question series
    static constexpr unsigned CLOSES_BOX = 8;      // its menu box closes once it ran
    static constexpr unsigned BLOCKS = 16;         // works on the selection, the clipboard or
                                                   // parts: on the help's second page
    static constexpr unsigned CLIPBOARD = 32;      // changes the clipboard: its undo step
                                                   // keeps the clipboard too

    const char* name;
    // Typed keys, lower case (empty: menu only).
    std::vector<int> keys;
    // One of these must be held with the key (empty: none needed).
    std::vector<int> held;
    // The label of its menu item (nullptr: keys only), without its keys:
    // menuItemLabel adds them from keys and held.
    const char* menuLabel;
    unsigned flags;
    // False when the command failed in a way failureBox reports.
    bool (*action)(Editor3D& editor, const CommandCall& call);
    // Its help line (nullptr: not listed; SAME_HELP_LINE: its keys join the
    // previous command's line).
    const char* help;
    // The box opened when the action fails (nullptr: none).
    const char* failureBox;

    bool has(unsigned flag) const { return (flags & flag) != 0; }
};

// Marks a command whose keys are listed on the previous command's help line.
extern const char* const SAME_HELP_LINE;

// The table, in key dispatch order: a command needing a held key comes
// before another command of the same key.
const std::vector<EditorCommand>& editorCommands();

// The command of that name; nullptr when there is none.
const EditorCommand* findEditorCommand(const std::string& name);

// The first command for a typed key (already lowered) whose held key, if
// any, is down; nullptr when none. isHeld tells whether a key code is down.
const EditorCommand* commandForKey(int key, bool (*isHeld)(int code));

// The keys of a command as the help shows them ("F2+d", "Arrows / PgUp").
std::string commandKeysText(const EditorCommand& command);

// The name of one key as hints show it ("PgDn", "F3", "Del", "d").
std::string editorKeyName(int key);

// The menu item of a command: its label, then its keys in brackets as
// commandKeysText writes them ("Previous cube type [F3+PgDn]"), so the hint
// always names the key that runs it. Empty for a command without a label.
std::string menuItemLabel(const EditorCommand& command);

// The rows of the "Help" box: keys, then what they do; blocksPage: the
// rows of the selection, clipboard and parts commands instead.
std::vector<std::pair<std::string, std::string>> editorHelpRows(bool blocksPage = false);

// Ctrl with a letter, as typed (the letter's control character).
constexpr int ctrlKey(char letter) { return letter - 'a' + 1; }
constexpr int KEY_CTRL_C = ctrlKey('c');
constexpr int KEY_CTRL_D = ctrlKey('d');
constexpr int KEY_CTRL_E = ctrlKey('e');
constexpr int KEY_CTRL_F = ctrlKey('f');
constexpr int KEY_CTRL_L = ctrlKey('l');
constexpr int KEY_CTRL_O = ctrlKey('o');
constexpr int KEY_CTRL_R = ctrlKey('r');
constexpr int KEY_CTRL_S = ctrlKey('s');
constexpr int KEY_CTRL_T = ctrlKey('t');
constexpr int KEY_CTRL_V = ctrlKey('v');
constexpr int KEY_CTRL_W = ctrlKey('w');
constexpr int KEY_CTRL_X = ctrlKey('x');
constexpr int KEY_F4 = KEY_F1 + 3;
constexpr int KEY_F6 = KEY_F1 + 5;
constexpr int KEY_F7 = KEY_F1 + 6;
