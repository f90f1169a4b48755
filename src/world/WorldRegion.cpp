#include "world/WorldRegion.h"

#include "world/CubeTypeManager.h"
#include "GLManager.h"
#include "Scene3D.h"

WorldRegion::~WorldRegion() {
    forgetAllObjects();
    discardMesh();
}

void WorldRegion::discardMesh() {
    delete mesh;
    mesh = nullptr;
}

void WorldRegion::forgetAllObjects() {
    if (customObjectForget == nullptr) return;
    for (const CustomObject& o : customObjects) customObjectForget(&o);
}

void WorldRegion::appendObject(const CustomObject& object) {
    if (customObjects.size() == customObjects.capacity()) forgetAllObjects();
    customObjects.push_back(object);
}

void WorldRegion::removeObjectAt(size_t index) {
    // Every record from index on moves down one place.
    if (customObjectForget != nullptr)
        for (size_t i = index; i < customObjects.size(); ++i)
            customObjectForget(&customObjects[i]);
    customObjects.erase(customObjects.begin() + static_cast<std::ptrdiff_t>(index));
}

void WorldRegion::removeZoneAt(size_t index) {
    zones.erase(zones.begin() + static_cast<std::ptrdiff_t>(index));
}

void WorldRegion::clearContent() {
    forgetAllObjects();
    zones.clear();
    customObjects.clear();
    discardMesh();
}

void WorldRegion::replaceContent(const std::vector<CubeZone>& newZones,
                                 const std::vector<CustomObject>& newObjects) {
    forgetAllObjects();
    zones = newZones;
    customObjects = newObjects;
    discardMesh();
}

VBOCounts WorldRegion::buildMesh() {
    if (mesh != nullptr) return VBOCounts();
    mesh = new VBOSet();
    for (const CubeZone& zone : zones) zone.appendToMesh(*mesh, zones);
    return mesh->build();
}

VBOCounts WorldRegion::draw() {
    VBOCounts counts = buildMesh();
    Scene3D* scene = GLManager::scene3D;
    scene->setLighting(false);
    mesh->draw();
    scene->setLighting(true);
    if (customObjectDraw != nullptr)
        for (CustomObject& o : customObjects) customObjectDraw(o);
    scene->setLighting(false);
    return counts;
}

void WorldRegion::update(std::vector<CustomObject>& movedObjects) {
    visited = true;
    for (const CubeZone& zone : zones)
        if (zone.hasValidType()) cubeTypeManager->cubeTypes[static_cast<size_t>(zone.id)]->inUse = true;
    if (customObjectManage == nullptr) return;
    size_t i = 0;
    while (i < customObjects.size()) {
        Vector3f before = customObjects[i].position;
        customObjectManage(customObjects[i]);
        if (customObjects[i].position != before) {
            movedObjects.push_back(customObjects[i]);
            removeObjectAt(i);
            discardMesh();
        } else {
            ++i;
        }
    }
}
