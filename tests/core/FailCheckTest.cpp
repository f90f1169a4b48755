#include "FailCheck.h"

#include <gtest/gtest.h>

TEST(FailCheck, SourceNameIsRelativeWithBackslashes) {
    std::string name = checkSourceName(BLOCKSCAPE_SOURCE_ROOT "corekit_src/XMLSimple.cpp");
    EXPECT_EQ(name, "..\\corekit_src\\XMLSimple.cpp");
}
