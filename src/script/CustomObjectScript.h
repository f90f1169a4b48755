// What custom objects do in a running game: each type n lives in the script
// as the global functions lua_load_n, lua_manage_n, lua_draw_n and
// lua_unload_n. This file keeps the load state of every type
// (customObjectIsUsed), runs the per-frame step and the drawing of objects
// through those callbacks, and the start- and end-of-pass steps of the
// world update that load and unload types as their objects come and go.
// Relies on the script host, the custom object record and Scene3D.
#pragma once

#include <cstdint>
#include <vector>

struct CustomObject;
class ScriptHandle;

// Load state of each type number: 0 not loaded, 1 loaded and idle in this
// pass, 2 loaded and managed in this pass. Grows on demand, never shrinks.
extern std::vector<int32_t> customObjectIsUsed;
// When true, drawing an object also draws a 5 x 5 x 5 wire box at it (the
// world sets it to its editor mode before drawing the regions).
extern bool customObjectDrawMarker;

// Installs the step, drawing and forgetting of objects into the records'
// hooks (done when a script is loaded).
void installCustomObjectScript();

// Calls base_n (for example lua_manage_3) through the script custom objects
// use; the name is formed in a fixed buffer.
void callCustomObjectFunction(const char* baseName, int32_t id);
// Start of an update pass: every type in state 2 becomes 1.
void markCustomObjectTypesIdle();
// End of an update pass: every type still in state 1 is unloaded
// (lua_unload_n, ascending n) and goes to state 0.
void unloadIdleCustomObjectTypes();

// The per-frame step of one object: makes it current, loads its type when
// needed, marks the type managed and calls lua_manage_n.
void manageCustomObject(CustomObject& object);
// Draws one object at its position through lua_draw_n (loading the type
// when needed), with the marker box when customObjectDrawMarker is set.
void drawCustomObject(CustomObject& object);
