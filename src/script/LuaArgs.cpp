/*
 * Reads and checks script call arguments. Numbers convert with saturation or finiteness checks,
 * texts and file names are copied off the stack, and handles are looked up in a per-kind registry
 * of live objects. Each refused argument goes through SCRIPT_CHECK_AS or CK_CHECK_MSG with a
 * reported condition. Objects enter the registry through registerScriptHandle; takeModel and
 * takeSprite remove them, so a later call with the same handle is refused.
 */
#include "script/LuaArgs.h"

#include "BasicVector.h"
#include "script/GameFileAccess.h"

#include <cmath>
#include <set>

// NaN gives 0 and values past either end clamp: 3e9 gives INT32_MAX and -5e9 gives INT32_MIN. In
// range the cast truncates, so -2.7 gives -2. The clamps come first because casting an
// out-of-range double is undefined.
int32_t argTruncated(lua_State* lua, int index) {
    double v = argNumber(lua, index);
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The three arguments as float32, each also checked as a double so that a
// value too big for float32 is caught before it becomes an infinity.
static Vector3f checkedTriple(lua_State* lua, int first, double limit, const std::string& condition,
                              const std::string& message) {
    Vector3f v;
    for (int a = 0; a < 3; ++a) {
        // Testing d catches a NaN or an infinity from the script; testing f catches a double such
        // as 1e39 that is finite but overflows to a float32 infinity. With limit HUGE_VAL only
        // finiteness remains. The first failing argument ends the call.
        const double d = argNumber(lua, first + a);
        const float f = static_cast<float>(d);
        SCRIPT_CHECK_AS(std::isfinite(d) && std::isfinite(f) && std::fabs(d) <= limit,
                        condition.c_str(), message.c_str());
        v[a] = f;
    }
    return v;
}

Vector3f argPosition(lua_State* lua, int first, const char* function) {
    return checkedTriple(lua, first, SCRIPT_POSITION_LIMIT,
                         std::string(function) + "(x, y, z): finite, within 1e9",
                         std::string("A position given to ") + function +
                             " must be three finite numbers from -1e9 to 1e9.");
}

Vector3f argFinite3(lua_State* lua, int first, const char* function, const char* names) {
    return checkedTriple(lua, first, HUGE_VAL,
                         std::string(function) + "(" + names + "): finite",
                         std::string("The numbers given to ") + function +
                             " must be finite 32-bit numbers (not NaN, not an infinity, "
                             "not beyond 3.4e38).");
}

std::string argText(lua_State* lua, int index) {
    // lua_isstring is also true for numbers, and lua_tolstring then turns that stack slot into a
    // text; the length is kept so embedded zero bytes survive.
    CK_CHECK_MSG(lua_isstring(lua, index),
                 "A text argument of a script function must be a text or a number.");
    size_t length = 0;
    const char* s = lua_tolstring(lua, index, &length);
    return std::string(s, length);
}

std::string argGameFile(lua_State* lua, int index, const char* function) {
    const std::string path = argText(lua, index);
    const std::string problem = GameFileAccess::readProblem(path);
    // The message reads "<function>: <reason>.", the reason being readProblem's text, such as a
    // path that leaves the game folder.
    SCRIPT_CHECK_AS(problem.empty(), "a file inside the game folder",
                    (std::string(function) + ": " + problem + ".").c_str());
    return path;
}

std::string argTextPrefix(lua_State* lua, int index, size_t most) {
    CK_CHECK_MSG(lua_isstring(lua, index),
                 "A text argument of a script function must be a text or a number.");
    size_t length = 0;
    const char* s = lua_tolstring(lua, index, &length);
    return std::string(s, length < most ? length : most);
}

void* argPointer(lua_State* lua, int index) {
    // True for full and light userdata alike; any other value gives nullptr, which argHandle then
    // refuses.
    if (!lua_isuserdata(lua, index)) return nullptr;
    return lua_touserdata(lua, index);
}

// One set of addresses per ScriptHandleKind, indexed by the enum's three values; inserting twice
// or erasing an unknown address changes nothing.
static std::set<void*> liveHandles[3];

void registerScriptHandle(ScriptHandleKind kind, void* p) { liveHandles[kind].insert(p); }

void unregisterScriptHandle(ScriptHandleKind kind, void* p) { liveHandles[kind].erase(p); }

bool isLiveScriptHandle(ScriptHandleKind kind, void* p) { return liveHandles[kind].count(p) != 0; }

namespace {
// How a handle argument of one kind is refused. The condition texts name the
// handle as the reports always have ("modelp != 0"), whatever the variable
// is called here.
struct HandleKindChecks {
    ScriptHandleKind kind;
    const char* nullCondition;
    const char* liveCondition;
    const char* notLiveMessage;
};

template <typename T>
T* argHandle(lua_State* lua, int index, const HandleKindChecks& checks) {
    void* handle = argPointer(lua, index);
    // The null check reports only its condition text, with no message; the registry check then
    // refuses any address not registered for this kind, including one of another kind.
    SCRIPT_CHECK_AS(handle != 0, checks.nullCondition, nullptr);
    SCRIPT_CHECK_AS(isLiveScriptHandle(checks.kind, handle), checks.liveCondition,
                    checks.notLiveMessage);
    return static_cast<T*>(handle);
}
}  // namespace

Animated3DModel* argModel(lua_State* lua, int index) {
    static const HandleKindChecks checks{
        HANDLE_MODEL, "modelp != 0", "isLiveScriptHandle(HANDLE_MODEL, modelp)",
        "The model handle does not name a loaded model (unknown or already unloaded)."};
    return argHandle<Animated3DModel>(lua, index, checks);
}

Sprite* argSprite(lua_State* lua, int index) {
    static const HandleKindChecks checks{
        HANDLE_SPRITE, "spritep != 0", "isLiveScriptHandle(HANDLE_SPRITE, spritep)",
        "The sprite handle does not name a loaded sprite (unknown or already unloaded)."};
    return argHandle<Sprite>(lua, index, checks);
}

Sound_Abstract* argSound(lua_State* lua, int index) {
    static const HandleKindChecks checks{HANDLE_SOUND, "soundp != 0",
                                         "isLiveScriptHandle(HANDLE_SOUND, soundp)",
                                         "The sound handle does not name a loaded sound."};
    return argHandle<Sound_Abstract>(lua, index, checks);
}

Animated3DModel* takeModel(lua_State* lua, int index) {
    Animated3DModel* model = argModel(lua, index);
    // Once out of the registry, the same handle fails argModel's check, so a second unload of it
    // is refused.
    unregisterScriptHandle(HANDLE_MODEL, model);
    return model;
}

Sprite* takeSprite(lua_State* lua, int index) {
    Sprite* sprite = argSprite(lua, index);
    unregisterScriptHandle(HANDLE_SPRITE, sprite);
    return sprite;
}
