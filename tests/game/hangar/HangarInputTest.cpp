// The hangar's windows driven as a player drives them: the controller's buttons, the touch screen's
// taps and the mouse, each through the window's own input, then what the window draws in answer.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/profile/ProfileScreenTestSupport.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "game/hangar/AdvancedOptions.h"
#include "game/hangar/Hangar.h"
#include "game/hangar/MechCard.h"
#include "game/profile/OnScreenRename.h"
#include "game/hangar/PhoneRename.h"
#include "game/hangar/SquadList.h"
#include "game/menus/GameMenu.h"
#include "game/profile/AchButton.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/Pilot.h"
#include "support/LogCapture.h"
#include "support/WindowSize.h"

namespace {

using namespace profile_screens;

class HangarInputTest : public ProfileScreenTest {
protected:
    void SetUp() override
    {
        ProfileScreenTest::SetUp();
        ASSERT_TRUE(CreateProfile("Pilot", false));
        GetPawnFactory().Reset();
        SetMouseInputMode();
    }
    void TearDown() override
    {
        SetMouseInputMode();
        GetPawnFactory().Reset();
        ProfileScreenTest::TearDown();
    }
    template <class W>
    void Pad(W& w, int button)
    {
        SetGamepadInputMode();
        w.ControllerButton(1, button);
        w.ControllerButton(2, button);
    }
    // The pointer rests on a point for two frames (hover flags follow the last frame's layout).
    template <class W>
    void Hover(W& w, const Point& p)
    {
        SetMousePosition(p);
        w.MouseMove(p.x, p.y);
        Draw(w);
        w.MouseMove(p.x, p.y);
    }
    template <class W>
    void Click(W& w, const Point& p)
    {
        Hover(w, p);
        w.MouseButton(1, 1);
        w.MouseButton(2, 1);
    }
    // The images of the last frame whose file is the given one (any glyph set).
    std::vector<DrawCall> ImagesNamed(const std::string& file) const
    {
        std::vector<DrawCall> found;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_IMAGE && c.image.size() >= file.size() &&
                c.image.compare(c.image.size() - file.size(), file.size(), file) == 0)
                found.push_back(c);
        return found;
    }
    // The recorder keeps colours as components 0..1.
    static bool Same(const GL_Color& a, int r, int g, int b)
    {
        return std::abs(a.r * 255.0f - static_cast<float>(r)) < 1.0f &&
               std::abs(a.g * 255.0f - static_cast<float>(g)) < 1.0f &&
               std::abs(a.b * 255.0f - static_cast<float>(b)) < 1.0f;
    }
    static void UnlockAll()
    {
        Profile* p = GetProfile("");
        for (int i = 0; i < 16; ++i)
            p->UnlockSquad(i);
    }
    static Point GlyphCentre(const DrawCall& c)
    {
        return Point(static_cast<int>((c.sx + c.ex) / 2.0f), static_cast<int>((c.sy + c.ey) / 2.0f));
    }
};

// ---- squad list ----

// The triggers turn the pages and the d-pad walks the cards; the glyphs of the triggers stand at
// the page buttons' outer bottom corners whenever the controller is in use, so the second page
// can be found.
TEST_F(HangarInputTest, SquadListControllerTurnsPagesWalksCardsAndShowsTheTriggers)
{
    SquadList list{g_ActiveLua};
    list.page = 0;
    list.Open();
    SetGamepadInputMode();
    Draw(list);
    struct Step {
        int button;
        int page;
        int cursor;
    } steps[] = {
        {16, 1, 0}, {16, 0, 0}, {17, 1, 0},  // right trigger, wrapping; left trigger wraps back
        {20, 1, 2}, {22, 1, 3}, {22, 1, 3},  // down; right; right of the right column stays
        {20, 1, 5}, {20, 1, 7}, {20, 1, 7},  // down to the last row and no further
        {21, 1, 6}, {19, 1, 4}, {17, 0, 4},  // the cursor keeps its slot across pages
    };
    for (const Step& s : steps) {
        Pad(list, s.button);
        Draw(list);
        EXPECT_EQ(list.page, s.page) << "button " << s.button;
        EXPECT_EQ(list.cursor, s.cursor) << "button " << s.button;
        EXPECT_TRUE(list.cards[static_cast<size_t>(s.cursor)].IsHighlighted());
        std::vector<DrawCall> lt = ImagesNamed("button_lt.png"), rt = ImagesNamed("button_rt.png");
        ASSERT_EQ(lt.size(), 1u) << "the left trigger's glyph";
        ASSERT_EQ(rt.size(), 1u) << "the right trigger's glyph";
        const Rect2D l = list.pageLeftDrawn, r = list.pageRightDrawn;
        EXPECT_EQ(GlyphCentre(lt[0]), Point(l.x, l.y + l.h)) << "at the left button's bottom-left corner";
        EXPECT_EQ(GlyphCentre(rt[0]), Point(r.x + r.w, r.y + r.h)) << "at the right button's bottom-right corner";
    }
    Pad(list, 1);
    EXPECT_FALSE(list.open) << "B closes";

    list.Open();
    SetMouseInputMode();
    Draw(list);
    EXPECT_TRUE(ImagesNamed("button_lt.png").empty()) << "no controller glyphs for the mouse";
    SetTouchInputMode();
    Draw(list);
    EXPECT_TRUE(ImagesNamed("button_rt.png").empty()) << "nor for a finger";
}

// The page buttons draw at their own small size but take clicks in a 150-wide square around each,
// shifted 10 outwards.
TEST_F(HangarInputTest, SquadListPageButtonsTakeClicksInASquareAroundThem)
{
    SquadList list{g_ActiveLua};
    list.Open();
    Draw(list);
    const Rect2D l = list.pageLeftDrawn, r = list.pageRightDrawn;
    ASSERT_GT(l.w, 0);
    ASSERT_LT(l.w, 150) << "the drawn button is smaller than its hit square";
    const Point lc(l.x + l.w / 2, l.y + l.h / 2), rc(r.x + r.w / 2, r.y + r.h / 2);
    struct Case {
        const char* where;
        Point at;
        int page;  // after the click, from page 0
    } cases[] = {
        {"left button", lc, 1},
        {"left of the left button, inside its square", Point(lc.x - 84, lc.y), 1},
        {"under the left button, inside its square", Point(lc.x, lc.y + 70), 1},
        {"left of the left square", Point(lc.x - 90, lc.y), 0},
        {"right button", rc, 1},
        {"right of the right button, inside its square", Point(rc.x + 84, rc.y), 1},
        {"above the right button, inside its square", Point(rc.x + 30, rc.y - 70), 1},
        {"right of the right square", Point(rc.x + 90, rc.y), 0},
    };
    for (const Case& c : cases) {
        list.page = 0;
        list.Open();
        Draw(list);
        Click(list, c.at);
        EXPECT_EQ(list.page, c.page) << c.where;
        Draw(list);
        EXPECT_EQ(list.pageLeftDrawn, l) << "the buttons keep their place and size";
        EXPECT_EQ(list.pageRightDrawn, r);
    }
    // The frames drawn are the buttons' own.
    Draw(list);
    int frames = 0;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_RECT && ((c.x == l.x + 2 && c.w == l.w - 4) || (c.x == r.x + 2 && c.w == r.w - 4)))
            ++frames;
    EXPECT_EQ(frames, 2);
}

// A card's three mechs are drawn large (double size when they fit), 75 apart, inside the card's
// frame; only the card's name row answers the pointer.
TEST_F(HangarInputTest, SquadListCardsShowLargeMechsAndAnswerOnTheirNameRow)
{
    SquadList list{g_ActiveLua};
    list.page = 0;
    list.Open();
    Draw(list);
    const int slot = 2;  // squad 0, unlocked
    ASSERT_EQ(list.GetSquadAtSlot(slot), 0);
    const Rect2D hit = list.cards[slot].GetRect();
    EXPECT_EQ(hit.h, 40);
    // The mechs' outlines are drawn just before the mechs, and only mechs have outlines here.
    std::vector<DrawCall> mechs;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_IMAGE && c.image.find("#outline") != std::string::npos && c.sx >= hit.x &&
            c.sx < hit.x + hit.w && c.sy >= hit.y - 60 && c.sy < hit.y + 90)
            mechs.push_back(c);
    ASSERT_EQ(mechs.size(), 3u);
    // The same unit type drawn at scale 1 for comparison.
    const std::string type = list.startingSquads[0][1];
    DrawRecorder single;
    StartDrawRecording(&single);
    Pawn::DrawTypeImage(g_ActiveLua, 1.0f, -1, 0, 0, type, GL_Color(255, 255, 255, 1.0f));
    StopDrawRecording();
    const DrawCall* one = nullptr;
    for (const DrawCall& c : single.calls)
        if (c.image.find("#outline") != std::string::npos)
            one = &c;
    ASSERT_NE(one, nullptr);
    // Double size when the picture fits the card, else smaller (the sample's pictures need that),
    // never below their own size.
    const float scale = (mechs[0].ex - mechs[0].sx) / (one->ex - one->sx);
    EXPECT_LE(scale, 2.01f) << "at most double size";
    EXPECT_GE(scale, 0.99f) << "no smaller than the picture itself";
    EXPECT_NEAR(mechs[1].sx - mechs[0].sx, 75.0f, 1.0f);
    EXPECT_NEAR(mechs[2].sx - mechs[1].sx, 75.0f, 1.0f);
    // Inside the card, left of its name and coins (50 + 200 from its edge); the pictures' empty
    // margins may pass the frame by a few units, never into the next row's name row.
    for (const DrawCall& m : mechs) {
        EXPECT_GE(m.sx, hit.x) << "inside the card's frame";
        EXPECT_LE(m.ex, hit.x + 250) << "clear of the name and the coins";
        EXPECT_GE(m.sy, hit.y - 10);
        EXPECT_LE(m.ey, hit.y + 110);
    }
    // The pointer on the mechs, under the name row, lights nothing; on the name row it lights the card.
    Hover(list, Point(hit.x + 60, hit.y + 60));
    Draw(list);
    EXPECT_FALSE(list.cards[slot].IsHighlighted());
    Hover(list, Point(hit.x + 60, hit.y + 20));
    Draw(list);
    EXPECT_TRUE(list.cards[slot].IsHighlighted());
    EXPECT_EQ(list.cursor, slot);
}

// The pointer that reaches a card and clicks before the next frame's pointer update (a quick hand,
// or the first click after the list opened under a pointer resting elsewhere) picks that card.
TEST_F(HangarInputTest, SquadListClickLandsWhereThePointerStandsNow)
{
    SquadList list{g_ActiveLua};
    list.page = 0;
    list.Open();
    Draw(list);
    Hover(list, Point(list.windowRect.x + list.windowRect.w / 2, list.windowRect.y + list.windowRect.h + 60));
    const Rect2D card = list.cards[2].GetRect();
    SetMousePosition(Point(card.x + 30, card.y + 20));
    list.MouseButton(1, 1);
    list.MouseButton(2, 1);
    EXPECT_EQ(list.chosenSquad, list.GetSquadAtSlot(2));
}

// Taps: an unlocked card picks at once; a locked one opens its popup, a second tap on it keeps
// it, a tap on an empty place of the window closes it; a tap outside everything closes the list.
TEST_F(HangarInputTest, SquadListTouchTaps)
{
    SquadList list{g_ActiveLua};
    list.page = 0;
    struct Tap {
        int slot;  // -1 an empty place inside the window, -2 outside the window
        int touchSlot;
        int chosen;
        bool open;
    };
    const std::vector<std::vector<Tap>> runs = {
        {{2, -1, 0, false}},
        {{3, 3, -1, true}, {3, 3, -1, true}, {-1, -1, -1, true}},
        {{4, 4, -1, true}, {-2, -1, -1, true}},  // a tap outside only closes the popup
        {{-2, -1, -1, false}},
    };
    for (const std::vector<Tap>& run : runs) {
        SetTouchInputMode();
        list.Open();
        Draw(list);
        for (const Tap& t : run) {
            Point at;
            if (t.slot >= 0) {
                const Rect2D card = list.cards[static_cast<size_t>(t.slot)].GetRect();
                at = Point(card.x + 30, card.y + 20);
            } else if (t.slot == -1) {
                at = Point(list.windowRect.x + 10, list.windowRect.y + list.windowRect.h - 10);
            } else {
                at = Point(3, 3);
            }
            Click(list, at);
            for (int frame = 0; frame < 30 && list.popupAnim.IsRunning() && !list.popupAnim.finished; ++frame)
                Draw(list);
            EXPECT_EQ(list.touchSlot, t.touchSlot) << "tap on " << t.slot;
            EXPECT_EQ(list.chosenSquad, t.chosen) << "tap on " << t.slot;
            EXPECT_EQ(list.open, t.open) << "tap on " << t.slot;
        }
    }
}

// In English and in Arabic (whose title tab stands at the top right) the coin box stays clear of
// the title, and the earned count clear of the achievements button; no texts overlap.
TEST_F(HangarInputTest, SquadListHeaderAndTotalsKeepApartInEnglishAndArabic)
{
    auto intersects = [](float ax, float ay, float aw, float ah, const Rect2D& b) {
        return ax < b.x + b.w && b.x < ax + aw && ay < b.y + b.h && b.y < ay + ah;
    };
    for (int language : {1, 17}) {
        SetLanguage(language);
        SquadList list{g_ActiveLua};
        list.Open();
        Draw(list);
        Draw(list);
        const DrawCall* title = FindText(GetText("Hangar_Select"));
        ASSERT_NE(title, nullptr) << language;
        const Rect2D titleBox(static_cast<int>(title->bx), static_cast<int>(title->by), static_cast<int>(title->w),
                              static_cast<int>(title->h));
        // The coin box: frame-blue rectangles above the window's top edge, 65 high.
        int boxes = 0;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_RECT && c.h == 65.0f && Same(c.colour, 73, 92, 121)) {
                ++boxes;
                EXPECT_FALSE(intersects(c.sx, c.sy, c.ex - c.sx, c.ey - c.sy, titleBox))
                    << language << ": the coin box covers the title";
            }
        EXPECT_EQ(boxes, 1) << language;
        const DrawCall* label = FindText(GetText("Hangar_Coins"));
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(intersects(label->bx, label->by, label->w, label->h, titleBox)) << language;
        const std::string count = language == 17 ? "70/0" : "0/70";
        const DrawCall* shown = FindText(count);
        ASSERT_NE(shown, nullptr) << language;
        const Rect2D ach = list.achievementsButton.GetRect();
        EXPECT_FALSE(intersects(shown->bx, shown->by, shown->w, shown->h, ach))
            << language << ": the count under the achievements button";
        EXPECT_GE(shown->bx, list.totalsRect.x) << language << ": the count inside its panel";
        for (const LayoutFault& f : rec.LayoutFaults())
            EXPECT_NE(f.what, "texts overlap") << language << ": " << f.detail;
    }
    SetLanguage(1);
}

// Every card's mech pictures (silhouettes and outlines too) stand inside the card's frame and end
// before its label, on both pages, for locked and for unlocked squads.
TEST_F(HangarInputTest, SquadListMechPicturesStayInsideTheirCardsAndClearOfTheLabels)
{
    for (bool unlocked : {false, true}) {
        if (unlocked)
            UnlockAll();
        for (int page : {0, 1}) {
            SCOPED_TRACE(std::string(unlocked ? "unlocked" : "locked") + ", page " + std::to_string(page));
            SquadList list{g_ActiveLua};
            list.page = page;
            list.Open();
            Draw(list);
            Draw(list);
            // Each card's frame: the tallest rectangle drawn at the corner of its hit row.
            std::vector<Rect2D> frames;
            for (const TamselButton& card : list.cards) {
                const Rect2D hit = card.hitRect;
                float tallest = 0.0f;
                for (const DrawCall& c : rec.calls)
                    if ((c.kind == DRAWCALL_OUTLINE || c.kind == DRAWCALL_RECT || c.kind == DRAWCALL_IMAGE) &&
                        std::abs(c.sx - static_cast<float>(hit.x)) < 1.0f && std::abs(c.sy - static_cast<float>(hit.y)) < 1.0f &&
                        c.ex - c.sx > 200.0f)
                        tallest = std::max(tallest, c.ey - c.sy);
                ASSERT_GT(tallest, 60.0f) << "no frame drawn for a card at " << hit.x << ", " << hit.y;
                frames.emplace_back(hit.x, hit.y, hit.w, static_cast<int>(tallest));
            }
            int pictures = 0;
            for (const DrawCall& c : rec.calls) {
                if (c.kind != DRAWCALL_IMAGE || c.image.find("units/player/") == std::string::npos)
                    continue;
                ++pictures;
                const float cx = (c.sx + c.ex) / 2.0f, cy = (c.sy + c.ey) / 2.0f;
                const Rect2D* frame = nullptr;
                for (const Rect2D& f : frames)
                    if (cx > f.x && cx < f.x + f.w && cy > f.y && cy < f.y + f.h)
                        frame = &f;
                ASSERT_NE(frame, nullptr) << c.image << " stands in no card";
                const float fx = static_cast<float>(frame->x), fy = static_cast<float>(frame->y);
                EXPECT_GE(c.sx, fx + 2.0f) << c.image << " crosses its card's left edge";
                EXPECT_GE(c.sy, fy + 2.0f) << c.image << " crosses its card's top edge";
                EXPECT_LE(c.ey, fy + static_cast<float>(frame->h) - 2.0f) << c.image << " crosses its card's bottom edge";
                // The label and the price stand in the card's upper right.
                for (const DrawCall& t : rec.calls) {
                    if (t.kind == DRAWCALL_TEXT && t.bx > fx + 100.0f && t.bx < fx + static_cast<float>(frame->w) &&
                        t.by > fy && t.by < fy + 40.0f) {
                        EXPECT_LE(c.ex, t.bx) << c.image << " reaches the text \"" << t.image << "\"";
                    }
                }
            }
            EXPECT_GE(pictures, 18) << "the mechs of the cards were drawn";
        }
    }
}

// The count of coins left ends before the coin of its box whatever its sign and width, and stays
// in the box (or on its slant), in English and in Arabic.
TEST_F(HangarInputTest, SquadListCoinCountStandsInItsBoxBeforeTheCoin)
{
    for (int language : {1, 17}) {
        SetLanguage(language);
        for (int coins : {-15, -6, 0, 7, 12, 135}) {
            SCOPED_TRACE("language " + std::to_string(language) + ", " + std::to_string(coins) + " coins");
            SquadList list{g_ActiveLua};
            list.Open();
            list.availableCoins = coins;
            Draw(list);
            const DrawCall* box = nullptr;
            for (const DrawCall& c : rec.calls)
                if (c.kind == DRAWCALL_RECT && c.h == 65.0f && Same(c.colour, 73, 92, 121))
                    box = &c;
            ASSERT_NE(box, nullptr);
            const DrawCall* coin = nullptr;
            for (const DrawCall& c : rec.calls)
                if (c.kind == DRAWCALL_IMAGE && c.image.find("coin_on.png") != std::string::npos &&
                    std::abs(c.sy - box->sy) < 1.0f)
                    coin = &c;
            ASSERT_NE(coin, nullptr);
            const DrawCall* count = FindText(std::to_string(coins));
            ASSERT_NE(count, nullptr);
            const float slant = language == 17 ? 0.0f : 32.0f;
            EXPECT_GE(count->bx, box->sx - slant) << "the count leaves its box";
            EXPECT_LE(count->bx + count->w, coin->sx) << "the count runs over the coin";
        }
    }
    SetLanguage(1);
}

// The customisation window's mech ends above the colour patches' frames.
TEST_F(HangarInputTest, TheRecolourWindowsMechStandsClearOfThePatches)
{
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    ASSERT_FALSE(hangar.currentSquad.mechs.empty());
    Pawn* mech = hangar.currentSquad.mechs[0];
    PhoneRename window{g_ActiveLua};
    window.OpenForMech(mech, true);
    Draw(window);
    ASSERT_FALSE(window.colourButtons.empty());
    float top = 1e9f;
    for (const TamselButton& b : window.colourButtons)
        top = std::min(top, static_cast<float>(b.hitRect.y));
    int sprites = 0;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_IMAGE && c.image.find("units/player/") != std::string::npos) {
            ++sprites;
            EXPECT_LE(c.ey, top) << c.image << " reaches into the patches";
        }
    EXPECT_GE(sprites, 1);
}

// The custom editor's card and locked tooltip stand right of their option, or left of it when
// their drawn width would pass the screen's edge; neither covers the option.
TEST_F(HangarInputTest, CustomEditorCardsAndTipsFlipByTheirDrawnWidth)
{
    GetProfile("")->UnlockSquad(1);
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    hangar.openTimer.time = hangar.openTimer.duration;
    hangar.openTimer.running = false;
    hangar.SelectSquad(9);
    hangar.editorOpen = true;
    int cards = 0, tips = 0;
    for (size_t page = 0; page < hangar.classGroups.size(); ++page) {
        hangar.selectedClass = static_cast<int>(page);
        Draw(hangar);
        CustomClassGroup& g = hangar.classGroups[page];
        for (size_t i = 0; i < g.buttons.size(); ++i) {
            CustomMechOption& o = hangar.mechOptions[static_cast<size_t>(g.optionIndexes[i])];
            const Rect2D b = g.buttons[i].hitRect;
            // A name just long enough that the card, drawn right of the option, would pass the edge.
            if (o.unlocked) {
                std::string name = "W";
                o.preview->SetMechName(name);
                while (b.x + 140 + MechCardWidth(o.preview) <= ScreenSizeX()) {
                    name += "W";
                    o.preview->SetMechName(name);
                }
            }
            Hover(hangar, Point(b.x + b.w / 2, b.y + b.h / 2));
            Draw(hangar);
            const DrawCall* box = nullptr;
            for (const DrawCall& c : rec.calls)
                if (c.kind == DRAWCALL_OUTLINE && c.h >= 60.0f && c.sy >= static_cast<float>(b.y) - 14.0f &&
                    c.sy <= static_cast<float>(b.y) + 1.0f && (c.ex - c.sx) > 200.0f)
                    box = &c;
            ASSERT_NE(box, nullptr) << "no box shown for option " << g.optionIndexes[i];
            (o.unlocked ? cards : tips)++;
            const bool right = box->sx >= static_cast<float>(b.x + b.w);
            const bool left = box->ex <= static_cast<float>(b.x);
            EXPECT_TRUE(right || left) << "the box covers its option";
            EXPECT_LE(box->ex, static_cast<float>(ScreenSizeX())) << "the box passes the screen's edge";
            if (o.unlocked) {
                EXPECT_TRUE(left) << "a card too wide for the right side stands left of its option";
            }
            o.preview->SetMechName("");
        }
    }
    EXPECT_GE(cards, 1);
    EXPECT_GE(tips, 1);
}

// As in the squad list, a click made as the pointer arrives, before the next frame's pointer
// update, goes by where the pointer stands: on a class tab it turns the page, on an option it
// picks it.
TEST_F(HangarInputTest, CustomEditorClickLandsWhereThePointerStandsNow)
{
    GetProfile("")->UnlockSquad(1);
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    hangar.openTimer.time = hangar.openTimer.duration;
    hangar.openTimer.running = false;
    hangar.SelectSquad(9);
    hangar.OpenCustomEditor(false);
    hangar.selectedClass = 0;
    Draw(hangar);
    const Point away(5, 5);
    auto quickClick = [&](const Rect2D& r) {
        Hover(hangar, away);
        SetMousePosition(Point(r.x + r.w / 2, r.y + r.h / 2));
        hangar.MouseButton(1, 1);
        hangar.MouseButton(2, 1);
        Draw(hangar);
    };
    quickClick(hangar.classHeaderButtons[1].hitRect);
    EXPECT_EQ(hangar.selectedClass, 1) << "the tab's click was lost";
    const std::vector<int>& options = hangar.classGroups[1].optionIndexes;
    ASSERT_FALSE(options.empty());
    ASSERT_TRUE(hangar.mechOptions[static_cast<size_t>(options[0])].unlocked);
    quickClick(hangar.classGroups[1].buttons[0].hitRect);
    EXPECT_EQ(hangar.customPicks, std::vector<int>{options[0]}) << "the option's click was lost";
    EXPECT_TRUE(hangar.editorOpen);
}

// Every class page's option buttons, however many rows it has, stand inside the editor window's
// frame, above the class tabs and apart from each other: by mouse and by pad, with the last mechs
// of the catalogue locked and unlocked.
TEST_F(HangarInputTest, CustomEditorOptionRowsStayInsideTheFrame)
{
    size_t mostRows = 0;
    for (bool allUnlocked : {false, true}) {
        if (allUnlocked)
            UnlockAll();
        else
            GetProfile("")->UnlockSquad(1);
        for (bool pad : {false, true}) {
            SCOPED_TRACE(std::string(pad ? "pad" : "mouse") + (allUnlocked ? ", all unlocked" : ""));
            Hangar hangar{g_ActiveLua};
            hangar.Open();
            hangar.openTimer.time = hangar.openTimer.duration;
            hangar.openTimer.running = false;
            hangar.SelectSquad(9);
            hangar.OpenCustomEditor(pad);
            if (pad)
                SetGamepadInputMode();
            else
                SetMouseInputMode();
            const Rect2D box = hangar.selectBox.GetRect();
            for (size_t page = 0; page < hangar.classGroups.size(); ++page) {
                hangar.selectedClass = static_cast<int>(page);
                Draw(hangar);
                std::vector<Rect2D> drawn;
                // A hidden option (a locked catalogue's last class) is never placed.
                for (const TamselButton& b : hangar.classGroups[page].buttons)
                    if (b.hitRect.x >= 0)
                        drawn.push_back(b.hitRect);
                mostRows = std::max(mostRows, (drawn.size() + 5) / 6);
                for (size_t i = 0; i < drawn.size(); ++i) {
                    const Rect2D& r = drawn[i];
                    EXPECT_GE(r.y, box.y) << "page " << page << " option " << i << " above the frame";
                    EXPECT_LE(r.y + r.h, box.y + box.h - 200) << "page " << page << " option " << i
                                                              << " below the frame, over the tabs";
                    for (size_t j = 0; j < i; ++j)
                        EXPECT_FALSE(r.x < drawn[j].x + drawn[j].w && drawn[j].x < r.x + r.w &&
                                     r.y < drawn[j].y + drawn[j].h && drawn[j].y < r.y + r.h)
                            << "page " << page << " options " << j << " and " << i;
                }
            }
        }
    }
    EXPECT_GE(mostRows, 3u) << "no page of three rows was seen";
}

// The custom editor's class tabs are one row: in every language their labels are set in one size,
// each inside its own tab.
TEST_F(HangarInputTest, CustomEditorClassTabsShareOneTextSize)
{
    GetProfile("")->UnlockSquad(1);
    int crowdedRows = 0;
    for (int language = 1; language <= LANGUAGE_COUNT; ++language) {
        SetLanguage(language);
        Hangar hangar{g_ActiveLua};
        hangar.Open();
        hangar.openTimer.time = hangar.openTimer.duration;
        hangar.openTimer.running = false;
        hangar.SelectSquad(9);
        hangar.editorOpen = true;
        Draw(hangar);
        const std::vector<TamselButton>& tabs = hangar.classHeaderButtons;
        ASSERT_GE(tabs.size(), 2u);
        crowdedRows += tabs.front().textSize != FONT_TITLE;
        for (const TamselButton& t : tabs) {
            EXPECT_EQ(t.textSize, tabs.front().textSize)
                << GetLanguageName(language) << ": \"" << GetText(t.textKey) << "\" in another size";
            EXPECT_LE(GetTextSizeForStyle(t.textSize, kNoWrap, GetText(t.textKey)).x, t.hitRect.w - 20)
                << GetLanguageName(language) << ": \"" << GetText(t.textKey) << "\" passes its tab";
        }
    }
    SetLanguage(1);
    EXPECT_GE(crowdedRows, 1) << "no language shrinks the row";
}

// The custom editor's picks panel, with its three mechs, stays on the screen on the narrowest
// window, where the editor's window spans the whole width, as on a wide one.
TEST_F(HangarInputTest, CustomEditorPicksPanelStaysOnTheScreen)
{
    struct Restore {
        ~Restore()
        {
            g_WindowWidth = 1280;
            g_WindowHeight = 720;
            g_WindowAspect = 1280.0f / 720.0f;
            ComputeRenderSize(false);
            ResourceControl::ReloadLayoutData();
        }
    } restore;
    GetProfile("")->UnlockSquad(1);
    for (int width : {1024, 1280}) {
        SCOPED_TRACE(std::to_string(width) + " wide");
        g_WindowWidth = width;
        g_WindowHeight = 720;
        g_WindowAspect = static_cast<float>(width) / 720.0f;
        ComputeRenderSize(false);
        ResourceControl::ReloadLayoutData();
        ASSERT_EQ(ScreenSizeX(), width);
        Hangar hangar{g_ActiveLua};
        hangar.Open();
        hangar.openTimer.time = hangar.openTimer.duration;
        hangar.openTimer.running = false;
        hangar.SelectSquad(9);
        hangar.editorOpen = true;
        hangar.customPicks = {0, 1, 2};
        // The editor alone, so that the hangar's own mechs behind it are not counted.
        rec.Clear();
        StartDrawRecording(&rec);
        hangar.DrawCustomEditor();
        StopDrawRecording();
        const Rect2D area = hangar.editorArea;
        EXPECT_GE(area.x, 0);
        EXPECT_LE(area.x + area.w, ScreenSizeX()) << "the picks panel runs off the right edge";
        const Rect2D confirm = hangar.editorConfirmButton.hitRect;
        EXPECT_LE(confirm.x + confirm.w, area.x + 1) << "the confirm button stands on the picks panel";
        // The picks' pictures (their frames, the outlines apart), centred in the panel's height.
        int sprites = 0;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_IMAGE && c.image.rfind("units/player/", 0) == 0 &&
                c.image.find('#') == std::string::npos && c.sy >= static_cast<float>(area.y - 10)) {
                ++sprites;
                EXPECT_LE(c.ex, static_cast<float>(ScreenSizeX())) << c.image << " runs off the screen";
                EXPECT_LE(c.ex, static_cast<float>(area.x + area.w)) << c.image << " passes the panel's frame";
            }
        EXPECT_EQ(sprites, 3) << "each pick is shown in the panel";
    }
}

// ---- advanced options ----

// The controller walks the rows, steps the difficulty with the d-pad and the triggers, flips the
// switches and starts; the triggers' glyphs flank the difficulty box.
TEST_F(HangarInputTest, AdvancedOptionsControllerRowsDifficultyAndStart)
{
    SetDifficulty(1);
    AdvancedOptions options;
    options.Open();
    SetGamepadInputMode();
    Draw(options);
    const int enemies = GetSetting("new_enemies", 0);
    struct Step {
        int button;
        int cursor;
        int difficulty;
        int enemiesFlipped;  // "new_enemies" differs from its start
        bool open;
    } steps[] = {
        {19, 0, 1, 0, true},                                             // up from the top stays
        {22, 0, 2, 0, true}, {22, 0, 3, 0, true}, {22, 0, 0, 0, true},  // right steps, wrapping
        {21, 0, 3, 0, true}, {16, 0, 0, 0, true}, {17, 0, 3, 0, true},  // left and the triggers
        {20, 1, 3, 0, true}, {0, 1, 3, 1, true},                        // the first switch flips
        {17, 1, 2, 1, true},                                             // triggers on any row
        {20, 2, 2, 1, true}, {20, 3, 2, 1, true}, {20, 4, 2, 1, true},
        {20, 5, 2, 1, true}, {20, 5, 2, 1, true},                        // down from start stays
        {0, 5, 2, 1, false},                                             // A on start starts
    };
    for (const Step& s : steps) {
        Pad(options, s.button);
        if (options.open)
            Draw(options);
        EXPECT_EQ(options.cursor, s.cursor) << "button " << s.button;
        EXPECT_EQ(GetDifficulty(), s.difficulty) << "button " << s.button;
        EXPECT_EQ(GetSetting("new_enemies", 0) != enemies, s.enemiesFlipped == 1) << "button " << s.button;
        EXPECT_EQ(options.open, s.open) << "button " << s.button;
        if (!options.open)
            continue;
        const Rect2D w = options.windowRect;
        EXPECT_EQ(w.x, (ScreenSizeX() - w.w) / 2 + 200) << "the window stands right of the middle";
        std::vector<DrawCall> lt = ImagesNamed("button_lt.png"), rt = ImagesNamed("button_rt.png");
        ASSERT_EQ(lt.size(), 1u);
        ASSERT_EQ(rt.size(), 1u);
        EXPECT_NEAR(lt[0].ex, w.x + 50 - 10, 1.0f) << "10 left of the difficulty box";
        EXPECT_NEAR(rt[0].sx, w.x + w.w - 50 + 10, 1.0f) << "10 right of it";
        EXPECT_NEAR((lt[0].sy + lt[0].ey) / 2.0f, w.y + 35 + 32.5f, 1.0f) << "vertically centred";
        EXPECT_NEAR((rt[0].sy + rt[0].ey) / 2.0f, w.y + 35 + 32.5f, 1.0f);
    }
    EXPECT_TRUE(options.startRequested);

    // B closes without starting; the switch stays flipped.
    options.startRequested = false;
    options.Open();
    Draw(options);
    Pad(options, 1);
    EXPECT_FALSE(options.open);
    EXPECT_FALSE(options.startRequested);
    EXPECT_NE(GetSetting("new_enemies", 0), enemies);
    SetMouseInputMode();
    options.Open();
    Draw(options);
    EXPECT_TRUE(ImagesNamed("button_lt.png").empty()) << "the mouse layout has buttons, not glyphs";
}

// The difficulty names are looked up once: with the mouse's buttons and the controller's box, the
// options draw each name translated and log no text as missing.
TEST_F(HangarInputTest, AdvancedOptionsNameTheDifficultiesWithoutMissingTexts)
{
    for (const bool gamepad : {false, true}) {
        SCOPED_TRACE(gamepad ? "controller" : "mouse");
        ASSERT_TRUE(LoadTextCsvBytes("difficulties.csv",
                                     "Id,English\nToggle_Easy,Calm\nToggle_Normal,Steady\nToggle_Hard,Tough\n"
                                     "Toggle_Unfair,Brutal\n",
                                     {"English"}));
        if (gamepad)
            SetGamepadInputMode();
        else
            SetMouseInputMode();
        SetDifficulty(3);
        AdvancedOptions options;
        options.Open();
        test_support::LogCapture logged;
        Draw(options);
        Draw(options);
        const std::string log = logged.Take();
        for (const char* name : {"Calm", "Steady", "Tough", "Brutal"})
            EXPECT_EQ(log.find(std::string("Text not found: ") + name), std::string::npos) << log;
        EXPECT_TRUE(FindText("Brutal")) << "the current difficulty's name";
    }
    SetMouseInputMode();
    SetDifficulty(1);
    ResetTextTables();
    SetLanguage(1);
}

// With the mouse: a difficulty button sets the difficulty and is disabled from the next frame on,
// a second click on it does nothing, a switch flips its setting, cancel keeps what was changed,
// and start asks for the launch. A touch opening forgets the pointer.
TEST_F(HangarInputTest, AdvancedOptionsMouseSetsDifficultySwitchesAndStarts)
{
    SetDifficulty(1);
    AdvancedOptions options;
    options.Open();
    Draw(options);
    auto centre = [](const Rect2D& r) { return Point(r.x + r.w / 2, r.y + r.h / 2); };
    Click(options, centre(options.difficultyButtons[3].GetRect()));
    EXPECT_EQ(GetDifficulty(), 3);
    Draw(options);
    EXPECT_FALSE(options.difficultyButtons[3].IsEnabled());
    EXPECT_TRUE(options.difficultyButtons[1].IsEnabled());
    Click(options, centre(options.difficultyButtons[3].GetRect()));
    EXPECT_EQ(GetDifficulty(), 3) << "the current difficulty's button is off";
    Click(options, centre(options.difficultyButtons[0].GetRect()));
    EXPECT_EQ(GetDifficulty(), 0);
    const int missions = GetSetting("new_missions", 0);
    Draw(options);
    Click(options, centre(options.newMissionsToggle.GetRect()));
    EXPECT_NE(GetSetting("new_missions", 0), missions);
    Draw(options);
    Click(options, centre(options.cancelButton.GetRect()));
    EXPECT_FALSE(options.open);
    EXPECT_FALSE(options.startRequested);
    EXPECT_NE(GetSetting("new_missions", 0), missions) << "cancel keeps the changes";
    EXPECT_EQ(GetDifficulty(), 0);
    options.Open();
    Draw(options);
    Click(options, centre(options.startButton.GetRect()));
    EXPECT_FALSE(options.open);
    EXPECT_TRUE(options.startRequested);

    SetTouchInputMode();
    SetMousePosition(Point(500, 300));
    options.Open();
    EXPECT_EQ(GetMousePosition(), Point(-1, -1)) << "a touch opening forgets the last finger";
}

// The whole-program tests click the start button where the window logs it. The window built on
// one screen and opened on another of a new size drew its first frame with the buttons at the
// scripts' places and logged the start button under the middle of the screen, away from where it
// stands: the place logged is where the button is drawn, and a click there starts.
TEST_F(HangarInputTest, AdvancedOptionsLogTheStartButtonWhereItStands)
{
    struct Restore {
        ~Restore()
        {
            test_support::SetWindowSize(1280, 720);
            SetLanguage(1);
        }
    } restore;
    struct Case {
        int language;
        int width, height;
    } const cases[] = {{1, 1280, 720}, {LANGUAGE_ARABIC, 1280, 720}, {1, 1024, 768}, {LANGUAGE_ARABIC, 1024, 768}};
    for (const Case& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language) + ", " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        g_WindowWidth = 1280;
        g_WindowHeight = 720;
        g_WindowAspect = 1280.0f / 720.0f;
        ComputeRenderSize(false);
        ResourceControl::ReloadLayoutData();
        AdvancedOptions options;
        g_WindowWidth = c.width;
        g_WindowHeight = c.height;
        g_WindowAspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        ComputeRenderSize(false);
        ResourceControl::ReloadLayoutData();
        SetLanguage(c.language);
        options.Open();
        test_support::LogCapture logged;
        Draw(options);
        const std::string log = logged.Take();
        const size_t at = log.find("Advanced options: start at ");
        ASSERT_NE(at, std::string::npos) << log;
        Point p;
        ASSERT_EQ(std::sscanf(log.c_str() + at, "Advanced options: start at %d %d", &p.x, &p.y), 2) << log;
        const DrawCall* label = FindText(GetText("Button_Hangar_Start"));
        ASSERT_NE(label, nullptr);
        EXPECT_LE(std::fabs(label->bx + label->w / 2.0f - static_cast<float>(p.x)), 10.0f)
            << "the start label drawn around " << label->bx + label->w / 2.0f << ", logged at " << p.x;
        EXPECT_LE(std::fabs(label->by + label->h / 2.0f - static_cast<float>(p.y)), 20.0f)
            << "the start label drawn around " << label->by + label->h / 2.0f << ", logged at " << p.y;
        Click(options, p);
        EXPECT_FALSE(options.open);
        EXPECT_TRUE(options.startRequested) << "a click where the start button was logged";
    }
}

// ---- on-screen rename ----

// The shoulders recolour the mech within the patches and their glyphs flank the patches; shift
// twice is caps lock, outlined inside its key, and alt is outlined too.
TEST_F(HangarInputTest, OnScreenRenameShouldersColourAndLockKeysShowTheirState)
{
    UnlockAll();
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    ASSERT_FALSE(hangar.currentSquad.mechs.empty());
    Pawn* mech = hangar.currentSquad.mechs[0];
    OnScreenRename rename{g_ActiveLua};
    rename.OpenForMech(mech);
    rename.colour = 0;
    SetGamepadInputMode();
    Draw(rename);
    const int n = static_cast<int>(ImagesNamed("ui/hangar/color_patch.png").size());
    ASSERT_GT(n, 2) << "the colour patches";
    const int L = static_cast<int>((ScreenSizeX() - 800 + 10) * 0.5f);
    const int H = ScreenSizeY() / 2 - 130 - 105;
    const int first = L + 391 - 17 * n, last = first + 34 * (n - 1);
    struct Step {
        int button;
        int colour;
        int shift;
        int alt;
    } steps[] = {
        {10, 1, 0, 0}, {10, 2, 0, 0}, {9, 1, 0, 0}, {9, 0, 0, 0}, {9, 0, 0, 0},  // the first stays
        {17, 0, 1, 0}, {17, 0, 2, 0}, {7, 0, 2, 1}, {17, 0, 0, 1}, {7, 0, 0, 0},
    };
    for (const Step& s : steps) {
        Pad(rename, s.button);
        Draw(rename);
        EXPECT_EQ(rename.colour, s.colour) << "button " << s.button;
        EXPECT_EQ(rename.shift, s.shift) << "button " << s.button;
        EXPECT_EQ(rename.alt, s.alt) << "button " << s.button;
        EXPECT_EQ(mech->GetImageOffset(), s.colour) << "the mech wears the chosen colour";
        std::vector<DrawCall> lb = ImagesNamed("button_lb.png"), rb = ImagesNamed("button_rb.png");
        ASSERT_EQ(lb.size(), 1u);
        ASSERT_EQ(rb.size(), 1u);
        EXPECT_EQ(Point(static_cast<int>(lb[0].sx), static_cast<int>(lb[0].sy)), Point(first - 35, H + 74));
        EXPECT_EQ(Point(static_cast<int>(rb[0].sx), static_cast<int>(rb[0].sy)), Point(last + 39, H + 74));
        // Gold outlines inset by 3 in the shift and alt keys.
        auto insetOutline = [&](int key) {
            const Rect2D r = rename.keyRects[static_cast<size_t>(key)];
            for (const DrawCall& c : rec.calls)
                if (c.kind == DRAWCALL_OUTLINE && c.x == r.x + 3 && c.y == r.y + 3 && c.w == r.w - 6 &&
                    c.h == r.h - 6 && Same(c.colour, 217, 199, 136))
                    return true;
            return false;
        };
        EXPECT_EQ(insetOutline(29), s.shift == 2) << "caps lock, button " << s.button;
        EXPECT_EQ(insetOutline(38), s.alt == 1) << "alt, button " << s.button;
    }
    // Without a mech there are no patches and no shoulder glyphs.
    rename.OpenWithName("Ada", nullptr);
    Draw(rename);
    EXPECT_TRUE(ImagesNamed("button_lb.png").empty());
}

// ---- hangar panels ----

// By pad the hangar's bar shows Back and Start with their glyphs. A window over the hangar that
// works the controller (the keyboard, the advanced options, the custom squad editor) has its own
// row: the bar stood dimmed under it, its Start and Back saying what the buttons no longer do.
TEST_F(HangarInputTest, WindowsOverTheHangarByPadHideItsBackAndStartBar)
{
    UnlockAll();
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    hangar.openTimer.time = hangar.openTimer.duration;
    hangar.openTimer.running = false;
    ASSERT_FALSE(hangar.currentSquad.mechs.empty());
    SetGamepadInputMode();
    // The bar's band at the top of the hangar: its Start glyph, or its Back (the keyboard's Cancel
    // reads "Back" too, under the keyboard; the editor's confirm shows the Start glyph, lower down).
    const float top = static_cast<float>((ScreenSizeY() - 720) / 2 + 25 + 30);
    auto bar = [&] {
        for (const DrawCall& c : rec.calls) {
            const bool start = c.kind == DRAWCALL_IMAGE && c.image.find("button_start.png") != std::string::npos;
            const bool back = c.kind == DRAWCALL_TEXT && c.image == GetText("Button_Hangar_Back");
            if ((start || back) && c.sy >= top && c.sy < top + 70.0f)
                return true;
        }
        return false;
    };
    Draw(hangar);
    ASSERT_TRUE(bar()) << "the hangar's own bar";
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<void()> close;
    } const cases[] = {
        {"pilot's keyboard", [&] { hangar.onScreenKeyboard.OpenWithName("Ada", nullptr); },
         [&] { hangar.onScreenKeyboard.Close(); }},
        {"mech's keyboard", [&] { hangar.onScreenKeyboard.OpenForMech(hangar.currentSquad.mechs[0]); },
         [&] { hangar.onScreenKeyboard.Close(); }},
        {"advanced options", [&] { hangar.advancedOptions.Open(); }, [&] { hangar.advancedOptions.Close(); }},
        {"custom squad editor", [&] { hangar.OpenCustomEditor(true); }, [&] { hangar.CloseCustomEditor(); }},
    };
    for (const Case& c : cases) {
        c.open();
        Draw(hangar);
        EXPECT_FALSE(bar()) << c.name << ": the bar under it";
        c.close();
        Draw(hangar);
        EXPECT_TRUE(bar()) << c.name << ": the bar once it is closed";
    }
}

// The squad's achievement coins show their tooltips under the mouse (the panel's selection, set
// every frame, leaves the pointer's hover alone); with the controller the selection lights them.
TEST_F(HangarInputTest, SquadAchievementTooltipsShowUnderTheMouse)
{
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    hangar.openTimer.time = hangar.openTimer.duration;
    hangar.openTimer.running = false;
    Draw(hangar);
    ASSERT_EQ(hangar.achievements.buttons.size(), 3u);
    for (AchButton& b : hangar.achievements.buttons) {
        ASSERT_TRUE(b.hasTitle) << b.GetId();
        const Rect2D r = b.GetRect();
        Hover(hangar, Point(r.x + r.w / 2, r.y + r.h / 2));
        Draw(hangar);
        EXPECT_TRUE(Drew(b.GetTooltipTitle())) << b.GetId() << ": its tooltip under the pointer";
        for (const AchButton& other : hangar.achievements.buttons)
            if (other.GetId() != b.GetId()) {
                EXPECT_FALSE(Drew(other.GetTooltipTitle())) << "only the hovered coin's tooltip";
            }
    }
    // The pointer leaves the coins: no tooltip.
    Hover(hangar, Point(3, 3));
    Draw(hangar);
    for (const AchButton& b : hangar.achievements.buttons)
        EXPECT_FALSE(Drew(b.GetTooltipTitle()));
}

// The same panel in the escape menu.
TEST_F(HangarInputTest, EscapeMenuAchievementTooltipsShowUnderTheMouse)
{
    // The hangar makes its first squad the profile's current one, as a run's squad is.
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    GameMenu menu{g_ActiveLua};
    menu.Show(false, {});
    Draw(menu);
    ASSERT_EQ(menu.achievementPanel.buttons.size(), 3u);
    AchButton& b = menu.achievementPanel.buttons[1];
    ASSERT_TRUE(b.hasTitle) << b.GetId();
    const Rect2D r = b.GetRect();
    Hover(menu, Point(r.x + r.w / 2, r.y + r.h / 2));
    Draw(menu);
    EXPECT_TRUE(Drew(b.GetTooltipTitle()));
}

// The health stat's bar is framed in the frame blue, yellow while its stat is hovered; the time
// traveller's portrait is framed purple.
TEST_F(HangarInputTest, HealthBarFrameLightsOnHoverAndTheTravellerIsPurple)
{
    // A pilot carried over from the last run: the time traveller, the hangar's first pilot.
    GetProfile("")->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Original"));
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    hangar.openTimer.time = hangar.openTimer.duration;
    hangar.openTimer.running = false;
    Draw(hangar);
    ASSERT_FALSE(hangar.currentSquad.mechs.empty());
    // The bar's frame is the first rectangle drawn at the bar's place, left of the health number.
    auto barFrame = [&](size_t i) -> const DrawCall* {
        const Rect2D h = hangar.healthButtons[i].hitRect;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_RECT && c.x >= h.x - 10 && c.x <= h.x + 5 && c.y >= h.y && c.y <= h.y + 20 &&
                c.w > 3 && c.h > 3 && c.h < 15)
                return &c;
        return nullptr;
    };
    const DrawCall* plain = barFrame(0);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(Same(plain->colour, 73, 92, 121)) << plain->colour.r << " " << plain->colour.g << " " << plain->colour.b;
    const Rect2D h = hangar.healthButtons[0].hitRect;
    Hover(hangar, Point(h.x + h.w / 2, h.y + h.h / 2));
    Draw(hangar);
    const DrawCall* lit = barFrame(0);
    ASSERT_NE(lit, nullptr);
    EXPECT_TRUE(Same(lit->colour, 255, 255, 50)) << lit->colour.r << " " << lit->colour.g << " " << lit->colour.b;
    const DrawCall* other = barFrame(1);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(Same(other->colour, 73, 92, 121)) << "only the hovered mech's bar";

    // The portrait frame, 125 square, of a pilot who is the time traveller.
    ASSERT_TRUE(hangar.pilotList.GetFirstPilot() != nullptr);
    ASSERT_EQ(hangar.pilotList.GetFirstPilot(), hangar.pilots[static_cast<size_t>(hangar.pilotSlot)]);
    bool purple = false;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_OUTLINE && c.w == 125 && c.h == 125)
            purple = purple || Same(c.colour, 255, 50, 255);
    EXPECT_TRUE(purple);
}


// The pilot panel's lines by the pilot's level: a levelled pilot's ability line moves up 3 over
// its underline and the yellow line of its earned skills stands 23 under the ability line.
TEST_F(HangarInputTest, PilotSkillLineStandsUnderTheAbilityLine)
{
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    hangar.openTimer.time = hangar.openTimer.duration;
    hangar.openTimer.running = false;
    std::shared_ptr<Pilot> pilot = hangar.pilots[static_cast<size_t>(hangar.pilotSlot)];
    ASSERT_TRUE(pilot);
    float levelZeroAbility = 0.0f;
    for (int level : {0, 1, 2}) {
        for (int guard = 0; pilot->GetLevel() < level && guard < 1000; ++guard)
            pilot->AddXp(1);
        ASSERT_EQ(pilot->GetLevel(), level);
        Draw(hangar);
        // The name's underline: the frame-blue line 186 long.
        const DrawCall* underline = nullptr;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_LINE && c.w == 186.0f && c.h == 0.0f)
                underline = &c;
        ASSERT_NE(underline, nullptr) << level;
        std::string ability = GetText(pilot->GetAbilityInfo().desc);
        if (pilot->GetAbilityInfo().desc.empty() || ability.empty())
            ability = GetText("Hangar_NoAbility");
        const DrawCall* line = nullptr;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_TEXT && c.image.compare(0, 8, ability, 0, 8) == 0)
                line = &c;
        ASSERT_NE(line, nullptr) << level;
        const float abilityBelow = line->y - underline->y;
        if (level == 0) {
            levelZeroAbility = abilityBelow;
            continue;
        }
        EXPECT_EQ(abilityBelow, levelZeroAbility - 3.0f) << "level " << level;
        std::string skills = GetText(pilot->GetSkillShortName(1));
        if (level > 1)
            skills += ", " + GetText(pilot->GetSkillShortName(2));
        const DrawCall* skillLine = FindText(skills);
        ASSERT_NE(skillLine, nullptr) << level;
        // The skill line is drawn from its top: 31 - 3 + 23 under the underline.
        EXPECT_EQ(static_cast<int>(skillLine->y - underline->y), 51) << "level " << level;
    }
}

// The stat spots of a mech row are as large as their button description makes them (the class
// spot takes its text's size); the page label of the squad list stands 25 under its buttons' top.
TEST_F(HangarInputTest, StatSpotsKeepTheirSizeAndThePageLabelItsPlace)
{
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    hangar.openTimer.time = hangar.openTimer.duration;
    hangar.openTimer.running = false;
    Draw(hangar);
    ASSERT_FALSE(hangar.currentSquad.mechs.empty());
    const Rect2D described = Button("hangar_info").hitRect;
    ASSERT_GT(described.w, 0);
    for (size_t i = 0; i < hangar.currentSquad.mechs.size(); ++i) {
        struct Spot {
            const char* what;
            const Button& button;
        } spots[] = {{"health", hangar.healthButtons[i]},
                     {"movement", hangar.movementButtons[i]},
                     {"flying", hangar.flyingButtons[i]}};
        for (const Spot& spot : spots) {
            EXPECT_EQ(spot.button.hitRect.w, described.w) << spot.what << " " << i;
            EXPECT_EQ(spot.button.hitRect.h, described.h) << spot.what << " " << i;
        }
    }

    SquadList list{g_ActiveLua};
    list.Open();
    Draw(list);
    const DrawCall* page =
        FindText(GetText("Upgrade_Page", std::to_string(list.page + 1), std::to_string(list.GetPageCount())));
    ASSERT_NE(page, nullptr);
    // The left button's drawn place: its hit square is widened after the drawing.
    EXPECT_EQ(static_cast<int>(page->y), list.pageLeftDrawn.y + 25);
}

}  // namespace
