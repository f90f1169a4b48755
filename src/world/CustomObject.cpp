#include "world/CustomObject.h"

#include "world/WorldFileReader.h"
#include "world/WorldFileWriter.h"

#include <string>

CustomObjectHooks& customObjectHooks() {
    static CustomObjectHooks hooks;
    return hooks;
}

void CustomObject::write(WorldFileWriter& out) const {
    out.writeVector3f(position);
    out.writeInt32(id);
}

CustomObject CustomObject::read(WorldFileReader& in) {
    CustomObject o;
    o.position = in.readVector3f("custom object position");
    o.id = in.readInt32("custom object type");
    // Type numbers index the script's per-type state, which is sized by the
    // largest number present: a negative or huge one is damage.
    if (o.id < 0 || o.id >= MAX_CUSTOM_OBJECT_TYPE)
        in.damagedAt(in.position() - 4, "custom object type " + std::to_string(o.id) +
                                            " is not 0 to " +
                                            std::to_string(MAX_CUSTOM_OBJECT_TYPE - 1));
    return o;
}
