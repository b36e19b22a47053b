#pragma once
// The developer console: an overlay at the top of the screen, opened and closed with the
// back-quote key. A line entered in it is the pending command for one update; every owner of
// commands tests it once per update with Console::IsCommand (a whole-word match that claims it),
// takes its words with GetArgument(s) and answers with AddLine or AddError. A line nobody claims
// is answered "Command unrecognized" in the next update. With the setting "debug" on, Tab
// switches to script mode, where entered lines run as script chunks.
//
// Everything but Render is free of GL, so editing, history and dispatch run in unit tests.
#include <string>
#include <vector>

#include "Utilities/FontIds.h"
#include "engine/core/GL_Color.h"

struct ConsoleLine {
    std::string text;
    GL_Color colour;
};

// One thing the overlay draws, laid out before any drawing happens.
struct ConsoleDrawItem {
    enum Kind { RECT, LINE, TEXT, PREVIEW };  // PREVIEW: the animation started by the line in text
    Kind kind = TEXT;
    std::string text;
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;   // RECT: width; LINE: end x
    float h = 0.0f;   // RECT: height; LINE: end y
    int font = FONT_SMALL;
    bool alignRight = false;
    GL_Color colour;
};

extern const GL_Color CONSOLE_RED;     // errors
extern const GL_Color CONSOLE_YELLOW;  // command answers
extern const GL_Color CONSOLE_WHITE;   // echo of entered lines
extern const GL_Color CONSOLE_GREEN;   // ConsolePrint

class Console {
public:
    static void Toggle();
    static bool IsOpen();
    // A key pressed while the console is open (the back-quote key itself toggles and never gets
    // here). The second form takes the modifier state instead of asking SDL.
    static void OnKey(int key);
    static void OnKey(int key, int modifiers);
    // Typed text while the console is open.
    static void OnTextInput(const char* utf8);
    // Once per update: unclaimed-command report, text entry, entered line.
    static void Execute();
    // Once per frame at the end of drawing.
    static void Render();
    // The overlay's drawing for this frame, laid out without GL; also updates the overlay height
    // and drops the oldest line when the overlay has grown past the screen.
    static std::vector<ConsoleDrawItem> LayoutOverlay();

    static void AddLine(const std::string& text, const GL_Color& colour);
    static void AddError(const std::string& text);

    static bool IsCommand(const std::string& command);
    static std::string GetArgument(const std::string& command);
    static std::vector<std::string> GetArguments(const std::string& command);

    // Read-outs (the overlay, tests).
    static const std::vector<ConsoleLine>& GetLines();
    static const std::vector<std::string>& GetHistory();
    static const std::string& GetPendingCommand();
    static std::string GetEntryText();
    static bool IsEntryActive();
    static bool IsScriptMode();
    static bool IsJoystickView();
    static int GetHeight();
    static bool IsUnitPreview();
    // The lines that started animation previews, in order.
    static std::vector<std::string> GetPreviewLines();
    // The unit preview's row labels; " (not found)" marks a row whose unit has no animation.
    static std::vector<std::string> GetUnitPreviewLabels();

    // Where Ctrl+V reads its text from (SDL's clipboard unless replaced, tests).
    using ClipboardReader = std::string (*)();
    static void SetClipboardReader(ClipboardReader reader);
    // Back to the state at program start (tests).
    static void Reset();
};

// The script function "ConsolePrint": a line in green.
void ConsolePrint(const std::string& text);
