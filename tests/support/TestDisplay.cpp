// Points a test program at the X display ctest gave it. When the suite runs
// with several virtual displays (test.sh starts one per job), every test
// that opens a window claims one "display" resource, and ctest names it in
// CTEST_RESOURCE_GROUP_0_DISPLAY as "id:d<number>,slots:1". Setting DISPLAY
// before main lets the test and every program it starts use that display
// alone, so window tests run side by side without sharing a screen.
// Compiled into each test program (not the support library, whose unused
// objects the linker would drop).
#include <cstdlib>
#include <string>

namespace {

bool takeDisplayFromCtest()
{
    const char* group = std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAY");
    if (!group)
        return false;
    const std::string value = group;
    const std::string key = "id:d";
    const std::size_t start = value.find(key);
    if (start == std::string::npos)
        return false;
    const std::size_t from = start + key.size();
    const std::size_t end = value.find(',', from);
    const std::string number = value.substr(from, end == std::string::npos ? std::string::npos : end - from);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return setenv("DISPLAY", (":" + number).c_str(), 1) == 0;
}

const bool displayTaken = takeDisplayFromCtest();

} // namespace
