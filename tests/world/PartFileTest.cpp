// Part files: a part survives encoding as it was; every damaged or
// truncated file is refused with a reason and nothing allocated beyond
// its bounds; names that could leave parts/ are refused.
#include "world/PartFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Four faces carry the given name and the last two "side.png", and the three flags differ (true,
// false, true), so a round trip has to keep both the face order and the flag order.
PartType type(const std::string& name, bool collidable) {
    PartType t;
    t.faces = CubeFaceNames{name, name, name, name, "side.png", "side.png"};
    t.flags = {{true, false, true}};
    t.collidable = collidable;
    return t;
}

// The 4 x 3 x 2 block mixes both types with empty cells: a full row of type 0 along x at y = z =
// 0, one type-1 cube and a lone type-0 cube. It also holds one object of id 3 at a fractional
// offset, so cells, types and objects all have something to lose.
Part samplePart() {
    Part p;
    p.block = CubeBlock(Int3(4, 3, 2));
    p.types = {type("stone.png", true), type("glass.png", false)};
    for (int x = 0; x < 4; ++x) p.block.set(Int3(x, 0, 0), 0);
    p.block.set(Int3(1, 1, 1), 1);
    p.block.set(Int3(3, 2, 1), 0);
    p.block.objects.push_back(CubeBlock::Object{Vector3f(0.5f, 1.25f, 1.5f), 3});
    return p;
}

// The bytes of a part written field by field, little-endian, for damaged
// variants.
struct Builder {
    // Bytes are appended in call order, and each writer returns the builder, so one chained
    // expression writes one file.
    std::vector<unsigned char> bytes;
    Builder& raw(const void* p, size_t n) {
        const unsigned char* c = static_cast<const unsigned char*>(p);
        bytes.insert(bytes.end(), c, c + n);
        return *this;
    }
    Builder& u8(unsigned v) {
        bytes.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    Builder& magic() { return raw("BSPART\0\0", 8); }
    // Little-endian by hand: byte i holds bits 8i to 8i+7. For example, 1 is written as 01 00 00
    // 00 whatever the host's byte order is.
    Builder& u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) u8((v >> (8 * i)) & 0xff);
        return *this;
    }
    // memcpy takes the float's bit pattern rather than its value, so a NaN reaches the file
    // unchanged, as the object-at-no-number case needs.
    Builder& f32(float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    // A length-prefixed string: a u32 byte count followed by the bytes, with no terminator.
    Builder& name(const std::string& n) {
        u32(uint32_t(n.size()));
        return raw(n.data(), n.size());
    }
    // Six identical face names followed by four one-byte flags, all 1; the "flag of 2" case shows
    // that the decoder accepts only 0 or 1 in these bytes.
    Builder& typeNamed(const std::string& n) {
        for (int i = 0; i < 6; ++i) name(n);
        return u8(1).u8(1).u8(1).u8(1);
    }
    // Seven u32 fields: the corner, the extent, then the type index. A negative int passes through
    // as its two's-complement pattern, so 0x7fffffff stays the largest int.
    Builder& run(int x, int y, int z, int w, int h, int d, uint32_t t) {
        for (int v : {x, y, z, w, h, d}) u32(uint32_t(v));
        return u32(t);
    }
};

// A sound 2 x 2 x 2 part of one type with one run and no object, up to
// the run list, so cases can go on from there.
Builder soundStart() {
    // Header of version 1, edges 2, 2, 2, one type; every case built on it appends the run count
    // next.
    Builder b;
    b.magic().u32(1).u32(2).u32(2).u32(2).u32(1).typeNamed("stone.png");
    return b;
}

}  // namespace

TEST(PartFileTest, APartSurvivesItsFile) {
    const Part p = samplePart();
    const std::vector<unsigned char> bytes = partfile::encode(p);
    Part back;
    std::string why;
    ASSERT_TRUE(partfile::decode(bytes.data(), bytes.size(), back, why)) << why;
    EXPECT_EQ(back.block.size(), p.block.size());
    EXPECT_EQ(back.block.cells, p.block.cells);
    EXPECT_EQ(back.types, p.types);
    ASSERT_EQ(back.block.objects.size(), 1u);
    EXPECT_EQ(back.block.objects[0].id, 3);
    EXPECT_EQ(back.block.objects[0].offset, p.block.objects[0].offset);

    // Every shorter file is refused, as is one with a byte more.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(partfile::decode(bytes.data(), n, back, why)) << n << " bytes";
    // A file one zero byte longer must also fail, so decode has to require that the data ends
    // exactly where the part ends, not merely that enough bytes are present.
    std::vector<unsigned char> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(partfile::decode(longer.data(), longer.size(), back, why));
}

// Each case builds its bytes and gives a piece of the expected reason. The empty reason marks the
// sound control case, which proves that the other cases fail for the field they damage and not for
// the surrounding bytes.
TEST(PartFileTest, DamagedFilesAreRefusedNamingWhy) {
    const struct {
        const char* what;
        std::function<Builder()> make;
        const char* why;
    } cases[] = {
        {"sound", [] { return soundStart().u32(1).run(0, 0, 0, 2, 1, 2, 0).u32(0); }, ""},
        {"not a part", [] { Builder b; b.raw("BSWORLD\0", 8); return b.u32(1); },
         "not a part file"},
        {"a later version", [] { Builder b; return b.magic().u32(2); }, "format version 2"},
        {"an empty edge", [] { Builder b; return b.magic().u32(1).u32(0).u32(2).u32(2); },
         "block edge of 0 cubes"},
        {"an edge too long", [] { Builder b; return b.magic().u32(1).u32(4).u32(257).u32(2); },
         "block edge of 257 cubes"},
        {"a negative edge", [] { Builder b; return b.magic().u32(1).u32(4).u32(0xffffffffu); },
         "block edge of -1 cubes"},
        {"more types than bytes",
         [] { Builder b; return b.magic().u32(1).u32(2).u32(2).u32(2).u32(4000); },
         "4000 cube types"},
        {"a texture name leaving the folder",
         [] { Builder b; return b.magic().u32(1).u32(2).u32(2).u32(2).u32(1).typeNamed("../x.png")
                                 .u32(0).u32(0); },
         "not a plain file name"},
        {"a texture name of dots",
         [] { Builder b; return b.magic().u32(1).u32(2).u32(2).u32(2).u32(1).typeNamed("..")
                                 .u32(0).u32(0); },
         "not a plain file name"},
        {"a texture name longer than the file",
         [] { Builder b; return b.magic().u32(1).u32(2).u32(2).u32(2).u32(1).u32(200)
                                 .u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0); },
         "texture name of 200 bytes"},
        {"a flag of 2",
         [] { Builder b; b.magic().u32(1).u32(2).u32(2).u32(2).u32(1);
              // The names are written by hand instead of through typeNamed, so that the first flag
              // byte can be 2.
              for (int i = 0; i < 6; ++i) b.name("a.png");
              return b.u8(2).u8(1).u8(1).u8(1).u32(0).u32(0); },
         "neither 0 nor 1"},
        {"more runs than cells", [] { return soundStart().u32(9); }, "9 runs"},
        {"a large block of nothing",
         [] { Builder b; return b.magic().u32(1).u32(256).u32(256).u32(256).u32(0).u32(0).u32(0); },
         "holds no cube and no object"},
        {"a large block of nothing but types",
         [] { Builder b; b.magic().u32(1).u32(256).u32(256).u32(256).u32(1).typeNamed("a.png");
              // Zero runs and zero objects fill this file exactly, so it is refused for holding
              // nothing and not for its length.
              return b.u32(0).u32(0); },
         "holds no cube and no object"},
        {"a large block ending inside its runs",
         [] { Builder b; b.magic().u32(1).u32(256).u32(256).u32(256).u32(1).typeNamed("a.png");
              // One run is read, then the file stops where the object count should begin, and the
              // reason names that field.
              return b.u32(1).run(0, 0, 0, 1, 1, 1, 0); },
         "ends inside the object count"},
        {"a run outside the block",
         [] { return soundStart().u32(1).run(1, 0, 0, 2, 1, 1, 0).u32(0); }, "outside the block"},
        {"a run of no size", [] { return soundStart().u32(1).run(0, 0, 0, 0, 1, 1, 0).u32(0); },
         "outside the block"},
        {"a run past the int range",
         [] { return soundStart().u32(1).run(0x7fffffff, 0, 0, 2, 1, 1, 0).u32(0); },
         "outside the block"},
        {"two runs on one cube",
         [] { return soundStart().u32(2).run(0, 0, 0, 2, 1, 1, 0).run(1, 0, 0, 1, 2, 1, 0).u32(0); },
         "two runs share a cube"},
        {"a run of a missing type",
         [] { return soundStart().u32(1).run(0, 0, 0, 1, 1, 1, 1).u32(0); }, "cube type the part lacks"},
        {"an object outside",
         [] { return soundStart().u32(0).u32(1).f32(0.5f).f32(2.5f).f32(0.f).u32(0); },
         "object lies outside"},
        {"an object at no number",
         [] { return soundStart().u32(0).u32(1).f32(std::nanf("")).f32(1.f).f32(1.f).u32(0); },
         "object lies outside"},
        {"an object of a negative type",
         [] { return soundStart().u32(0).u32(1).f32(1.f).f32(1.f).f32(1.f).u32(0xffffffffu); },
         "type -1 is out of range"},
        {"more objects than bytes", [] { return soundStart().u32(0).u32(70000); },
         "does not fill the rest"},
        {"bytes after the objects", [] { return soundStart().u32(0).u32(0).u32(7); },
         "does not fill the rest"},
    };
    for (const auto& c : cases) {
        const std::vector<unsigned char> bytes = c.make().bytes;
        Part part;
        std::string why;
        const bool read = partfile::decode(bytes.data(), bytes.size(), part, why);
        // An empty expected reason means the file must decode; on failure, decode's own reason is
        // printed.
        if (std::string(c.why).empty()) {
            EXPECT_TRUE(read) << c.what << ": " << why;
            continue;
        }
        EXPECT_FALSE(read) << c.what;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
        // Even when reading got past the header, a refused decode must leave the part's block
        // empty, so a caller never keeps half a part.
        EXPECT_TRUE(part.block.empty()) << c.what << ": nothing kept of a refused file";
    }
}

// nameProblem returns an empty string for an acceptable name and a reason otherwise. The bad names
// cover empty, "..", a slash, a leading dot, whitespace and an overlong name.
TEST(PartFileTest, NamesStayInsideThePartsFolder) {
    for (const char* bad : {"", "../house", "a/b", ".hidden", "sp ace", "tab\there",
                            "waytoolong-waytoolong-waytoolong-waytoolong-waytoolong-waytoolong1"})
        EXPECT_FALSE(partfile::nameProblem(bad).empty()) << bad;
    // Letters, digits, a hyphen, an underscore and an inner dot are all accepted.
    for (const char* good : {"house", "Arch-2", "tower_3.v1"})
        EXPECT_EQ(partfile::nameProblem(good), "") << good;
    // pathOf places the name under parts/ and adds the .part suffix.
    EXPECT_EQ(partfile::pathOf("house"), "parts/house.part");
}
