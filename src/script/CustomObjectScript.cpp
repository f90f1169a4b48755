#include "script/CustomObjectScript.h"

#include "Animated3DModel.h"
#include "world/CustomObject.h"
#include "FailCheck.h"
#include "GLManager.h"
#include "player/Player.h"
#include "Scene3D.h"
#include "script/ScriptHost.h"
#include "scene/GameScene.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

// The script custom objects call: the world's object hooks carry no script,
// so the pass names it here.
static ScriptHandle* customObjectScript = nullptr;

// Object callbacks running now (manage or draw): while any runs, the
// regions are going through their objects and may not change.
static int objectCallbacksRunning = 0;

namespace {

struct CallbackRun {
    CallbackRun() { ++objectCallbacksRunning; }
    ~CallbackRun() { --objectCallbacksRunning; }
};

}  // namespace

void setCurrentObject(ScriptContext& context, CustomObject* object) {
    context.currentObject = object;
    Vector3f player(0.f, 0.f, 0.f);
    GameScene* scene = context.scene;
    if (scene && scene->player && scene->player->model) player = scene->player->model->position;
    float dx = object->position.x() - player.x();
    float dy = object->position.y() - player.y();
    float dz = object->position.z() - player.z();
    context.distanceToPlayer = std::sqrt(dz * dz + dy * dy + dx * dx);
}

void followCurrentObject(const CustomObject* from, CustomObject* to) {
    if (customObjectScript == nullptr) return;
    ScriptContext& context = customObjectScript->context;
    if (from && from == context.currentObject) context.currentObject = to;
    if (from && from == context.managedObject) context.managedObject = to;
}

bool createScriptObject(ScriptContext& context, const CustomObject& object) {
    if (objectCallbacksRunning > 0) {
        // Refused now when the table could never hold it, as it would be
        // outside the callbacks.
        if (worldIndexator != nullptr) {
            const Int3 index = worldIndexator->toAbsoluteIndex(object.position);
            std::string why;
            if (!worldIndexator->canHoldRegions(index, index, why)) {
                std::cout << "Cannot place anything at " << object.position.x() << ", "
                          << object.position.y() << ", " << object.position.z() << ": " << why
                          << std::endl;
                return false;
            }
        }
        context.objectsToCreate.push_back(object);
        return true;
    }
    return worldIndexator != nullptr && worldIndexator->addCustomObject(object);
}

void createWaitingObjects(ScriptContext& context) {
    if (context.objectsToCreate.empty() || objectCallbacksRunning > 0) return;
    std::vector<CustomObject> waiting;
    waiting.swap(context.objectsToCreate);
    // Checked when asked for: a refusal here is only the table's limit,
    // which findRegionForBox reports on the console.
    if (worldIndexator != nullptr)
        for (const CustomObject& object : waiting) worldIndexator->addCustomObject(object);
}

void removeScriptObject(ScriptContext& context, CustomObject& object) {
    object.removalAsked = true;
    if (objectCallbacksRunning > 0 || worldIndexator == nullptr) return;
    // Outside the callbacks the record is found in the region of its
    // position and removed at once (telling everyone who follows it).
    const Int3 local = worldIndexator->toLocalIndex(object.position);
    if (!worldIndexator->isInsideTable(local)) return;
    WorldRegion* region = worldIndexator->getRegion(local);
    for (size_t i = 0; i < region->customObjects.size(); ++i)
        if (&region->customObjects[i] == &object) {
            worldIndexator->regionWillChange(local);
            region->removeObjectAt(i);
            return;
        }
    (void)context;
}

void useCustomObjectScript(ScriptHandle* script) { customObjectScript = script; }

void releaseCustomObjectScript(ScriptHandle* script) {
    if (customObjectScript == script) customObjectScript = nullptr;
}

void installCustomObjectScript() {
    CustomObjectHooks& hooks = customObjectHooks();
    hooks.manage = manageCustomObject;
    hooks.draw = drawCustomObject;
    hooks.moved = followCurrentObject;
}

void callCustomObjectFunction(const char* baseName, int32_t id) {
    // The longest name, "lua_unload_2147483647", is 21 characters.
    char name[256];
    std::snprintf(name, sizeof(name), "%s_%d", baseName, static_cast<int>(id));
    CK_CHECK_MSG(customObjectScript != NULL, "No script is loaded for the custom objects.");
    callScriptFunction(customObjectScript, name);
}

void beginCustomObjectPass(ScriptHandle* script) {
    customObjectScript = script;
    if (script == nullptr) return;
    for (int32_t& state : script->context.customObjectIsUsed)
        if (state == 2) state = 1;
}

void endCustomObjectPass(ScriptHandle* script) {
    if (script == nullptr) return;
    createWaitingObjects(script->context);
    std::vector<int32_t>& customObjectIsUsed = script->context.customObjectIsUsed;
    for (size_t n = 0; n < customObjectIsUsed.size(); ++n) {
        if (customObjectIsUsed[n] != 1) continue;
        callCustomObjectFunction("lua_unload", static_cast<int32_t>(n));
        customObjectIsUsed[n] = 0;
    }
}

// The type states of the script custom objects call, covering the object's
// type.
static std::vector<int32_t>& coverType(int32_t id) {
    CK_CHECK_MSG(id >= 0, "A custom object has a negative type number.");
    CK_CHECK_MSG(customObjectScript != NULL, "No script is loaded for the custom objects.");
    std::vector<int32_t>& customObjectIsUsed = customObjectScript->context.customObjectIsUsed;
    if (static_cast<size_t>(id) < customObjectIsUsed.size()) return customObjectIsUsed;
    customObjectIsUsed.resize(static_cast<size_t>(id) + 1, 0);
    CK_CHECK(customObjectIsUsed[id] == 0);
    return customObjectIsUsed;
}

void manageCustomObject(CustomObject& object) {
    int32_t id = object.id;
    std::vector<int32_t>& customObjectIsUsed = coverType(id);
    ScriptContext& context = customObjectScript->context;
    setCurrentObject(context, &object);
    context.managedObject = &object;
    context.managedDistance = context.distanceToPlayer;
    CallbackRun run;
    if (customObjectIsUsed[id] == 0) {
        callCustomObjectFunction("lua_load", id);
        customObjectIsUsed[id] = 1;
    }
    customObjectIsUsed[id] = 2;
    callCustomObjectFunction("lua_manage", id);
}

void drawCustomObject(CustomObject& object) {
    int32_t id = object.id;
    std::vector<int32_t>& customObjectIsUsed = coverType(id);
    glPushMatrix();
    glLoadMatrixf(GLManager::scene3D->viewMatrix);
    glTranslatef(object.position.x(), object.position.y(), object.position.z());
    if (customObjectHooks().drawMarker)
        drawBox(nullptr, false, Vector3f(5.f, 5.f, 5.f), Vector3f(1.f, 1.f, 1.f));
    // The object drawn is the current one while its drawing runs; then
    // the one managed last is again, so nothing changes outside drawing.
    ScriptContext& context = customObjectScript->context;
    setCurrentObject(context, &object);
    {
        CallbackRun run;
        if (customObjectIsUsed[id] == 0) {
            callCustomObjectFunction("lua_load", id);
            customObjectIsUsed[id] = 1;
        }
        callCustomObjectFunction("lua_draw", id);
    }
    context.currentObject = context.managedObject;
    context.distanceToPlayer = context.managedDistance;
    glPopMatrix();
}
