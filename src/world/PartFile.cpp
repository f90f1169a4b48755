/*
 * Turns a part (a cube block plus the list of cube types its cells name) into file bytes and back,
 * and keeps the files of parts/ and the conversion to and from a world's type list. encode and
 * decode must write and read the same field order. decode checks each count against its bound and
 * the bytes left before allocating, and fills the caller's Part only once every check has passed.
 * save and load wrap those two with name and path checks. fromWorldBlock and toWorldBlock
 * translate cells between world type indices and part type indices, so a part file never holds
 * world indices.
 */
#include "world/PartFile.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "platform/Platform.h"
#include "world/CustomObject.h"
#include "world/IndexedWorld.h"
#include "world/WorldFileWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstring>

namespace partfile {

namespace {

// decode compares all eight bytes, so the two trailing zero bytes must match as well.
const char MAGIC[8] = {'B', 'S', 'P', 'A', 'R', 'T', 0, 0};

// A texture name a part may hold: a plain file name of cube_textures/.
bool plainFileName(const std::string& n) {
    // Slashes, backslashes, "." and ".." are refused so a name can only be a file directly inside
    // cube_textures/; control bytes and DEL are refused too.
    if (n.empty() || n.size() > MAX_NAME_BYTES || n == "." || n == "..") return false;
    for (unsigned char c : n)
        if (c < 32 || c == 127 || c == '/' || c == '\\') return false;
    return true;
}

// Reads fields, remembering the first that was not all there.
class Fields {
public:
    Fields(const unsigned char* data, size_t size) : in(data, size) {}
    bool u32(uint32_t& v, const char* what) { return ok(in.readUInt32(v), what); }
    bool i32(int32_t& v, const char* what) { return ok(in.readInt32(v), what); }
    bool u8(uint8_t& v, const char* what) { return ok(in.readUInt8(v), what); }
    bool f32(float& v, const char* what) { return ok(in.readFloat(v), what); }
    bool bytes(void* out, size_t n, const char* what) { return ok(in.readBytes(out, n), what); }
    size_t left() const { return in.bytesLeft(); }
    std::string why;

private:
    bool ok(bool read, const char* what) {
        if (!read && why.empty()) why = std::string("the file ends inside ") + what;
        return read;
    }
    ByteReader in;
};

// Lets a check set the message and return false in a single statement.
bool fail(std::string& why, const std::string& text) {
    why = text;
    return false;
}

}  // namespace

// The field order here must match decode's reads. Names are written with a 32-bit length and no
// terminator, and every bool is written as a 0 or 1 byte. The cells are written as the runs
// blockRuns gives, not cell by cell.
std::vector<unsigned char> encode(const Part& part) {
    ByteWriter out;
    out.writeBytes(MAGIC, sizeof MAGIC);
    out.writeUInt32(VERSION);
    for (int a = 0; a < 3; ++a) out.writeInt32(part.block.size()[a]);
    out.writeUInt32(uint32_t(part.types.size()));
    for (const PartType& t : part.types) {
        for (const std::string& n : t.faces) {
            out.writeUInt32(uint32_t(n.size()));
            out.writeBytes(n.data(), n.size());
        }
        for (bool f : t.flags) out.writeUInt8(f ? 1 : 0);
        out.writeUInt8(t.collidable ? 1 : 0);
    }
    const std::vector<CubeRun> runs = blockRuns(part.block);
    out.writeUInt32(uint32_t(runs.size()));
    for (const CubeRun& r : runs) {
        for (int a = 0; a < 3; ++a) out.writeInt32(r.low[a]);
        for (int a = 0; a < 3; ++a) out.writeInt32(r.size[a]);
        out.writeUInt32(uint32_t(r.type));
    }
    out.writeUInt32(uint32_t(part.block.objects.size()));
    for (const CubeBlock::Object& o : part.block.objects) {
        for (int a = 0; a < 3; ++a) out.writeFloat(o.offset[a]);
        out.writeInt32(o.id);
    }
    return std::vector<unsigned char>(out.data(), out.data() + out.size());
}

// part is reset first and assigned only at the very end, so on any failure the caller is left with
// an empty Part.
bool decode(const unsigned char* data, size_t size, Part& part, std::string& why) {
    part = Part();
    // The whole input is bounded before any field is read.
    if (size > MAX_FILE_BYTES) return fail(why, "the file is larger than a part can be");
    Fields in(data, size);
    char magic[8];
    // A file too short for the header gets the same report as one with the wrong header.
    if (!in.bytes(magic, sizeof magic, "its header") || std::memcmp(magic, MAGIC, 8) != 0)
        return fail(why, "it is not a part file");
    uint32_t version = 0;
    if (!in.u32(version, "its version")) return fail(why, in.why);
    if (version != VERSION)
        return fail(why, "its format version " + std::to_string(version) + " is not " +
                             std::to_string(VERSION));
    Int3 s;
    for (int a = 0; a < 3; ++a) {
        int32_t v = 0;
        if (!in.i32(v, "the block's size")) return fail(why, in.why);
        // Each edge lies in 1..MAX_EDGE, so the product of the three edges fits easily in int64_t
        // when it is checked against MAX_CELLS further down.
        if (v < 1 || v > MAX_EDGE)
            return fail(why, "a block edge of " + std::to_string(v) + " cubes is not within 1 to " +
                                 std::to_string(MAX_EDGE));
        s[a] = v;
    }
    uint32_t typeCount = 0;
    if (!in.u32(typeCount, "the type count")) return fail(why, in.why);
    // A type takes at least 6 name lengths and 4 flag bytes.
    if (typeCount > MAX_TYPES || uint64_t(typeCount) * 28 > in.left())
        return fail(why, "it counts " + std::to_string(typeCount) + " cube types, more than it can hold");
    std::vector<PartType> types(typeCount);
    for (PartType& t : types) {
        for (std::string& n : t.faces) {
            uint32_t length = 0;
            if (!in.u32(length, "a texture name")) return fail(why, in.why);
            // Checking the length against the bytes left before the resize means a file claiming a
            // 255-byte name with only 10 bytes left allocates nothing.
            if (length == 0 || length > MAX_NAME_BYTES || length > in.left())
                return fail(why, "a texture name of " + std::to_string(length) + " bytes");
            n.resize(length);
            // This read cannot fall short, because length was just checked against the bytes left.
            in.bytes(&n[0], length, "a texture name");
            if (!plainFileName(n)) return fail(why, "a texture name is not a plain file name");
        }
        uint8_t flag = 0;
        // The three texture flags come first, then collidable. Each must be exactly 0 or 1, so any
        // other byte is refused rather than read as true.
        for (size_t f = 0; f < 3; ++f) {
            if (!in.u8(flag, "a type's flags")) return fail(why, in.why);
            if (flag > 1) return fail(why, "a type's flag is neither 0 nor 1");
            t.flags[f] = flag == 1;
        }
        if (!in.u8(flag, "a type's flags")) return fail(why, in.why);
        if (flag > 1) return fail(why, "a type's flag is neither 0 nor 1");
        t.collidable = flag == 1;
    }

    // Runs and objects are read and checked before the block's cells are
    // made, so only a whole file holding something can ask for them: a
    // file of a few bytes cannot make a large block of nothing.
    if (int64_t(s.x()) * s.y() * s.z() > CubeBlock::MAX_CELLS)
        return fail(why, "the block holds too many cubes");
    const int64_t cellCount = int64_t(s.x()) * s.y() * s.z();
    uint32_t runCount = 0;
    if (!in.u32(runCount, "the run count")) return fail(why, in.why);
    // A run is six int32 values plus a uint32 type, 28 bytes. Runs may not share a cube, and each
    // run covers at least one cube, so there can be no more runs than cells. A 2x2x2 block, for
    // example, allows at most 8.
    if (uint64_t(runCount) * 28 > in.left() || int64_t(runCount) > cellCount)
        return fail(why, "it counts " + std::to_string(runCount) + " runs, more than it can hold");
    std::vector<CubeRun> runs;
    runs.reserve(runCount);
    for (uint32_t i = 0; i < runCount; ++i) {
        int32_t v[6];
        uint32_t type = 0;
        // A short file is caught by the type read just below, and why then names the first field
        // that fell short.
        for (int32_t& x : v) in.i32(x, "a run");
        if (!in.u32(type, "a run")) return fail(why, in.why);
        if (type >= typeCount) return fail(why, "a run names a cube type the part lacks");
        for (int a = 0; a < 3; ++a)
            if (v[a] < 0 || v[a + 3] < 1 || int64_t(v[a]) + v[a + 3] > s[a])
                return fail(why, "a run lies outside the block");
        runs.push_back(CubeRun{Int3(v[0], v[1], v[2]), Int3(v[3], v[4], v[5]), int32_t(type)});
    }
    uint32_t objectCount = 0;
    if (!in.u32(objectCount, "the object count")) return fail(why, in.why);
    // An object is three floats and an int32, 16 bytes, and the objects must use up exactly the
    // rest of the file. Two objects need exactly 32 bytes left, so any trailing bytes are refused.
    if (objectCount > MAX_OBJECTS || uint64_t(objectCount) * 16 != in.left())
        return fail(why, "its object list does not fill the rest of the file");
    std::vector<CubeBlock::Object> objects;
    objects.reserve(objectCount);
    for (uint32_t i = 0; i < objectCount; ++i) {
        CubeBlock::Object o;
        for (int a = 0; a < 3; ++a) {
            float f = 0.f;
            in.f32(f, "an object");
            // NaN and infinity fail isfinite. An offset may equal the edge itself.
            if (!std::isfinite(f) || f < 0.f || f > float(s[a]))
                return fail(why, "an object lies outside the block");
            o.offset[a] = f;
        }
        in.i32(o.id, "an object");
        if (o.id < 0 || o.id >= MAX_CUSTOM_OBJECT_TYPE)
            return fail(why, "an object's type " + std::to_string(o.id) + " is out of range");
        objects.push_back(o);
    }
    // A file holding only empty cells is refused, so it never reaches the block allocation below.
    if (runs.empty() && objects.empty()) return fail(why, "the part holds no cube and no object");

    // The cells are allocated only here, after every run and object has passed. An empty block
    // coming back is reported as too many cubes.
    CubeBlock block(s);
    if (block.empty()) return fail(why, "the block holds too many cubes");
    for (const CubeRun& r : runs)
        for (int32_t z = r.low.z(); z < r.low.z() + r.size.z(); ++z)
            for (int32_t y = r.low.y(); y < r.low.y() + r.size.y(); ++y)
                for (int32_t x = r.low.x(); x < r.low.x() + r.size.x(); ++x) {
                    const Int3 c(x, y, z);
                    // Cells start as NONE, so any cell already set means two runs overlap.
                    if (block.at(c) != CubeBlock::NONE) return fail(why, "two runs share a cube");
                    block.set(c, r.type);
                }
    block.objects = std::move(objects);
    part.block = std::move(block);
    part.types = std::move(types);
    return true;
}

// An empty result means the name is acceptable. Refusing a leading '.' excludes ".", ".." and
// hidden names, and the character set excludes path separators. "tree_1.v2" passes, for example,
// while ".tree" and "a/b" do not.
std::string nameProblem(const std::string& name) {
    if (name.empty()) return "a part needs a name";
    if (name.size() > 64) return "a part name has at most 64 characters";
    if (name[0] == '.') return "a part name does not start with '.'";
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '-' && c != '_' && c != '.')
            return "a part name holds only letters, digits, '-', '_' and '.'";
    return "";
}

// No check is made here; save and load run nameProblem before they call it.
std::string pathOf(const std::string& name) { return std::string(FOLDER) + name + EXTENSION; }

bool save(const std::string& name, const Part& part, std::string& why) {
    why = nameProblem(name);
    if (!why.empty()) return false;
    // parts/ is refused when it is a symbolic link, and it is made when missing.
    if (platform::pathKind("parts") == platform::PathKind::symbolicLink ||
        !platform::makeDirectories("parts"))
        return fail(why, "the folder parts/ cannot be made");
    const std::string path = pathOf(name);
    const platform::PathKind kind = platform::pathKind(path);
    // Only a missing path or a regular file is written. A folder or link of that name is refused.
    if (kind != platform::PathKind::missing && kind != platform::PathKind::regularFile)
        return fail(why, path + " is not a plain file");
    WorldFileWriter out;
    const std::vector<unsigned char> bytes = encode(part);
    out.writeBytes(bytes.data(), bytes.size());
    // The bytes reach path only through commit; its failure details go to the console.
    if (!out.commit(path)) return fail(why, "writing " + path + " failed (see the console)");
    return true;
}

bool load(const std::string& name, Part& part, std::string& why) {
    why = nameProblem(name);
    if (!why.empty()) return false;
    const std::string path = pathOf(name);
    // Only the folder is checked for being a link here. What readWholeFile does with the path
    // itself is its own concern.
    if (platform::pathKind("parts") == platform::PathKind::symbolicLink)
        return fail(why, "parts/ is a link");
    std::vector<unsigned char> bytes;
    if (platform::readWholeFile(path, bytes, false) != platform::FileReadResult::ok)
        return fail(why, path + " cannot be read");
    if (!decode(bytes.data(), bytes.size(), part, why)) {
        // Decode's report is prefixed with the path so the message names the file.
        why = path + " is damaged: " + why;
        return false;
    }
    return true;
}

// Only regular files ending in the extension and having an acceptable name are listed, so every
// listed name passes load's name check. "tree.part" gives "tree", while a file named ".part" alone
// is skipped by the size test.
std::vector<std::string> names() {
    std::vector<std::string> found;
    const std::string ext = EXTENSION;
    for (const std::string& f : platform::regularFilesIn("parts")) {
        if (f.size() <= ext.size() || f.compare(f.size() - ext.size(), ext.size(), ext) != 0)
            continue;
        const std::string name = f.substr(0, f.size() - ext.size());
        if (nameProblem(name).empty()) found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// partIndexOf maps a world index to its part index, -1 until first seen, so types are appended in
// order of first appearance in cells. World cells [5, 5, 2] become part types [type 5, type 2] and
// cells [0, 0, 1].
Part fromWorldBlock(const CubeBlock& block, IndexedWorld& world) {
    Part part;
    part.block = block;
    // A negative type count gives an empty table, and every non-NONE cell is then dropped below.
    std::vector<int32_t> partIndexOf(size_t(std::max(world.getNbCubeType(), 0)), -1);
    for (int32_t& cell : part.block.cells) {
        if (cell == CubeBlock::NONE) continue;
        if (cell < 0 || cell >= int32_t(partIndexOf.size())) {
            cell = CubeBlock::NONE;  // a type the world no longer has
            continue;
        }
        int32_t& index = partIndexOf[size_t(cell)];
        if (index < 0) {
            const CubeType* t = world.getCubeType(cell);
            PartType p;
            p.faces = t->textureFaceName;
            p.flags = {{t->repeatTexture, t->keepTextureScale, t->fixedTextureOffset}};
            p.collidable = t->collidable;
            index = int32_t(part.types.size());
            part.types.push_back(p);
        }
        cell = index;
    }
    return part;
}

// Works in two passes: the first finds matches and checks every missing texture file, the second
// adds types. A refusal therefore adds nothing to the world. A match compares face names only, not
// flags or collidable, and takes the world's first such type.
bool toWorldBlock(const Part& part, IndexedWorld& world, CubeBlock& block, int& addedTypes,
                  std::string& why, bool mayAddTypes) {
    addedTypes = 0;
    // First: the world's type of each part type, and the textures of those
    // it lacks, before anything is added.
    std::vector<int32_t> worldIndex(part.types.size(), -1);
    for (size_t i = 0; i < part.types.size(); ++i) {
        for (int32_t w = 0; w < world.getNbCubeType() && worldIndex[i] < 0; ++w)
            if (world.getCubeType(w)->textureFaceName == part.types[i].faces) worldIndex[i] = w;
        if (worldIndex[i] >= 0) continue;
        if (!mayAddTypes)
            return fail(why, "the world has no cube type of the textures " +
                                 part.types[i].faces[0] + " (top) to " +
                                 part.types[i].faces[5] + " (right)");
        for (const std::string& n : part.types[i].faces)
            if (!platform::isRegularFile(std::string(cubeTexturesDir) + n))
                return fail(why, "missing file : " + n);
    }
    for (size_t i = 0; i < part.types.size(); ++i) {
        if (worldIndex[i] >= 0) continue;
        const PartType& t = part.types[i];
        world.addCubeType(t.faces, t.flags, t.collidable);
        // The new type is taken to be the last index of the world's list.
        worldIndex[i] = world.getNbCubeType() - 1;
        ++addedTypes;
        // A later type of the same textures maps to this one.
        for (size_t j = i + 1; j < part.types.size(); ++j)
            if (worldIndex[j] < 0 && part.types[j].faces == t.faces) worldIndex[j] = worldIndex[i];
    }
    block = part.block;
    // Part indices become world indices, and NONE cells stay NONE.
    for (int32_t& cell : block.cells)
        if (cell != CubeBlock::NONE) cell = worldIndex[size_t(cell)];
    return true;
}

}  // namespace partfile
