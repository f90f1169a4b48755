// Fuzz target: the part file reader on any bytes. What it accepts must hold
// only cells of its own types and objects inside the block, and must come
// back the same when written and read again.
#include "FuzzInput.h"
#include "world/PartFile.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Part first;
    std::string why;
    if (!partfile::decode(data, size, first, why)) {
        if (why.empty()) fuzzinput::broken("a part was refused without a reason");
        return 0;
    }
    for (int32_t cell : first.block.cells)
        if (cell != CubeBlock::NONE && (cell < 0 || size_t(cell) >= first.types.size()))
            fuzzinput::broken("a cell of a type the part lacks was accepted");
    for (const CubeBlock::Object& o : first.block.objects)
        for (int a = 0; a < 3; ++a)
            if (!std::isfinite(o.offset[a]) || o.offset[a] < 0.f ||
                o.offset[a] > float(first.block.size()[a]))
                fuzzinput::broken("an object outside the block was accepted");
    const std::vector<unsigned char> again = partfile::encode(first);
    Part second;
    if (!partfile::decode(again.data(), again.size(), second, why))
        fuzzinput::broken("a part written again was refused");
    if (second.block.cells != first.block.cells || !(second.types == first.types) ||
        second.block.objects.size() != first.block.objects.size())
        fuzzinput::broken("a part written again came back otherwise");
    return 0;
}
