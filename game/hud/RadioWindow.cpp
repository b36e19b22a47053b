#include "game/hud/RadioWindow.h"

#include <algorithm>
#include <cmath>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/core/TextUtil.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaEnv.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/units/Corporation.h"
#include "game/units/Pawn.h"
#include "game/units/PilotNames.h"
#include "game/units/Pilot.h"
#include "platform/os/Log.h"

namespace {
constexpr int kPortraitSize = 122;
// A window narrowed to keep a panel in view wraps its text at no less than this.
constexpr int kNarrowestWidth = 300;
constexpr int kArabic = 17;
// The usual width of a pilot's line box.
constexpr int kBarkWidth = 450;

// The first `count` code points of a text, and the text from code point `count` on.
std::string Head(const std::string& text, size_t count)
{
    std::u32string u = Utf8ToUtf32(text);
    return Utf32ToUtf8(u.substr(0, std::min(count, u.size())));
}
std::string Tail(const std::string& text, size_t count)
{
    std::u32string u = Utf8ToUtf32(text);
    return count >= u.size() ? std::string() : Utf32ToUtf8(u.substr(count));
}
}  // namespace

Pawn* PawnHolder::GetPawn(int) { return nullptr; }

Point PawnHolder::GetVoicePortrait(int) { return LuaGetImageLoc(*voiceLua, "voice_portrait"); }

int PawnHolder::GetVoiceBoxWidth(int) { return kBarkWidth; }

RadioWindow::RadioWindow()
    : radioAnim("Radio"), timeTravelAnim("Pilot_TimeTravel"), languageSeen(currentLanguage)
{
}

void RadioWindow::Reset()
{
    if (IsShowing() || !pending.empty())
        pending.clear();
    displayTimer.Stop();
    slideTimer.Stop();
    nativeTimer.Stop();
    briefingShown = false;
    briefingTitleShown = false;
}

bool RadioWindow::TimersRun() const
{
    return (displayTimer.IsRunning() && !displayTimer.finished) || (slideTimer.IsRunning() && !slideTimer.finished);
}

bool RadioWindow::IsBusy() const { return TimersRun() || briefingShown; }

bool RadioWindow::IsShowing() const { return IsBusy() && !current.text.empty(); }

float RadioWindow::GetReadTime(const VoicePopup& popup) const
{
    const float t = 1.0f + 0.03f * static_cast<float>(GetDialogText(popup.text).size());
    return std::min(t, readTimeCap);
}

void RadioWindow::PlayVoice()
{
    if (current.speaker)
        if (std::shared_ptr<Pilot> pilot = current.speaker->GetPilot())
            if (!pilot->GetVoice().empty())
                PlaySound(pilot->GetVoice());
    PlaySound("/ui/battle/radio_window_in");
}

void RadioWindow::Begin(const VoicePopup& popup, bool slide)
{
    current = popup;
    if (current.text.empty())
        return;
    PlayVoice();
    Log("Radio window: %s\n", current.text.c_str());
    const float read = GetReadTime(current);
    const float n = current.nativeText != current.text ? read : 0.0f;
    displayTimer.duration = current.timetravel ? n + 4.0f : 1.5f * read + n;
    displayTimer.Start(0.0f);
    nativeTimer.duration = n;
    nativeTimer.Start(0.0f);
    if (slide)
        slideTimer.Start(0.0f);
    timeTravelStarted = false;
    briefingShown = false;
    briefingTitleShown = false;
}

namespace {
// The current CEO's face. Between islands (the world view, where a continued run can start the
// training battle) there is no corporation: the line is shown without a face rather than with the
// picture of "portraits/", which does not exist.
std::string CeoPortrait(const Corporation& corp)
{
    return corp.ceo_image.empty() ? std::string() : "portraits/" + corp.ceo_image;
}
}  // namespace

void RadioWindow::StartNext()
{
    if (pending.empty())
        return;
    VoicePopup next = pending.front();
    pending.erase(pending.begin());
    Begin(next, true);
}

void RadioWindow::ShowBriefing(const std::string& textId)
{
    const Corporation corp = GetCurrentCorporation();
    current = VoicePopup();
    current.portrait = CeoPortrait(corp);
    current.nativeLanguage = 0;
    current.nativeText = current.text = GetDialogText(textId);
    PlaySound("/ui/battle/radio_window_in");
    Log("Radio window: briefing %s\n", textId.c_str());
    briefingShown = true;
    briefingTitleShown = false;
    slideTimer.Start(0.0f);
    displayTimer.duration = 1.5f * GetReadTime(current);
    displayTimer.Start(0.0f);
    nativeTimer.duration = 0.1f;
    nativeTimer.Start(0.0f);
    leftSide = true;
}

void RadioWindow::ShowObjectiveBriefing(const std::string& textId, int x, int y)
{
    ShowBriefing(textId);
    current.position = Point(x, y);
    briefingTitleShown = true;
    leftSide = GetTextLanguage() != kArabic;
}

void RadioWindow::ShowOfficeLine(const std::string& textId)
{
    ShowBriefing(textId);
    leftSide = false;
}

void RadioWindow::AddLine(const std::string& textId, const std::string& portrait, int x, int y, int radioX,
                          int radioY, const std::string& speakerName)
{
    VoicePopup popup;
    popup.nativeText = popup.text = GetDialogText(textId);
    popup.portrait = portrait;
    popup.position = Point(x, y);
    popup.radioPosition = Point(radioX, radioY);
    popup.speakerName = speakerName;
    pending.push_back(popup);
}

void RadioWindow::Update()
{
    if (currentLanguage != languageSeen) {
        Reset();
        ClearVoicePopupQueue();
        languageSeen = currentLanguage;
    }
    if (GetSetting("hidebarks", 0) == 1) {
        MarkSpeaker(-1);
        return;
    }
    std::vector<VoicePopup>& queue = GetVoicePopupQueue();
    if (ignoreBarks) {
        queue.clear();
    } else {
        std::vector<VoicePopup> taken;
        taken.swap(queue);
        for (VoicePopup& popup : taken) {
            if (!owner || popup.pawn == -1)
                continue;
            Pawn* unit = popup.pawn < 1000 ? owner->GetPawn(popup.pawn) : nullptr;
            if (unit) {
                popup.speaker = unit;
                if (std::shared_ptr<Pilot> pilot = unit->GetPilot())
                    popup.portrait = pilot->GetPortraitImage();
                popup.speakerName = unit->GetPilotName(2);
            } else if (popup.pawn >= 2000) {
                const Corporation corp = GetCurrentCorporation();
                if (!corp.ceo_name.empty())
                    popup.speakerName = WrapPilotName(owner->HolderLua(), 2, 10, 105, GetText(corp.ceo_name));
                popup.portrait = CeoPortrait(corp);
            }
            pending.push_back(popup);
        }
    }
    if (TimersRun() || briefingShown) {
        slideTimer.Update();
        const bool slidIn = !slideTimer.reverse && (!slideTimer.IsRunning() || slideTimer.finished);
        if (slidIn) {
            const bool wasRunning = displayTimer.IsRunning();
            displayTimer.Update();
            nativeTimer.Update();
            if (current.timetravel && displayTimer.duration - displayTimer.time < 0.8f) {
                if (!timeTravelStarted) {
                    timeTravelStarted = true;
                    const bool lastHealth = current.speaker && current.speaker->IsAtLastHealth();
                    timeTravelAnim = Animation(lastHealth ? "Pilot_TimeTravelDamaged" : "Pilot_TimeTravel");
                    timeTravelAnim.Restart();
                }
                timeTravelAnim.Update();
            }
            if (wasRunning && !displayTimer.IsRunning() && !briefingShown) {
                if (chainLines && !pending.empty() && pending.front().portrait == current.portrait) {
                    VoicePopup next = pending.front();
                    pending.erase(pending.begin());
                    Begin(next, false);
                } else {
                    displayTimer.Stop();
                    nativeTimer.Stop();
                    slideTimer.StartReverse();
                    PlaySound("/ui/battle/radio_window_out");
                }
            }
        } else {
            timeTravelStarted = false;
        }
    }
    if (!TimersRun() && !briefingShown)
        StartNext();
    MarkSpeaker(IsBusy() && !briefingShown ? current.pawn : -1);
    // The radio set beside a line plays once a frame here, not where it is drawn: a window drawn
    // twice in a frame (once into a kept picture of the screen) played it at double pace.
    if (IsBusy() && !current.text.empty() && current.radioPosition.x > 0)
        radioAnim.Update();
}

void RadioWindow::MarkSpeaker(int id)
{
    // The unit is looked up by id each frame: a speaker may die and leave the board mid-line.
    Pawn* old = owner && markedSpeaker >= 0 ? owner->GetPawn(markedSpeaker) : nullptr;
    Pawn* now = owner && id >= 0 && id < 1000 ? owner->GetPawn(id) : nullptr;
    if (old && old != now)
        old->look.bRadio = false;
    markedSpeaker = now ? id : -1;
    if (!now)
        return;
    now->look.bRadio = true;
    // The highlight (the unit's outline colour while on a board) is set anew every frame: the
    // unit's own update turns it back to white first.
    now->SetTint(GL_Color(255, 255, 50, 1.0f));
}

std::pair<std::string, std::string> RadioWindow::GetShownText() const
{
    if (current.nativeText == current.text)
        return {std::string(), current.nativeText};
    const float p = nativeTimer.duration > 0.0f ? nativeTimer.GetProgress() : 1.0f;
    const size_t n = static_cast<size_t>(p * static_cast<float>(Utf8ToUtf32(current.text).size()));
    const size_t m = static_cast<size_t>(p * static_cast<float>(Utf8ToUtf32(current.nativeText).size()));
    return {Head(current.text, n), Tail(current.nativeText, m)};
}

void RadioWindow::Render()
{
    shownRect = Rect2D(-1, -1, 0, 0);
    if (!IsBusy() || current.text.empty())
        return;
    const int language = GetTextLanguage();
    int width;
    if (briefingShown)
        width = 660 + 40 * FontControl::GetFontStyleSizeOffset(language, "CeoBriefing");
    else {
        width = (owner ? owner->GetVoiceBoxWidth(current.pawn) : kBarkWidth) +
                20 * FontControl::GetFontStyleSizeOffset(language, "PilotBarks");
    }
    if (widthOverride > 0)
        width = widthOverride;
    const int font =
        FontControl::GetFontStyle(current.nativeLanguage, briefingShown ? "CeoBriefing" : "PilotBarks");
    Point at = current.position;
    if (at == Point(0, 0) && owner)
        at = owner->GetVoicePortrait(current.pawn);
    if (centred)
        at.x += (leftSide ? 1 : -1) * (width / 2 + 61);
    // A line with no face to show (the CEO's between islands, such as the training's closing
    // line) gets no empty portrait frame: a box opening to the right takes the frame's place.
    const bool speakerFace = current.speaker && current.speaker->GetPilot();
    const bool faceless = !speakerFace && current.portrait.empty() && !timeTravelStarted;
    // A window that would open past the screen's right edge (an Arabic objective briefing beside
    // the objective box at the right) opens to the left of its point instead.
    const bool left = leftSide || at.x + 120 + width > ScreenSizeX();
    if (left && (leftBound > 0 || !keepClearOf.empty())) {
        const int portraitRoom = noPortrait || faceless ? 0 : kPortraitSize + 10;
        const int wanted = width;
        int bound = leftBound;
        // A panel bounds the window when it stands at the window's height; a narrower window
        // wraps into more lines, so the heights are taken again after each narrowing.
        for (int pass = 0; pass < 4; ++pass) {
            width = std::max(kNarrowestWidth, std::min(wanted, at.x - bound - portraitRoom));
            const int h = MeasureSpeechBox(font, width - 30, current.nativeLanguage, 0, 0, current.text).h;
            const int top = std::min(at.y, at.y + 61 - h / 2) - 20;
            const int bottom = std::max(at.y + kPortraitSize, at.y + 61 + h / 2) + 20;
            int next = bound;
            for (const Rect2D& r : keepClearOf)
                if (r.w > 0 && r.h > 0 && r.y < bottom && top < r.y + r.h)
                    next = std::max(next, r.x + r.w + 10);
            if (next == bound)
                break;
            bound = next;
        }
    }
    if (faceless && !left)
        width += 120;
    const GL_Color frame = briefingShown ? COLOR_BLUE_LIGHT : COLOR_WHITE;
    const std::pair<std::string, std::string> shown = GetShownText();
    const Rect2D measured = MeasureSpeechBox(font, width - 30, current.nativeLanguage, 0, 0, current.text);
    const int textX = left ? at.x - width : at.x + (faceless ? 0 : 120);
    const int textY = at.y + 61 - measured.h / 2;

    // Sliding: first a growing line, then the box opens from its point.
    const float slide = slideTimer.IsRunning() ? slideTimer.GetProgress() : 1.0f;
    PushMatrix();
    if (slide < 1.0f) {
        if (slide < 0.5f) {
            const float len = static_cast<float>(kPortraitSize) * slide * 2.0f;
            DrawLine(static_cast<float>(at.x), static_cast<float>(at.y + 61), static_cast<float>(at.x) + (left ? -len : len),
                     static_cast<float>(at.y + 61), 2.0f, frame);
            PopMatrix();
            return;
        }
        const float s = (slide - 0.5f) * 2.0f;
        Translate(static_cast<float>(at.x), static_cast<float>(at.y + 61), 0.0f);
        Scale(1.0f, s, 1.0f);
        Translate(static_cast<float>(-at.x), static_cast<float>(-(at.y + 61)), 0.0f);
    }
    if (!noPortrait && !faceless) {
        int frameW = kPortraitSize;
        int frameH = kPortraitSize;
        std::string name;
        if (!briefingShown && !current.speakerName.empty()) {
            name = current.speakerName;
            frameH = language == kArabic ? 152 : 145;
            frameW = std::max(frameW, static_cast<int>(GetTextSizeForStyle(FontControl::GetFontStyle(language, "TooltipText"), 1000, name).x) + 10);
        }
        const int px = left ? at.x - width - 10 - frameW : at.x;
        DrawRectOutline(px, at.y, frameW, frameH, 2, frame, COLOR_BLUE_DARK);
        shownRect = Rect2D(px, at.y, frameW, frameH);
        std::shared_ptr<Pilot> pilot = current.speaker ? current.speaker->GetPilot() : nullptr;
        if (pilot) {
            // Pilot portraits are drawn at the scale that fills the frame.
            const ImageData* face = ResourceControl::FindImage("img/" + pilot->GetPortraitImage());
            const float scale = face && face->GetWidth() > 0 ? static_cast<float>(kPortraitSize) / face->GetWidth() : 1.0f;
            pilot->DrawAnimatedPortrait(px + (frameW - kPortraitSize) / 2, at.y, std::max(1.0f, std::floor(scale)));
        }
        else if (!current.portrait.empty()) {
            // A small portrait picture (a pilot's or a CEO's face, both made 61 units square) is
            // drawn at the whole scale that fills the frame, as a speaking pilot's is.
            const std::string image = current.portrait + (current.portrait.find('.') == std::string::npos ? ".png" : "");
            const ImageData* face = ResourceControl::FindImage("img/" + image);
            const float scale = face && face->GetWidth() > 0 ? std::floor(static_cast<float>(kPortraitSize) / face->GetWidth()) : 1.0f;
            DrawImageScaled(image, px + (frameW - kPortraitSize) / 2, at.y, COLOR_WHITE, std::max(1.0f, scale));
        }
        if (timeTravelStarted && timeTravelAnim.IsPlaying()) {
            timeTravelAnim.SetPosition(static_cast<float>(px), static_cast<float>(at.y));
            timeTravelAnim.Draw(COLOR_WHITE);
        }
        if (!name.empty())
            DrawTextCentered(FontControl::GetFontStyle(language, "TooltipText"), px + frameW / 2, at.y + kPortraitSize + 3,
                             name, COLOR_WHITE);
    }
    SpeechBoxDesc d;
    d.x = textX;
    d.y = textY;
    d.outline = frame;
    d.languageA = language;
    d.languageB = current.nativeLanguage;
    d.textA = shown.first;
    d.textB = shown.second;
    d.extraWidthA = width - 30 - measured.w;
    if (briefingTitleShown)
        d.title = "Title_CEO_Briefing";
    DrawSpeechBox(font, width - 30, d);
    PopMatrix();
    // The speech box as measured (its frame 7 wider than the wrapped text's room), with the portrait.
    const Rect2D box(textX, textY, width + 7, measured.h);
    if (shownRect.w <= 0) {
        shownRect = box;
    } else {
        const int l = std::min(shownRect.x, box.x), t = std::min(shownRect.y, box.y);
        const int r = std::max(shownRect.x + shownRect.w, box.x + box.w), b = std::max(shownRect.y + shownRect.h, box.y + box.h);
        shownRect = Rect2D(l, t, r - l, b - t);
    }
    if (current.radioPosition.x > 0) {
        radioAnim.SetPosition(static_cast<float>(current.radioPosition.x), static_cast<float>(current.radioPosition.y));
        radioAnim.Draw(COLOR_WHITE);
    }
}
