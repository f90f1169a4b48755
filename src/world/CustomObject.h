// A point of the world that the game script brings to life (a pick-up, a
// door, an enemy): a position, a type number and two variables free for the
// script. Stored by value in the regions of the region grid and, position
// and type only, in the world file. What an object does and looks like is
// given by the script: the script host installs the per-frame step and the
// drawing below; while they are absent the objects are stored and moved
// with their regions but do nothing.
// Relies on the world file reader and writer for its record.
#pragma once

#include "BasicVector.h"

#include <cstdint>

class WorldFileReader;
class WorldFileWriter;

// Custom object types are numbered from 0 to MAX_CUSTOM_OBJECT_TYPE - 1.
constexpr int32_t MAX_CUSTOM_OBJECT_TYPE = 65536;

struct CustomObject {
    CustomObject() = default;
    CustomObject(const Vector3f& parPosition, int32_t parId) : position(parPosition), id(parId) {}

    // The 16-byte record of the world file: position, type id.
    void write(WorldFileWriter& out) const;
    // Reads a record; the variables start at 0. A type id outside 0 to
    // MAX_CUSTOM_OBJECT_TYPE - 1 is reported as damage.
    static CustomObject read(WorldFileReader& in);

    Vector3f position;
    int32_t id = 0;
    float localVariable1 = 0.f;
    float localVariable2 = 0.f;
    // The script asked for the object's removal while its region was going
    // through its objects: it is no longer stepped or drawn, and leaves the
    // region as soon as that is safe (at the end of its step, after its
    // region's drawing, or at the region's next step). Never saved.
    bool removalAsked = false;
};

// Behaviour supplied by the script host (null: none), one set per process.
struct CustomObjectHooks {
    // Runs an object's per-frame step; it may move it.
    void (*manage)(CustomObject& object) = nullptr;
    // Draws an object (after its region's cubes, lighting on).
    void (*draw)(CustomObject& object) = nullptr;
    // Told when a record changes its place in memory (its region's list
    // grows or closes up, or the object is filed into another region): `to`
    // is where the same object's record lives from now on, or null when the
    // object is gone. So a reference to a record can follow it. `from` is
    // only compared, never read: it may be about to be released.
    void (*moved)(const CustomObject* from, CustomObject* to) = nullptr;
    // When true, draw also draws a 5 x 5 x 5 wire box at the object (the
    // world sets it to its editor mode before drawing the regions).
    bool drawMarker = false;
};
CustomObjectHooks& customObjectHooks();
