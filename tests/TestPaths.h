#pragma once
// The folders the tests read from. They are absolute paths of this checkout and its build folder,
// so they are defined in one small source the build's configure step writes (TestPaths.cpp.in),
// never in a header or on a command line: every test object then compiles alike in every clone
// and build folder, and the shared compiler cache serves it to them all.
namespace test_paths {
extern const char* const kFixturesDir;
extern const char* const kGameDir;
extern const char* const kTestGameDir;
extern const char* const kContentDir;
// The libraries' data symbols listed by the build (see support/ProgramStateCheck.h).
extern const char* const kGlobalsList;
}  // namespace test_paths
