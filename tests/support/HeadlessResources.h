#pragma once
// The built sample archive loaded with the GL hooks stubbed out: images and fonts get their real
// sizes and texture ids counting up from `nextTexture`, and nothing reaches GL. `nextTexture`
// holds the next id when the preload returns; pictures first drawn later take theirs from a
// counter the hook owns, so the caller's variable may go before the resources do.
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Utilities/CSurface.h"
#include "Utilities/ResourceControl.h"
#include "support/LogCapture.h"

inline bool PreloadHeadlessResources(unsigned int& nextTexture)
{
    ResourceControl::Reset();
    ResourceHooks& h = ResourceControl::Hooks();
    auto counter = std::make_shared<unsigned int>(nextTexture);
    h.uploadTexture = [counter](const PixelBuffer&) { return ++*counter; };
    h.checkGLError = [] {};
    h.drawLoadingScreen = [](int, int) {};
    h.createCursor = [](const std::string&, SDL_Surface*) {};
    ResourceControl::Init();
    const bool loaded = ResourceControl::Preload(nullptr);
    nextTexture = *counter;
    return loaded;
}

// The same with the loader's log kept off the test's output; the log is the failure's message.
inline ::testing::AssertionResult PreloadHeadlessResourcesQuietly(unsigned int& nextTexture)
{
    test_support::LogCapture logged;
    const bool loaded = PreloadHeadlessResources(nextTexture);
    const std::string log = logged.Take();
    if (loaded)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << log;
}
