/*
 * Builds and shows the fatal report for failed checks. While a FailCheckRecovery is open on this
 * thread, failCheck throws CheckFailure. Otherwise it asks the context provider once, appends its
 * answer to the message, shows the text from failCheckText through showProblem and exits with
 * status 1. checkSourceName shortens the source path that the check macros pass in.
 */
#include "FailCheck.h"

#include "platform/Platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

std::string programVersion = "(unknown)";

static const char* const kPreamble =
    "The program aborted unexpectedly. Please send these informations to the "
    "developing team for debug:\n\n"
    "Le programme a quitte inopinement. Merci d'envoyer les informations "
    "suivantes a l'equipe de developpement pour corriger le bug :\n\n"
    "El programa se interrumpe inesperadamente. Por favor enviase estas "
    "informaciones a el equipo de programacion para el depuracion del "
    "programa :\n\n";

std::string failCheckText(const char* buildDate, const char* sourceFile,
                          const char* condition, int line,
                          const char* buildTime, const char* message) {
    // An absent date, file or time is written as empty text after its label, while an absent
    // condition or message leaves out its whole line.
    std::string text = kPreamble;
    text += "\n__DATE__ ";
    text += buildDate ? buildDate : "";
    text += "\n__FILE__ ";
    text += sourceFile ? sourceFile : "";
    text += "\n__LINE__ ";
    text += std::to_string(line);
    text += "\n__TIME__ ";
    text += buildTime ? buildTime : "";
    text += "\nProgram version: ";
    text += programVersion;
    if (condition) {
        text += "\nCondition: ";
        text += condition;
    }
    if (message) {
        text += "\nMessage: ";
        text += message;
    }
    text += "\n";
    return text;
}

static FailCheckContextProvider contextProvider = nullptr;

// Open recoveries on this thread.
static thread_local int recoveryDepth = 0;

// This is a counter rather than a flag, so nested recoveries keep the throwing mode until the
// outermost one closes.
FailCheckRecovery::FailCheckRecovery() { ++recoveryDepth; }
FailCheckRecovery::~FailCheckRecovery() { --recoveryDepth; }

void setFailCheckContextProvider(FailCheckContextProvider provider) {
    contextProvider = provider;
}

void failCheck(const char* buildDate, const char* sourceFile,
               const char* condition, int line, const char* buildTime,
               const char* message) {
#ifdef BLOCKSCAPE_FUZZING
    (void)buildDate, (void)sourceFile, (void)condition, (void)line, (void)buildTime,
        (void)message;
    throw FatalReportStop{1};
#else
    if (recoveryDepth > 0) throw CheckFailure{condition ? condition : "", message ? message : ""};
    // A provider that itself fails a check must not recurse.
    FailCheckContextProvider provider = contextProvider;
    // The provider is cleared before it is called, so a check failing inside it reports without
    // context instead of recursing; it is never restored, as the process exits below.
    contextProvider = nullptr;
    const std::string context = provider ? provider() : std::string();
    // withContext is declared outside the if because message then points into it until the report
    // has been built.
    std::string withContext;
    if (!context.empty()) {
        withContext = message ? std::string(message) + "\n" + context : context;
        message = withContext.c_str();
    }
    showProblem(failCheckText(buildDate, sourceFile, condition, line,
                              buildTime, message));
    std::exit(1);
#endif
}

void exitProgram(int status) {
#ifdef BLOCKSCAPE_FUZZING
    throw FatalReportStop{status};
#else
    std::exit(status);
#endif
}

void showProblem(const std::string& text) {
    // The dialog shows what the standard multibyte-to-wide conversion makes
    // of the text in the "C" locale: plain ASCII passes through unchanged.
    platform::showProblemDialog("Problem", text);
    std::fprintf(stderr, "ERROR : %s\n", text.c_str());
    std::fflush(stderr);
}

std::string checkSourceName(const char* file) {
    std::string path = file ? file : "";
    const std::string root = BLOCKSCAPE_SOURCE_ROOT;
    // For a path under BLOCKSCAPE_SOURCE_ROOT, the part after the root is put after "..".
    if (path.compare(0, root.size(), root) == 0) {
        path = ".." + std::string("/") + path.substr(root.size());
    } else if (path.compare(0, 3, "../") == 0) {
        // A compiler cache may name sources relative to the build folder
        // (../../src/x.cpp from a nested folder): the same file as seen from
        // a folder next to the sources.
        size_t start = 0;
        while (path.compare(start, 3, "../") == 0) start += 3;
        // Example: "../../src/x.cpp" skips both prefixes (start 6) and becomes "../src/x.cpp",
        // then "..\src\x.cpp" below.
        path = "../" + path.substr(start);
    } else if (!path.empty() && path[0] != '.')
        path = "./" + path;
    // Slashes become backslashes only after the prefix is settled, so "src/x.cpp" ends as
    // ".\src\x.cpp"; an empty path stays empty.
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}
