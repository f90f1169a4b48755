// Script functions: sprites, text, the drawing matrix, colours, full-screen
// pictures, clearing, and the world's 3D and 2D drawing passes.
#include "DeviceManager.h"
#include "Font.h"
#include "FrameClock.h"
#include "GLManager.h"
#include "script/CustomObjectScript.h"
#include "script/LuaArgs.h"
#include "script/LuaFuncs.h"
#include "Scene2D.h"
#include "Scene3D.h"
#include "script/ScriptContext.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "scene/GameScene.h"
#include "platform/Platform.h"

#include <GL/glew.h>

// load2DSprite(file) -> sprite
int script_load2DSprite(lua_State* lua) {
    const std::string file = argGameFile(lua, 1, "load2DSprite");
    Sprite* sprite = GLManager::spriteManager->createSprite(file, 1);
    registerScriptHandle(HANDLE_SPRITE, sprite);
    lua_pushlightuserdata(lua, sprite);
    return 1;
}

// draw2DSprite(sprite, x, y)
int script_draw2DSprite(lua_State* lua) {
    Sprite* sprite = argSprite(lua, 1);
    sprite->position = Int2(argTruncated(lua, 2), argTruncated(lua, 3));
    if (scriptContext(lua).menuShown) return 0;  // the menu is drawn alone
    sprite->draw();
    return 0;
}

// unload2DSprite(sprite)
int script_unload2DSprite(lua_State* lua) {
    // The handle is checked before the sprite manager is reached: a refused
    // handle must end the program with its check even where no manager exists.
    Sprite* sprite = takeSprite(lua, 1);
    GLManager::spriteManager->deleteSprite(sprite);
    return 0;
}

// The most one text drawing call draws: far more than a screen holds at
// the smallest glyphs, far less than a frame can afford to lay out.
static const size_t kMostDrawnTextBytes = 65536;

// Runs the world's drawing pass of a script function, refusing one called
// from inside a drawing pass (a custom object's draw callback runs inside
// draw3DWorld, lua_getNbObjects inside draw2DWorld): that would draw the
// world inside itself until the C stack ran out.
class WorldDrawingPass {
public:
    WorldDrawingPass(lua_State* lua, const char* function) : context(scriptContext(lua)) {
        SCRIPT_CHECK_AS(context.worldDrawingDepth == 0, "not inside a drawing pass",
                        (std::string(function) +
                         " cannot be called from inside a draw callback (the world is being "
                         "drawn already).")
                            .c_str());
        ++context.worldDrawingDepth;
    }
    ~WorldDrawingPass() { --context.worldDrawingDepth; }
    WorldDrawingPass(const WorldDrawingPass&) = delete;
    WorldDrawingPass& operator=(const WorldDrawingPass&) = delete;

private:
    ScriptContext& context;
};

static Font& scriptFontChecked(lua_State* lua) {
    Font* scriptFont = scriptContext(lua).font;
    CK_CHECK_MSG(scriptFont != NULL, "The script was loaded without a font.");
    return *scriptFont;
}

// drawText(text, x, y)
int script_drawText(lua_State* lua) {
    std::string text = argTextPrefix(lua, 1, kMostDrawnTextBytes);
    Font& font = scriptFontChecked(lua);
    const int x = argTruncated(lua, 2), y = argTruncated(lua, 3);
    if (scriptContext(lua).menuShown) return 0;  // the menu is drawn alone
    font.drawText(1.0f, 1.0f, text, x, y);
    return 0;
}

// drawTextCenter(text)
int script_drawTextCenter(lua_State* lua) {
    std::string text = argTextPrefix(lua, 1, kMostDrawnTextBytes);
    Font& font = scriptFontChecked(lua);
    if (scriptContext(lua).menuShown) return 0;  // the menu is drawn alone
    // In 64 bits: a text wider than the 32-bit range saturates its width.
    const int64_t w = font.textWidth(-1, text, 1.0f);
    const int64_t h = font.lineHeight();
    const Int2& space = GLManager::scene2D->spaceSize;
    font.drawText(1.0f, 1.0f, text, static_cast<int>((space.x() - w) / 2),
                  static_cast<int>((space.y() - h) / 2));
    return 0;
}

// move3DPosition(x, y, z)
int script_move3DPosition(lua_State* lua) {
    glTranslatef(argFloat(lua, 1), argFloat(lua, 2), argFloat(lua, 3));
    return 0;
}

// setCurrentPosition(x, y, z)
int script_setCurrentPosition(lua_State* lua) {
    glLoadMatrixf(GLManager::scene3D->viewMatrix);
    glTranslatef(argFloat(lua, 1), argFloat(lua, 2), argFloat(lua, 3));
    return 0;
}

// rotatePosition(ax, ay, az)
int script_rotatePosition(lua_State* lua) {
    rotateXYZ(argFloat(lua, 1), argFloat(lua, 2), argFloat(lua, 3));
    return 0;
}

// setColor(r, g, b, a)
int script_setColor(lua_State* lua) {
    int32_t r = argInteger(lua, 1), g = argInteger(lua, 2), b = argInteger(lua, 3),
            a = argInteger(lua, 4);
    CK_CHECK(r < 256 && g < 256 && b < 256 && a < 256);
    CK_CHECK(r >= 0 && g >= 0 && b >= 0 && a >= 0);
    glColor4ub(static_cast<GLubyte>(r), static_cast<GLubyte>(g), static_cast<GLubyte>(b),
               static_cast<GLubyte>(a));
    return 0;
}

// setFogColor(r, g, b)
int script_setFogColor(lua_State* lua) {
    int32_t r = argInteger(lua, 1), g = argInteger(lua, 2), b = argInteger(lua, 3);
    CK_CHECK(r < 256 && g < 256 && b < 256);
    CK_CHECK(r >= 0 && g >= 0 && b >= 0);
    GLManager::fogColour = Colour(static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                  static_cast<uint8_t>(b), 255);
    return 0;
}

// Draws the sprite at its scaled size in the middle of the 2D space, on
// black, and marks the frame as a full-screen picture.
static void drawCentredOnBlack(lua_State* lua, Sprite* sprite, bool stretch) {
    deviceManager->clearWithColour(Colour(0, 0, 0, 255));
    const Int2& space = GLManager::scene2D->spaceSize;
    if (stretch) sprite->fitInto(space.x(), space.y());
    Int2 size = sprite->scaledSize();
    sprite->position = Int2(space.x() / 2 - size.x() / 2, space.y() / 2 - size.y() / 2);
    sprite->draw();
    if (stretch) sprite->scale = Vector2f(1.0f, 1.0f);
    scriptContext(lua).fullscreenSpriteMark = true;
}

// drawSpriteFullscreen(sprite)
int script_drawSpriteFullscreen(lua_State* lua) {
    drawCentredOnBlack(lua, argSprite(lua, 1), false);
    return 0;
}

// drawSpriteFullscreenStretched(sprite)
int script_drawSpriteFullscreenStretched(lua_State* lua) {
    drawCentredOnBlack(lua, argSprite(lua, 1), true);
    return 0;
}

// clearBackground()
int script_clearBackground(lua_State* /*lua*/) {
    deviceManager->clearWithColour(GLManager::fogColour);
    return 0;
}

// draw2DWorld() -> microseconds
int script_draw2DWorld(lua_State* lua) {
    WorldDrawingPass pass(lua, "draw2DWorld");
    int64_t start = platform::monotonicMicros();
    GLManager::scene2D->beginOverlayPass();
    ScriptContext& context = scriptContext(lua);
    GameScene& scene = scriptScene(lua);
    scene.fullscreenSpriteMark = context.fullscreenSpriteMark;
    scene.overlayHidden = context.menuShown;
    scene.draw2D(getNbObjects(scriptHandleOf(lua)));
    scene.fullscreenSpriteMark = context.fullscreenSpriteMark = false;
    pushNumber(lua, static_cast<double>(measuredValue(platform::monotonicMicros() - start)));
    return 1;
}

// draw3DWorld() -> microseconds
int script_draw3DWorld(lua_State* lua) {
    WorldDrawingPass pass(lua, "draw3DWorld");
    int64_t start = platform::monotonicMicros();
    GameScene& scene = scriptScene(lua);
    scene.placeCamera();
    scene.draw();
    // Objects the drawing callbacks made join the world now.
    createWaitingObjects(scriptContext(lua));
    pushNumber(lua, static_cast<double>(measuredValue(platform::monotonicMicros() - start)));
    return 1;
}
