/*
 * Keeps which key codes are down, typed this frame or used up by a menu, for input fed through
 * type, press and release and read once per frame. Holds are tracked per physical key in
 * heldByPhysicalKey, and keyDown is recomputed from that map on each change, so two physical keys
 * giving one code keep it down until both are up. beginFrame must be called before each frame's
 * events.
 */
#include "KeyboardManager.h"

#include <iterator>

KeyboardManager* KeyboardManager::current = nullptr;
MouseState mouseState;

KeyboardManager::KeyboardManager() {
    // All three per-code flag arrays start false.
    for (int i = 0; i < KEY_CODE_COUNT; ++i) keyDown[i] = typedThisFrame[i] = taken[i] = false;
    typedKeys.reserve(64);
}

void KeyboardManager::beginFrame() {
    // Only the codes recorded in typedKeys are cleared, which suffices because type is the only
    // place typedThisFrame is set and it also records the code.
    for (int32_t code : typedKeys) typedThisFrame[code] = false;
    typedKeys.clear();
    for (int i = 0; i < KEY_CODE_COUNT; ++i)
        if (!keyDown[i]) taken[i] = false;
}

void KeyboardManager::type(int32_t physicalKey, int code) {
    if (code < 0 || code >= KEY_CODE_COUNT) return;
    typedKeys.push_back(code);
    typedThisFrame[code] = true;
    // A fresh press of a key used up before is a new key press.
    if (!keyDown[code]) taken[code] = false;
    press(physicalKey, code);
}

bool KeyboardManager::heldForScript(int code) const {
    if (code < 0 || code >= KEY_CODE_COUNT) return false;
    return (keyDown[code] || typedThisFrame[code]) && !taken[code];
}

bool KeyboardManager::take(int code) {
    if (code < 0 || code >= KEY_CODE_COUNT || !typedThisFrame[code] || taken[code]) return false;
    taken[code] = true;
    return true;
}

bool KeyboardManager::isTaken(int code) const {
    return code >= 0 && code < KEY_CODE_COUNT && taken[code];
}

bool KeyboardManager::isKeyDown(int code) const {
    if (code < 0 || code >= KEY_CODE_COUNT) return false;
    return keyDown[code];
}

bool KeyboardManager::heldByAnyKey(int code) const {
    for (const auto& held : heldByPhysicalKey)
        if (held.second == code) return true;
    return false;
}

void KeyboardManager::press(int32_t physicalKey, int code) {
    if (code < 0 || code >= KEY_CODE_COUNT) return;
    auto it = heldByPhysicalKey.find(physicalKey);
    // For example, if physical key 5 gave 'a' and now gives 'A', 'a' stays down only if another
    // physical key still gives it.
    if (it != heldByPhysicalKey.end() && it->second != code) {
        const int before = it->second;
        heldByPhysicalKey.erase(it);
        keyDown[before] = heldByAnyKey(before);
    }
    heldByPhysicalKey[physicalKey] = code;
    keyDown[code] = true;
}

void KeyboardManager::release(int32_t physicalKey, int code) {
    if (code < 0 || code >= KEY_CODE_COUNT) return;
    auto it = heldByPhysicalKey.find(physicalKey);
    if (it == heldByPhysicalKey.end()) {
        // The press went unseen (or came from a key told apart wrongly):
        // a key left held for ever is worse than a hold cut short.
        for (auto h = heldByPhysicalKey.begin(); h != heldByPhysicalKey.end();)
            h = (h->second == code) ? heldByPhysicalKey.erase(h) : std::next(h);
        keyDown[code] = false;
        return;
    }
    const int pressed = it->second;
    heldByPhysicalKey.erase(it);
    keyDown[pressed] = heldByAnyKey(pressed);
    // Both the code from the press and the one named by the release are rechecked, since the two
    // can differ when Shift changed between them.
    keyDown[code] = heldByAnyKey(code);
}

int KeyboardManager::mapSpecialKey(platform::SpecialKey key) {
    using platform::SpecialKey;
    // Adds the offset from f1 within SpecialKey to KEY_F1, so f3 gives 258 only while f1..f12 are
    // consecutive in that enum.
    if (key >= SpecialKey::f1 && key <= SpecialKey::f12)
        return KEY_F1 + (static_cast<int>(key) - static_cast<int>(SpecialKey::f1));
    switch (key) {
        case SpecialKey::left: return KEY_LEFT;
        case SpecialKey::up: return KEY_UP;
        case SpecialKey::right: return KEY_RIGHT;
        case SpecialKey::down: return KEY_DOWN;
        case SpecialKey::pageUp: return KEY_PAGE_UP;
        case SpecialKey::pageDown: return KEY_PAGE_DOWN;
        // Keys not listed here give -1, which the callers treat as no code.
        default: return -1;  // home, end, insert, modifiers...
    }
}

int KeyboardManager::mapCharKey(unsigned char c, bool shiftHeld) {
    return (c == KEY_CTRL_Z && shiftHeld) ? KEY_CTRL_SHIFT_Z : c;
}

int KeyboardManager::codeOf(const platform::InputEvent& event) {
    if (event.special != platform::SpecialKey::none) return mapSpecialKey(event.special);
    // Characters above 255 or below 0 have no code; values 0..255 become key codes directly.
    if (event.character < 0 || event.character > 255) return -1;
    return mapCharKey(static_cast<unsigned char>(event.character), event.shift);
}
