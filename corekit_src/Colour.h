// An RGBA colour of four 8-bit components, as the script's drawing colour,
// the fog colour and the render-state colour operations use it.
// Relies on nothing.
#pragma once

#include <cstdint>

struct Colour {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    Colour() = default;
    Colour(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa) : r(pr), g(pg), b(pb), a(pa) {}
    bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Colour& o) const { return !(*this == o); }
};
