// Fuzz target: the OBJ reader with its MTL library, and the normals built
// from what it read. The input is the OBJ text, optionally followed by a
// line "#mtl" and the text of "model.mtl". Texture maps need a window to be
// loaded into, so every 'm' of the MTL text becomes 'M' (no map lines).
#include "FuzzInput.h"
#include "ObjMesh.h"

#include <algorithm>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string obj(reinterpret_cast<const char*>(data), size);
    std::string mtl;
    const std::string mark = "\n#mtl\n";
    const size_t at = obj.find(mark);
    if (at != std::string::npos) {
        mtl = obj.substr(at + mark.size());
        obj.resize(at + 1);
        std::replace(mtl.begin(), mtl.end(), 'm', 'M');
    }
    const std::string path = fuzzinput::writeFile("model.obj", obj.data(), obj.size());
    fuzzinput::writeFile("model.mtl", mtl.data(), mtl.size());
    fuzzinput::run([&] {
        std::unique_ptr<ObjMesh> mesh(ObjMesh::readObj(path));
        mesh->computeFacetNormals();
        mesh->computeVertexNormals(90.f);
        Vector3f hit;
        mesh->intersectSegment(Vector3f(-1e3f, 0.5f, 0.25f), Vector3f(1e3f, 0.5f, 0.25f), hit);
    });
    return 0;
}
