#include "runner.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {
std::map<std::string, testrunner::Main>& tests() {
    static std::map<std::string, testrunner::Main> all;
    return all;
}
} // namespace

bool testrunner::add(const char* file, Main main) {
    std::string name(file);
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    if (!tests().emplace(name, main).second) {
        // Two files of one name would run as one test: a build mistake, caught at the start.
        std::fprintf(stderr, "two tests named %s\n", name.c_str());
        std::abort();
    }
    return true;
}

int main(int argc, char* argv[]) {
    const auto found = argc > 1 ? tests().find(argv[1]) : tests().end();
    if (found == tests().end()) {
        std::fprintf(stderr, "usage: %s TEST [QtTest arguments]; the tests:\n", argc ? argv[0] : "tests");
        for (const auto& [name, main] : tests())
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // The test sees the program's name and QtTest's arguments, as if it were a program alone.
    argv[1] = argv[0];
    return found->second(argc - 1, argv + 1);
}
