// What custom objects do in a running game: each type n lives in the script
// as the global functions lua_load_n, lua_manage_n, lua_draw_n and
// lua_unload_n. This file runs the per-frame step and the drawing of objects
// through those callbacks (installed into the world's object hooks), and the
// start and end of the update pass, which the frame runs around the world's
// region update to load and unload types as their objects come and go. The
// load state of the types is kept in the script's context.
// Relies on the script host, the custom object record and Scene3D.
#pragma once

#include <cstdint>

struct CustomObject;
struct ScriptContext;
class ScriptHandle;

// Installs the step, drawing and forgetting of objects into the records'
// hooks (done when a script is loaded).
void installCustomObjectScript();
// Makes the script the one custom objects call (done when it is loaded and
// at the start of every pass); a handle that goes away stops being it.
void useCustomObjectScript(ScriptHandle* script);
void releaseCustomObjectScript(ScriptHandle* script);

// Calls base_n (for example lua_manage_3) through the script custom objects
// use; the name is formed in a fixed buffer.
void callCustomObjectFunction(const char* baseName, int32_t id);
// Start of an update pass: the script becomes the one custom objects call
// and every type in state 2 becomes 1.
void beginCustomObjectPass(ScriptHandle* script);
// End of an update pass: every type still in state 1 is unloaded
// (lua_unload_n, ascending n) and goes to state 0.
void endCustomObjectPass(ScriptHandle* script);

// The per-frame step of one object: makes it current, loads its type when
// needed, marks the type managed and calls lua_manage_n.
void manageCustomObject(CustomObject& object);
// Draws one object at its position through lua_draw_n (loading the type
// when needed), with the marker box when the hooks' drawMarker is set.
void drawCustomObject(CustomObject& object);
// Makes an object of the world now, or, inside an object's callback (when
// the regions are going through their objects), once the update pass or
// the drawing is over. False when it could not be placed now.
bool createScriptObject(ScriptContext& context, const CustomObject& object);
// Removes the current object now, or, inside an object's callback, once
// that object's step or its region's drawing is over (it is neither
// stepped nor drawn again). The current object is none from its removal on.
void removeScriptObject(ScriptContext& context, CustomObject& object);
// Places the objects made inside callbacks (at the end of the update pass
// and after the world's drawing).
void createWaitingObjects(ScriptContext& context);
// Keeps the current object on its record: when the record at `from` is the
// current object, the current object becomes `to` (its new place, or null
// when the object is gone).
void followCurrentObject(const CustomObject* from, CustomObject* to);
