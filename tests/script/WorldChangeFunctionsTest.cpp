// The script functions that change the world while a game runs, in-process
// on a world without window: reading and emptying cubes, making objects and
// removing the current one (also from its own step), key presses counted
// once each; and a table of the calls each of them refuses, with the error
// naming the function.
#include "GLManager.h"
#include "KeyboardManager.h"
#include "ScriptTestFixture.h"
#include "script/CustomObjectScript.h"
#include "script/ScriptGlobals.h"
#include "world/IndexedWorld.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"
#include "worldgen/CubeBoxFill.h"

#include <memory>

namespace {

// Gives all six faces of a cube type the same texture name.
CubeFaceNames names(const std::string& n) { return CubeFaceNames{n, n, n, n, n, n}; }

}  // namespace

// Adds a windowless world that the loaded script acts on, and a way to run one update pass of its
// custom objects.
class WorldChangeFunctions : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        // Cubes of 10 units, regions of 4 cubes; type 0 solid, 1 not.
        world.reset(new IndexedWorld(10.f, 4));
        world->addCubeType(names("stone.png"), {true, true, true}, true);
        world->addCubeType(names("leaves.png"), {true, true, true}, false);
    }
    // The script goes before the world, because its context can point into a region's object list
    // (setCurrentObject below stores the address of a region's object). Nulling handle keeps the
    // base TearDown from deleting it a second time.
    void TearDown() override {
        delete handle;
        handle = nullptr;
        world.reset();
        ScriptFixture::TearDown();
    }
    // A live script keeps a refused call or error in handle->failure instead of ending the
    // program, which lets one test try many failing calls in a row.
    ScriptHandle* loadLive(const std::string& source) {
        delete handle;
        testsupport::writeFile(dir.file("world.lua"), source);
        ScriptOptions live;
        live.live = true;
        handle = loadScript(nullptr, nullptr, live);
        return handle;
    }
    int global(const std::string& name) { return getScriptGlobal(handle->context.globals, name); }
    // Maps a point in world units to the region that holds it. With cubes of 10 units, the test
    // points such as (15, 5, 15) lie in cube (1, 0, 1).
    WorldRegion& regionAt(const Vector3f& p) {
        return *worldIndexator->getRegion(worldIndexator->toLocalIndex(p));
    }
    // One update pass of the custom objects over the region holding p.
    void updatePass(const Vector3f& p) {
        std::vector<MovedObject> moved;
        // Between begin and end, objects that callbacks make or remove are held back. The end of
        // the pass applies them, as ObjectsAreMadeAndRemovedWithTheirLifecycle checks.
        beginCustomObjectPass(handle);
        regionAt(p).update(moved);
        endCustomObjectPass(handle);
    }
    std::unique_ptr<IndexedWorld> world;
};

TEST_F(WorldChangeFunctions, CubesAreReadAndEmptied) {
    // The box is end-exclusive, as the checks show. It fills x and z 0 to 5 and y 0 to 1 with type
    // 1, so getCube gives 1 inside and -1 where no cube is.
    ASSERT_TRUE(fillBoxWithCubes(*world, Int3(0, 0, 0), Int3(6, 2, 6), 1));
    // removeCubes(2, 0, 2, 5, 1, 5) empties x and z 2 to 4 at y 0 only. So (4, 0, 4) is gone while
    // (4, 1, 4) and (5, 0, 5) stay.
    runLoop(
        "setGlobalVar('inside', getCube(5, 1, 5))\n"
        "setGlobalVar('outside', getCube(6, 1, 5))\n"
        "removeCubes(2, 0, 2, 5, 1, 5)\n"          // across the region border at 4
        "setGlobalVar('taken', getCube(4, 0, 4))\n"
        "setGlobalVar('above', getCube(4, 1, 4))\n"
        "setGlobalVar('beside', getCube(5, 0, 5))\n"
        "removeCubes(0, 0, 0, 0, 2, 6)\n"          // corners share x: nothing
        "setGlobalVar('kept', getCube(0, 0, 0))\n"
        "setGlobalVar('rounded', getCube(0.4, 0.5, -0.4))\n");
    EXPECT_EQ(global("inside"), 1);
    EXPECT_EQ(global("outside"), -1);
    EXPECT_EQ(global("taken"), -1);
    EXPECT_EQ(global("above"), 1);
    EXPECT_EQ(global("beside"), 1);
    EXPECT_EQ(global("kept"), 1);
    EXPECT_EQ(global("rounded"), 1);  // coordinates round to (0, 0, 0)
}

TEST_F(WorldChangeFunctions, ObjectsAreMadeAndRemovedWithTheirLifecycle) {
    const Vector3f place(15, 5, 15);
    // The object at x 12 removes itself on its first step and makes one at x 18. The object at x
    // 15 does nothing beyond counting.
    load("function lua_load_2() addToGlobalVar('load', 1) end\n"
         "function lua_unload_2() addToGlobalVar('unload', 1) end\n"
         "function lua_draw_2() end\n"
         "function lua_manage_2()\n"
         "  addToGlobalVar('manage', 1)\n"
         "  local x, y, z = getCurrentObjectPosition()\n"
         "  if x == 12 then\n"
         "    removeCurrentObject()\n"
         // The object is still there for the rest of its own step.
         "    local x2 = getCurrentObjectPosition()\n"
         "    setGlobalVar('stillThere', x2)\n"
         "    createObject(2, 18, 5, 18)\n"
         "  end\n"
         "end\n"
         "function lua_loop() createObject(2, 12, 5, 12) createObject(2, 15, 5, 15) end\n");
    callScriptFunction(handle, "lua_loop");
    // Outside the callbacks an object joins its region at once.
    ASSERT_EQ(regionAt(place).customObjects.size(), 2u);
    EXPECT_EQ(regionAt(place).customObjects[0].id, 2);

    // Both objects step, so manage becomes 2. The one at x 12 still reads 12 after its removal,
    // and its new object at x 18 arrives when the pass ends.
    updatePass(place);
    EXPECT_EQ(global("load"), 1);
    EXPECT_EQ(global("manage"), 2);
    EXPECT_EQ(global("stillThere"), 12);
    // The removed object left after its step; the one it made arrived at
    // the end of the pass.
    ASSERT_EQ(regionAt(place).customObjects.size(), 2u);
    EXPECT_FLOAT_EQ(regionAt(place).customObjects[0].position.x(), 15.f);
    EXPECT_FLOAT_EQ(regionAt(place).customObjects[1].position.x(), 18.f);
    // The current object is the one managed last, never the removed one.
    ASSERT_NE(handle->context.currentObject, nullptr);
    EXPECT_FLOAT_EQ(handle->context.currentObject->position.x(), 15.f);

    // The second pass steps the objects at 15 and 18, giving 4. Removal never ran lua_unload_2.
    updatePass(place);
    EXPECT_EQ(global("manage"), 4);
    EXPECT_EQ(global("unload"), 0);
}

TEST_F(WorldChangeFunctions, RemovingTheLastManagedObjectLeavesNoCurrentObject) {
    load("function lua_load_1() end\n"
         "function lua_manage_1() removeCurrentObject() end\n"
         "function lua_unload_1() end\n"
         "function lua_loop() setGlobalVar('x', getCurrentObjectPosition()) end\n");
    world->addObject(Vector3f(5, 5, 5), 1);
    // The only object removes itself during its step, so after the pass neither the current nor
    // the managed object may point at it.
    updatePass(Vector3f(5, 5, 5));
    EXPECT_TRUE(regionAt(Vector3f(5, 5, 5)).customObjects.empty());
    EXPECT_EQ(handle->context.currentObject, nullptr);
    EXPECT_EQ(handle->context.managedObject, nullptr);
    // Outside the callbacks, removal is at once.
    world->addObject(Vector3f(5, 5, 5), 1);
    load("function lua_loop() removeCurrentObject() end\n");
    // lua_loop runs outside any pass, so the current object has to be set by hand for
    // removeCurrentObject to have a target.
    setCurrentObject(handle->context, &regionAt(Vector3f(5, 5, 5)).customObjects[0]);
    callScriptFunction(handle, "lua_loop");
    EXPECT_TRUE(regionAt(Vector3f(5, 5, 5)).customObjects.empty());
}

TEST_F(WorldChangeFunctions, EachKeyPressAnswersOnce) {
    KeyboardManager keyboard;
    // keyPressed ignores case and uses each typed key once. 'k' and 'K' give two 1s over four
    // calls, 'j' gives one 1 for 'J', and 'x' was never typed.
    keyboard.typedKeys = {'k', 'j', 'K'};
    KeyboardManager* before = GLManager::keyboard;
    // The script reads keys through this global pointer, which is restored before the local
    // keyboard goes out of scope.
    GLManager::keyboard = &keyboard;
    runLoop(
        "for i = 1, 4 do addToGlobalVar('k', keyPressed('k')) end\n"
        "for i = 1, 3 do addToGlobalVar('J', keyPressed('J')) end\n"
        "addToGlobalVar('x', keyPressed('x'))\n");
    GLManager::keyboard = before;
    EXPECT_EQ(global("k"), 2);
    EXPECT_EQ(global("J"), 1);
    EXPECT_EQ(global("x"), 0);
}

TEST_F(WorldChangeFunctions, RefusedCallsNameTheFunction) {
    struct Case {
        const char* call;
        const char* failure;
    };
    // Each expected text is the call's signature, then the function's message, then the failed
    // check in brackets. createObject at 9e8 passes the range check but cannot be placed.
    const Case cases[] = {
        {"getCube(1, 2)", "getCube(x, y, z): expected 3 arguments, got 2 [argc == 3]"},
        {"removeCubes(1, 2, 3, 4, 5)",
         "removeCubes(x1, y1, z1, x2, y2, z2): expected 6 arguments, got 5 [argc == 6]"},
        {"pickCube(1)", "pickCube([sx, sy]): pickCube takes no arguments"},
        {"pickCube(0/0, 1)", "pickCube([sx, sy]): pickCube(sx, sy): the window point must be finite"},
        {"pickCube(1, 2, 3)", "pickCube([sx, sy]): expected 0 arguments, got 3"},
        {"createObject(1, 2, 3)", "createObject(type, x, y, z): expected 4 arguments, got 3"},
        {"createObject(-1, 0, 0, 0)", "createObject(type, x, y, z): The object type must be 0 to 65535. [0 <= type < 65536]"},
        {"createObject(65536, 0, 0, 0)", "[0 <= type < 65536]"},
        {"createObject(1, 0/0, 0, 0)", "[createObject(x, y, z): finite, within 1e9]"},
        {"createObject(1, 0, 2e9, 0)", "[createObject(x, y, z): finite, within 1e9]"},
        {"createObject(1, 9e8, 0, 0)", "The object cannot be placed there (see the console). [placed]"},
        {"removeCurrentObject(1)", "removeCurrentObject(): expected 0 arguments, got 1"},
        {"removeCurrentObject()", "removeCurrentObject() [currentObject != NULL]"},
        {"keyPressed()", "keyPressed(key): expected 1 argument, got 0"},
        {"keyPressed('ab')", "keyPressed(key): The key is one character. [chars.size() == 1]"},
        {"keyPressed({})", "keyPressed(key)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        loadLive(std::string("function lua_loop()\n") + c.call + "\nend\n");
        callScriptFunction(handle, "lua_loop");
        ASSERT_TRUE(handle->failed());
        EXPECT_NE(handle->failure.find("world.lua:2: "), std::string::npos) << handle->failure;
        EXPECT_NE(handle->failure.find(c.failure), std::string::npos) << handle->failure;
    }
}
