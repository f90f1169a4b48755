// Parts: blocks of cubes kept as files in the game folder's parts/ folder,
// to be pasted into any world with the same textures. A part names its
// cube types by their face textures (with the texture flags and whether
// they stop movement), not by their numbers in one world's list, so loading
// it maps each type to the world's type of the same textures, adding the
// types the world lacks as the question series would.
// The file, little-endian: "BSPART" and two zero bytes, the format version
// (1), the block's size, the types (six names each, then the three texture
// flags and collidable as bytes), the runs of cubes (lowest cube, size,
// type), and the objects (offset in cubes, type id). Every count and size
// is checked against its bound and against the bytes left before anything
// is allocated, every run must lie in the block without touching another,
// and a damaged file ends in a report naming what is wrong, never a crash.
// The block's cells are made only once the whole file has been read and
// checked and it holds at least one cube or object, so a file of a few
// bytes cannot ask for a block of millions of empty cells.
// Relies on CubeBlock, the byte reader and writer, the platform's file
// reading and the world file writer's safe replacement.
#pragma once

#include "world/CubeBlock.h"
#include "world/CubeType.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class IndexedWorld;

struct PartType {
    CubeFaceNames faces;
    CubeTextureFlags flags{{true, true, true}};
    bool collidable = true;
    bool operator==(const PartType& o) const {
        return faces == o.faces && flags == o.flags && collidable == o.collidable;
    }
};

// A block whose cells name entries of types.
struct Part {
    CubeBlock block;
    std::vector<PartType> types;
};

namespace partfile {

constexpr uint32_t VERSION = 1;
// Bounds a file must keep.
constexpr int32_t MAX_EDGE = 256;
constexpr uint32_t MAX_TYPES = 4096;
constexpr uint32_t MAX_NAME_BYTES = 255;
constexpr uint32_t MAX_OBJECTS = 65536;
constexpr size_t MAX_FILE_BYTES = size_t(64) << 20;
// The folder of the game folder parts live in, and their file extension.
constexpr const char* FOLDER = "parts/";
constexpr const char* EXTENSION = ".part";

std::vector<unsigned char> encode(const Part& part);
// False, with why, for anything but a whole, sound part file.
bool decode(const unsigned char* data, size_t size, Part& part, std::string& why);

// Why a name is not one a part may have (empty when it is): 1 to 64
// letters, digits, '-', '_' or '.', not starting with a '.'.
std::string nameProblem(const std::string& name);
// parts/NAME.part
std::string pathOf(const std::string& name);
// Writes the part (making parts/ when missing) through the safe file
// replacement; false, with why, when it could not.
bool save(const std::string& name, const Part& part, std::string& why);
// Reads parts/NAME.part: only a regular file, never through a link.
bool load(const std::string& name, Part& part, std::string& why);
// The names of the parts in parts/, sorted.
std::vector<std::string> names();

// The part of a block of the world's cubes (cells are the world's type
// indices): only the types it uses, in order of first use.
Part fromWorldBlock(const CubeBlock& block, IndexedWorld& world);
// The block in the world's type indices: each part type becomes the
// world's first type of the same textures, or a new type when it has none
// (addedTypes counts them). Refused (false, with why, nothing added) when
// a texture the world lacks is not a file of cube_textures/, or, with
// mayAddTypes false, when the world lacks any of the part's types.
bool toWorldBlock(const Part& part, IndexedWorld& world, CubeBlock& block, int& addedTypes,
                  std::string& why, bool mayAddTypes = true);

}  // namespace partfile
