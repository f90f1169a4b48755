#include "world/CustomObject.h"

#include "world/WorldFileReader.h"
#include "world/WorldFileWriter.h"

#include <string>

void (*customObjectManage)(CustomObject& object) = nullptr;
void (*customObjectDraw)(CustomObject& object) = nullptr;
void (*customObjectForget)(const CustomObject* object) = nullptr;
bool customObjectDrawMarker = false;

void CustomObject::write(WorldFileWriter& out) const {
    out.writeVector3f(position);
    out.writeInt32(id);
}

CustomObject CustomObject::read(WorldFileReader& in) {
    CustomObject o;
    o.position = in.readVector3f("custom object position");
    o.id = in.readInt32("custom object type");
    // Type numbers index the script's per-type state: a negative one is damage.
    if (o.id < 0) in.damaged("custom object with negative type " + std::to_string(o.id));
    return o;
}
