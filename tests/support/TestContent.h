#pragma once
// The small content set that the engine's rule tests run on, so that the sample game in content/
// can change its balance (units, weapons, numbers, missions, maps) without breaking them. It lives
// in tests/fixtures/content/ (scripts, text tables, maps); the build lays a game folder around it
// that borrows the built game's art, sounds and shaders. Tests whose point is the sample game
// itself stay on content/.
#include <string>

namespace test_support {

// The game folder of the test content (ends with "/"); its "maps/" and "scripts/" are the fixture's.
std::string TestGameDir();

// The sample game's content folder, content/ of the checkout (ends with "/").
std::string SampleContentDir();

// While it lives, the working folder is the test content's game folder, so that the scripts, text
// tables and maps the program loads by their relative paths are the test content's. It puts the
// previous working folder back when it goes.
class UseTestContent {
public:
    UseTestContent();
    ~UseTestContent();
    UseTestContent(const UseTestContent&) = delete;
    UseTestContent& operator=(const UseTestContent&) = delete;

    // False when the folder could not be entered (the test should fail).
    bool Ok() const { return entered; }

private:
    std::string previous;
    bool entered = false;
};

}  // namespace test_support
