/*
 * Turns key and text events into edits of a one-line field and draws the field with its caret. The
 * static hooks only append codes to one shared queue; the active box takes them out in Update, so
 * typed characters and editing keys are applied in the order they arrived. StartInput must come
 * before typing, since it activates the box and empties the queue. Text and cursor are kept as
 * UTF-32, so one cursor step is one code point, and the text becomes UTF-8 only for drawing and
 * for callers. Key repeat, the count of active boxes and the notice of a full box are shared by
 * all boxes.
 */
#include "engine/ui/TextBox.h"

#include <SDL.h>

#include <algorithm>
#include <deque>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/core/TextUtil.h"
#include "engine/ui/InputMethod.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSound.h"

namespace {
// The key repeat: the first repeat after 500 ms, then every 50 ms while the key is held.
struct RepeatTimer {
    bool running = false;
    float elapsed = 0.0f;
    float interval = 0.5f;
    void Start(float seconds)
    {
        running = true;
        elapsed = 0.0f;
        interval = seconds;
    }
};

// The keyboard input every text box shares: the typed codes not yet taken, the held key and its
// repeat, and how many boxes are active.
struct TextInputState {
    // Characters are stored as positive code points and editing keys as the negative TextBox
    // codes, so the two cannot collide.
    std::deque<int> queue;
    // 0 means that no key is held.
    int heldKey = 0;
    int activeBoxes = 0;
    RepeatTimer repeat;
    // A character refused because the box it was typed into is full is told, not dropped without
    // a word: the refusal sound plays and that box's caret shows red, without blinking, for half a
    // second. The box and the time since (negative when nothing is shown).
    const TextBox* fullBox = nullptr;
    float fullElapsed = -1.0f;
    // Where the input method's window was last placed, in window pixels.
    SDL_Rect inputMethodRect{0, 0, 0, 0};
};

constexpr float kFullShown = 0.5f;

TextInputState& Input()
{
    static TextInputState state;
    return state;
}

// Answers 0 for a key that edits nothing; such a key reaches the box, if at all, as text input.
int EditingCode(int key)
{
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return TextBox::kFinish;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return TextBox::kCancel;
    case SDLK_BACKSPACE: return TextBox::kBackspace;
    case SDLK_DELETE: return TextBox::kDelete;
    case SDLK_LEFT: return TextBox::kLeft;
    case SDLK_RIGHT: return TextBox::kRight;
    case SDLK_HOME: return TextBox::kHome;
    case SDLK_END: return TextBox::kEnd;
    default: return 0;
    }
}

bool DropKey(int key) { return Input().activeBoxes > 0 && key == SDLK_KP_ENTER; }

// The frame delta counts sixteenths of a second here: a delta of 0.32 is 0.02 seconds.
float FrameSeconds() { return g_fFrameDelta * 0.0625f; }

bool ShowsFull(const TextBox* box) { return box->IsActive() && Input().fullBox == box && Input().fullElapsed >= 0.0f; }

// The caret: yellow, or red while the box tells that it is full.
void DrawCaret(const TextBox* box, float x, float y, float h)
{
    DrawRect(x, y, 2.0f, h, ShowsFull(box) ? GL_Color(255, 50, 50, 1.0f) : GL_Color(255, 255, 50, 1.0f));
}

SDL_Rect& InputMethodRect() { return Input().inputMethodRect; }
}  // namespace

TextBox::TextBox(int maxLen, const std::string& prefix) : maxLength(maxLen), mPrefix(Utf8ToUtf32(prefix)) {}

TextBox::~TextBox()
{
    if (mActive)
        Deactivate();
    // The shared state holds a bare pointer to the box. Left in place, it could match a later box
    // created at the same address.
    if (Input().fullBox == this)
        Input().fullBox = nullptr;
}

void TextBox::SetText(const std::string& text)
{
    mText = Utf8ToUtf32(text);
    // This copy is what kCancel restores. StartInput does not refresh it, so cancelling goes back
    // to the text of the last SetText.
    mSaved = mText;
    mCursor = static_cast<int>(mText.size());
}

std::string TextBox::GetText() const { return Utf32ToUtf8(mText); }

void TextBox::StartInput(const Rect2D& field)
{
    // Calling this again on an active box must not count it twice, or HasKeyboardFocus would stay
    // true after the box is closed.
    if (!mActive) {
        mActive = true;
        ++Input().activeBoxes;
    }
    mCaretElapsed = 0.0f;
    PlaceInputMethod(field);
    mCursor = static_cast<int>(mText.size());
    // Drops whatever was queued before the field opened, such as the key press that opened it.
    Input().queue.clear();
}

void PlaceInputMethod(const Rect2D& field)
{
    // The input method's window opens next to the field, in window pixels. In stretched mode the
    // virtual screen is the canvas, which the window shows at its own size.
    float sx = std::min(1.0f, static_cast<float>(g_WindowHeight) / 720.0f);
    // The scale never exceeds 1: a window 360 high gives 0.5, one 1080 high gives 1.
    float sy = sx;
    if (GetSetting("stretched", 0) == 1 && ScreenSizeX() > 0 && ScreenSizeY() > 0) {
        sx *= static_cast<float>(GetWindowVirtualWidth()) / static_cast<float>(ScreenSizeX());
        sy *= static_cast<float>(GetWindowVirtualHeight()) / static_cast<float>(ScreenSizeY());
    }
    SDL_Rect rect{static_cast<int>(field.x * sx), static_cast<int>(field.y * sy), static_cast<int>(field.w * sx),
                  static_cast<int>(field.h * sy)};
    PlaceInputMethodAt(rect);
}

void PlaceInputMethodAt(const SDL_Rect& windowRect)
{
    SDL_Rect rect = windowRect;
    SDL_SetTextInputRect(&rect);
    InputMethodRect() = rect;
}

SDL_Rect GetInputMethodRect() { return InputMethodRect(); }

void TextBox::StopInput()
{
    if (mActive)
        Deactivate();
}

void TextBox::Deactivate()
{
    mActive = false;
    // Clamped because ResetInput can zero the count while a box still believes it is active.
    Input().activeBoxes = std::max(0, Input().activeBoxes - 1);
}

void TextBox::Update()
{
    // The repeat timer is shared and advances with every Update call, also from a box that is not
    // active.
    if (Input().repeat.running) {
        Input().repeat.elapsed += FrameSeconds();
        if (Input().repeat.elapsed > Input().repeat.interval) {
            Input().repeat.running = false;
            // The repeat flag keeps OnKeyDown from restarting the 500 ms delay; the short interval
            // is set just below. One call yields at most one repeat, however long the frame was.
            OnKeyDown(Input().heldKey, true);
            Input().repeat.Start(0.05f);
        }
    }

    // Finishing or cancelling ends the loop at once. Codes behind it stay queued until another
    // active box takes them or StartInput clears them.
    while (mActive && !Input().queue.empty()) {
        int e = Input().queue.front();
        Input().queue.pop_front();
        const int length = static_cast<int>(mText.size());
        switch (e) {
        case kCancel:
            mText = mSaved;
            // The restored text may be shorter than the edited one: with "abc" restored, a cursor
            // at 7 moves to 3.
            mCursor = std::min(mCursor, static_cast<int>(mText.size()));
            Deactivate();
            break;
        case kFinish: Deactivate(); break;
        case kBackspace:
            if (mCursor > 0) {
                mText.erase(static_cast<size_t>(mCursor - 1), 1);
                --mCursor;
            }
            break;
        case kDelete:
            if (mCursor < length)
                mText.erase(static_cast<size_t>(mCursor), 1);
            break;
        case kLeft:
            if (mCursor > 0)
                --mCursor;
            break;
        case kRight:
            if (mCursor < length)
                ++mCursor;
            break;
        case kHome: mCursor = 0; break;
        case kEnd: mCursor = length; break;
        default: {
            if (e <= 0)
                break;
            uint32_t c = static_cast<uint32_t>(e);
            // A negative maxLength means no limit. The length counts code points and leaves out
            // the prefix.
            bool roomy = maxLength < 0 || length < maxLength;
            bool spaceOk = c != ' ' || !noSpaces;
            bool inSet = latinOnly ? BaseCharSet().count(c) != 0 : GetLanguageCharSet().count(c) != 0;
            if (roomy && spaceOk && inSet) {
                mText.insert(static_cast<size_t>(mCursor), 1, static_cast<char32_t>(c));
                ++mCursor;
            } else if (!roomy && spaceOk && inSet) {
                // The sound plays once per notice, while each further refused character restarts
                // the half second.
                if (Input().fullBox != this || Input().fullElapsed < 0.0f)
                    PlayUiSound("/ui/general/button_invalid");
                Input().fullBox = this;
                Input().fullElapsed = 0.0f;
            }
            break;
        }
        }
    }

    // Runs after the queue is drained, so a box that was just finished or cancelled clears its
    // notice in the same call.
    if (Input().fullBox == this) {
        Input().fullElapsed += FrameSeconds();
        if (Input().fullElapsed > kFullShown || !mActive) {
            Input().fullBox = nullptr;
            Input().fullElapsed = -1.0f;
        }
    }
    // Restarting the blink whenever the cursor moves keeps the caret visible while the user types
    // or steps through the text.
    if (mCursor != mLastCursor)
        mCaretElapsed = 0.0f;
    mLastCursor = mCursor;
    mCaretElapsed += FrameSeconds();
    if (mCaretElapsed > mCaretInterval)
        mCaretElapsed = 0.0f;
}

void TextBox::Render(int font, int x, int y, const GL_Color& colour)
{
    std::string whole = Utf32ToUtf8(mPrefix + mText);
    DrawText(font, x, y, whole, colour);
    // A full box shows its caret even in the dark half of the blink, which makes the red one
    // steady.
    if (!IsCaretVisible() && !ShowsFull(this))
        return;
    const Font& f = FontControl::GetFont(font, textLanguageOverride);
    // The caret's place is the measured width of everything before it, prefix included.
    std::string upToCursor = Utf32ToUtf8(mPrefix + mText.substr(0, static_cast<size_t>(mCursor)));
    TextSize measured = GetTextSize(f, ScreenSizeX(), font, upToCursor);
    float h = measured.y;
    float caretY = font == 15 ? y - 7 + 0.1f * h : y + 0.1f * h;
    DrawCaret(this, x + measured.x - 2.0f, caretY, 0.8f * h);
}

void TextBox::RenderCentered(int font, int x, int y, int width)
{
    std::string whole = Utf32ToUtf8(mPrefix + mText);
    TextSize full = DrawTextCentered(font, x, y, whole, GL_Color(255, 255, 255, 1.0f));
    if (!IsCaretVisible() && !ShowsFull(this))
        return;
    const Font& f = FontControl::GetFont(font, textLanguageOverride);
    std::string upToCursor = Utf32ToUtf8(mPrefix + mText.substr(0, static_cast<size_t>(mCursor)));
    TextSize measured = GetTextSize(f, width, font, upToCursor);
    float h = measured.y;
    float caretY = font == 15 ? y - 5.0f : static_cast<float>(y);
    // Goes from the centre back to the text's left edge, then forward to the cursor: x 400, full
    // width 100 and 40 before the cursor give 388.
    DrawCaret(this, x - full.x / 2.0f + measured.x - 2.0f, caretY, 0.7f * h);
}

void TextBox::RenderRight(int x, int y, const GL_Color& colour)
{
    const int font = FONT_TITLE;
    std::string whole = Utf32ToUtf8(mPrefix + mText);
    DrawTextRight(font, x, y, whole, colour);
    if (!IsCaretVisible() && !ShowsFull(this))
        return;
    const Font& f = FontControl::GetFont(font, textLanguageOverride);
    std::string upToCursor = Utf32ToUtf8(mPrefix + mText.substr(0, static_cast<size_t>(mCursor)));
    TextSize measured = GetTextSize(f, ScreenSizeX(), font, upToCursor);
    float h = measured.y;
    DrawCaret(this, x - measured.x + 2.0f, y + 0.1f * h, 0.8f * h);
}

bool TextBox::OnKeyDown(int key, bool repeat)
{
    int code = EditingCode(key);
    if (code == kFinish) {
        bool ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
        bool ime = IsCJKLanguageId(currentLanguage);
        // The input method takes a plain Enter in these languages; Ctrl+Enter finishes.
        if (!ctrl && ime)
            code = 0;
    }
    // A code refused by a full queue does not become the held key either, so it does not start
    // repeating.
    if (code != 0 && Input().queue.size() < kQueueLimit) {
        Input().queue.push_back(code);
        if (!repeat) {
            Input().heldKey = key;
            Input().repeat.Start(0.5f);
        }
    }
    return DropKey(key);
}

bool TextBox::OnKeyUp(int key)
{
    // Releasing some other key leaves the repeat running; only the key pressed last owns it.
    if (key == Input().heldKey && Input().heldKey != 0) {
        Input().heldKey = 0;
        Input().repeat.running = false;
    }
    return DropKey(key);
}

void TextBox::OnTextInput(const char* utf8)
{
    if (!utf8)
        return;
    std::string text(utf8);
    // A lone backquote is ignored, but one inside a longer text, such as a paste, goes through.
    if (text == "`")
        return;
    for (char32_t c : Utf8ToUtf32(text)) {
        // The limit covers everything waiting, so a long paste into an empty queue is cut after
        // 1000 code points.
        if (Input().queue.size() >= kQueueLimit)
            break;
        Input().queue.push_back(static_cast<int>(c));
    }
}

void TextBox::PasteClipboard()
{
    if (!SDL_HasClipboardText())
        return;
    // SDL hands over ownership of this string, so it must be released with SDL_free. Pasted text
    // takes the same queue as typing and so meets the same length and character checks in Update.
    char* text = SDL_GetClipboardText();
    if (text) {
        OnTextInput(text);
        SDL_free(text);
    }
}

bool TextBox::HasKeyboardFocus() { return Input().activeBoxes > 0; }
int TextBox::GetActiveCount() { return Input().activeBoxes; }
size_t TextBox::GetQueueSize() { return Input().queue.size(); }

// Boxes keep their own active flag, so one that was active still drains the queue although the
// count is 0.
void TextBox::ResetInput() { Input() = TextInputState(); }
