// The fatal report: its exact text, the stderr line and exit status 1.
#include "FailCheck.h"

#include <gtest/gtest.h>

namespace {

// Every report starts with this fixed text byte for byte, so the expected strings below are built
// as this preamble plus the lines that vary.
const std::string kPreamble =
    "The program aborted unexpectedly. Please send these informations to the developing team "
    "for debug:\n\nLe programme a quitte inopinement. Merci d'envoyer les informations suivantes "
    "a l'equipe de developpement pour corriger le bug :\n\nEl programa se interrumpe "
    "inesperadamente. Por favor enviase estas informaciones a el equipo de programacion para el "
    "depuracion del programa :\n\n";

}  // namespace

// Each case differs only in whether the condition and the message are null: a Condition line
// appears only for a non-null condition, a Message line only for a non-null message, and with both
// null the tail is one newline. The line number is printed as given, so 0 and -3 come out
// unchanged.
TEST(FailCheck, ReportTextForEachSiteForm) {
    struct Case {
        const char* condition;
        const char* message;
        int line;
        std::string tail;
    };
    const Case cases[] = {
        {"deviceManager == NULL", nullptr, 42, "\nCondition: deviceManager == NULL\n"},
        {"false", "XMLSimple::XMLSimple : file missing", 7,
         "\nCondition: false\nMessage: XMLSimple::XMLSimple : file missing\n"},
        {nullptr, "loadImage: can't open 'x.png'", 0, "\nMessage: loadImage: can't open 'x.png'\n"},
        {nullptr, nullptr, -3, "\n"},
    };
    for (const Case& c : cases) {
        const std::string text =
            failCheckText("May  8 2010", "..\\src\\World.cpp", c.condition, c.line, "15:23:32", c.message);
        // The fixed order is date, file, line and time, then the version line; the case tail
        // follows it.
        const std::string expected = kPreamble + "\n__DATE__ May  8 2010\n__FILE__ ..\\src\\World.cpp" +
                                     "\n__LINE__ " + std::to_string(c.line) +
                                     "\n__TIME__ 15:23:32\nProgram version: (unknown)" + c.tail;
        EXPECT_EQ(text, expected) << "line " << c.line;
    }
}

// A path under BLOCKSCAPE_SOURCE_ROOT and a path with leading "../" segments come out in the same
// form: "..\" and then the rest with backslashes. The two leading "../" of the last case collapse
// into that one prefix.
TEST(FailCheck, SourceNameIsRelativeWithBackslashes) {
    EXPECT_EQ(checkSourceName(BLOCKSCAPE_SOURCE_ROOT "corekit_src/XMLSimple.cpp"),
              "..\\corekit_src\\XMLSimple.cpp");
    EXPECT_EQ(checkSourceName(BLOCKSCAPE_SOURCE_ROOT "src/World.cpp"), "..\\src\\World.cpp");
    EXPECT_EQ(checkSourceName("../../tests/core/FailCheckTest.cpp"),
              "..\\tests\\core\\FailCheckTest.cpp");
}

TEST(FailCheckDeathTest, FailedCheckWritesTheReportAndExitsWithOne) {
    // With the threadsafe style, each death check runs in a new run of the test binary instead of
    // a fork of the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int answer = 41;
    // The pattern is anchored at both ends. The report follows the "ERROR : " prefix, names this
    // file as checkSourceName renders it, and gives the condition as its source text "answer ==
    // 42". It ends with two newlines: one from the report's tail, one from the line written to
    // stderr.
    EXPECT_EXIT(CK_CHECK(answer == 42), ::testing::ExitedWithCode(1),
                "^ERROR : The program aborted unexpectedly.*__FILE__ \\.\\.\\\\tests\\\\core\\\\"
                "FailCheckTest\\.cpp.*Condition: answer == 42\n\n$");
    // The message can be a std::string built at the call site.
    EXPECT_EXIT(CK_CHECK_MSG(false, std::string("with ") + "message"),
                ::testing::ExitedWithCode(1), "Condition: false\nMessage: with message\n");
    // With no condition, the Message line comes straight after the version line.
    EXPECT_EXIT(CK_FAIL_MSG("only a message"), ::testing::ExitedWithCode(1),
                "Program version: \\(unknown\\)\nMessage: only a message\n");
}

// Unlike a failed check, showProblem returns, so the test goes on to read the captured stderr.
TEST(FailCheck, ShowProblemReturnsAndWritesTheLine) {
    ::testing::internal::CaptureStderr();
    showProblem("extension not available");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ERROR : extension not available\n");
}
