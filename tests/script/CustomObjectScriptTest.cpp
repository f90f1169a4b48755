// Custom objects driven by a script in-process: type load states, the
// callbacks of the update passes, the current object and what removes it.
#include "world/CustomObject.h"
#include "script/CustomObjectScript.h"
#include "script/ScriptGlobals.h"
#include "script/ScriptHost.h"
#include "ScriptTestFixture.h"
#include "world/WorldRegion.h"

#include <vector>

class CustomObjectScriptTest : public ScriptFixture {
protected:
    // A script whose callbacks for the given types record their calls in
    // the global variable store ("load 1", "manage 1", ...).
    void loadRecordingScript(const std::vector<int>& types) {
        std::string source;
        for (int t : types)
            for (const char* base : {"load", "manage", "draw", "unload"})
                source += std::string("function lua_") + base + "_" + std::to_string(t) +
                          "() addToGlobalVar('" + base + " " + std::to_string(t) + "', 1) end\n";
        load(source);
    }
    int calls(const std::string& what) { return getScriptGlobal(context().globals, what); }
    // One update pass over the objects.
    void updatePass(std::vector<CustomObject>& objects) {
        beginCustomObjectPass(handle);
        for (CustomObject& o : objects) manageCustomObject(o);
        endCustomObjectPass(handle);
    }
    ScriptContext& context() { return handle->context; }
};

TEST_F(CustomObjectScriptTest, TypesLoadOnceAndUnloadWhenNoObjectIsManaged) {
    loadRecordingScript({1});
    std::vector<CustomObject> objects{CustomObject(Vector3f(1, 2, 3), 1),
                                      CustomObject(Vector3f(4, 5, 6), 1)};
    for (int pass = 0; pass < 3; ++pass) updatePass(objects);
    EXPECT_EQ(calls("load 1"), 1);
    EXPECT_EQ(calls("manage 1"), 6);
    EXPECT_EQ(calls("unload 1"), 0);
    EXPECT_EQ(context().currentObject, &objects[1]);

    std::vector<CustomObject> none;
    updatePass(none);
    EXPECT_EQ(calls("unload 1"), 1);
    EXPECT_EQ(context().customObjectIsUsed, (std::vector<int32_t>{0, 0}));
    updatePass(none);
    EXPECT_EQ(calls("unload 1"), 1);

    updatePass(objects);
    EXPECT_EQ(calls("load 1"), 2);
    EXPECT_EQ(context().customObjectIsUsed[1], 2);

    // The script unload pass: every loaded type gets one unload call.
    beginCustomObjectPass(handle);
    endCustomObjectPass(handle);
    EXPECT_EQ(calls("unload 1"), 2);
    EXPECT_EQ(context().customObjectIsUsed, (std::vector<int32_t>{0, 0}));
}

TEST_F(CustomObjectScriptTest, TypesZeroAndFiveGrowTheStatesToSixAndLeaveTheOthersAlone) {
    // Types 1 to 4 have no callbacks: calling one would end the program.
    loadRecordingScript({0, 5});
    std::vector<CustomObject> objects{CustomObject(Vector3f(), 5), CustomObject(Vector3f(), 0)};
    updatePass(objects);
    EXPECT_EQ(context().customObjectIsUsed, (std::vector<int32_t>{2, 0, 0, 0, 0, 2}));
    beginCustomObjectPass(handle);
    endCustomObjectPass(handle);
    EXPECT_EQ(context().customObjectIsUsed, (std::vector<int32_t>(6, 0)));
    EXPECT_EQ(calls("unload 0") + calls("unload 5"), 2);
}

TEST_F(CustomObjectScriptTest, CallbackNamesCoverTheWholeTypeRange) {
    load("function lua_unload_2147483647() setGlobalVar('called', 1) end\n");
    callCustomObjectFunction("lua_unload", 2147483647);
    EXPECT_EQ(getScriptGlobal(context().globals, "called"), 1);
    EXPECT_EXIT(callCustomObjectFunction("lua_manage", 3), ::testing::ExitedWithCode(1),
                "lua \\('calling function lua_manage_3'\\): attempt to call a nil value");
}

TEST_F(CustomObjectScriptTest, NegativeTypeIsRefused) {
    loadRecordingScript({0});
    CustomObject bad(Vector3f(), -1);
    EXPECT_EXIT(manageCustomObject(bad), ::testing::ExitedWithCode(1),
                "Message: A custom object has a negative type number");
}

TEST_F(CustomObjectScriptTest, ManagedObjectIsCurrentForItsCallback) {
    load("function lua_load_2() end\n"
         "function lua_manage_2()\n"
         "  local x, y, z = getCurrentObjectPosition()\n"
         "  setGlobalVar('x', x) setGlobalVar('z', z)\n"
         "  setObjectLocalVariable1(getObjectLocalVariable1() + 1.5)\n"
         "  setObjectLocalVariable2(-2)\n"
         "  setGlobalVar('v2', getObjectLocalVariable2())\n"
         "end\n");
    std::vector<CustomObject> objects{CustomObject(Vector3f(30, 0, 40), 2)};
    updatePass(objects);
    updatePass(objects);
    EXPECT_EQ(getScriptGlobal(context().globals, "x"), 30);
    EXPECT_EQ(getScriptGlobal(context().globals, "z"), 40);
    EXPECT_EQ(getScriptGlobal(context().globals, "v2"), -2);
    EXPECT_FLOAT_EQ(objects[0].localVariable1, 3.0f);
    EXPECT_FLOAT_EQ(context().distanceToPlayer, 50.0f);  // no world: measured from the origin
}

// With no current object the object functions fail instead of touching
// memory.
TEST_F(CustomObjectScriptTest, ObjectFunctionsNeedACurrentObject) {
    for (const char* call : {"getCurrentObjectPosition()", "setObjectLocalVariable1(1)",
                             "setObjectLocalVariable2(1)", "getObjectLocalVariable1()",
                             "getObjectLocalVariable2()"}) {
        load(std::string("function lua_loop() ") + call + " end\n");
        EXPECT_EXIT(callScriptFunction(handle, "lua_loop"), ::testing::ExitedWithCode(1),
                    "Condition: currentObject != NULL")
            << call;
        delete handle;
        handle = nullptr;
    }
}

// The current object stays on its record while the record only changes its
// place in memory (the list closes up or grows, the object moves toward
// another region), and is cleared only when the object is gone.
TEST_F(CustomObjectScriptTest, CurrentObjectFollowsItsRecordUntilItIsGone) {
    load("function lua_load_0() end\n"
         "function lua_manage_0() end\n"
         "function lua_load_1() end\n"
         "function lua_manage_1()\n"
         "  local x, y, z = getCurrentObjectPosition()\n"
         "  setCurrentObjectPosition(x + 1000, y, z)\n"
         "end\n");
    installCustomObjectScript();
    const struct {
        const char* what;
        void (*act)(WorldRegion& region);
        int followedIndex;  // where the record is now; -1 when it is gone
    } cases[] = {
        {"removal of the object", [](WorldRegion& r) { r.removeObjectAt(1); }, -1},
        {"removal of an earlier object", [](WorldRegion& r) { r.removeObjectAt(0); }, 0},
        {"removal of a later object", [](WorldRegion& r) { r.removeObjectAt(2); }, 1},
        {"clearing the region", [](WorldRegion& r) { r.clearContent(); }, -1},
        {"growing the list", [](WorldRegion& r) {
             for (int i = 0; i < 40; ++i) r.appendObject(CustomObject(Vector3f(), 0));
         }, 1},
    };
    for (const auto& c : cases) {
        WorldRegion region;
        region.appendObject(CustomObject(Vector3f(1, 0, 0), 0));
        region.appendObject(CustomObject(Vector3f(2, 0, 0), 0));
        std::vector<MovedObject> moved;
        region.update(moved);
        region.appendObject(CustomObject(Vector3f(3, 0, 0), 0));
        ASSERT_EQ(context().currentObject, &region.customObjects[1]) << c.what;
        c.act(region);
        if (c.followedIndex < 0) {
            EXPECT_EQ(context().currentObject, nullptr) << c.what;
        } else {
            ASSERT_EQ(context().currentObject, &region.customObjects[size_t(c.followedIndex)])
                << c.what;
            EXPECT_EQ(context().currentObject->position, Vector3f(2, 0, 0)) << c.what;
        }
    }
    {
        auto* region = new WorldRegion();
        region->appendObject(CustomObject(Vector3f(1, 0, 0), 0));
        std::vector<MovedObject> moved;
        region->update(moved);
        ASSERT_NE(context().currentObject, nullptr);
        delete region;
        EXPECT_EQ(context().currentObject, nullptr) << "destroying the region";
    }
    {
        // The step moves the object out of the region: its record waits in
        // the list of moved objects until the grid files it again.
        WorldRegion region;
        region.appendObject(CustomObject(Vector3f(1, 0, 0), 1));
        std::vector<MovedObject> moved;
        region.update(moved);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_FLOAT_EQ(moved[0].object.position.x(), 1001.f);
        EXPECT_EQ(context().currentObject, &moved[0].object) << "moving to another region";
        EXPECT_TRUE(region.customObjects.empty());
    }
}
