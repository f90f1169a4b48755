// Reading OBJ and MTL files: face forms, fans, groups, materials, texture
// maps, and the refusal of faces that name vertices outside the file.
#include "ModelTestSupport.h"

#include "Image.h"
#include "ObjMesh.h"
#include "Sprite.h"
#include "SpriteManager.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

using modeltest::write;
using modeltest::writeTga;

namespace {

using Indices = std::array<int32_t, 3>;

// Copies triangle t's three vertex indices, counted from 1, into an array so whole triangles
// compare in one EXPECT_EQ. The next two helpers do the same for texture and normal indices.
Indices vertexIndices(const ObjMesh& m, size_t t) {
    return {m.triangles[t].vindices[0], m.triangles[t].vindices[1], m.triangles[t].vindices[2]};
}
Indices texIndices(const ObjMesh& m, size_t t) {
    return {m.triangles[t].tindices[0], m.triangles[t].tindices[1], m.triangles[t].tindices[2]};
}
Indices normalIndices(const ObjMesh& m, size_t t) {
    return {m.triangles[t].nindices[0], m.triangles[t].nindices[1], m.triangles[t].nindices[2]};
}

// Name of the first image of the material's texture sprite, or empty when the material has no
// texture.
std::string textureName(const ObjMaterial& material) {
    return material.texture ? material.texture->images[0]->name : std::string();
}

// Five vertices: the unit square's corners plus (-1,1,0), so a pentagon face can be built.
const char* const kSquare = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv -1 1 0\n";
// The fourth coordinate is uneven so the flip of v shows: 0.75 becomes 0.25.
const char* const kCoords = "vt 0 0\nvt 1 0\nvt 1 1\nvt 0.25 0.75\n";
// Three equal normals, because the cases check only indices.
const char* const kNormals = "vn 0 0 1\nvn 0 0 1\nvn 0 0 1\n";

// One OBJ text, an optional MTL text, and a check run on the mesh read from them.
struct ReadCase {
    const char* name;
    std::string obj;
    std::string mtl;  // written as "case.mtl" when not empty
    std::function<void(const ObjMesh&)> check;
};

const ReadCase kReadCases[] = {
    {"quad is fanned", std::string(kSquare) + "f 1 2 3 4\n", "",
     [](const ObjMesh& m) {
         ASSERT_EQ(m.triangles.size(), 2u);
         // A face is fanned around its first vertex, each further vertex pairing with the one
         // before it.
         EXPECT_EQ(vertexIndices(m, 0), (Indices{1, 2, 3}));
         EXPECT_EQ(vertexIndices(m, 1), (Indices{1, 3, 4}));
     }},
    {"pentagon fans around its first vertex", std::string(kSquare) + "f 1 2 3 4 5\n", "",
     [](const ObjMesh& m) {
         ASSERT_EQ(m.triangles.size(), 3u);
         EXPECT_EQ(vertexIndices(m, 2), (Indices{1, 4, 5}));
     }},
    {"vertex/texture form", std::string(kSquare) + kCoords + "f 1/1 2/2 3/3\n", "",
     [](const ObjMesh& m) {
         ASSERT_EQ(m.triangles.size(), 1u);
         EXPECT_EQ(texIndices(m, 0), (Indices{1, 2, 3}));
     }},
    {"vertex//normal form", std::string(kSquare) + kNormals + "f 1//1 2//2 3//3\n", "",
     [](const ObjMesh& m) {
         ASSERT_EQ(m.triangles.size(), 1u);
         EXPECT_EQ(vertexIndices(m, 0), (Indices{1, 2, 3}));
         // A face without texture coordinates gets texture index 0.
         EXPECT_EQ(texIndices(m, 0), (Indices{0, 0, 0}));
         EXPECT_EQ(normalIndices(m, 0), (Indices{1, 2, 3}));
     }},
    {"vertex/texture/normal form",
     std::string(kSquare) + kCoords + kNormals + "f 3/4/1 2/2/2 1/1/3 4/3/1\n", "",
     [](const ObjMesh& m) {
         ASSERT_EQ(m.triangles.size(), 2u);
         // The face 3 2 1 4 fans into (3,2,1) and (3,1,4), and the texture indices follow in the
         // same order.
         EXPECT_EQ(vertexIndices(m, 1), (Indices{3, 1, 4}));
         EXPECT_EQ(texIndices(m, 1), (Indices{4, 1, 3}));
     }},
    {"texture v is flipped", std::string(kCoords), "",
     [](const ObjMesh& m) {
         // Texture coordinates are counted from 1. The fourth, (0.25, 0.75), becomes (0.25, 0.25),
         // and the first v of 0 becomes 1.
         ASSERT_EQ(m.numtexcoords(), 4);
         EXPECT_FLOAT_EQ(m.texcoords[4].x(), 0.25f);
         EXPECT_FLOAT_EQ(m.texcoords[4].y(), 0.25f);
         EXPECT_FLOAT_EQ(m.texcoords[1].y(), 1.f);
     }},
    {"faces may name vertices listed after them", "f 1 2 3\n" + std::string(kSquare), "",
     [](const ObjMesh& m) {
         EXPECT_EQ(m.numvertices(), 5);
         EXPECT_EQ(m.triangles.size(), 1u);
     }},
    {"a face token of another form ends the face",
     std::string(kSquare) + "f 1 2 3 4/1 5\n", "",
     [](const ObjMesh& m) { EXPECT_EQ(m.triangles.size(), 1u); }},
    {"groups are kept newest first, earlier faces in default",
     std::string(kSquare) + "f 1 2 3\ng hull\nf 1 3 4\nf 1 4 5\n", "",
     [](const ObjMesh& m) {
         ASSERT_EQ(m.groups.size(), 2u);
         // The name keeps the space that follows "g" on the line.
         EXPECT_EQ(m.groups[0].name, " hull");
         EXPECT_EQ(m.groups[1].name, "default");
         // Group triangle lists hold indices counted from 0: the face before "g hull" is triangle
         // 0.
         EXPECT_EQ(m.groups[0].triangles, (std::vector<int32_t>{1, 2}));
         EXPECT_EQ(m.groups[1].triangles, (std::vector<int32_t>{0}));
     }},
    {"comment lines of any length are skipped",
     "# " + std::string(200, 'x') + " vz vq and more\n" + kSquare + "f 1 2 3\n", "",
     [](const ObjMesh& m) { EXPECT_EQ(m.triangles.size(), 1u); }},
    {"colours, shininess and usemtl",
     std::string(kSquare) + "mtllib case.mtl\ng a\nusemtl shiny\nf 1 2 3\ng b\nusemtl nothere\n",
     "newmtl shiny\nKa 0.1 0.2 0.3\nKd 0.4 0.5 0.6\nKs 0.7 0.8 0.9\nNs 500\nNi 1.5\nNs 500\n"
     "newmtl dull\nKe 1 1 1\n",
     [](const ObjMesh& m) {
         // Index 0 is the default material, followed by shiny and dull in file order.
         ASSERT_EQ(m.materials.size(), 3u);
         const ObjMaterial& shiny = m.materials[1];
         EXPECT_EQ(shiny.name, "shiny");
         EXPECT_FLOAT_EQ(shiny.ambient[2], 0.3f);
         EXPECT_FLOAT_EQ(shiny.diffuse[0], 0.4f);
         EXPECT_FLOAT_EQ(shiny.specular[1], 0.8f);
         EXPECT_FLOAT_EQ(shiny.diffuse[3], 1.f);
         // Ns is scaled by 128/1000: 500 gives 64, and 1000 gives 128 in the next case. dull sets
         // neither Ns nor Kd, so it shows the values 65 and 0.8 it was given without them.
         EXPECT_FLOAT_EQ(shiny.shininess, 64.f);
         EXPECT_FLOAT_EQ(m.materials[2].shininess, 65.f);
         EXPECT_FLOAT_EQ(m.materials[2].diffuse[0], 0.8f);
         // Groups are newest first, so groups[1] is a and groups[0] is b. b's unknown material
         // "nothere" leaves it on material 0.
         EXPECT_EQ(m.groups[1].material, 1);  // group a
         EXPECT_EQ(m.groups[0].material, 0);  // b: missing material falls back
     }},
    {"library without newmtl changes only default", "mtllib case.mtl\n",
     "Kd 0.1 0.2 0.3\nNs 1000\n",
     [](const ObjMesh& m) {
         ASSERT_EQ(m.materials.size(), 1u);
         EXPECT_EQ(m.materials[0].name, "default");
         EXPECT_FLOAT_EQ(m.materials[0].diffuse[1], 0.2f);
         // Lines before any newmtl change material 0, and no other material is created.
         EXPECT_FLOAT_EQ(m.materials[0].shininess, 128.f);
     }},
    {"map with scale", "mtllib case.mtl\n", "newmtl wood\nmap_Kd -s 2 2 1 wood.tga\n",
     [](const ObjMesh& m) {
         ASSERT_EQ(m.materials.size(), 2u);
         EXPECT_EQ(textureName(m.materials[1]), "wood.tga");
         // The three numbers after -s are stored in order in textureScale.
         EXPECT_FLOAT_EQ(m.materials[1].textureScale[0], 2.f);
         EXPECT_FLOAT_EQ(m.materials[1].textureScale[1], 2.f);
         EXPECT_FLOAT_EQ(m.materials[1].textureScale[2], 1.f);
     }},
    {"map without scale, CRLF line ends", "mtllib case.mtl\r\n",
     "newmtl wood\r\nmap_Kd wood.tga\r\n",
     [](const ObjMesh& m) {
         EXPECT_EQ(textureName(m.materials[1]), "wood.tga");
         EXPECT_FLOAT_EQ(m.materials[1].textureScale[0], 1.f);
     }},
    {"map_Ka wins over a later map", "mtllib case.mtl\n",
     "newmtl a\nmap_Ka red.tga\nmap_Kd wood.tga\n",
     [](const ObjMesh& m) { EXPECT_EQ(textureName(m.materials[1]), "red.tga"); }},
    {"map_Ka wins over an earlier map, which is released", "mtllib case.mtl\n",
     "newmtl a\nmap_Kd wood.tga\nmap_Ka red.tga\n",
     [](const ObjMesh& m) {
         EXPECT_EQ(textureName(m.materials[1]), "red.tga");
         // A use count of 0 shows that the replaced map's image was given back to the sprite
         // manager.
         EXPECT_EQ(SpriteManager::imageUseCount("wood.tga"), 0);
     }},
    {"the last of several maps wins, the others are released", "mtllib case.mtl\n",
     "newmtl a\nmap_Kd red.tga\nmap_Kd wood.tga\n",
     [](const ObjMesh& m) {
         EXPECT_EQ(textureName(m.materials[1]), "wood.tga");
         EXPECT_EQ(SpriteManager::imageUseCount("red.tga"), 0);
     }},
    {"a second library replaces the first and releases its textures",
     "mtllib first.mtl\nmtllib case.mtl\n", "newmtl b\nKd 0 1 0\n",
     [](const ObjMesh& m) {
         ASSERT_EQ(m.materials.size(), 2u);
         EXPECT_EQ(m.materials[1].name, "b");
         // red.tga came from first.mtl's material, so replacing that library freed it.
         EXPECT_EQ(SpriteManager::imageUseCount("red.tga"), 0);
     }},
    {"an ignored map line is not read as further lines", "mtllib case.mtl\n",
     "newmtl a\nmap_Ka red.tga\nmap_Kd newmtl.tga\nnewmtl b\n",
     [](const ObjMesh& m) {
         // Three materials (default, a, b) show that "newmtl.tga" on the ignored map line did not
         // start a material of its own.
         ASSERT_EQ(m.materials.size(), 3u);
         EXPECT_EQ(m.materials[2].name, "b");
         EXPECT_EQ(textureName(m.materials[1]), "red.tga");
     }},
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ObjReadCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ObjReadCases, ReadsAsExpected) {
    const ReadCase& c = GetParam();
    // Every case writes both pictures and first.mtl, so any library in a case can name them.
    writeTga("wood.tga", 120, 80, 40);
    writeTga("red.tga", 255, 0, 0);
    write("first.mtl", "newmtl a\nmap_Kd red.tga\n");
    write("case.obj", c.obj);
    if (!c.mtl.empty()) write("case.mtl", c.mtl);
    // The sprite count is compared after the mesh is destroyed, to show that every texture the
    // read took is released.
    const size_t spritesBefore = SpriteManager::sprites.size();
    std::unique_ptr<ObjMesh> mesh(ObjMesh::readObj("case.obj"));
    c.check(*mesh);
    mesh.reset();
    EXPECT_EQ(SpriteManager::sprites.size(), spritesBefore) << "texture sprites must go with the mesh";
}

// Test names take each case's description with every character that is not a letter or digit
// replaced by '_', because Google Test allows only identifier characters there.
INSTANTIATE_TEST_SUITE_P(Obj, ObjReadCases, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& info) {
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

TEST(ObjRead, LibraryAndTexturesAreFoundBesideTheObjFile) {
    write("models/ship/ship.obj", "mtllib ship.mtl\n");
    write("models/ship/ship.mtl", "newmtl hull\nmap_Kd hull.tga\n");
    writeTga("models/ship/hull.tga", 1, 2, 3);
    std::unique_ptr<ObjMesh> mesh(ObjMesh::readObj("models/ship/ship.obj"));
    // The library and the texture are looked up in the OBJ file's folder, and the texture's name
    // keeps that folder.
    EXPECT_EQ(textureName(mesh->materials[1]), "models/ship/hull.tga");
}

struct BadFile {
    const char* obj;
    const char* mtl;
    const char* expected;  // regex on the fatal report
};

// Each file must end the program with status 1 and a report matching `expected`. The cases cover
// indices that are zero, past the end, negative, or refer to texture coordinates or normals the
// file lacks; a face of two vertices; a number too large to read, which leaves fewer than three
// vertices; a missing library; and a missing texture.
const BadFile kBadFiles[] = {
    {"v 0 0 0\nv 1 0 0\nv 0 1 0\n# face\nf 0 1 2\n", nullptr,
     "vertex index 0 .*'bad.obj' line 5"},
    {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", nullptr, "vertex index 4 .*'bad.obj' line 4"},
    {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf -1 -2 -3\n", nullptr, "vertex index -1 .*line 4"},
    {"v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/2 3/1\n", nullptr,
     "texture coordinate index 2 .*line 5"},
    {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//1 2//1 3//1\n", nullptr, "normal index 1 outside 1..0"},
    {"v 0 0 0\nv 1 0 0\nf 1 2\n", nullptr, "fewer than three vertices in 'bad.obj' line 3"},
    {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99999999999\n", nullptr, "fewer than three vertices"},
    {"mtllib missing.mtl\n", nullptr,
     "file.*glmReadMTL\\(\\) failed: can't open material file \"missing.mtl\"\\."},
    {"mtllib bad.mtl\n", "newmtl a\nmap_Kd nowhere.tga\n", "nowhere.tga"},
};

// Failure messages name a case by its expected report.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.expected; }

class ObjBadFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(ObjBadFiles, EndWithTheFatalReport) {
    const BadFile& c = GetParam();
    write("bad.obj", c.obj);
    if (c.mtl) write("bad.mtl", c.mtl);
    // The mesh is deleted so that a read which wrongly succeeds does not leak.
    EXPECT_EXIT(delete ObjMesh::readObj("bad.obj"), ::testing::ExitedWithCode(1), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Obj, ObjBadFiles, ::testing::ValuesIn(kBadFiles));

TEST(ObjRead, MissingFileNamesTheFile) {
    EXPECT_EXIT(ObjMesh::readObj("nothere.obj"), ::testing::ExitedWithCode(1),
                "file.*glmReadOBJ\\(\\) failed: can't open data file:nothere.obj");
}

TEST(ObjRead, UnknownVertexTokenEndsWithStatus1) {
    write("vp.obj", "v 0 0 0\nvp 1 2\n");
    // The empty pattern matches any report, so only the exit status is checked.
    EXPECT_EXIT(ObjMesh::readObj("vp.obj"), ::testing::ExitedWithCode(1), "");
}

}  // namespace
