/*
 * Queues keys and typed text into a shared entry line, turns each finished line into a command or
 * script chunk, and lays out and draws the overlay with its animation previews. Every function
 * works on the one state that S() returns. OnKey and OnTextInput queue most input, and Execute
 * drains the queue once per update. Execute also publishes the finished line as the pending
 * command, which other code claims through IsCommand before the next Execute reports it or clears
 * it. Drawing has two steps: the layout functions build lists of items from the state, then Render
 * turns those items into draw calls.
 */
#include "engine/core/Console.h"

#include <climits>
#include <cstdio>
#include <map>
#include <memory>

#include <SDL.h>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "Utilities/SoundControl.h"
#include "engine/core/ConsoleEntry.h"
#include "engine/core/ConsoleUnitPreview.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/InputMethod.h"
#include "engine/ui/TextBox.h"
#include "engine/ui/TextLayout.h"
#include "engine/script/GlobalLuaCall.h"
#include "platform/os/Log.h"

// The extern declarations in Console.h give these constants external linkage; without that
// include, a const at namespace scope would be local to this source file.
const GL_Color CONSOLE_RED(255, 50, 50, 1.0f);
const GL_Color CONSOLE_YELLOW(255, 255, 50, 1.0f);
const GL_Color CONSOLE_WHITE(255, 255, 255, 1.0f);
const GL_Color CONSOLE_GREEN(50, 255, 50, 1.0f);

namespace {
// Execute cuts the list to this many lines. Twenty plain lines make an overlay of 105 + 20 * 20 =
// 505 pixels, so it is mainly the taller animation previews that reach the height limit below.
const std::size_t kMaxLines = 20;
const int kMaxOverlayHeight = 700;

std::string ReadSdlClipboard()
{
    // SDL hands over an allocated buffer, so the text is copied and the buffer released with
    // SDL_free. A null result leaves the string empty.
    std::string out;
    if (char* text = SDL_GetClipboardText()) {
        out = text;
        SDL_free(text);
    }
    return out;
}

struct AnimationPreview {
    Animation animation;
    bool onSquare = false;
};

// One column of the unit preview. The variant and the base are drawn in the same cell, and an
// empty base is what marks the unit as not found.
struct UnitPreviewRow {
    Animation variant;
    Animation base;
    std::string label;
};

enum PreviewKind { PREVIEW_NONE, PREVIEW_ANIM, PREVIEW_SQUARE_ANIM, PREVIEW_UNIT };

struct ConsoleState {
    bool open = false;
    bool scriptMode = false;
    // Set by Shift with Return, or by Return on touch. Execute acts on it only once no command is
    // pending, so the owners still get their update to claim the line.
    bool closeAfterCommand = false;
    // While set, OnKey takes every key for the preview and Render draws the preview in place of
    // the overlay.
    bool unitPreview = false;
    bool joystickView = false;
    // The key press that opened the console also sends its back-quote as text input; that one
    // character is dropped. Typed later (another layout's key, a paste), a back-quote is text.
    bool dropOpeningBackQuote = false;
    ConsoleEntry entry{500};
    std::vector<std::string> history;
    // The history position last shown. Zero also serves as the start position after a line is
    // entered, and stepping up from it wraps to the newest line.
    int historyIndex = 0;
    std::vector<ConsoleLine> lines;
    // Lives from the Execute that took the line until the next Execute clears it. The R key in the
    // unit preview also writes it directly.
    std::string pendingCommand;
    bool pendingHandled = false;
    // The pending line ran as script: it is nobody's command to claim.
    bool pendingScript = false;
    // Tab presses that came after keys still queued for the entry: they switch the mode once the
    // queue's line has been taken, so a line entered just before a Tab runs in the mode it was
    // typed in, however slow the update.
    int queuedModeSwitches = 0;
    // The overlay height found by the last LayoutOverlay. The next layout's background and the
    // input method's place both use it.
    int height = 55;
    // Where the input method stood before the console opened (a field's place), in window pixels.
    SDL_Rect fieldInputMethod{0, 0, 0, 0};
    Console::ClipboardReader clipboard = &ReadSdlClipboard;
    // Animation previews by the line that started them, and those lines in order.
    std::map<std::string, AnimationPreview> previews;
    // The map sorts by its key, so the order in which previews were started has to be kept
    // separately.
    std::vector<std::string> previewOrder;
    std::unique_ptr<Animation> baseAnimation;
    std::string baseImage;
    std::vector<UnitPreviewRow> unitRows;
};

ConsoleState& S()
{
    // Built on the first call, so code that runs during static initialization can already use the
    // console.
    static ConsoleState state;
    return state;
}

std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return "";
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// The line is the command itself, or the command followed by a blank and its words: a longer word
// that begins with it is another command ("podspace" is not "pod", "dropin" not "drop").
bool IsCommandWord(const std::string& line, const std::string& command)
{
    // A line shorter than the command compares as unequal here, and one of equal length returns
    // before the index is read, so the character after the command is read only when it exists.
    if (line.compare(0, command.size(), command) != 0)
        return false;
    return line.size() == command.size() || line[command.size()] == ' ';
}

// Readies an empty line, both when the console opens and after each entered line. It moves the
// input method, so Toggle must save the field's place before calling it.
void StartEntry()
{
    S().entry.Clear();
    S().entry.StartInput();
    // An input method (CJK) opens its window at the console's line, not at the last field placed.
    PlaceInputMethod(Rect2D(0, 0, ScreenSizeX(), S().height));
}

// Runs a typed line in the global script environment; the script host runs it protected and
// answers the error text, so a failing line never stops the game.
std::string RunScriptLine(const std::string& line)
{
    std::string error = GetGlobalLuaEnv().RunString(line);
    if (!error.empty())
        Log("Error: console script line failed: %s\n", error.c_str());
    return error;
}

// The rest of the line from a position, trimmed ("" when the line is shorter).
std::string NameFrom(const std::string& line, std::size_t position)
{
    return line.size() > position ? Trim(line.substr(position)) : std::string();
}

// The console's own commands; true when one claimed the line. A claimed line is still offered to
// the other owners as the pending command.
bool RunOwnCommands(const std::string& line, PreviewKind& kind, std::string& name)
{
    ConsoleState& s = S();
    kind = PREVIEW_NONE;
    if (IsCommandWord(line, "joy")) {
        s.joystickView = !s.joystickView;
    } else if (IsCommandWord(line, "anim")) {
        kind = PREVIEW_ANIM;
        // The position is the command's length plus one blank: "anim fire" yields "fire" from
        // position 5, and "anim" alone yields an empty name. The other commands here count the
        // same way.
        name = NameFrom(line, 5);
    } else if (IsCommandWord(line, "unitanim")) {
        kind = PREVIEW_UNIT;
        name = NameFrom(line, 9);
        s.unitPreview = true;
    } else if (IsCommandWord(line, "sanim")) {
        kind = PREVIEW_SQUARE_ANIM;
        name = NameFrom(line, 6);
    } else if (IsCommandWord(line, "baseanim")) {
        s.baseAnimation = std::make_unique<Animation>(NameFrom(line, 9));
        s.baseAnimation->Restart();
    } else if (IsCommandWord(line, "baseimage")) {
        // Entering "baseimage" without a name empties the string, which makes DrawPreview leave
        // the image out again.
        s.baseImage = NameFrom(line, 10);
    } else {
        return false;
    }
    return true;
}

// Previews are keyed by the whole entered line, so "anim x" and "sanim x" are two separate
// previews. LayoutOverlay finds a preview by comparing each console line's text with these keys,
// which is why the echoed line turns into the animation.
void StartPreview(const std::string& line, const std::string& name, bool onSquare)
{
    ConsoleState& s = S();
    // Entering the same line again keeps the running animation; the new echo matches the same key
    // and shows it a second time.
    if (s.previews.count(line)) {
        Console::AddLine("Playing animation: " + name, CONSOLE_YELLOW);
        return;
    }
    Animation animation(name);
    // An invalid animation is never stored, so its echoed line stays plain text in the overlay.
    if (animation.empty) {
        Console::AddLine("Invalid animation: " + name, CONSOLE_RED);
        return;
    }
    animation.definition.loop = true;
    s.previews[line] = AnimationPreview{animation, onSquare};
    s.previewOrder.push_back(line);
    Console::AddLine("Playing animation: " + name, CONSOLE_YELLOW);
}

// One row per sprite-sheet variant of a unit, each beside the unit's base animation.
void BuildUnitPreview(const std::string& unit)
{
    // The order matters to LayoutUnitPreview: indexes 0 to 5 stand on land tiles, 6 and 7 on
    // water, and the last on nothing. Adding or moving a row means changing the tile choice there
    // as well.
    static const struct {
        const char* label;
        const char* suffix;
    } kRows[] = {{"Base", ""},          {"Idle", "a"},  {"Emerge", "e"},
                 {"Death", "d"},        {"Broken", "_broken"}, {"Off", "off"},
                 {"Water", "w"},        {"Water Broken", "w_broken"}, {"No Shadow", "_ns"}};
    ConsoleState& s = S();
    s.unitRows.clear();
    for (const auto& row : kRows) {
        // The suffix applies to the variant only: for a unit "x" the Broken row pairs "x_broken"
        // with "x". Every row therefore has the same base, and a missing unit shows as not found
        // in all of them.
        UnitPreviewRow entry{Animation(unit + row.suffix), Animation(unit), row.label};
        entry.variant.definition.loop = true;
        entry.base.definition.loop = true;
        if (std::string(row.label) == "Death") {
            entry.base.holdTime = 0.5f;
            entry.base.holdTimer = 0.0f;
        }
        s.unitRows.push_back(entry);
    }
}

int PreviewHeight(const Animation& animation)
{
    // Doubled because DrawPreview draws at scale 2, with 60 pixels of spacing added. A frame 40
    // high at scale 1 takes 60 + 2 * 40 = 140; the scaled height is truncated to whole pixels
    // before doubling.
    return 60 + 2 * static_cast<int>(static_cast<float>(animation.definition.frameHeight) * animation.scale);
}

}  // namespace

void Console::Toggle()
{
    ConsoleState& s = S();
    s.open = !s.open;
    if (!s.open) {
        s.entry.StopInput();
        // A field still typing under the console gets its input method's place back.
        if (TextBox::HasKeyboardFocus())
            PlaceInputMethodAt(s.fieldInputMethod);
        // Execute returns early while the console is closed, so mode switches still waiting are
        // settled here. Only an odd number changes the mode, as two presses cancel out.
        if (s.queuedModeSwitches % 2 == 1)
            s.scriptMode = !s.scriptMode;
        s.queuedModeSwitches = 0;
        return;
    }
    // Has to come before StartEntry, which moves the input method to the console's line; closing
    // hands this place back to the field.
    s.fieldInputMethod = GetInputMethodRect();
    StartEntry();
    // A close request left from the previous session must not shut the console that was just
    // opened.
    s.closeAfterCommand = false;
    s.dropOpeningBackQuote = true;
}

bool Console::IsOpen() { return S().open; }

void Console::OnKey(int key) { OnKey(key, static_cast<int>(SDL_GetModState())); }

void Console::OnKey(int key, int modifiers)
{
    ConsoleState& s = S();
    // R asks for a reload and keeps the preview open; any other key ends it. Either way the key is
    // used up and does not reach the entry.
    if (s.unitPreview) {
        if (key == SDLK_r)
            s.pendingCommand = "reload";
        else
            s.unitPreview = false;
        return;
    }
    // Pasted text joins the same queue as the keys, so it keeps its place among keys pressed
    // before and after it.
    if ((modifiers & KMOD_CTRL) && key == SDLK_v) {
        s.entry.QueueText(s.clipboard ? s.clipboard() : std::string());
        return;
    }
    switch (key) {
    case SDLK_TAB:
        if (GetSetting("debug", 0) != 1)
            return;
        if (s.entry.HasQueued())
            ++s.queuedModeSwitches;
        else
            s.scriptMode = !s.scriptMode;
        return;
    case SDLK_UP: {
        if (s.history.empty())
            return;
        if (s.historyIndex == 0)
            s.historyIndex = static_cast<int>(s.history.size());
        --s.historyIndex;
        s.entry.SetText(s.history[static_cast<std::size_t>(s.historyIndex)]);
        return;
    }
    case SDLK_DOWN: {
        if (s.history.empty())
            return;
        if (s.historyIndex == static_cast<int>(s.history.size()) - 1)
            s.historyIndex = 0;
        else
            ++s.historyIndex;
        if (s.historyIndex >= 0 && s.historyIndex < static_cast<int>(s.history.size()))
            s.entry.SetText(s.history[static_cast<std::size_t>(s.historyIndex)]);
        return;
    }
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // The line is not run here. The key waits in the queue behind the text typed before it,
        // and Execute takes the finished line.
        s.entry.QueueKey(key);
        if ((modifiers & KMOD_SHIFT) || IsTouch())
            s.closeAfterCommand = true;
        return;
    default:
        // Editing keys go to the entry; typed characters arrive as text input.
        s.entry.QueueKey(key);
        return;
    }
}

void Console::OnTextInput(const char* utf8)
{
    if (!S().open || !utf8)
        return;
    // The character of the key press that just opened the console must not land in its line.
    std::string text(utf8);
    if (S().dropOpeningBackQuote && !text.empty() && text[0] == '`')
        text.erase(0, 1);
    // The first text to arrive uses up the flag whether or not it began with a back-quote, so at
    // most one character is ever dropped.
    S().dropOpeningBackQuote = false;
    S().entry.QueueText(text);
}

// The order of steps carries the protocol: first the previous line is reported if nobody claimed
// it, then it is cleared, and only then is a new one taken. The owners' IsCommand calls have to
// fall between two runs of this method.
void Console::Execute()
{
    ConsoleState& s = S();
    // The opening key's text arrives with its key press, in the same batch of events.
    s.dropOpeningBackQuote = false;
    // Closing the console withdraws a command still pending, without reporting it as unrecognized.
    if (!s.open) {
        s.pendingCommand.clear();
        s.pendingHandled = false;
        return;
    }
    for (auto& entry : s.previews)
        entry.second.animation.Update();
    for (UnitPreviewRow& row : s.unitRows) {
        row.variant.Update();
        row.base.Update();
    }

    // Script mode is a developer feature behind the "debug" setting; turning the setting off
    // also ends script mode, so no typed line runs as script without it.
    if (s.scriptMode && GetSetting("debug", 0) != 1)
        s.scriptMode = false;

    // This judges the line taken in the previous update, after its owners have had their chance.
    // An empty line is never reported, because an empty pending command means there is none.
    if (!s.pendingCommand.empty() && !s.pendingHandled && !s.pendingScript)
        AddLine("Command unrecognized", CONSOLE_RED);
    s.pendingCommand.clear();
    s.pendingHandled = false;
    s.pendingScript = false;

    s.entry.ProcessQueue();
    s.entry.AdvanceCaret(g_fFrameDelta * 0.0625f);
    // An inactive entry is the sign that a line was finished; StartEntry further down makes it
    // active again.
    if (!s.entry.IsActive()) {
        std::string line = s.entry.GetText();
        PreviewKind kind = PREVIEW_NONE;
        std::string name;
        // Runs in script mode too, so a line matching one of the console's own commands has that
        // effect as well as being run as script.
        bool claimed = RunOwnCommands(line, kind, name);
        s.pendingCommand = line;
        s.pendingHandled = claimed;
        // Keeps a script line from being reported as unrecognized in the next update. The word
        // "reload" stays a command even in script mode, and it is neither echoed nor run as
        // script.
        s.pendingScript = s.scriptMode && line != "reload";
        if (line != "reload")
            AddLine(line, CONSOLE_WHITE);
        // Comes after the echo so that the answers of StartPreview stand below the line they
        // belong to.
        if (kind == PREVIEW_ANIM || kind == PREVIEW_SQUARE_ANIM)
            StartPreview(line, name, kind == PREVIEW_SQUARE_ANIM);
        else if (kind == PREVIEW_UNIT)
            BuildUnitPreview(name);
        // Empty lines stay out of the history; repeated lines are stored each time.
        if (!line.empty())
            s.history.push_back(line);
        if (s.scriptMode && line != "reload") {
            std::string error = RunScriptLine(line);
            if (!error.empty())
                AddLine("ERROR: " + error, CONSOLE_RED);
        }
        StartEntry();
        // Back to the start position, so the next press of Up shows the line just entered.
        s.historyIndex = 0;
    }
    // Must follow the script run above, so that Tab presses queued behind a line affect only what
    // is typed after it.
    if (s.queuedModeSwitches % 2 == 1)
        s.scriptMode = !s.scriptMode;
    s.queuedModeSwitches = 0;

    // A loop, since several lines may have been added since the last update.
    while (s.lines.size() > kMaxLines)
        s.lines.erase(s.lines.begin());

    // With Shift and Return on a non-empty line, the pending command is still set in this update,
    // so the console closes in the next one. An empty line closes it at once.
    if (s.pendingCommand.empty() && s.closeAfterCommand)
        Toggle();
}

std::vector<ConsoleDrawItem> Console::LayoutOverlay()
{
    ConsoleState& s = S();
    std::vector<ConsoleDrawItem> items;
    float width = static_cast<float>(ScreenSizeX());

    ConsoleDrawItem background;
    background.kind = ConsoleDrawItem::RECT;
    background.w = width;
    // This frame's height is known only after the lines are laid out, so the background uses the
    // previous frame's and follows a change one frame late.
    background.h = static_cast<float>(s.height);
    background.colour = GL_Color(0, 0, 0, 0.95f);
    items.push_back(background);

    // Grows in step with y, staying 35 pixels ahead of it once the headings are placed, which
    // leaves room for the rule and the input row. With no lines y reaches 70 and the height 105;
    // two text lines make that 110 and 145.
    int height = 45;
    float y = 10.0f;
    auto text = [&](const std::string& t, float x, float ty, const GL_Color& c) {
        ConsoleDrawItem item;
        item.kind = ConsoleDrawItem::TEXT;
        item.text = t;
        item.x = x;
        item.y = ty;
        item.colour = c;
        items.push_back(item);
    };

    std::string status = GetLanguageName(currentLanguage) + "   ";
    if (GetSetting("debug", 0) == 1)
        status += "DEBUG MODE ENABLED";
    if (GetSetting("disable_backups", 0) == 1)
        status += " and BACKUPS DISABLED";
    text(status, 5.0f, y, GL_Color(255, 0, 0, 1.0f));
    y = 30.0f;
    height += 20;

    text("Music Track : " + GetMusicTrackName(), 5.0f, y, GL_Color(255, 255, 0, 1.0f));
    y += 20.0f;
    height += 20;

    text("Developer Console: Use at your own risk. Could cause unexpected behavior and profile data loss.", 5.0f, y,
         GL_Color(255, 255, 0, 1.0f));
    y += 20.0f;
    height += 20;

    for (const ConsoleLine& line : s.lines) {
        auto preview = s.previews.find(line.text);
        // The animation takes the place of the line's text and pushes the later lines down by its
        // own height.
        if (preview != s.previews.end()) {
            ConsoleDrawItem item;
            item.kind = ConsoleDrawItem::PREVIEW;
            item.text = line.text;
            item.x = 75.0f;
            item.y = y + 20.0f;
            items.push_back(item);
            int grow = PreviewHeight(preview->second.animation);
            y += static_cast<float>(grow);
            height += grow;
            continue;
        }
        text(line.text + " \n", 5.0f, y, line.colour);
        y += 20.0f;
        height += 20;
    }
    // Runs after the items are built, so the removed line is still drawn in this frame. One line
    // goes per call, and a tall overlay shrinks over several frames. The preview itself stays in
    // the map, so entering its line again brings it back.
    if (height > kMaxOverlayHeight && !s.lines.empty())
        s.lines.erase(s.lines.begin());

    ConsoleDrawItem rule;
    rule.kind = ConsoleDrawItem::LINE;
    rule.x = 10.0f;
    rule.y = y;
    rule.w = width - 10.0f;
    rule.h = y;
    rule.colour = GL_Color(255, 255, 255, 0.75f);
    items.push_back(rule);
    y += 10.0f;

    text(s.scriptMode ? "lua > " : "> ", 5.0f, y, CONSOLE_WHITE);
    // Leaves room for the prompt, which is longer in script mode. The caret is placed from the
    // same value, so the two stay aligned.
    const float entryX = s.scriptMode ? 55.0f : 15.0f;
    text(s.entry.GetText(), entryX, y, CONSOLE_WHITE);
    if (s.entry.IsCaretVisible()) {
        // The caret stands after the text before the cursor, measured in the entry's own font.
        const Font& font = FontControl::GetFont(FONT_SMALL, textLanguageOverride);
        const TextSize measured = GetTextSize(font, ScreenSizeX(), FONT_SMALL, s.entry.GetTextBeforeCursor());
        ConsoleDrawItem caret;
        caret.kind = ConsoleDrawItem::RECT;
        // The caret is 2 pixels wide, and taking 2 off puts its right edge at the end of the
        // measured text. Its height is 80 percent of the text's, centred: for a text 20 high it
        // starts 2 below the top and is 16 high.
        caret.x = entryX + measured.x - 2.0f;
        caret.y = y + 0.1f * measured.y;
        caret.w = 2.0f;
        caret.h = 0.8f * measured.y;
        caret.colour = GL_Color(255, 255, 50, 1.0f);
        items.push_back(caret);
    }

    if (s.joystickView) {
        ConsoleDrawItem axis;
        axis.kind = ConsoleDrawItem::TEXT;
        axis.font = FONT_BOLD;
        axis.alignRight = true;
        axis.x = width - 30.0f;
        axis.colour = CONSOLE_WHITE;
        // The values the game itself reads from the stick (after its dead zone), whichever
        // controller is in use, not a fresh poll of one particular device.
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "Joystick Axis = (%g, %g)", static_cast<double>(GamepadStick[0]),
                      static_cast<double>(GamepadStick[1]));
        axis.text = buffer;
        axis.y = 10.0f;
        items.push_back(axis);
        std::snprintf(buffer, sizeof buffer, "Joystick Data = (%d, %d)", GamepadStickRaw[0], GamepadStickRaw[1]);
        // The same item is changed and pushed again; push_back copied the first one, so that one
        // keeps its own text.
        axis.text = buffer;
        axis.y = 35.0f;
        items.push_back(axis);
    }

    // Stored last because the background above still needed the old value.
    s.height = height;
    return items;
}

namespace {
void DrawPreview(const std::string& key, float x, float y)
{
    ConsoleState& s = S();
    auto it = s.previews.find(key);
    // Returns before PushMatrix, so that every push keeps its matching pop.
    if (it == s.previews.end())
        return;
    const GL_Color white(255, 255, 255, 1.0f);
    PushMatrix();
    Translate(x, y, 0.0f);
    Scale(2.0f, 2.0f, 1.0f);
    // Drawn from back to front: the tile, the base image, the base animation unless it has
    // finished, and last the preview itself. All share the doubled scale.
    if (it->second.onSquare)
        DrawImageAt("combat/square_plain.png", -28, 1, white);
    if (!s.baseImage.empty())
        DrawImageAt(s.baseImage, INT_MAX, INT_MAX, white);
    if (s.baseAnimation && !s.baseAnimation->IsDone())
        s.baseAnimation->Draw(white);
    it->second.animation.Draw(white);
    PopMatrix();
}

void DrawUnitCell(const UnitPreviewItem& item)
{
    ConsoleState& s = S();
    // The item holds only an index into the unit rows, so it is checked against their current
    // number before use.
    if (item.row < 0 || item.row >= static_cast<int>(s.unitRows.size()))
        return;
    const GL_Color white(255, 255, 255, 1.0f);
    UnitPreviewRow& row = s.unitRows[static_cast<std::size_t>(item.row)];
    PushMatrix();
    Translate(item.x, item.y, 0.0f);
    Scale(2.0f, 2.0f, 1.0f);
    // The tile goes first so that the unit stands on it.
    if (!item.text.empty())
        DrawImageAt(item.text, -28, 1, white);
    row.variant.Draw(white);
    row.base.Draw(white);
    PopMatrix();
}
}  // namespace

// Lays out a grid in which each column is one entry of the unit rows and each line is one row of
// the sprite sheet. Cells are 120 pixels apart: column 2 of sheet row 1 lands at x = 120 + 2 * 120
// = 360 and y = 45 + 120 = 165.
std::vector<UnitPreviewItem> LayoutUnitPreview()
{
    ConsoleState& s = S();
    const GL_Color white(255, 255, 255, 1.0f);
    std::vector<UnitPreviewItem> items;
    UnitPreviewItem back;
    back.kind = UnitPreviewItem::BACKGROUND;
    back.colour = GL_Color(0, 0, 0, 1.0f);
    items.push_back(back);
    auto label = [&](int x, int y, const std::string& t, const GL_Color& colour) {
        UnitPreviewItem item;
        item.kind = UnitPreviewItem::LABEL;
        item.text = t;
        item.x = static_cast<float>(x);
        item.y = static_cast<float>(y);
        item.colour = colour;
        items.push_back(item);
    };
    const int rowCount = static_cast<int>(s.unitRows.size());
    for (int variant = 0; variant < 5; ++variant) {
        const int y = 45 + 120 * variant;
        int x = 120;
        for (int k = 0; k < rowCount; ++k, x += 120) {
            UnitPreviewRow& row = s.unitRows[static_cast<std::size_t>(k)];
            if (row.base.empty) {
                label(x, y + 50, "Not Found", CONSOLE_RED);
                continue;
            }
            row.variant.SetRow(variant);
            // A base without this sheet row ends the current line of the grid, while the outer
            // loop goes on to the next one. Row 0 is exempt, so the first line is laid out even
            // when SetRow answers false.
            if (!row.base.SetRow(variant) && variant > 0)
                break;
            UnitPreviewItem cell;
            cell.kind = UnitPreviewItem::CELL;
            cell.row = k;
            cell.x = static_cast<float>(x);
            cell.y = static_cast<float>(y);
            cell.colour = white;
            // Land tiles under the dry rows, water under the water rows; the shadowless row
            // stands on nothing.
            if (k < rowCount - 1)
                cell.text = k < 6 ? "combat/square_plain.png" : "combat/tiles_grass/water_0.png";
            items.push_back(cell);
        }
    }
    int k = 0;
    for (const UnitPreviewRow& row : s.unitRows)
        label(100 + 120 * k++, 25, row.label, white);
    label(ScreenSizeX() / 2, ScreenSizeY() - 30, "Press any key to quit", white);
    return items;
}

void Console::Render()
{
    if (!S().open)
        return;
    // The preview covers the whole screen and returns early, so LayoutOverlay does not run and the
    // overlay height keeps its last value.
    if (S().unitPreview) {
        for (const UnitPreviewItem& item : LayoutUnitPreview()) {
            switch (item.kind) {
            case UnitPreviewItem::BACKGROUND:
                DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), item.colour);
                break;
            case UnitPreviewItem::CELL: DrawUnitCell(item); break;
            case UnitPreviewItem::LABEL:
                DrawTextOutlinedCentered(FONT_BOLD, static_cast<int>(item.x), static_cast<int>(item.y), item.text, item.colour,
                                         GL_Color(0, 0, 0, 1.0f));
                break;
            }
        }
        return;
    }
    for (const ConsoleDrawItem& item : LayoutOverlay()) {
        switch (item.kind) {
        case ConsoleDrawItem::RECT: DrawRect(item.x, item.y, item.w, item.h, item.colour); break;
        case ConsoleDrawItem::LINE: DrawLine(item.x, item.y, item.w, item.h, 1.0f, item.colour); break;
        case ConsoleDrawItem::TEXT:
            if (item.alignRight)
                DrawTextRight(item.font, static_cast<int>(item.x), static_cast<int>(item.y), item.text, item.colour);
            else
                DrawText(item.font, item.x, item.y, item.text, item.colour);
            break;
        case ConsoleDrawItem::PREVIEW: DrawPreview(item.text, item.x, item.y); break;
        }
    }
}

// Works while the console is closed too; the list is then cut back to its limit by the next
// Execute that finds the console open.
void Console::AddLine(const std::string& text, const GL_Color& colour)
{
    S().lines.push_back({text, colour});
    // Fonts may be missing or the overlay closed; the log keeps every answer readable.
    Log("Console: %s\n", text.c_str());
}

void Console::AddError(const std::string& text) { AddLine(text, CONSOLE_RED); }

// Asking is claiming: a match marks the line as handled and silences the report in the next
// update. Call it only where the command will be carried out.
bool Console::IsCommand(const std::string& command)
{
    ConsoleState& s = S();
    if (s.pendingCommand.empty() || !IsCommandWord(s.pendingCommand, command))
        return false;
    s.pendingHandled = true;
    return true;
}

// Skips the command's length plus one character without checking that the pending line is that
// command, so call it after IsCommand has returned true. For "pod  3 4" and "pod" it gives "3 4".
std::string Console::GetArgument(const std::string& command)
{
    const std::string& pending = S().pendingCommand;
    if (pending.size() <= command.size())
        return "";
    return Trim(pending.substr(command.size() + 1));
}

std::vector<std::string> Console::GetArguments(const std::string& command)
{
    std::vector<std::string> words;
    const std::string& pending = S().pendingCommand;
    if (pending.size() <= command.size())
        return words;
    std::string rest = Trim(pending.substr(command.size() + 1));
    std::size_t start = 0;
    // Splits at every single blank, so two blanks in a row yield an empty word: "give a  b" gives
    // "a", "" and "b". A command alone returns no words, but one followed only by a blank returns
    // a single empty word.
    while (true) {
        std::size_t blank = rest.find(' ', start);
        words.push_back(rest.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos)
            break;
        start = blank + 1;
    }
    return words;
}

// This and GetHistory return the live vectors, so a line added while a caller walks through them
// can move the elements and invalidate its iterators.
const std::vector<ConsoleLine>& Console::GetLines() { return S().lines; }
const std::vector<std::string>& Console::GetHistory() { return S().history; }
const std::string& Console::GetPendingCommand() { return S().pendingCommand; }
std::string Console::GetEntryText() { return S().entry.GetText(); }
bool Console::IsEntryActive() { return S().entry.IsActive(); }
bool Console::IsScriptMode() { return S().scriptMode; }
bool Console::IsJoystickView() { return S().joystickView; }
int Console::GetHeight() { return S().height; }
bool Console::IsUnitPreview() { return S().unitPreview; }
std::vector<std::string> Console::GetPreviewLines() { return S().previewOrder; }
std::vector<std::string> Console::GetUnitPreviewLabels()
{
    std::vector<std::string> labels;
    for (const UnitPreviewRow& row : S().unitRows)
        labels.push_back(row.label + (row.base.empty ? " (not found)" : ""));
    return labels;
}

// A null reader restores the SDL one, so the stored pointer is never null.
void Console::SetClipboardReader(ClipboardReader reader) { S().clipboard = reader ? reader : &ReadSdlClipboard; }

// Assigns a fresh state to the same object, so references handed out earlier still refer to it but
// see its new contents. This also restores the SDL clipboard reader and frees the base animation.
void Console::Reset() { S() = ConsoleState(); }

void ConsolePrint(const std::string& text) { Console::AddLine(text, CONSOLE_GREEN); }
