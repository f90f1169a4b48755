// Runs a fuzz target over stored inputs, each in a child process of its
// own: the inputs that once failed (the regression corpus) and the game's
// own files. An input passes when its child ends with status 0 or with
// the fatal report's status 1; a signal, a sanitizer report, any other
// status or more than 10 seconds is a failure.
// Usage: program [--suffix .ext] FILE_OR_FOLDER...
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

#if defined(__SANITIZE_ADDRESS__)
#define RUNNING_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUNNING_UNDER_ASAN 1
#endif
#endif

#ifdef RUNNING_UNDER_ASAN
// Sanitizer reports end a child with a status of their own, and allocations
// above 2 GB are reported instead of attempted.
extern "C" const char* __asan_default_options() {
    return "exitcode=86:max_allocation_size_mb=2048:allocator_may_return_null=0";
}
#endif
extern "C" const char* __ubsan_default_options() { return "exitcode=86:print_stacktrace=1"; }

namespace fs = std::filesystem;

namespace {

constexpr unsigned SECONDS_PER_INPUT = 10;

void collect(const fs::path& p, const std::string& suffix, std::vector<fs::path>& out) {
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
        for (const auto& entry : fs::recursive_directory_iterator(p, ec))
            if (entry.is_regular_file() && entry.path().filename() != "README.md" &&
                (suffix.empty() || entry.path().extension() == suffix))
                out.push_back(entry.path());
    } else if (fs::is_regular_file(p, ec)) {
        out.push_back(p);
    } else {
        std::fprintf(stderr, "no such input: %s\n", p.c_str());
    }
}

// Runs one input in a child; an empty text means it passed.
std::string runChild(const fs::path& input) {
    std::ifstream in(input, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) return "cannot fork";
    if (pid == 0) {
        // The loaders talk on standard output; only their errors matter.
        if (!std::freopen("/dev/null", "w", stdout)) _exit(2);
        alarm(SECONDS_PER_INPUT);
#ifndef RUNNING_UNDER_ASAN
        // Without the sanitizer's allocator, a limit on the address space
        // stops allocations far beyond 2 GB.
        struct rlimit limit = {rlim_t(3) << 30, rlim_t(3) << 30};
        setrlimit(RLIMIT_AS, &limit);
#endif
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        std::exit(0);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    if (WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1)) return "";
    if (WIFSIGNALED(status)) {
        int sig = WTERMSIG(status);
        return sig == SIGALRM ? std::string("took more than 10 s")
                              : "killed by signal " + std::to_string(sig) + " (" + strsignal(sig) + ")";
    }
    return "ended with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

int main(int argc, char** argv) {
    std::string suffix;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--suffix") == 0 && i + 1 < argc) {
            suffix = argv[++i];
            continue;
        }
        collect(argv[i], suffix, inputs);
    }
    std::sort(inputs.begin(), inputs.end());
    int failures = 0;
    for (const fs::path& input : inputs) {
        std::string problem = runChild(input);
        if (!problem.empty()) {
            std::printf("FAILED %s: %s\n", input.c_str(), problem.c_str());
            ++failures;
        }
    }
    std::printf("%zu inputs, %d failed\n", inputs.size(), failures);
    return failures == 0 && !inputs.empty() ? 0 : 1;
}
