// Helpers shared by the measuring programs in this folder. Header only, so
// that every .cpp here stays one program of its own.
#pragma once

#include <iostream>
#include <sstream>

// Keeps the engine's console output out of the measurements: while the
// object lives, std::cout writes into a string that is thrown away.
class QuietConsole {
public:
    QuietConsole() : old(std::cout.rdbuf(sink.rdbuf())) {}
    ~QuietConsole() { std::cout.rdbuf(old); }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

private:
    std::ostringstream sink;
    std::streambuf* old;
};
