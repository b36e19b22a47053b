#include "game/hangar/SquadList.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "Utilities/CSurface.h"
#include "Utilities/DrawAttached.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "Utilities/ImageRef.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/InputCodes.h"
#include "game/hud/CounterLabel.h"
#include "engine/core/GameEventBus.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Animation.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/UiSound.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"

const int SquadDisplayOrder[16] = {8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 10};

namespace {
const GL_Color kPale = COLOR_LIT_FRAME;
const GL_Color kPaleRed(255, 100, 100, 1.0f);
const GL_Color kGreen(100, 255, 100, 1.0f);
const ImageRef kCoin("ui/hangar/coin_on.png");
// The name row answers the pointer; the mechs and coins under it only show, inside the card's
// frame (rows stand 100 apart).
const int kCardHitHeight = 40;
const int kCardFrameHeight = 98;
// What opens a locked random or custom squad, written under its name where the coins stand.
const int kLockedWhyWidth = 195;
// The page buttons are small: a square this wide around each takes its clicks.
const int kPageHitSide = 150;
// The room kept between the right page glyph and the screen's edge.
const int kPageGlyphMargin = 4;
// A card's three mechs stand one every 75 units from 50 right of the card's edge, each centred on
// its place and on the card's height. The room of one picture: from 50 in it must end 3 inside the
// card's edge, from 200 in 4 before the label at 250, and it keeps 4 clear of the top and bottom.
const float kMechScale = 2.0f;
const int kMechPitch = 75;
const int kMechRoomW = 92;
const int kMechRoomH = kCardFrameHeight - 8;

// Double size when the picture's frame fits that room, else the largest half step that does: a
// larger frame would cross the card's frame and reach the label.
float CardMechScale(const AnimationDefinition& def)
{
    float scale = kMechScale;
    while (scale > 0.5f && (static_cast<float>(def.frameWidth) * scale > kMechRoomW ||
                            static_cast<float>(def.frameHeight) * scale > kMechRoomH))
        scale -= 0.5f;
    return scale;
}

// A unit type's picture (or a squad mark's) with its frame centred on (cx, cy).
void DrawMechAt(LuaEnv& lua, int palette, int cx, int cy, const std::string& type, const GL_Color& outline)
{
    const bool own = type.find("MechRandom") != std::string::npos || type.find("MechCustom") != std::string::npos;
    const AnimationDefinition def = GetAnimationDefinition(own ? type : Pawn::GetImage(lua, type));
    const float scale = CardMechScale(def);
    Pawn::DrawTypeImage(lua, scale, palette, cx - static_cast<int>(static_cast<float>(def.frameWidth) * scale / 2.0f),
                        cy - static_cast<int>(static_cast<float>(def.frameHeight) * scale / 2.0f), type, outline);
}
}  // namespace

SquadList::SquadList(ActiveLua& env) : lua(&env), achievementsWindow(env)
{
    for (int i = 0; i < 8; ++i)
        cards.emplace_back("hangar_select");
    childWindows = {&achievementsWindow};
}

SquadList::~SquadList() = default;

bool SquadList::IsUnlocked(int squad) const
{
    Profile* profile = GetProfile("");
    return profile && profile->IsSquadUnlocked(squad);
}

FocusWindow* SquadList::OpenChild()
{
    for (FocusWindow* w : childWindows)
        if (w->open)
            return w;
    return nullptr;
}

void SquadList::Open()
{
    FocusWindow::Open();
    chosenSquad = -1;
    touchSlot = -1;
    if (cursor == -1)
        SetCursor(0);
    startingSquads.clear();
    for (int i = 0; i < 16; ++i)
        startingSquads.push_back(CallLuaFunction<std::vector<std::string>>(*lua, "getStartingSquad", i));
    Profile* profile = GetProfile("");
    availableCoins = profile ? profile->GetAvailableCoins() : 0;
}

int SquadList::GetSquadAtSlot(int slot) const
{
    if (slot < 0)
        return -1;
    int entry = page * 8 + slot;
    if (entry >= 16)
        return -1;
    return SquadDisplayOrder[entry];
}

void SquadList::SetCursor(int slot)
{
    if (slot >= 0 && slot < 8)
        cursor = slot;
    for (int i = 0; i < 8; ++i)
        cards[static_cast<size_t>(i)].SetSelected(i == cursor);
}

void SquadList::StepPage(int step)
{
    page += step;
    if (page >= GetPageCount())
        page = 0;
    if (page < 0)
        page = GetPageCount() - 1;
}

void SquadList::SelectSquad()
{
    int slot = -1;
    for (int i = 0; i < 8; ++i)
        if (cards[static_cast<size_t>(i)].IsHighlighted()) {
            slot = i;
            break;
        }
    if (touchSlot != -1)
        slot = touchSlot;
    int squad = GetSquadAtSlot(slot);
    if (squad == -1)
        return;
    Profile* profile = GetProfile("");
    if (IsUnlocked(squad)) {
        chosenSquad = squad;
        Close();
        return;
    }
    if (!profile || availableCoins < GetSquadUnlockCost(squad)) {
        // A silent click on a card the player cannot take told nothing; the card itself says what
        // opens it.
        PlayUiSound("/ui/general/button_invalid");
        return;
    }
    profile->UnlockSquad(squad);
    AddGameEvent(36, 2147483647);
    availableCoins = std::max(0, profile->GetAvailableCoins());
    touchSlot = -1;
    if (IsTouch())
        ResetMousePosition();
}

void SquadList::Key(int action, int key)
{
    if (FocusWindow* child = OpenChild()) {
        child->Key(action, key);
        return;
    }
    if (action != INPUT_PRESSED)
        return;
    if (key == SDLK_RIGHT)
        StepPage(1);
    else if (key == SDLK_LEFT)
        StepPage(-1);
    else if (key == SDLK_ESCAPE || key == SDLK_AC_BACK)
        Close();
}

void SquadList::ControllerButton(int action, int button)
{
    if (FocusWindow* child = OpenChild()) {
        child->ControllerButton(action, button);
        return;
    }
    if (button == 9)
        infoHeld = action == INPUT_PRESSED;
    if (action != INPUT_PRESSED) {
        SetCursor(cursor);
        return;
    }
    int step = 0;
    switch (button) {
    case 20: step = 2; break;
    case 19: step = -2; break;
    case 22: step = cursor % 2 == 0 ? 1 : 0; break;
    case 21: step = cursor % 2 == 1 ? -1 : 0; break;
    case 0: SelectSquad(); break;
    case 1: Close(); break;
    case 3: achievementsWindow.Show(2); break;
    case 17: StepPage(-1); break;
    case 16: StepPage(1); break;
    default: break;
    }
    if (button >= 19 && button <= 22) {
        int next = cursor + step;
        if (next >= 0 && next < 8)
            SetCursor(next);
        return;
    }
    SetCursor(cursor);
}

void SquadList::MouseMove(int x, int y)
{
    if (FocusWindow* child = OpenChild()) {
        child->MouseMove(x, y);
        return;
    }
    pageRightButton.MouseMove(x, y, false);
    pageLeftButton.MouseMove(x, y, false);
    achievementsButton.MouseMove(x, y, false);
    cursor = -1;
    for (int i = 0; i < 8; ++i) {
        TamselButton& card = cards[static_cast<size_t>(i)];
        if (card.hovered)
            cursor = i;
        if (touchSlot != -1 && touchSlot != i)
            card.MouseMove(-1, -1, false);
        else
            card.MouseMove(x, y, false);
    }
    if (touchSlot != -1 && !popupAnim.running)
        confirmButton.MouseMove(x, y, false);
    else
        confirmButton.MouseMove(-1, -1, false);
}

namespace {
// The release leaves a button unhovered until the pointer next moves; the card just clicked is
// hovered again where the pointer stands, so that the choice goes by it.
void RehoverCard(Button& card)
{
    const Point p = GetButtonPointer(card);
    card.MouseMove(p.x, p.y, true);
}
}  // namespace

void SquadList::MouseButton(int action, int button)
{
    if (FocusWindow* child = OpenChild()) {
        child->MouseButton(action, button);
        return;
    }
    // The buttons and the cards act on the release over the one that was pressed; a press beside
    // the window closes it. The pointer is handed on once a frame, and a quick hand reaches a card
    // and presses before the next hand-over: the press would go by where the pointer stood a frame
    // ago (the first click after the list opened was lost so). The buttons learn where it is now.
    if (action == INPUT_PRESSED) {
        const Point now = GetMousePosition();
        MouseMove(now.x, now.y);
    }
    const int card = FeedMouseButtonList(cards, action, button);
    const int hit = FeedMouseButtons({&pageRightButton, &pageLeftButton, &achievementsButton, &confirmButton}, action, button);
    if (button != MOUSE_LEFT)
        return;
    if (action == INPUT_PRESSED) {
        Point m = GetMousePosition();
        bool inWindow = m.x > windowRect.x && m.x < windowRect.x + windowRect.w && m.y > windowRect.y &&
                        m.y < windowRect.y + windowRect.h;
        const bool onButton = pageRightButton.IsHovered() || pageLeftButton.IsHovered() || achievementsButton.IsHovered();
        if (!inWindow && !onButton && !totalsRect.Contains(m.x, m.y) && touchSlot == -1)
            Close();
        return;
    }
    if (action != INPUT_RELEASED)
        return;
    if (hit == 0) {
        StepPage(1);
        return;
    }
    if (hit == 1) {
        StepPage(-1);
        return;
    }
    if (hit == 2) {
        achievementsWindow.Show(2);
        touchSlot = -1;
        return;
    }
    if (IsTouch()) {
        // A tap shows a locked squad's price with a confirm button; an unlocked one is taken.
        if (touchSlot != -1 && hit == 3) {
            SelectSquad();
            return;
        }
        if (card != -1 && IsUnlocked(GetSquadAtSlot(card))) {
            RehoverCard(cards[static_cast<size_t>(card)]);
            SelectSquad();
            return;
        }
        // A locked squad's card is a disabled button, which takes no click: the tap on it, which
        // shows its price, goes by the card under the finger.
        const int tapped = card != -1 ? card : cursor;
        if (touchSlot != tapped) {
            ResetMousePosition();
            popupAnim.Start(0.0f);
        }
        touchSlot = tapped;
        if (touchSlot != -1)
            PlayUiSound("/ui/general/button_confirm");
        else
            ResetMousePosition();
        return;
    }
    if (card != -1) {
        RehoverCard(cards[static_cast<size_t>(card)]);
        SelectSquad();
    }
}

void SquadList::Render()
{
    if (!IsTouch())
        touchSlot = -1;
    popupAnim.Update();
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), COLOR_BLACK);
    Rect2D box = windowBox.GetRect();
    windowRect = Rect2D(box.x, box.y + 25, box.w, box.h - 170);
    const int x = windowRect.x, y = windowRect.y;
    DrawUiWindowTitled(windowRect, GetText("Hangar_Select"));
    if (!IsGamepad()) {
        infoHeld = false;
        SetCursor(-1);
    }
    DrawCoinTab();

    Rect2D cardBox = GetLayoutBox("hangar_select_button_box");
    Point touchCardAt(x + 25, y + 25);
    int bx = x + 25, by = y + 25;
    const GL_Color highlight = IsGamepad() ? COLOR_GOLD : kPale;
    for (int k = 0; k < 8; ++k) {
        TamselButton& card = cards[static_cast<size_t>(k)];
        int s = GetSquadAtSlot(k);
        if (s == -1) {
            card.SetEnabled(false);
            continue;
        }
        card.SetEnabled(true);
        if (!IsGamepad())
            card.SetSelected(false);
        // The card's frame holds its name row, mechs and coins; only the name row is its hit area.
        const Rect2D hit(bx, by, cardBox.w, kCardHitHeight);
        if (k == touchSlot)
            touchCardAt = Point(bx, by);
        if (k != touchSlot) {
            card.hitRect = Rect2D(bx, by, cardBox.w, kCardFrameHeight);
            card.Render();
            DrawSquadCard(card, s, bx, by, hit, highlight);
        }
        card.hitRect = hit;
        if (k % 2 == 0) {
            bx += 475;
        } else {
            bx = x + 25;
            by += 100;
        }
    }

    DrawPageBar();
    if (touchSlot != -1 && GetSquadAtSlot(touchSlot) != -1)
        DrawPurchasePopup(touchCardAt, cardBox);
    DrawTotalsPanel();
    DrawSquadTooltips();
    for (FocusWindow* child : childWindows)
        if (child->open)
            child->Render();
}

// Coins left to spend, in a tab above the window's top right.
void SquadList::DrawCoinTab()
{
    const int x = windowRect.x, y = windowRect.y, w = windowRect.w;
    int d = availableCoins >= 10 ? 25 : 0;
    if (availableCoins < 0)
        d = availableCoins <= -10 ? 50 : 10;
    // A right-to-left title tab stands at the window's top right: the coin box then takes the top
    // left, its slant on its right, so that neither covers the other.
    const bool mirrored = IsRightToLeftLanguage(GetTextLanguage());
    // The count ends 4 before the coin, whatever its width (a minus sign, another script's digits):
    // it may lean over the slant on the left, and the box grows when even that is too little.
    const std::string coinsText = std::to_string(availableCoins);
    const int countW = 2 * static_cast<int>(std::ceil(GetTextSizeForStyle(FONT_FIXED_TITLE, kNoWrap, coinsText).x));
    const int countLeftmost = mirrored ? 4 : -28;
    int countX = d + 33 - 4 - countW;
    if (countX < countLeftmost) {
        d += countLeftmost - countX;
        countX = countLeftmost;
    }
    const int boxX = mirrored ? x + 8 : x + w - d - 100;
    PushMatrix();
    Translate(static_cast<float>(boxX), static_cast<float>(y - 63), 0.0f);
    {
        // The tab stands on the title strip and covers its end, as the title's own tab does: one
        // piece with its slant, belonging to the strip.
        ScopedDrawAttached onStrip;
        DrawRect(0.0f, 0.0f, static_cast<float>(d + 100), 65.0f, COLOR_BLUE_LIGHT);
        if (mirrored) {
            const float e = static_cast<float>(d + 100);
            DrawTriangle(e, 0.0f, e, 32.0f, e + 32.0f, 32.0f, COLOR_BLUE_LIGHT.Normalize());
            DrawRect(e, 32.0f, 32.0f, 33.0f, COLOR_BLUE_LIGHT);
        } else {
            DrawTriangle(0.0f, 0.0f, 0.0f, 32.0f, -32.0f, 32.0f, COLOR_BLUE_LIGHT.Normalize());
            DrawRect(-32.0f, 32.0f, 32.0f, 33.0f, COLOR_BLUE_LIGHT);
        }
    }
    DrawImageScaled("ui/hangar/coin_on.png", d + 33, 0, COLOR_WHITE, 2.0f);
    PushMatrix();
    Scale(2.0f, 2.0f, 1.0f);
    DrawText(FONT_FIXED_TITLE, static_cast<float>(countX) / 2.0f, 4.0f, coinsText, COLOR_WHITE);
    PopMatrix();
    PopMatrix();
    // The label stands beside the coin tab's slant, away from the title.
    if (mirrored)
        DrawText(FONT_SMALL, boxX + d + 100 + 40, y - 30, GetText("Hangar_Coins"), COLOR_WHITE);
    else
        DrawTextRight(FONT_SMALL, boxX - 40, y - 30, GetText("Hangar_Coins"), COLOR_WHITE);
}

// One squad card's mechs, unlock cost, name (or what opens it) and coins; the card's frame is drawn.
void SquadList::DrawSquadCard(TamselButton& card, int s, int bx, int by, const Rect2D& hit, const GL_Color& highlight)
{
    const int g = bx + 50;
    bool lit = card.IsHighlighted();
    bool unlocked = IsUnlocked(s);
    GL_Color outline = lit ? highlight : COLOR_BLUE_LIGHT;
    const std::vector<std::string>& list = startingSquads.size() > static_cast<size_t>(s)
                                               ? startingSquads[static_cast<size_t>(s)]
                                               : std::vector<std::string>();
    // The random and custom squads open with the first other squad bought. Until then they
    // are drawn locked like any other, with what opens them under their name: drawn as
    // available, a click on them did nothing and only a tooltip said why.
    const bool pickLocked = (s == 8 || s == 9) && !unlocked;
    if (s == 8 || s == 9) {
        for (int i = 0; i < 3; ++i) {
            const std::string mark = (s == 8 ? "MechRandom" : "MechCustom") + std::to_string(i + 1);
            DrawMechAt(*lua, 0, g + kMechPitch * i, by + kCardFrameHeight / 2, mark,
                       pickLocked && lit && !IsTouch() ? COLOR_BLACK : outline);
            if (pickLocked) {
                PushColor(COLOR_BLACK);
                DrawMechAt(*lua, 0, g + kMechPitch * i, by + kCardFrameHeight / 2, mark, COLOR_NONE);
                PopColor();
            }
        }
    } else if (unlocked || s != 10) {
        for (int i = 0; i < 3; ++i) {
            if (list.size() <= static_cast<size_t>(i + 1))
                continue;
            const std::string& type = list[static_cast<size_t>(i + 1)];
            DrawMechAt(*lua, -1, g + kMechPitch * i, by + kCardFrameHeight / 2, type,
                       !unlocked && lit && !IsTouch() ? COLOR_BLACK : outline);
            if (!unlocked) {
                PushColor(COLOR_BLACK);
                DrawMechAt(*lua, -1, g + kMechPitch * i, by + kCardFrameHeight / 2, type, COLOR_NONE);
                PopColor();
            }
        }
    }
    int cost = GetSquadUnlockCost(s);
    if (!unlocked && s != 8 && s != 9 && cost >= 1)
        DrawCounterLabel(cost, kCoin, Point(g + 361 - (cost > 10 ? 10 : 0), by + 20), COLOR_WHITE);
    int nameStyle = FontControl::GetFontStyle(currentLanguage, "HangarNames");
    if (!unlocked && s != 8 && s != 9 && lit && !IsTouch()) {
        DrawRect(static_cast<float>(hit.x), static_cast<float>(hit.y), static_cast<float>(hit.w),
                 static_cast<float>(hit.h), GL_Color(0, 0, 0, 0.5f));
        bool afford = availableCoins >= cost;
        std::string text = afford ? GetText(IsGamepad() ? "Hangar_Buy_Gamepad" : "Hangar_Buy")
                                  : GetText("Hangar_Achievements");
        DrawTextCentered(nameStyle, g + 175, by + 13, text, afford ? kGreen : kPaleRed);
    } else {
        std::string label;
        if (s == 8)
            label = GetText("Hangar_Randomized");
        else if (s == 9)
            label = GetText("Hangar_Customized");
        else if (!unlocked)
            label = GetText(s == 10 ? "TipTitle_Secret" : "Hangar_Locked");
        else if (!list.empty())
            label = IsText(list[0]) ? GetText(list[0]) : list[0];
        int lx = g + 200 - (s == 7 ? 7 : 0) - (!unlocked && s == 10 ? 135 : 0);
        int maxW = (unlocked || s == 8 || s == 9) ? 195 : (s == 10 ? 250 : 135);
        int font = nameStyle;
        if (GetTextSizeForStyle(font, kNoWrap, label).x > maxW)
            font = FONT_BOLD;
        if (GetTextSizeForStyle(font, kNoWrap, label).x > maxW) {
            PushMatrix();
            Translate(static_cast<float>(lx), static_cast<float>(by + 5), 0.0f);
            Scale(0.8f, 0.8f, 1.0f);
            DrawTextColumn(font, 0.0f, 0.0f, static_cast<int>(maxW / 0.8f), GetTextSpacing(), label, COLOR_WHITE);
            PopMatrix();
        } else {
            DrawText(font, lx, by + 13, label, COLOR_WHITE);
        }
    }
    if (unlocked) {
        DrawSquadCoins(s, g + 210, by + 50);
    } else if (pickLocked) {
        const std::string why = GetText("Squad_List_Purchase_Custom");
        DrawTextColumn(FONT_SMALL, static_cast<float>(g + 200), static_cast<float>(by + 50), kLockedWhyWidth,
                       GetTextSpacing(), why, kPaleRed);
    }
}

void SquadList::DrawPageBar()
{
    const int x = windowRect.x, y = windowRect.y, w = windowRect.w, h = windowRect.h;
    // Page bar.
    std::string pageText = GetText("Upgrade_Page", std::to_string(page + 1), std::to_string(GetPageCount()));
    int pw = static_cast<int>(GetTextSizeForStyle(FONT_TITLE, kNoWrap, GetText("Upgrade_Page", "10", "10")).x);
    pageLeftButton.SetEnabled(true);
    pageRightButton.SetEnabled(true);
    // The last frame widened the hit areas; the buttons are laid out and drawn at their own size.
    RestorePageButton(pageLeftButton, pageLeftDrawn);
    RestorePageButton(pageRightButton, pageRightDrawn);
    Point rs = pageRightButton.GetSize();
    Point ls = pageLeftButton.GetSize();
    // By controller the right trigger's glyph hangs half its width past the button's right end: on
    // a screen hardly wider than the window it would be cut at the screen's edge, so the bar moves
    // left by what the glyph needs.
    int rightX = x + w - rs.x;
    if (IsGamepad())
        if (ImageData* rt = GetGamepadGlyph(16))
            rightX = std::min(rightX, ScreenSizeX() - kPageGlyphMargin - rs.x - (rt->GetWidth() + 1) / 2);
    pageRightButton.SetPosition(rightX, y + h + 20);
    Point rp = pageRightButton.GetPosition();
    pageLeftButton.SetPosition(rp.x - (pw + 24 + ls.x), rp.y);
    Point lp = pageLeftButton.GetPosition();
    DrawTextCentered(FONT_TITLE, lp.x + ls.x + 12 + pw / 2, lp.y + 25, pageText, COLOR_WHITE);
    pageLeftButton.Render();
    pageRightButton.Render();
    const Rect2D leftDrawn(lp.x, lp.y, ls.x, ls.y), rightDrawn(rp.x, rp.y, rs.x, rs.y);
    if (IsGamepad()) {
        // The triggers turn the pages: without their glyphs a controller never finds page 1.
        if (ImageData* lt = GetGamepadGlyph(17))
            lt->Render(leftDrawn.x - lt->GetWidth() / 2, leftDrawn.y + leftDrawn.h - lt->GetHeight() / 2, false, COLOR_WHITE);
        if (ImageData* rt = GetGamepadGlyph(16))
            rt->Render(rightDrawn.x + rightDrawn.w - rt->GetWidth() / 2, rightDrawn.y + rightDrawn.h - rt->GetHeight() / 2,
                       false, COLOR_WHITE);
    }
    pageLeftDrawn = leftDrawn;
    pageRightDrawn = rightDrawn;
    WidenPageButton(pageLeftButton, leftDrawn, -10);
    WidenPageButton(pageRightButton, rightDrawn, 10);
}

// Coins earned of the seventy, and the achievements button.
void SquadList::DrawTotalsPanel()
{
    const int x = windowRect.x, y = windowRect.y, w = windowRect.w, h = windowRect.h;
    std::string label = GetText("Hangar_Total_Ach");
    int labelFont = GetTextSizeForStyle(FONT_LARGE, kNoWrap, label).x > 225 ? FONT_BOLD : FONT_LARGE;
    int lw = static_cast<int>(GetTextSizeForStyle(labelFont, kNoWrap, label).x);
    Profile* profile = GetProfile("");
    int earned = profile ? profile->GetEarnedCoins() : 0;
    std::string count = currentLanguage == 17 ? "70/" + std::to_string(earned) : std::to_string(earned) + "/70";
    int cw = static_cast<int>(GetTextSizeForStyle(FontControl::GetFontStyle(currentLanguage, "HangarNames"), kNoWrap, count).x);
    const ImageData* coin = ResourceControl::GetImage("ui/hangar/coin_on.png");
    // The coin and the count stand centred over the label: a label shorter than the two (as in
    // Arabic) widens the panel's left part so that the count stays clear of the button.
    // The coin starts at lw/2 - coin width - cw/2 and must stay 5 inside the panel; the count ends
    // 72 + its drawn width further right and must stay 5 short of the button.
    const int drawnCount = static_cast<int>(GetTextSizeForStyle(FONT_FIXED_TITLE, kNoWrap, count).x);
    lw = std::max({lw, 10 + 2 * coin->GetWidth() + cw, 84 + 2 * drawnCount - 2 * coin->GetWidth() - cw});
    int achW = std::max(300, achievementsButton.GetPreferredWidth());
    int panelW = lw + 40 + (IsGamepad() ? 0 : achW);
    totalsRect = Rect2D(x, y + h + 15, panelW, 90);
    DrawRectOutline(totalsRect.x, totalsRect.y, totalsRect.w, totalsRect.h, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    int coinX = totalsRect.x + lw / 2 - coin->GetWidth() - cw / 2;
    DrawImageScaled("ui/hangar/coin_on.png", coinX, totalsRect.y - 2, COLOR_WHITE, 2.0f);
    DrawText(FONT_FIXED_TITLE, coinX + 72, totalsRect.y + 18, count, COLOR_WHITE);
    DrawText(labelFont, totalsRect.x + 22, totalsRect.y + 62, label, COLOR_WHITE);
    if (!IsGamepad()) {
        achievementsButton.hitRect = Rect2D(totalsRect.x + panelW - achW - 5, totalsRect.y + 5, achW, 80);
        achievementsButton.SetFont(FontControl::GetFontStyle(currentLanguage, "HangarNames"));
        achievementsButton.Render();
    }
    if (IsGamepad()) {
        GamepadHintList hints;
        hints.Add(3, GetText("Gamepad_View_Achievements"));
        const int at = GetSquadAtSlot(cursor);
        if (at != -1 && IsUnlocked(at))
            hints.Add(0, GetText("Gamepad_Select_Squad"));
        else if (at != -1 && availableCoins >= GetSquadUnlockCost(at))
            hints.Add(0, GetText("Gamepad_Buy_Squad"));
        hints.Add(9, GetText("Gamepad_Info"));
        hints.Add(1, GetText("Gamepad_Cancel"));
        DrawGamepadHints(true, FONT_LARGE, hints, x + w / 2, y + h + 130);
    }
}

void SquadList::DrawSquadTooltips()
{
    for (int k = 0; k < 8; ++k) {
        TamselButton& card = cards[static_cast<size_t>(k)];
        int s = GetSquadAtSlot(k);
        if (s == -1 || !card.IsHighlighted() || !card.IsEnabled() || IsTouch())
            continue;
        if (IsGamepad() && !infoHeld)
            continue;
        if (s == 10 && !IsUnlocked(10))
            continue;
        DrawTooltipByKeyBesideRect(card.GetRect(), false, GetSquadPrefix(s));
    }
}

void SquadList::RestorePageButton(Button& button, const Rect2D& drawn)
{
    // Text buttons draw their hit area as their frame: give them back their drawn size.
    if (drawn.w > 0 && !button.HasImages())
        button.hitRect = drawn;
}

void SquadList::WidenPageButton(Button& button, const Rect2D& drawn, int outward)
{
    const int cx = drawn.x + drawn.w / 2 + outward, cy = drawn.y + drawn.h / 2;
    button.hitRect = Rect2D(cx - kPageHitSide / 2, cy - kPageHitSide / 2, kPageHitSide, kPageHitSide);
}

void SquadList::DrawPurchasePopup(const Point& cardAt, const Rect2D& cardBox)
{
    // The tapped card zooms into a popup in the middle of the screen that names the squad, says
    // how it is unlocked and holds the buy button.
    const int s = GetSquadAtSlot(touchSlot);
    const bool rc = s == 8 || s == 9;
    const int sx = ScreenSizeX(), sy = ScreenSizeY();
    DrawRect(static_cast<float>(windowRect.x), static_cast<float>(windowRect.y), static_cast<float>(windowRect.w),
             static_cast<float>(windowRect.h), GL_Color(0, 0, 0, 0.75f));
    const int cost = GetSquadUnlockCost(s);
    const bool canAfford = availableCoins >= cost;
    const std::string purchase =
        GetText(rc ? "Squad_List_Purchase_Custom" : canAfford ? "Squad_List_Purchase_Touch" : "Squad_List_Purchase_Locked");
    const int w0 = (rc ? 40 : 120) + static_cast<int>(GetTextSizeForStyle(FONT_LARGE, kNoWrap, purchase).x);
    const int confirmStyle = FontControl::GetFontStyle(currentLanguage, "HangarConfirm");
    const int wrap = std::max(385, w0);
    const std::string tip = GetText("TipText_" + GetSquadPrefix(s));
    const TextSize tipSize = GetTextSizeForStyle(confirmStyle, wrap, tip);
    const int tipW = static_cast<int>(tipSize.x), tipH = static_cast<int>(tipSize.y);
    const int pw = std::max(tipW, w0) + 40;
    const int ph = tipH + (rc ? 180 : 260);
    const int px = sx / 2 - pw / 2, py = sy / 2 - ph / 2;
    const bool zooming = popupAnim.IsRunning() && !popupAnim.finished;
    const float p = zooming ? std::clamp(popupAnim.GetProgress(), 0.0f, 1.0f) : 1.0f;
    auto lerp = [p](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * p)); };
    const Rect2D shown(lerp(cardAt.x, px), lerp(cardAt.y, py), lerp(cardBox.w, pw), lerp(cardBox.h, ph));
    TamselButton& card = cards[static_cast<size_t>(touchSlot)];
    card.SetEnabled(false);
    card.hitRect = shown;
    card.Render();
    DrawRectOutline(shown.x, shown.y, shown.w, shown.h, 2, COLOR_BLUE_LIGHT);
    if (!rc && static_cast<size_t>(s) < startingSquads.size()) {
        const std::vector<std::string>& list = startingSquads[static_cast<size_t>(s)];
        for (int i = 0; i < 3; ++i) {
            if (list.size() <= static_cast<size_t>(i + 1))
                continue;
            const int mx = lerp(cardAt.x + 50 + kMechPitch * i, sx / 2 - 75 + kMechPitch * i);
            const int my = lerp(cardAt.y + kCardFrameHeight / 2, py + 118);
            PushColor(COLOR_BLACK);
            DrawMechAt(*lua, -1, mx, my, list[static_cast<size_t>(i + 1)], COLOR_BLUE_LIGHT);
            PopColor();
        }
    }
    if (zooming)
        return;
    const std::string prefix = GetSquadPrefix(s);
    DrawTextCentered(FONT_TITLE, sx / 2, py + 20, GetText("TipTitle_" + prefix), COLOR_WHITE);
    DrawLine(static_cast<float>(sx / 2 - 100), static_cast<float>(py + 65), static_cast<float>(sx / 2 + 100),
             static_cast<float>(py + 65), 2.0f, COLOR_BLUE_LIGHT);
    const int tipTop = py + 65 + (rc ? 25 : 105);
    DrawTextColumn(confirmStyle, static_cast<float>(px + (pw - tipW) / 2), static_cast<float>(tipTop), wrap, GetTextSpacing(), tip,
                   COLOR_WHITE);
    confirmButton.hitRect = Rect2D(sx / 2 - w0 / 2, tipTop + tipH + 20, w0, 50);
    confirmButton.SetEnabled(canAfford && !rc);
    confirmButton.SetText("");
    confirmButton.Render();
    const Rect2D b = confirmButton.hitRect;
    if (rc) {
        DrawTextCentered(FONT_LARGE, b.x + b.w / 2, b.y + 18, purchase, COLOR_WHITE);
    } else {
        DrawCounterLabel(cost, kCoin, Point(b.x + b.w - 50, b.y + 25), COLOR_WHITE);
        DrawText(FONT_LARGE, b.x + 20, b.y + 18, purchase, canAfford ? COLOR_WHITE : kPaleRed);
    }
}
