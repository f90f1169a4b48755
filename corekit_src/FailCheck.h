// The one fatal error channel of the engine: a failed check shows the
// "Problem" dialog (through the platform layer), writes "ERROR : " and the
// report on standard error and ends the process with status 1.
// Check sites use CK_CHECK, CK_CHECK_MSG or CK_FAIL_MSG, which capture the
// build date and time, the source file, the condition text and the line.
// Relies on the platform layer's dialog.
#pragma once

#include <string>

// Text of the program version shown in every report; nothing changes it.
extern std::string programVersion;

// Builds the report from the six values of a check site and never returns.
// condition and message may be null (absent).
// In the fuzzing build (BLOCKSCAPE_FUZZING) the report ends only the input
// being tried: failCheck throws FatalReportStop instead of showing the
// report and ending the process, so that a loader refusing bad input is a
// clean result there and only crashes, sanitizer reports, hangs and huge
// allocations count as failures.
[[noreturn]] void failCheck(const char* buildDate, const char* sourceFile,
                            const char* condition, int line,
                            const char* buildTime, const char* message);

// Ends the process with the given status like std::exit; in the fuzzing
// build it throws FatalReportStop instead.
[[noreturn]] void exitProgram(int status);

#ifdef BLOCKSCAPE_FUZZING
struct FatalReportStop {
    int status;
};
#endif

// A failed check the caller recovers from: while a FailCheckRecovery is
// open on the calling thread, failCheck throws this (the check's condition
// and message, empty when absent) instead of showing the report and ending
// the process. Other threads keep the fatal report.
struct CheckFailure {
    std::string condition;
    std::string message;
};
class FailCheckRecovery {
public:
    FailCheckRecovery();
    ~FailCheckRecovery();
    FailCheckRecovery(const FailCheckRecovery&) = delete;
    FailCheckRecovery& operator=(const FailCheckRecovery&) = delete;
};

// Where the program was when a check failed, as the program knows it (for
// example the script line that called into the engine): a provider set
// here is asked once per report, and a non-empty answer becomes the last
// line of the report's message. Null (the default) adds nothing.
using FailCheckContextProvider = std::string (*)();
void setFailCheckContextProvider(FailCheckContextProvider provider);

// The report text failCheck shows, without showing it (for tests and logs).
std::string failCheckText(const char* buildDate, const char* sourceFile,
                          const char* condition, int line,
                          const char* buildTime, const char* message);

// Shows the warning dialog (when there is a display) and writes the
// "ERROR : " line on standard error; returns normally.
void showProblem(const std::string& text);

// The source file as the report names it: relative to the build folder,
// beginning with "." and with backslashes ("..\src\World.cpp").
std::string checkSourceName(const char* file);

inline const char* checkMessageText(const char* m) { return m; }
inline const char* checkMessageText(const std::string& m) { return m.c_str(); }

#define CK_CHECK(cond)                                                        \
    do {                                                                      \
        if (!(cond))                                                          \
            failCheck(__DATE__, checkSourceName(__FILE__).c_str(), #cond,     \
                      __LINE__, __TIME__, nullptr);                           \
    } while (0)

#define CK_CHECK_MSG(cond, msg)                                               \
    do {                                                                      \
        if (!(cond))                                                          \
            failCheck(__DATE__, checkSourceName(__FILE__).c_str(), #cond,     \
                      __LINE__, __TIME__, checkMessageText(msg));             \
    } while (0)

// Unconditional failure with only a message (no condition line).
#define CK_FAIL_MSG(msg)                                                      \
    failCheck(__DATE__, checkSourceName(__FILE__).c_str(), nullptr, __LINE__, \
              __TIME__, checkMessageText(msg))
