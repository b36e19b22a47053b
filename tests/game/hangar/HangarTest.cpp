// The hangar's roster on the sample content: the starting squads, random squads over many seeds,
// the class order, the pilots shared by the squads, the units kept from one opening to the next,
// the custom squad, renaming, the image-fit scale, the launch's end and the squad list's buying.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "game/profile/ProfileScreenTestSupport.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/InputCodes.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Language.h"
#include "engine/core/Settings.h"
#include "Utilities/LayoutCheck.h"
#include "engine/core/TextUtil.h"
#include "engine/core/GameEventBus.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/script/Random.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSound.h"
#include "game/hangar/Hangar.h"
#include "game/hud/SharedDrawing.h"
#include "game/hangar/PilotNews.h"
#include "game/hangar/PilotScreen.h"
#include "game/menus/MainMenu.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "game/hangar/SquadList.h"
#include "support/LogCapture.h"
#include "support/WindowSize.h"
#include "Utilities/FontIds.h"

namespace {

using namespace profile_screens;

class HangarTest : public ProfileScreenTest {
protected:
    void SetUp() override
    {
        ProfileScreenTest::SetUp();
        ASSERT_TRUE(CreateProfile("Pilot", false));
        GetPawnFactory().Reset();
    }
    void TearDown() override
    {
        GetPawnFactory().Reset();
        ProfileScreenTest::TearDown();
    }
    static void UnlockAll()
    {
        Profile* p = GetProfile("");
        for (int i = 0; i < 16; ++i)
            p->UnlockSquad(i);
    }
};

TEST_F(HangarTest, OpeningBuildsSixteenSquadsOfThreeAndThreePilots)
{
    SeedRandom(7);
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    ASSERT_EQ(hangar.squads.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        if (i == 9) {
            EXPECT_TRUE(hangar.squads[9].mechs.empty()) << "the custom squad starts empty";
            continue;
        }
        EXPECT_EQ(hangar.squads[static_cast<size_t>(i)].mechs.size(), 3u) << i;
    }
    ASSERT_EQ(hangar.pilots.size(), 3u);
    EXPECT_EQ(hangar.squadIndex, 0) << "a new profile has only squad 0";
    EXPECT_EQ(hangar.pilots[0]->GetId(), "Pilot_Original") << "entry 1 of the pilot list, always unlocked";
    EXPECT_NE(hangar.pilots[1], hangar.pilots[2]);
    EXPECT_FALSE(hangar.pilots[0]->recruit) << "the chosen pilot carries no recruit mark";
    EXPECT_TRUE(hangar.pilots[1]->recruit);
    EXPECT_TRUE(hangar.pilots[2]->recruit);
    hangar.MovePilot();
    EXPECT_FALSE(hangar.pilots[static_cast<size_t>(hangar.pilotSlot)]->recruit) << "the mark moves with its pilot";
    // Every fixed squad of the content is a name and three known unit types.
    for (int i = 0; i < 16; ++i) {
        if (i == 8 || i == 9)
            continue;
        std::vector<std::string> list = CallLuaFunction<std::vector<std::string>>("getStartingSquad", i);
        ASSERT_EQ(list.size(), 4u) << i;
        EXPECT_TRUE(IsText(list[0])) << list[0];
    }
}

TEST_F(HangarTest, ReopeningKeepsOneSetOfUnits)
{
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    const size_t first = GetPawnFactory().GetPawns().size();
    const int own = hangar.CountOwnUnits();
    for (int n = 0; n < 4; ++n)
        hangar.Open();
    EXPECT_EQ(GetPawnFactory().GetPawns().size(), first) << "the roster is rebuilt, not added to";
    EXPECT_EQ(hangar.CountOwnUnits(), own);
    // The launched squad goes to the run; a run that deleted the hangar's other units meanwhile
    // leaves nothing stale to delete.
    hangar.HandOverSquad();
    GetPawnFactory().DeleteAllPawns(hangar.GetSquad().mechs);
    hangar.Open();
    EXPECT_EQ(GetPawnFactory().GetPawns().size(), first + 3) << "the launched squad stays with the run";
}

TEST_F(HangarTest, BalancedRandomSquadsFollowTheirRulesOverManySeeds)
{
    UnlockAll();
    Hangar hangar{g_ActiveLua};
    hangar.BuildCustomOptions();
    std::set<std::string> chaosTypes;
    bool chaosRepeated = false;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SeedRandom(seed);
        std::vector<std::string> squad = hangar.MakeRandomSquad(false);
        ASSERT_EQ(squad.size(), 4u) << "seed " << seed;
        std::set<std::string> classes;
        int multi = 0;
        for (size_t i = 1; i < squad.size(); ++i) {
            classes.insert(CallLuaMethod<std::string>(squad[i], "GetClass"));
            if (CallLuaMethod<std::vector<std::string>>(squad[i], "GetSkillList").size() >= 2)
                ++multi;
        }
        EXPECT_EQ(classes.size(), 3u) << "seed " << seed << ": no two mechs of one class";
        EXPECT_LE(multi, 1) << "seed " << seed << ": at most one mech with two weapons";
        std::vector<std::string> chaos = hangar.MakeRandomSquad(true);
        ASSERT_EQ(chaos.size(), 4u);
        EXPECT_EQ(chaos[0], "Chaos Squad");
        chaosRepeated = chaosRepeated || chaos[1] == chaos[2] || chaos[2] == chaos[3] || chaos[1] == chaos[3];
    }
    EXPECT_TRUE(chaosRepeated) << "a chaos squad may repeat a type";
}

TEST_F(HangarTest, AnExhaustedPoolEndsTheDrawAndLeavesTheSquadEmpty)
{
    Hangar hangar{g_ActiveLua};
    hangar.BuildCustomOptions();
    // A new profile: only squad 0's three mechs (Prime, Ranged, Science) are in the pool.
    SeedRandom(3);
    EXPECT_EQ(hangar.MakeRandomSquad(false).size(), 4u);
    for (CustomMechOption& o : hangar.mechOptions)
        if (o.mechClass != "Prime")
            o.unlocked = false;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SeedRandom(seed);
        std::vector<std::string> squad = hangar.MakeRandomSquad(false);
        EXPECT_EQ(squad.size(), 1u) << "only the name: the classes ran out";
    }
    for (CustomMechOption& o : hangar.mechOptions)
        o.unlocked = false;
    EXPECT_EQ(hangar.MakeRandomSquad(true).size(), 1u) << "an empty pool gives no chaos draw";
    hangar.Open();
    for (CustomMechOption& o : hangar.mechOptions)
        o.unlocked = false;
    hangar.RerollRandomSquad(false);
    EXPECT_EQ(hangar.squadIndex, 8);
    EXPECT_TRUE(hangar.GetSquad().mechs.empty());
    hangar.DrawButtons();
    EXPECT_FALSE(hangar.startButton.IsEnabled()) << "an empty squad cannot start";
}

TEST_F(HangarTest, ClassOrderPutsUnknownClassesLastAndKeepsThem)
{
    UnlockAll();
    ASSERT_EQ(g_ActiveLua.RunString("OddMech = UnitType:new{ Name = 'Unit_PunchMech', Class = 'Odd', Health = 2, "
                                    "MoveSpeed = 3, Image = 'MechRamfist', DefaultTeam = 1, SkillList = {} }"),
              "");
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    // Science, odd, Prime: ordered Prime, Science, then the odd one.
    hangar.BuildCustomOptions();
    hangar.squads[3] = Squad({"Squad_Wardens", "MortarMech", "OddMech", "PunchMech"}, hangar.pilots);
    test_support::LogCapture logged;
    hangar.SelectSquad(3);
    std::string log = logged.Take();
    const std::vector<Pawn*>& mechs = hangar.GetSquad().mechs;
    ASSERT_EQ(mechs.size(), 3u) << "the mech of another class is kept";
    EXPECT_EQ(mechs[0]->GetType(), "PunchMech");
    EXPECT_EQ(mechs[1]->GetType(), "MortarMech");
    EXPECT_EQ(mechs[2]->GetType(), "OddMech");
    EXPECT_NE(log.find("OddMech"), std::string::npos) << log;
}

TEST_F(HangarTest, SquadsSharePilotsAndDeletingOneKeepsTheOthersPilots)
{
    UnlockAll();
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    hangar.SelectSquad(0);
    std::vector<std::shared_ptr<Pilot>> pilots = hangar.GetPilots();
    // Rerolling the random squad deletes its units; the pilots of the current squad stay seated.
    hangar.SelectSquad(8);
    hangar.RerollRandomSquad(false);
    hangar.SelectSquad(0);
    const std::vector<Pawn*>& mechs = hangar.GetSquad().mechs;
    for (size_t i = 0; i < mechs.size(); ++i) {
        EXPECT_EQ(mechs[i]->GetPilot(), pilots[i]) << i;
        EXPECT_EQ(pilots[i]->unitId, mechs[i]->GetId()) << "the pilot belongs to the mech it sits in";
    }
    // Moving the chosen pilot swaps it with the recruit of the next mech.
    hangar.MovePilot();
    EXPECT_EQ(hangar.pilotSlot, 1);
    EXPECT_EQ(hangar.GetPilots()[1], pilots[0]);
    EXPECT_EQ(hangar.GetSquad().mechs[1]->GetPilot(), pilots[0]);
}

TEST_F(HangarTest, CustomSquadPicksAndTheProfileRemembersThem)
{
    UnlockAll();
    {
        Hangar hangar{g_ActiveLua};
        hangar.Open();
        hangar.SelectSquad(9);
        hangar.OpenCustomEditor(false);
        const int option = hangar.classGroups[0].optionIndexes[0];
        hangar.ToggleCustomMech(option, false);
        hangar.ToggleCustomMech(option, false);
        hangar.ToggleCustomMech(option, false);
        ASSERT_EQ(hangar.customPicks.size(), 3u);
        hangar.ToggleCustomMech(option, false);
        EXPECT_TRUE(hangar.customPicks.empty()) << "adding to a full pick list removes every pick of it";
        for (int i = 0; i < 3; ++i)
            hangar.ToggleCustomMech(hangar.classGroups[static_cast<size_t>(i)].optionIndexes[0], false);
        hangar.ToggleCustomMech(hangar.customPicks[0], true);
        EXPECT_EQ(hangar.customPicks.size(), 2u) << "removing takes one pick";
        hangar.ToggleCustomMech(hangar.classGroups[0].optionIndexes[0], false);
        hangar.ApplyCustomSquad();
        EXPECT_EQ(hangar.GetSquad().mechs.size(), 3u);
        EXPECT_EQ(GetProfile("")->last_squad, 9);
    }
    Hangar again{g_ActiveLua};
    again.Open();
    EXPECT_EQ(again.squadIndex, 9) << "the profile reopens the custom squad";
    EXPECT_EQ(again.GetSquad().mechs.size(), 3u);
    // A stored pick list of another length builds no squad rather than a short one.
    GetProfile("")->last_custom = {0, 1};
    Hangar shortList{g_ActiveLua};
    shortList.Open();
    EXPECT_TRUE(shortList.GetSquad().mechs.empty());
}

TEST_F(HangarTest, TypedNamesRenameTheMechInWholeCharacters)
{
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    SetMouseInputMode();
    hangar.openTimer.time = hangar.openTimer.duration;
    hangar.openTimer.running = false;
    Draw(hangar);
    Rect2D field = hangar.nameFields[0].GetRect();
    hangar.MouseMove(field.x + 5, field.y + 5);
    SetMousePosition(Point(field.x + 5, field.y + 5));
    hangar.MouseButton(1, 1);
    ASSERT_EQ(hangar.renameTarget, 0);
    ASSERT_TRUE(hangar.textBox.IsActive());
    for (int i = 0; i < 30; ++i)
        TextBox::OnKeyDown(SDLK_BACKSPACE);
    Draw(hangar);
    TextBox::OnTextInput("Ölfänger%1$1 ÿ€xyzxyzxyz");
    Draw(hangar);
    hangar.Key(1, SDLK_RETURN);
    EXPECT_EQ(hangar.renameTarget, -1);
    std::string name = hangar.GetSquad().mechs[0]->GetMechName();
    EXPECT_EQ(Utf8ToUtf32(name).size(), 14u) << "fourteen characters, not bytes: " << name;
    EXPECT_EQ(name.substr(0, 13), "Ölfänger%1$");
    // Escape commits as well: the typed name stays.
    Draw(hangar);
    hangar.MouseMove(field.x + 5, field.y + 5);
    hangar.MouseButton(1, 1);
    TextBox::OnTextInput("!");
    Draw(hangar);
    hangar.Key(1, SDLK_ESCAPE);
    EXPECT_TRUE(hangar.IsOpen()) << "the first Escape ends the renaming only";
}

// The pilot's name stands between the portrait's frame and its rename button, which stays inside
// the panel: a short name, the widest name that can be typed (also while it is typed) and a long
// name a pilot carried from another run brings (names read from a profile are not held to the
// typed length).
TEST_F(HangarTest, APilotsNameKeepsClearOfThePortraitAndTheRenameButton)
{
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    SetMouseInputMode();
    hangar.openTimer.time = hangar.openTimer.duration;
    hangar.openTimer.running = false;
    Pilot& pilot = *hangar.pilots[static_cast<size_t>(hangar.pilotSlot)];
    const std::string typed = "WWWWWWWWWWWWWW";
    for (const std::string& name : {std::string("Ralda Veit"), typed,
                                    std::string("Bartholomew Featherstonehaugh of the Western Reaches")}) {
        for (const bool renaming : {false, true}) {
            if (renaming && name != typed)
                continue;
            SCOPED_TRACE(name + (renaming ? " while it is typed" : ""));
            pilot.Rename(name);
            Draw(hangar);
            const Rect2D field = hangar.pilotNameField.GetRect();
            if (renaming) {
                hangar.MouseMove(field.x + 5, field.y + 5);
                SetMousePosition(Point(field.x + 5, field.y + 5));
                hangar.MouseButton(1, 1);
                ASSERT_EQ(hangar.renameTarget, 3);
                Draw(hangar);
            }
            const int panelX = hangar.GetPilotPanelX();
            const Rect2D button = hangar.pilotNameField.GetRect();
            const DrawCall* drawn = nullptr;
            for (const DrawCall& c : rec.calls)
                if (c.kind == DRAWCALL_TEXT && c.image.compare(0, 4, name, 0, 4) == 0 && c.by < button.y + button.h &&
                    c.by + c.h > button.y)
                    drawn = &c;
            ASSERT_NE(drawn, nullptr) << "the name was not drawn beside its button";
            EXPECT_GE(drawn->bx, static_cast<float>(panelX + 160)) << "the name runs over the portrait's frame";
            EXPECT_LE(drawn->bx + drawn->w, static_cast<float>(button.x)) << "the name runs into the rename button";
            EXPECT_LE(button.x + button.w, panelX + 420) << "the rename button leaves the panel";
            if (renaming)
                hangar.Key(1, SDLK_RETURN);
        }
    }
}

// A name typed for a mech belongs to that squad's mech: leaving the hangar for the title and coming
// back (a new opening builds new units), or choosing another squad and this one again, shows it.
TEST_F(HangarTest, AMechsTypedNameStaysWhenTheHangarOpensAgainOrItsSquadIsChosenAgain)
{
    UnlockAll();
    Profile* p = GetProfile("");
    p->last_squad = 0;
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    SetMouseInputMode();
    auto rename = [&](size_t slot, const std::string& name) {
        hangar.openTimer.time = hangar.openTimer.duration;
        hangar.openTimer.running = false;
        Draw(hangar);
        Rect2D field = hangar.nameFields[slot].GetRect();
        hangar.MouseMove(field.x + 5, field.y + 5);
        SetMousePosition(Point(field.x + 5, field.y + 5));
        hangar.MouseButton(1, 1);
        ASSERT_EQ(hangar.renameTarget, static_cast<int>(slot));
        for (int i = 0; i < 30; ++i)
            TextBox::OnKeyDown(SDLK_BACKSPACE);
        TextBox::OnTextInput(name.c_str());
        Draw(hangar);
        hangar.Key(1, SDLK_RETURN);
        ASSERT_EQ(hangar.renameTarget, -1);
    };
    rename(1, "Bulwark");
    ASSERT_EQ(hangar.GetSquad().mechs[1]->GetMechName(), "Bulwark");
    const std::string second = hangar.GetSquad().mechs[2]->GetMechName();

    hangar.Open();
    EXPECT_EQ(hangar.GetSquad().mechs[1]->GetMechName(), "Bulwark") << "after the title and back";
    EXPECT_EQ(hangar.GetSquad().mechs[2]->GetMechName(), second) << "an unnamed mech keeps its type's name";

    hangar.SelectSquad(3);
    for (Pawn* mech : hangar.GetSquad().mechs)
        EXPECT_EQ(mech->GetCustomName(), "") << "another squad's mechs have no given names";
    hangar.SelectSquad(0);
    EXPECT_EQ(hangar.GetSquad().mechs[1]->GetMechName(), "Bulwark") << "the squad chosen again";

    // A name emptied by the player is forgotten: the type's name comes back.
    rename(1, "");
    hangar.Open();
    EXPECT_EQ(hangar.GetSquad().mechs[1]->GetCustomName(), "");
}

TEST_F(HangarTest, OnScreenKeyboardTypesWholeCharactersWithinTheLimit)
{
    OnScreenRename kb{g_ActiveLua};
    kb.OpenWithName("Ann", nullptr);
    kb.selectedKey = 12;  // "e", with its accents
    kb.ControllerButton(1, 0);
    EXPECT_TRUE(kb.holding) << "a letter with accents waits for the release";
    kb.ControllerButton(2, 0);
    EXPECT_EQ(kb.GetName(), "Anne") << "a quick press types the letter";
    kb.ControllerButton(1, 0);
    kb.AdvanceHold(0.35f);
    ASSERT_TRUE(kb.IsShowingVariants());
    kb.ControllerButton(1, 22);
    kb.ControllerButton(2, 0);
    EXPECT_EQ(kb.GetName(), "Anne\xC3\xA8") << "the held key picks its second accent";
    EXPECT_FALSE(kb.IsShowingVariants());
    kb.ControllerButton(1, 17);  // shift for one letter
    kb.selectedKey = 10;         // "q"
    kb.ControllerButton(1, 0);
    kb.ControllerButton(1, 0);
    EXPECT_EQ(kb.GetName(), "Anne\xC3\xA8Qq");
    while (kb.name.size() < kb.maxLength)
        kb.ControllerButton(1, 3);  // spaces up to the limit
    kb.ControllerButton(1, 0);
    EXPECT_FALSE(kb.lastInputValid) << "a fourteenth character is the last";
    EXPECT_EQ(kb.name.size(), 14u);
    EXPECT_EQ(Utf8ToUtf32(kb.GetName()).size(), 14u) << "the limit counts characters, not bytes";
    kb.ControllerButton(1, 16);
    EXPECT_EQ(kb.name.size(), 13u) << "delete still works at the limit";
    // Down from "p" goes to delete; left from "a" too.
    kb.selectedKey = 19;
    kb.ControllerButton(1, 20);
    EXPECT_EQ(kb.selectedKey, 37);
    kb.selectedKey = 20;
    kb.ControllerButton(1, 21);
    EXPECT_EQ(kb.selectedKey, 37);
    kb.ControllerButton(1, 2);
    EXPECT_TRUE(kb.accepted);
}

// The keyboard's header and its tall delete key keep their texts clear: a full name of the widest
// letters, its caret and the note that it is full stand side by side, and the delete key's trigger
// glyph stands under its word, in each glyph set; the layout check finds nothing over the frame.
TEST_F(HangarTest, TheOnScreenKeyboardsFullNoteAndDeleteGlyphStandClearOfTheirTexts)
{
    auto overlap = [](float l1, float t1, float r1, float b1, float l2, float t2, float r2, float b2) {
        return std::min(r1, r2) - std::max(l1, l2) > 1.0f && std::min(b1, b2) - std::max(t1, t2) > 1.0f;
    };
    for (int set : {0, 1, 2})
        for (const char* full : {"WWWWWWWWWWWWWW", "Ann"}) {
            SetSetting("gamepad_image", set);
            OnScreenRename kb{g_ActiveLua};
            kb.OpenWithName(full, nullptr);
            // The caret shows in the second half of its blink.
            kb.caretTimer.time = kb.caretTimer.duration * 0.75f;
            Draw(kb);
            const std::string state = std::string(full) + ", glyph set " + std::to_string(set);
            SCOPED_TRACE(state);
            const DrawCall* name = rec.FindText(full);
            const DrawCall* note = rec.FindText(GetText("Gamepad_Max_Length"));
            const DrawCall* del = rec.FindText(GetText("Gamepad_Del"));
            ASSERT_NE(name, nullptr);
            ASSERT_NE(del, nullptr);
            ASSERT_EQ(note != nullptr, std::string(full).size() == 14) << "the note shows for a full name only";
            if (note) {
                EXPECT_FALSE(overlap(name->bx, name->by, name->bx + name->w, name->by + name->h, note->bx, note->by,
                                     note->bx + note->w, note->by + note->h))
                    << "the name ends at " << name->bx + name->w << ", the note starts at " << note->bx;
                for (const DrawCall& c : rec.calls) {
                    if (c.kind == DRAWCALL_LINE && std::fabs(c.ex - c.sx) < 1.0f && c.sy < del->by) {
                        EXPECT_FALSE(overlap(c.sx - 1, std::min(c.sy, c.ey), c.sx + 1, std::max(c.sy, c.ey), note->bx,
                                             note->by, note->bx + note->w, note->by + note->h))
                            << "the caret at " << c.sx << " and the note from " << note->bx;
                    }
                }
            }
            // The trigger glyph on the delete key: the image drawn inside the key's rectangle.
            const Rect2D key = kb.keyRects[37];
            bool glyph = false;
            for (const DrawCall& c : rec.calls)
                if (c.kind == DRAWCALL_IMAGE && c.image.find("gamepad/") != std::string::npos && c.sx >= key.x &&
                    c.ex <= key.x + key.w && c.sy >= key.y && c.ey <= key.y + key.h) {
                    glyph = true;
                    EXPECT_FALSE(overlap(c.sx, c.sy, c.ex, c.ey, del->bx, del->by, del->bx + del->w, del->by + del->h))
                        << c.image << " from " << c.sy << " to " << c.ey << " and the word from " << del->by << " to "
                        << del->by + del->h;
                }
            EXPECT_TRUE(glyph) << "the delete key shows its trigger";
            EXPECT_EQ(DescribeLayoutFaults(ScreenLayoutFaults(rec, ScreenLayoutOptions()), state), "");
        }
    SetSetting("gamepad_image", 0);
}

// The keys with room for a controller glyph (shift, alt, space, accept) show the glyph in that
// room, clear of the key's word, whichever way the word reads: an Arabic word took its room to its
// right, and the glyph left of it stood on its first letters.
TEST_F(HangarTest, TheOnScreenKeyboardsGlyphsStandClearOfTheirWordsInBothDirections)
{
    struct KeyGlyph {
        int key;
        const char* word;
    } const keys[] = {{29, "Gamepad_Shift"}, {38, "Gamepad_Alt"}, {39, "Gamepad_Space"}, {40, "Gamepad_Accept"}};
    for (int language : {1, LANGUAGE_ARABIC})
        for (int set : {0, 1, 2}) {
            SetLanguage(language);
            SetSetting("gamepad_image", set);
            OnScreenRename kb{g_ActiveLua};
            kb.OpenWithName("Ann", nullptr);
            Draw(kb);
            for (const KeyGlyph& k : keys) {
                SCOPED_TRACE("language " + std::to_string(language) + ", glyph set " + std::to_string(set) + ", " +
                             k.word);
                const Rect2D r = kb.keyRects[static_cast<size_t>(k.key)];
                const std::string word = GetText(k.word);
                const DrawCall* label = nullptr;
                const DrawCall* glyph = nullptr;
                for (const DrawCall& c : rec.calls) {
                    const bool inKey = c.sx >= r.x && c.sx < r.x + r.w && c.sy >= r.y && c.sy < r.y + r.h;
                    if (c.kind == DRAWCALL_TEXT && inKey && c.image.find(word) != std::string::npos)
                        label = &c;
                    if (c.kind == DRAWCALL_IMAGE && inKey && c.image.find("gamepad/") != std::string::npos)
                        glyph = &c;
                }
                ASSERT_NE(label, nullptr);
                ASSERT_NE(glyph, nullptr);
                EXPECT_GE(label->bx - glyph->ex, 3.0f)
                    << "the glyph from " << glyph->sx << " to " << glyph->ex << ", the word from " << label->bx
                    << " to " << label->bx + label->w;
                EXPECT_GE(glyph->sx, r.x) << "the glyph stands in its key";
            }
        }
    SetLanguage(1);
    SetSetting("gamepad_image", 0);
}

TEST_F(HangarTest, ATextBoxFrameClosedBackwardsIsAZeroLengthLine)
{
    AnimTracker tracker(0.2f, false, false);
    tracker.StartReverse(0.2f);
    tracker.Advance(16.0f);
    ASSERT_FALSE(tracker.running);
    rec.Clear();
    StartDrawRecording(&rec);
    DrawTextBox(tracker, 0, 10, 10, 200, 40);
    StopDrawRecording();
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].w, 0.0f);
}

TEST_F(HangarTest, PlaceholderCharactersInNamesReachTheTextLiterally)
{
    auto pilot = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Soldier");
    pilot->Rename("50% $1 %s");
    pilot->mechLost = true;
    PilotNews news{g_ActiveLua};
    news.AddLostPilot(pilot);
    news.Update();
    ASSERT_TRUE(news.open);
    EXPECT_EQ(news.GetHeadlineId(), "PilotNews_Dead");
    EXPECT_EQ(news.GetBodyText(), "50% $1 %s did not make it out of the wreck.");
}

TEST_F(HangarTest, PilotNewsShowsLostCardsFirstAndSkipsThePromotionOfTheDead)
{
    auto a = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder");
    auto b = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Courier");
    auto c = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Drone");
    a->mechLost = true;
    b->mechLost = true;
    PilotNews news{g_ActiveLua};
    news.AddLostPilot(a);
    news.AddLostPilot(b);
    news.AddPromotedPilot(a);  // died in the same mission: no promotion card
    news.AddPromotedPilot(c);
    std::vector<std::shared_ptr<Pilot>> shown;
    for (int frame = 0; frame < 10; ++frame) {
        news.Update();
        if (news.open) {
            shown.push_back(news.pilot);
            news.ControllerButton(1, 0);
        }
    }
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], b) << "within a queue the pilot queued last comes first";
    EXPECT_EQ(shown[1], a);
    EXPECT_EQ(shown[2], c) << "every lost-mech card comes before a promotion";
}

// A player rests the pointer where the card's Continue will stand before the card is first drawn:
// that move found no button, so the press must be judged where the pointer stands. A press with
// the pointer elsewhere leaves the card open.
TEST_F(HangarTest, APilotCardClosesOnAPressWhereThePointerRestedBeforeItsButtonWasDrawn)
{
    auto pilot = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder");
    pilot->mechLost = true;
    Rect2D place;
    {
        PilotNews laidOut{g_ActiveLua};
        laidOut.AddLostPilot(pilot);
        laidOut.Update();
        ASSERT_TRUE(laidOut.open);
        Draw(laidOut);
        place = laidOut.doneButton.hitRect;
    }
    ASSERT_GT(place.w, 0);
    const Point rest(place.x + place.w / 2, place.y + place.h / 2);
    PilotNews news{g_ActiveLua};
    news.AddLostPilot(pilot);
    news.Update();
    ASSERT_TRUE(news.open);
    SetMousePosition(rest);
    news.MouseMove(rest.x, rest.y);
    Draw(news);
    SetMousePosition(Point(5, 5));
    news.MouseButton(INPUT_PRESSED, MOUSE_LEFT);
    EXPECT_TRUE(news.open) << "a press away from the button leaves the card open";
    SetMousePosition(rest);
    news.MouseButton(INPUT_PRESSED, MOUSE_LEFT);
    news.MouseButton(2, 1);
    EXPECT_FALSE(news.open) << "a click where the pointer rests closes the card";
}

TEST_F(HangarTest, ThePilotCardsBodyStandsUnderItsHeadline)
{
    for (bool lost : {true, false}) {
        SCOPED_TRACE(lost ? "mech lost" : "promoted");
        auto pilot = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder");
        pilot->mechLost = lost;
        PilotNews news{g_ActiveLua};
        if (lost)
            news.AddLostPilot(pilot);
        else
            news.AddPromotedPilot(pilot);
        news.Update();
        ASSERT_TRUE(news.open);
        Draw(news);
        const DrawCall* head = FindText(GetText(news.GetHeadlineId()));
        const DrawCall* body = FindText(news.GetBodyText());
        ASSERT_TRUE(head);
        ASSERT_TRUE(body);
        EXPECT_GE(body->by, head->by + head->h) << "the body starts under the headline";
        for (const LayoutFault& f : rec.LayoutFaults())
            ADD_FAILURE() << f.what << ": " << f.detail;
    }
}

TEST_F(HangarTest, ImageFitScaleOfAMissingOrEmptyPictureIsOne)
{
    EXPECT_EQ(GetImageFitScale(0, 0), 1);
    EXPECT_EQ(GetImageFitScale(100, 0), 1);
    EXPECT_EQ(GetImageFitScale(std::string("no/such/picture.png")), 1);
    EXPECT_EQ(GetImageFitScale(320, 260), std::min({ScreenSizeY() / 260, ScreenSizeX() / 320, 3}));
    EXPECT_EQ(GetImageFitScale(10, 10), 3) << "at most 3";
}

TEST_F(HangarTest, TheLaunchEndsEvenWhenTheDropFrameIsSkipped)
{
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    hangar.openTimer.time = hangar.openTimer.duration;
    hangar.openTimer.running = false;
    hangar.BeginLaunch();
    EXPECT_EQ(hangar.launchStage, -1);
    // Long frames step the drop animations past frame 13 in one go.
    g_fFrameDelta = 8.0f;
    for (int frame = 0; frame < 60 && !hangar.launchRequest; ++frame)
        Draw(hangar);
    g_fFrameDelta = 1.0f;
    EXPECT_TRUE(hangar.launchRequest);
    EXPECT_EQ(hangar.launchStage, 2);
}

// What moves in the hangar steps once a frame, before its drawing: drawn twice in a frame (once
// recorded, to see whether a kept picture still holds), it opens, scrolls its sky, pulses its
// bays' lights, flashes the moved pilot's badge, fades its panels and launches as it does drawn
// once.
TEST_F(HangarTest, DrawingTheHangarTwiceAFrameMovesNothing)
{
    SetMouseInputMode();
    g_fFrameDelta = 1.0f;
    struct Seen {
        int openFrames = 0;
        float sky = 0.0f, lights = 0.0f, badge = 0.0f, panels = 0.0f;
        int launchFrames = 0;
    };
    auto run = [this](int draws) {
        Seen seen;
        Hangar hangar{g_ActiveLua};
        hangar.Open();
        auto frame = [&] {
            hangar.Update();
            rec.Clear();
            StartDrawRecording(&rec);
            for (int i = 0; i < draws; ++i)
                hangar.Render();
            StopDrawRecording();
        };
        for (; seen.openFrames < 100 && hangar.openTimer.IsRunning(); ++seen.openFrames)
            frame();
        hangar.pilotMoveTimer.Start(0.0f);
        for (int i = 0; i < 3; ++i)
            frame();
        seen.sky = hangar.skyOffset;
        seen.lights = hangar.sceneTimer.GetTime();
        seen.badge = hangar.pilotMoveTimer.GetTime();
        hangar.BeginLaunch();
        frame();
        seen.panels = hangar.interfaceOpacity;
        for (; seen.launchFrames < 200 && !hangar.launchRequest; ++seen.launchFrames)
            frame();
        return seen;
    };
    const Seen once = run(1);
    const Seen twice = run(2);
    EXPECT_GT(once.openFrames, 1);
    EXPECT_EQ(twice.openFrames, once.openFrames) << "the opening";
    EXPECT_GT(once.sky, 0.0f);
    EXPECT_FLOAT_EQ(twice.sky, once.sky) << "the sky";
    EXPECT_FLOAT_EQ(twice.lights, once.lights) << "the bays' lights";
    EXPECT_GT(once.badge, 0.0f);
    EXPECT_FLOAT_EQ(twice.badge, once.badge) << "the moved pilot's badge";
    EXPECT_LT(once.panels, 1.0f);
    EXPECT_FLOAT_EQ(twice.panels, once.panels) << "the panels' fade";
    EXPECT_LT(once.launchFrames, 200);
    EXPECT_EQ(twice.launchFrames, once.launchFrames) << "the launch's stages";
}

TEST_F(HangarTest, PilotListClampsTheGuestPilotsAndPicksOnlyAvailablePilots)
{
    PilotScreen list{g_ActiveLua};
    list.BuildList();
    std::vector<std::string> ids = GetLuaStringList("PilotList");
    ASSERT_EQ(list.pilots.size(), ids.size() + 4);
    EXPECT_EQ(list.pilots[4]->GetId(), "Pilot_Quillan");
    EXPECT_EQ(list.pilots.back()->GetId(), "Pilot_Ismer") << "a short list puts the last guests at its end";
    EXPECT_EQ(list.GetFirstPilot(), nullptr);
    EXPECT_EQ(list.CountAvailablePilots(), 1) << "a new profile has only its own pilot";
    for (uint32_t seed = 1; seed < 20; ++seed) {
        SeedRandom(seed);
        EXPECT_EQ(list.PickRandomPilot(list.GetPilot(1)), 1) << "none other: entry 1";
    }
}

TEST_F(HangarTest, BuyingASquadSpendsCoinsKeepsTheListOpenAndTellsTheHangar)
{
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    Profile* p = GetProfile("");
    SquadList& list = hangar.squadList;
    list.Open();
    list.availableCoins = 3;
    list.page = 0;
    // Slot 5 on page 0 is squad 3 (cost 3).
    ASSERT_EQ(list.GetSquadAtSlot(5), 3);
    list.touchSlot = 5;
    list.SelectSquad();
    EXPECT_TRUE(p->IsSquadUnlocked(3));
    EXPECT_TRUE(p->IsSquadUnlocked(8));
    EXPECT_TRUE(list.open);
    EXPECT_EQ(list.chosenSquad, -1);
    list.touchSlot = 5;
    list.SelectSquad();
    EXPECT_EQ(list.chosenSquad, 3) << "an unlocked squad is picked";
    hangar.TakeSquadListChoice();
    EXPECT_EQ(hangar.squadIndex, 3);
    list.StepPage(1);
    list.StepPage(1);
    EXPECT_EQ(list.page, 0) << "page stepping wraps";
}

// A new profile has only squad 0: the random and custom squads open with any other squad. Their
// cards show their names, their mechs as locked ones, and what opens them without a pointer over
// them; under the pointer their tooltips are texts, titled as the cards are named, and a click
// picks nothing and sounds refused. Once another squad is bought, both can be picked.
TEST_F(HangarTest, ANewProfileSeesTheRandomAndCustomSquadsWithTooltipsOfTexts)
{
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    Profile* p = GetProfile("");
    SquadList& list = hangar.squadList;
    list.page = 0;
    list.Open();
    SetMouseInputMode();
    struct Case {
        int slot;
        int squad;
        const char* cardName;
        const char* tipTitle;
        const char* tipText;
    } cases[] = {
        {0, 8, "Hangar_Randomized", "TipTitle_Random", "TipText_Random"},
        {1, 9, "Hangar_Customized", "TipTitle_Custom", "TipText_Custom"},
    };
    auto hover = [&](int slot) {
        Draw(list);
        const Point at = Centre(list.cards[static_cast<size_t>(slot)].GetRect());
        SetMousePosition(at);
        list.MouseMove(at.x, at.y);
        Draw(list);
        list.MouseMove(at.x, at.y);
        Draw(list);
    };
    for (const Case& c : cases) {
        ASSERT_EQ(list.GetSquadAtSlot(c.slot), c.squad);
        ASSERT_FALSE(p->IsSquadUnlocked(c.squad));
        EXPECT_EQ(GetText(c.tipTitle), GetText(c.cardName)) << "the tooltip is titled as the card is named";
        Draw(list);
        EXPECT_TRUE(Drew(GetText(c.cardName))) << c.squad << ": the card shows its name";
        bool why = false;
        for (const std::string& text : Texts())
            why = why || (text.size() > 4 && GetText("Squad_List_Purchase_Custom").find(text) != std::string::npos);
        EXPECT_TRUE(why) << c.squad << ": the card says what opens it without a pointer over it";
        test_support::LogCapture logged;
        hover(c.slot);
        const std::string log = logged.Take();
        EXPECT_TRUE(Drew(GetText(c.tipTitle))) << c.squad << ": the tooltip";
        bool body = false;
        for (const std::string& text : Texts()) {
            EXPECT_NE(text.rfind("TipT", 0), 0u) << "a raw text id drawn: " << text;
            body = body || (text.size() > 10 && GetText(c.tipText).find(text) != std::string::npos);
        }
        EXPECT_TRUE(body) << c.squad << ": the tooltip's text";
        EXPECT_FALSE(Drew(GetText("Hangar_Buy")) || Drew(GetText("Hangar_Achievements"))) << c.squad << ": not for sale";
        EXPECT_EQ(log.find("Text not found"), std::string::npos) << log;
        ResetUiSoundLog();
        list.MouseButton(1, 1);
        list.MouseButton(2, 1);
        EXPECT_EQ(list.chosenSquad, -1) << c.squad << ": a locked squad is not picked";
        const std::vector<std::string>& sounds = GetUiSoundLog();
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), "/ui/general/button_invalid"), sounds.end())
            << c.squad << ": the click is refused";
        EXPECT_FALSE(p->IsSquadUnlocked(c.squad));
    }
    // Every squad of the list has a tooltip of texts.
    for (int squad = 0; squad < 16; ++squad) {
        EXPECT_TRUE(IsText("TipTitle_" + GetSquadPrefix(squad))) << squad;
        EXPECT_TRUE(IsText("TipText_" + GetSquadPrefix(squad))) << squad;
    }

    p->UnlockSquad(1);
    list.Open();
    for (const Case& c : cases) {
        hover(c.slot);
        list.MouseButton(1, 1);
        EXPECT_EQ(list.chosenSquad, -1) << "a card is picked on the release";
        list.MouseButton(2, 1);
        EXPECT_EQ(list.chosenSquad, c.squad) << "now it is picked";
        list.Open();
    }
}

TEST_F(HangarTest, NewGameOnTheTitleSlidesOutAndOpensTheHangar)
{
    MainMenu menu{g_ActiveLua};
    menu.Reset(false);
    SetMouseInputMode();
    for (int frame = 0; frame < 400 && menu.buttons[MainMenu::BUTTON_NEW]->slideTracker.GetProgress() < 1.0f; ++frame)
        Draw(menu);
    EXPECT_FALSE(menu.buttons[MainMenu::BUTTON_CONTINUE]->IsEnabled()) << "no run save";
    Rect2D r = menu.buttons[MainMenu::BUTTON_NEW]->hitRect;
    menu.MouseMove(r.x + 20, r.y + r.h / 2);
    EXPECT_EQ(menu.highlighted, MainMenu::BUTTON_NEW);
    menu.MouseButton(1, 1);
    menu.MouseButton(2, 1);
    EXPECT_TRUE(menu.slideOut);
    for (int frame = 0; frame < 1200 && !menu.hangar.IsOpen(); ++frame)
        Draw(menu);
    ASSERT_TRUE(menu.hangar.IsOpen());
    EXPECT_TRUE(GetProfile("")->opening) << "the opening is owed once";
    menu.Key(1, SDLK_ESCAPE);
    menu.Key(2, SDLK_ESCAPE);
    EXPECT_FALSE(menu.hangar.IsOpen());
    EXPECT_FALSE(menu.slideOut) << "back in the title, the buttons slide in again";
    EXPECT_EQ(menu.pendingAction, -1);
}

// The new-run question closed with the Deselect key is gone for good: a later message (a save
// that cannot be continued) answered with Enter or the A button only closes, and the run that is
// saved stays where it is. Answered yes, the question itself still begins a new run.
TEST_F(HangarTest, ALaterMessageAnsweredYesNeverBeginsTheNewRunAskedBefore)
{
    struct Case {
        const char* name;
        std::function<void(MainMenu&)> answerYes;
    };
    const Case cases[] = {
        {"Enter", [](MainMenu& m) { m.Key(INPUT_PRESSED, SDLK_RETURN); }},
        {"A button", [](MainMenu& m) { m.ControllerButton(INPUT_PRESSED, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainMenu menu{g_ActiveLua};
        menu.Reset(false);
        SetMouseInputMode();
        for (int frame = 0; frame < 400 && menu.buttons[MainMenu::BUTTON_NEW]->slideTracker.GetProgress() < 1.0f;
             ++frame)
            Draw(menu);
        auto askNewRun = [&] {
            menu.buttons[MainMenu::BUTTON_CONTINUE]->SetEnabled(true);  // a run is saved
            menu.highlighted = MainMenu::BUTTON_NEW;
            menu.OnButton();
            ASSERT_TRUE(menu.confirm.open);
            ASSERT_EQ(menu.confirm.text, "NewGame_Confirm");
        };
        askNewRun();
        menu.Key(INPUT_PRESSED, GetHotkey(HOTKEY_DESELECT).firstKey);
        menu.Key(INPUT_RELEASED, GetHotkey(HOTKEY_DESELECT).firstKey);
        EXPECT_FALSE(menu.confirm.open) << "the Deselect key closes the question";
        menu.Update();
        menu.ShowMessage("Warning_SaveFileCorrupted");
        c.answerYes(menu);
        menu.Update();
        EXPECT_FALSE(menu.confirm.open) << "the message closes";
        EXPECT_FALSE(menu.slideOut) << "and no new run begins";
        Draw(menu);
        EXPECT_FALSE(menu.slideOut);

        askNewRun();
        c.answerYes(menu);
        menu.Update();
        EXPECT_TRUE(menu.slideOut) << "the question answered yes begins the run";
    }
    ResetInputMode();
}

// The profile button names the profile inside its own bar: a long name widens the bar (and what a
// click hits), and a name that would carry it across the screen is cut with dots.
TEST_F(HangarTest, TheProfileButtonHoldsItsProfilesName)
{
    SetMouseInputMode();
    struct Case {
        const char* name;
        bool cut;
    };
    const Case cases[] = {
        {"Bo", false},
        {"WWWWWWWWWWWWWW", false},  // the longest a player can type, in its widest letters
        {"Commander Aurelia Thessaly of the Ninth Orbital Relay, Keeper of the Long Watch and the Grid", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetProfile("")->visible_name = c.name;
        MainMenu menu{g_ActiveLua};
        menu.Reset(false);
        MenuButton& b = *menu.buttons[MainMenu::BUTTON_PROFILE];
        for (int frame = 0; frame < 400 && b.slideTracker.GetProgress() < 1.0f; ++frame)
            Draw(menu);
        Draw(menu);
        const DrawCall* label = nullptr;
        for (const DrawCall& d : rec.calls)
            if (d.kind == DRAWCALL_TEXT && d.image.rfind("Profile: ", 0) == 0)
                label = &d;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->image.find("..."), c.cut ? label->image.size() - 3 : std::string::npos) << label->image;
        if (!c.cut) {
            EXPECT_NE(label->image.find(c.name), std::string::npos) << label->image;
        }
        EXPECT_GE(label->bx, b.hitRect.x);
        EXPECT_LE(label->bx + label->w, b.hitRect.x + b.hitRect.w) << "the name stays inside its bar";
        EXPECT_LE(b.hitRect.w, ScreenSizeX() - 400) << "a cut name keeps the bar off the screen's far side";
        int drawn = 0;
        for (const DrawCall& d : rec.calls)
            drawn += d.kind == DRAWCALL_TEXT && d.image.rfind("Profile: ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(drawn, 1) << "drawn once, by the button";
        // A click on the end of the bar reaches the button.
        menu.MouseMove(b.hitRect.x + b.hitRect.w - 5, b.hitRect.y + b.hitRect.h / 2);
        EXPECT_EQ(menu.highlighted, MainMenu::BUTTON_PROFILE);
    }
    ResetInputMode();
}

TEST_F(HangarTest, TheOpeningCinematicSpeaksItsFiveLinesOnceBeforeTheHangarOpens)
{
    MainMenu menu{g_ActiveLua};
    menu.Reset(false);
    SetMouseInputMode();
    for (int frame = 0; frame < 400 && menu.buttons[MainMenu::BUTTON_NEW]->slideTracker.GetProgress() < 1.0f; ++frame)
        Draw(menu);
    menu.highlighted = MainMenu::BUTTON_NEW;
    menu.OnButton();
    std::vector<std::string> spoken;
    bool hangarDuringLines = false;
    bool nameDrawn = false;
    for (int frame = 0; frame < 1200 && !menu.hangar.IsOpen(); ++frame) {
        Draw(menu);
        if (menu.radio.IsShowing()) {
            hangarDuringLines = hangarDuringLines || menu.hangar.IsOpen();
            const std::string text = menu.radio.GetCurrent().text;
            if (spoken.empty() || spoken.back() != text)
                spoken.push_back(text);
        }
        if (frame == 0 || spoken.size() != 1)
            continue;
        // The first line stands at the front landscape layer's corner with the artificial pilot.
        const VoicePopup& line = menu.radio.GetCurrent();
        EXPECT_EQ(line.position, menu.anchor);
        EXPECT_EQ(line.radioPosition, Point(menu.anchor.x + 254 * menu.backgroundScale, menu.anchor.y));
        EXPECT_EQ(line.portrait, "portraits/pilots/Pilot_Artificial.png");
        EXPECT_EQ(line.speakerName, GetText("Pilot_Artificial_Name"));
        nameDrawn = nameDrawn || Drew(line.speakerName);
    }
    EXPECT_TRUE(nameDrawn) << "the speaker's name is drawn under the portrait";
    ASSERT_TRUE(menu.hangar.IsOpen()) << "the hangar opens once the radio is idle";
    EXPECT_FALSE(hangarDuringLines);
    ASSERT_EQ(spoken.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const std::string id = "Cinematic_Opening_" + std::to_string(i + 1);
        EXPECT_EQ(spoken[static_cast<size_t>(i)], GetDialogText(id));
        EXPECT_NE(spoken[static_cast<size_t>(i)], id) << "the sample has the line's text";
    }
    EXPECT_TRUE(GetProfile("")->opening);

    // Back on the title, a second new run goes straight to the hangar; Escape during the slide-out
    // skips what is left of it.
    menu.Key(1, SDLK_ESCAPE);
    menu.Key(2, SDLK_ESCAPE);
    ASSERT_FALSE(menu.hangar.IsOpen());
    for (int frame = 0; frame < 400 && menu.buttons[MainMenu::BUTTON_NEW]->slideTracker.GetProgress() < 1.0f; ++frame)
        Draw(menu);
    menu.highlighted = MainMenu::BUTTON_NEW;
    menu.OnButton();
    for (int frame = 0; frame < 400 && menu.slideIndex < MainMenu::BUTTON_COUNT; ++frame)
        Draw(menu);
    EXPECT_FALSE(menu.radio.IsBusy());
    EXPECT_FALSE(menu.radio.HasPending()) << "the cinematic plays once per profile";
}

TEST_F(HangarTest, MakeSkillBuildsASharedWeaponInOneAllocation)
{
    std::shared_ptr<Skill> weapon = MakeSkill(g_ActiveLua, nullptr, "Prime_Ramfist", TEAM_PLAYER);
    ASSERT_TRUE(weapon);
    EXPECT_EQ(weapon->GetId(), "Prime_Ramfist");
    EXPECT_EQ(weapon.use_count(), 1);
}

TEST_F(HangarTest, TouchPurchasePopupZoomsInAndItsButtonBuysTheSquad)
{
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    Profile* p = GetProfile("");
    SquadList& list = hangar.squadList;
    list.page = 0;
    list.Open();
    list.availableCoins = 2;
    SetTouchInputMode();
    Draw(list);
    // Slot 3 on page 0 is squad 1 (cost 2): a tap on its locked card opens the popup.
    ASSERT_EQ(list.GetSquadAtSlot(3), 1);
    Point at = Centre(list.cards[3].GetRect());
    SetMousePosition(at);
    list.MouseMove(at.x, at.y);
    list.MouseMove(at.x, at.y);
    list.MouseButton(1, 1);
    list.MouseButton(2, 1);
    ASSERT_EQ(list.touchSlot, 3);
    EXPECT_FALSE(p->IsSquadUnlocked(1)) << "a tap on a locked card only opens the popup";
    Draw(list);
    EXPECT_FALSE(Drew(GetText("Squad_List_Purchase_Touch"))) << "the texts wait for the zoom";
    for (int frame = 0; frame < 20 && list.popupAnim.IsRunning() && !list.popupAnim.finished; ++frame)
        Draw(list);
    Draw(list);
    EXPECT_TRUE(Drew(GetText("TipTitle_" + GetSquadPrefix(1))));
    EXPECT_TRUE(Drew(GetText("Squad_List_Purchase_Touch")));
    EXPECT_TRUE(list.confirmButton.IsEnabled());
    const Rect2D popup = list.cards[3].hitRect;
    EXPECT_EQ(popup.x + popup.w / 2, ScreenSizeX() / 2) << "the popup stands in the middle of the screen";
    Point buy = Centre(list.confirmButton.GetRect());
    SetMousePosition(buy);
    list.MouseMove(buy.x, buy.y);
    list.MouseButton(1, 1);
    list.MouseButton(2, 1);
    EXPECT_TRUE(p->IsSquadUnlocked(1));
    EXPECT_EQ(list.touchSlot, -1);
    EXPECT_TRUE(list.open) << "a bought squad is not picked";

    // The random squad's popup cannot buy, and says why.
    list.touchSlot = 0;
    list.popupAnim.Start(1.0f);
    list.popupAnim.time = list.popupAnim.duration;
    Draw(list);
    EXPECT_FALSE(list.confirmButton.IsEnabled());
    EXPECT_TRUE(Drew(GetText("Squad_List_Purchase_Custom")));

    SetGamepadInputMode();
    list.touchSlot = -1;
    list.SetCursor(2);
    Draw(list);
    EXPECT_TRUE(Drew(GetText("Gamepad_Select_Squad"))) << "the hint row names what confirm does";
    EXPECT_TRUE(Drew(GetText("Gamepad_View_Achievements")));
}

TEST_F(HangarTest, PilotGridHintsAndTouchDetailView)
{
    PilotScreen screen{g_ActiveLua};
    screen.OpenList(0);
    int available = -1;
    for (int i = 1; i < static_cast<int>(screen.pilots.size()) && available == -1; ++i)
        if (screen.IsPilotAvailable(i))
            available = i;
    ASSERT_NE(available, -1);
    SetGamepadInputMode();
    screen.cursor = available;
    Draw(screen);
    EXPECT_TRUE(Drew(GetText("Gamepad_Select_Pilot")));
    EXPECT_TRUE(Drew(GetText("Gamepad_Cancel")));

    SetTouchInputMode();
    Draw(screen);
    TamselButton& b = *screen.pilotButtons[static_cast<size_t>(available)];
    Point at = Centre(b.GetRect());
    SetMousePosition(at);
    screen.MouseMove(at.x, at.y);
    screen.MouseMove(at.x, at.y);
    screen.MouseButton(1, 1);
    screen.MouseButton(2, 1);
    ASSERT_EQ(screen.touchSlot, available) << "a tap opens the detail view";
    EXPECT_EQ(screen.chosenPilot, -1);
    Draw(screen);
    ASSERT_TRUE(screen.selectButton.IsEnabled());
    const Rect2D r = b.GetRect();
    const Rect2D sel = screen.selectButton.GetRect();
    EXPECT_EQ(sel.x + sel.w / 2, r.x + r.w / 2) << "the pick button is centred under the pilot";
    EXPECT_TRUE(sel.y == r.y + r.h + 20 || sel.y + sel.h == r.y - 20);
    EXPECT_TRUE(Drew(GetText("Button_Hangar_SelectPilot")));
    Point pick = Centre(sel);
    SetMousePosition(pick);
    screen.MouseMove(pick.x, pick.y);
    screen.MouseButton(1, 1);
    screen.MouseButton(2, 1);
    EXPECT_EQ(screen.chosenPilot, available);
    EXPECT_FALSE(screen.open);
    SetMouseInputMode();
    Draw(screen);
    EXPECT_FALSE(screen.selectButton.IsEnabled()) << "outside the detail view the pick button is off";
}

}  // namespace

// A flying or armoured mech's icon on its squad card is framed by its outline, which turns yellow
// while the icon's button is hovered.
TEST_F(HangarTest, TheMovementTypeIconIsFramedAndLightsWhenHovered)
{
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    hangar.openTimer.time = hangar.openTimer.duration;
    hangar.openTimer.running = false;
    Draw(hangar);
    // The outline's colours, each drawn at the icon's place just before the icon itself.
    auto outlines = [&] {
        std::vector<GL_Color> found;
        for (size_t k = 1; k < rec.calls.size(); ++k) {
            const DrawCall& icon = rec.calls[k];
            const DrawCall& before = rec.calls[k - 1];
            if ((icon.image == "combat/icons/icon_flying.png" || icon.image == "combat/icons/icon_armor.png") &&
                before.image == icon.image + "#outline" && before.sx == icon.sx && before.sy == icon.sy)
                found.push_back(before.colour);
        }
        return found;
    };
    // The recorder keeps colours as components 0..1.
    auto same = [](const GL_Color& a, int r, int g, int b) {
        return std::abs(a.r * 255.0f - static_cast<float>(r)) < 1.0f && std::abs(a.g * 255.0f - static_cast<float>(g)) < 1.0f &&
               std::abs(a.b * 255.0f - static_cast<float>(b)) < 1.0f;
    };
    std::vector<GL_Color> plain = outlines();
    ASSERT_FALSE(plain.empty()) << "the first squad holds a flying mech";
    for (const GL_Color& c : plain)
        EXPECT_TRUE(same(c, 73, 92, 121)) << c.r << " " << c.g << " " << c.b;
    for (size_t i = 0; i < hangar.flyingButtons.size(); ++i) {
        const Rect2D r = hangar.flyingButtons[i].hitRect;
        if (r.w <= 0)
            continue;
        hangar.MouseMove(r.x + r.w / 2, r.y + r.h / 2);
        Draw(hangar);
        for (const GL_Color& c : outlines())
            if (same(c, 255, 255, 50))
                return;
    }
    ADD_FAILURE() << "no hovered icon button lit its icon's outline";
}

// Each mech's row of the squad panel stands inside the panel, and its name, weapons and class inside
// the row, for every starting squad and the random one, as drawn on the first window's size.
// Without a pilot from the last run the first slot says so inside its own button, clear of the
// first pilot's portrait beside it, and the window ends above the screen's bottom edge, with the
// controller's hints inside it; also with large text.
TEST_F(HangarTest, ThePilotListsNoteAndWindowStayInsideTheirFrames)
{
    for (int large : {0, 1}) {
        SCOPED_TRACE("large text " + std::to_string(large));
        SetSetting("large_font", large);
        PilotScreen screen{g_ActiveLua};
        screen.OpenList(0);
        ASSERT_EQ(screen.GetFirstPilot(), nullptr);
        Draw(screen);
        const DrawCall* note = FindText(GetText("Hangar_NoTraveler"));
        ASSERT_NE(note, nullptr);
        const Rect2D own = screen.pilotButtons[0]->GetRect();
        const Rect2D next = screen.pilotButtons[1]->GetRect();
        EXPECT_GE(note->bx, static_cast<float>(own.x)) << "the note starts left of its frame";
        EXPECT_LE(note->bx + note->w, static_cast<float>(own.x + own.w)) << "the note leaves its frame";
        EXPECT_LE(note->bx + note->w, static_cast<float>(next.x)) << "the note runs under the first portrait";
        EXPECT_GE(note->by, static_cast<float>(own.y));
        EXPECT_LE(note->by + note->h, static_cast<float>(own.y + own.h));
        const Rect2D w = screen.windowRect;
        EXPECT_LE(w.y + w.h, ScreenSizeY()) << "the window runs off the screen";
        for (const auto& b : screen.pilotButtons)
            EXPECT_LE(b->GetRect().y + b->GetRect().h, w.y + w.h) << "a pilot stands below the window";
        // The controller's two hint rows stand inside the window as drawn, clear of its frame.
        SetGamepadInputMode();
        screen.cursor = 1;
        Draw(screen);
        int glyphs = 0;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_IMAGE && c.image.find("gamepad/") != std::string::npos) {
                ++glyphs;
                EXPECT_TRUE(c.sx >= w.x && c.ex <= w.x + w.w && c.sy >= w.y && c.ey <= w.y + w.h)
                    << c.image << " at " << c.sx << "," << c.sy << " outside the window";
            }
        EXPECT_EQ(glyphs, 3) << "pick, details and back";
        EXPECT_EQ(DescribeLayoutFaults(ScreenLayoutFaults(rec, ScreenLayoutOptions()), "pad"), "");
        SetMouseInputMode();
    }
    SetSetting("large_font", 0);
}

// The pilot carried over from the last run has the first button: its label stands between the
// portrait and the button's right edge, in every text size.
TEST_F(HangarTest, TheTravellersLabelStandsBesideItsPortraitInsideItsButton)
{
    for (int large : {0, 1}) {
        SCOPED_TRACE("large text " + std::to_string(large));
        SetSetting("large_font", large);
        PilotScreen screen{g_ActiveLua};
        screen.OpenList(0);
        screen.pilots[0] = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder");
        Draw(screen);
        const Rect2D b = screen.pilotButtons[0]->GetRect();
        int copies = 0;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_TEXT && c.image == GetText("Hangar_Traveler")) {
                ++copies;
                EXPECT_GE(c.bx, static_cast<float>(b.x + 124)) << "the label runs over the portrait";
                EXPECT_LE(c.bx + c.w, static_cast<float>(b.x + b.w)) << "the label leaves its frame";
            }
        EXPECT_GT(copies, 0);
    }
    SetSetting("large_font", 0);
}

TEST_F(HangarTest, TheSquadPanelsMechRowsStayInsideThePanel)
{
    UnlockAll();
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    hangar.openTimer.time = hangar.openTimer.duration;
    hangar.openTimer.running = false;
    int rows = 0;
    for (int squad : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
        hangar.SelectSquad(squad);
        Draw(hangar);
        // The "Change Squad" button spans the panel 4 units in from each side.
        const Rect2D button = hangar.squadButton.hitRect;
        const float left = static_cast<float>(button.x - 4), right = static_cast<float>(button.x + button.w + 4);
        ASSERT_GT(button.w, 0) << squad;
        auto inside = [&](float x0, float x1, const std::string& what) {
            EXPECT_GE(x0, left - 1.0f) << "squad " << squad << ": " << what;
            EXPECT_LE(x1, right + 1.0f) << "squad " << squad << ": " << what << " ends at " << x1
                                        << ", the panel at " << right;
        };
        for (size_t i = 0; i < hangar.currentSquad.mechs.size() && i < 3; ++i) {
            const Rect2D row = hangar.mechColumns[i].hitRect;
            // The row's frame as drawn: the outline or fill that starts at the row's corner.
            const DrawCall* frame = nullptr;
            for (const DrawCall& c : rec.calls)
                if ((c.kind == DRAWCALL_OUTLINE || c.kind == DRAWCALL_RECT) && std::abs(c.sx - static_cast<float>(row.x)) < 1.0f &&
                    std::abs(c.sy - static_cast<float>(row.y)) < 1.0f && c.ex - c.sx > 200.0f)
                    frame = &c;
            ASSERT_NE(frame, nullptr) << "squad " << squad << ": row " << i << " was not drawn";
            inside(frame->sx, frame->ex, "row " + std::to_string(i));
            ++rows;
            auto inRow = [&](float x0, float x1, const std::string& what) {
                EXPECT_GE(x0, frame->sx) << "squad " << squad << ": " << what;
                EXPECT_LE(x1, frame->ex) << "squad " << squad << ": " << what << " ends at " << x1
                                         << ", its row at " << frame->ex;
            };
            for (int j = 0; j < 2; ++j) {
                const Rect2D box = hangar.weaponBoxes[2 * i + static_cast<size_t>(j)].hitRect;
                inRow(static_cast<float>(box.x), static_cast<float>(box.x + box.w), "weapon box");
            }
            const std::string name = hangar.currentSquad.mechs[i]->GetMechName();
            const std::string cls = hangar.currentSquad.mechs[i]->GetClassName();
            for (const std::string& text : {name, cls}) {
                const DrawCall* drawn = FindText(text);
                ASSERT_NE(drawn, nullptr) << text;
                inRow(drawn->bx, drawn->bx + drawn->w, text);
            }
        }
    }
    EXPECT_GE(rows, 27) << "every squad shows three mechs";
}

// The kept picture of the scene holds the bays' pits and the crane; the lights, which pulse, are
// drawn over it after them. That looks the same only while no light touches anything drawn after
// it in the scene: a pit's mask (all a pit draws lies inside it), a shadow or the crane.
TEST_F(HangarTest, TheBaysLightsTouchNothingDrawnAfterThemInTheScene)
{
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    hangar.openTimer.time = hangar.openTimer.duration;
    hangar.openTimer.running = false;
    Draw(hangar);
    auto meets = [](const DrawCall& a, const DrawCall& b) {
        return a.sx < b.ex && b.sx < a.ex && a.sy < b.ey && b.sy < a.ey;
    };
    int lights = 0;
    for (size_t i = 0; i < rec.calls.size(); ++i) {
        if (rec.calls[i].image != "strategy/hangar_lights.png")
            continue;
        ++lights;
        for (size_t j = i + 1; j < rec.calls.size(); ++j) {
            const DrawCall& later = rec.calls[j];
            const bool scene = later.image == "strategy/hangar_platform_mask.png" ||
                               later.image.find("hangar_shadow") != std::string::npos ||
                               later.image == "strategy/hangar_crane.png";
            EXPECT_FALSE(scene && meets(rec.calls[i], later))
                << "light " << lights << " at " << rec.calls[i].sx << "," << rec.calls[i].sy << " touches "
                << later.image << " at " << later.sx << "," << later.sy;
        }
    }
    EXPECT_EQ(lights, 3);
}

// The squad editor's buttons act on the release over the button that was pressed, with either
// mouse button (the right one removes); dragging off cancels, and only a press and release outside
// the editor close it.
TEST_F(HangarTest, TheSquadEditorActsOnTheReleaseOverWhatWasPressed)
{
    UnlockAll();
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    SetMouseInputMode();
    hangar.openTimer.time = hangar.openTimer.duration;
    hangar.openTimer.running = false;
    hangar.SelectSquad(9);
    hangar.OpenCustomEditor(false);
    hangar.customPicks.clear();
    Draw(hangar);
    auto pointAt = [&](Point p) {
        SetMousePosition(p);
        hangar.MouseMove(p.x, p.y);
    };
    const Rect2D box = hangar.selectBox.GetRect();
    const Rect2D area(box.x, box.y, box.w, box.h - 200);
    Point outside(5, 5);
    ASSERT_FALSE(area.Contains(outside.x, outside.y) || hangar.editorArea.Contains(outside.x, outside.y));
    const Point on = Centre(hangar.classGroups[static_cast<size_t>(hangar.selectedClass)].buttons[0].GetRect());

    pointAt(on);
    hangar.MouseButton(1, 1);
    EXPECT_TRUE(hangar.customPicks.empty()) << "the press alone picks";
    pointAt(outside);
    hangar.MouseButton(2, 1);
    EXPECT_TRUE(hangar.customPicks.empty()) << "dragged off, yet it picked";
    EXPECT_TRUE(hangar.editorOpen) << "a press in the editor released outside closes nothing";

    pointAt(on);
    hangar.MouseButton(1, 1);
    hangar.MouseButton(2, 1);
    EXPECT_EQ(hangar.customPicks.size(), 1u);
    hangar.MouseButton(1, 3);
    hangar.MouseButton(2, 3);
    EXPECT_TRUE(hangar.customPicks.empty()) << "a right click removes the pick";

    pointAt(outside);
    hangar.MouseButton(1, 1);
    EXPECT_TRUE(hangar.editorOpen) << "the press alone closes";
    hangar.MouseButton(2, 1);
    EXPECT_FALSE(hangar.editorOpen);
}

TEST_F(HangarTest, TheSquadEditorsClassTabsShareTheWindowAndHoldTheirLabels)
{
    UnlockAll();
    for (int large : {0, 1}) {
        SCOPED_TRACE("large text " + std::to_string(large));
        SetSetting("large_font", large);
        Hangar hangar{g_ActiveLua};
        hangar.Open();
        SetMouseInputMode();
        hangar.openTimer.time = hangar.openTimer.duration;
        hangar.openTimer.running = false;
        hangar.SelectSquad(9);
        hangar.OpenCustomEditor(false);
        Draw(hangar);
        ASSERT_EQ(hangar.classHeaderButtons.size(), 5u) << "every class is unlocked";
        const Rect2D box = hangar.selectBox.GetRect();
        int right = box.x;
        for (TamselButton& tab : hangar.classHeaderButtons) {
            SCOPED_TRACE(tab.textKey);
            const Rect2D r = tab.hitRect;
            EXPECT_EQ(r.x, right) << "the tabs stand side by side, none over its neighbour";
            EXPECT_GT(r.w, 0);
            right = r.x + r.w;
            const DrawCall* label = FindText(GetText(tab.textKey));
            ASSERT_NE(label, nullptr);
            EXPECT_GE(label->bx, static_cast<float>(r.x)) << "the label starts left of its tab";
            EXPECT_LE(label->bx + label->w, static_cast<float>(r.x + r.w)) << "the label runs out of its tab";
        }
        EXPECT_EQ(right, box.x + box.w) << "the row fills the window's width and stays in it";
    }
    SetSetting("large_font", 0);
}

// By controller the editor's hint row runs along the screen's foot under the whole window: on a
// screen 720 high its last hints stood over the picks panel. Every hint, glyph and word, stays
// clear of the panel and of the confirm note beside it, and on the screen.
TEST_F(HangarTest, TheSquadEditorsControllerHintsStandClearOfItsPicks)
{
    struct Restore {
        ~Restore()
        {
            test_support::SetWindowSize(1280, 720);
            SetSetting("large_font", 0);
        }
    } restore;
    UnlockAll();
    const char* const words[] = {"Gamepad_Add", "Gamepad_Remove", "Gamepad_Info", "Gamepad_Cancel",
                                 "Gamepad_Prev_Class", "Gamepad_Next_Class"};
    for (const Point size : {Point(1280, 720), Point(1024, 768), Point(1920, 1080)})
        for (int large : {0, 1}) {
            SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) + ", large text " + std::to_string(large));
            test_support::SetWindowSize(size.x, size.y);
            SetSetting("large_font", large);
            Hangar hangar{g_ActiveLua};
            hangar.Open();
            SetGamepadInputMode();
            hangar.openTimer.time = hangar.openTimer.duration;
            hangar.openTimer.running = false;
            hangar.SelectSquad(9);
            hangar.OpenCustomEditor(true);
            Draw(hangar);
            const Rect2D picks = hangar.editorArea;
            const Rect2D confirm = hangar.editorConfirmButton.hitRect;
            ASSERT_GT(picks.w, 0);
            auto covers = [](const Rect2D& r, float x0, float y0, float x1, float y1) {
                return x0 < static_cast<float>(r.x + r.w) && x1 > static_cast<float>(r.x) && y0 < static_cast<float>(r.y + r.h) &&
                       y1 > static_cast<float>(r.y);
            };
            auto clear = [&](const std::string& what, float x0, float y0, float x1, float y1) {
                EXPECT_FALSE(covers(picks, x0, y0, x1, y1))
                    << what << " " << x0 << "," << y0 << ".." << x1 << "," << y1 << " over the picks panel";
                EXPECT_FALSE(covers(confirm, x0, y0, x1, y1)) << what << " over the confirm note";
                EXPECT_LE(y1, static_cast<float>(ScreenSizeY())) << what << " below the screen";
            };
            float rowTop = 1e9f;
            for (const char* id : words) {
                const DrawCall* word = FindText(GetText(id));
                ASSERT_NE(word, nullptr) << id;
                clear(id, word->bx, word->by, word->bx + word->w, word->by + word->h);
                rowTop = std::min(rowTop, word->by);
            }
            int glyphs = 0;
            for (const DrawCall& c : rec.calls)
                if (c.kind == DRAWCALL_IMAGE && c.image.rfind("gamepad/", 0) == 0 && c.ey > rowTop - 10.0f) {
                    clear(c.image, c.sx, c.sy, c.ex, c.ey);
                    ++glyphs;
                }
            EXPECT_GE(glyphs, 6) << "a glyph for every hint";
            // With three picks the confirm frame holds the Start glyph and its words.
            for (int i = 0; i < 3; ++i)
                hangar.ToggleCustomMech(hangar.classGroups[static_cast<size_t>(i)].optionIndexes[0], false);
            Draw(hangar);
            const Rect2D frame = hangar.editorConfirmButton.hitRect;
            const DrawCall* confirmWords = FindText(GetText("Gamepad_Confirm_Squad"));
            ASSERT_NE(confirmWords, nullptr);
            EXPECT_LE(confirmWords->bx + confirmWords->w, static_cast<float>(frame.x + frame.w))
                << "the confirm hint runs past its frame " << frame.x << "+" << frame.w;
            EXPECT_LE(frame.x + frame.w, hangar.editorArea.x + 1) << "the confirm frame reaches into the picks";
            for (const DrawCall& c : rec.calls) {
                if (c.kind == DRAWCALL_IMAGE && c.image.rfind("gamepad/", 0) == 0 && c.sy < confirmWords->by + confirmWords->h &&
                    c.ey > confirmWords->by && c.ex <= confirmWords->bx + 1.0f) {
                    EXPECT_GE(c.sx, static_cast<float>(frame.x)) << c.image << " left of the confirm frame";
                }
            }
        }
}

// By controller the squad list's page buttons carry the triggers' glyphs, the right one hanging past
// its button's end: on a screen hardly wider than the window (1024) it was cut at the screen's
// edge. Every glyph and page button stays on the screen, in a language of long and of short words.
TEST_F(HangarTest, TheSquadListsPageGlyphsStayOnTheScreen)
{
    struct Restore {
        ~Restore()
        {
            test_support::SetWindowSize(1280, 720);
            SetLanguage(1);
        }
    } restore;
    for (int language : {1, LANGUAGE_JAPANESE})
        for (const Point size : {Point(1024, 768), Point(1280, 720)}) {
            SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) + ", language " + std::to_string(language));
            SetLanguage(language);
            test_support::SetWindowSize(size.x, size.y);
            Hangar hangar{g_ActiveLua};
            hangar.Open();
            SetGamepadInputMode();
            SquadList& list = hangar.squadList;
            list.Open();
            Draw(list);
            Draw(list);
            int glyphs = 0;
            for (const DrawCall& c : rec.calls)
                if (c.kind == DRAWCALL_IMAGE && c.image.rfind("gamepad/", 0) == 0) {
                    ++glyphs;
                    EXPECT_TRUE(c.sx >= 0.0f && c.ex <= static_cast<float>(size.x) && c.ey <= static_cast<float>(size.y))
                        << c.image << " at " << c.sx << ".." << c.ex << " leaves the screen";
                }
            EXPECT_GE(glyphs, 2) << "both triggers' glyphs are shown";
            for (const Rect2D& r : {list.pageLeftDrawn, list.pageRightDrawn})
                EXPECT_TRUE(r.x >= 0 && r.x + r.w <= size.x) << "a page button at " << r.x << " width " << r.w;
            list.Close();
        }
}

// By controller the lit mech row shows the rename hint (the select glyph over "Edit"). Standing in
// the row's right end it covered the class name and the move count of a mech with two weapons, in
// Japanese and Arabic, large text or not: it stands clear of every other text and inside the
// squad panel, for each of the three rows, on the first window and the narrowest.
TEST_F(HangarTest, TheLitMechRowsControllerHintCoversNothing)
{
    struct Restore {
        ~Restore()
        {
            test_support::SetWindowSize(1280, 720);
            SetLanguage(1);
            SetSetting("large_font", 0);
        }
    } restore;
    auto overlap = [](float l0, float t0, float r0, float b0, float l1, float t1, float r1, float b1) {
        return std::min(r0, r1) - std::max(l0, l1) > 0.5f && std::min(b0, b1) - std::max(t0, t1) > 0.5f;
    };
    for (int language : {1, LANGUAGE_JAPANESE, LANGUAGE_ARABIC})
        for (const Point size : {Point(1280, 720), Point(1024, 768)})
            for (int large : {0, 1}) {
                test_support::SetWindowSize(size.x, size.y);
                SetLanguage(language);
                SetSetting("large_font", large);
                Hangar hangar{g_ActiveLua};
                hangar.Open();
                ASSERT_EQ(hangar.currentSquad.mechs.size(), 3u);
                SetGamepadInputMode();
                hangar.openTimer.time = hangar.openTimer.duration;
                hangar.openTimer.running = false;
                hangar.gamepadColumn = 2;
                const std::string edit = GetText("Gamepad_Edit");
                for (int item : {4, 5, 6}) {
                    SCOPED_TRACE("language " + std::to_string(language) + ", " + std::to_string(size.x) + "x" +
                                 std::to_string(size.y) + ", large text " + std::to_string(large) + ", row " +
                                 std::to_string(item - 4));
                    hangar.gamepadItem = item;
                    Draw(hangar);
                    const DrawCall* word = FindText(edit);
                    ASSERT_NE(word, nullptr);
                    std::vector<DrawCall> glyphs;
                    for (const DrawCall& c : rec.calls)
                        if (c.kind == DRAWCALL_IMAGE && c.image.find("/button_select.png") != std::string::npos)
                            glyphs.push_back(c);
                    ASSERT_EQ(glyphs.size(), 1u);
                    const DrawCall& glyph = glyphs[0];
                    // The squad panel: the outline 420 wide right of the screen's middle.
                    const DrawCall* panel = nullptr;
                    for (const DrawCall& c : rec.calls)
                        if (c.kind == DRAWCALL_OUTLINE && std::fabs(c.ex - c.sx - 420.0f) < 1.0f && c.sx > ScreenSizeX() / 2.0f)
                            panel = &c;
                    ASSERT_NE(panel, nullptr);
                    EXPECT_GE(std::min(word->bx, glyph.sx), panel->sx + panel->line) << "the hint leaves the panel on its left";
                    EXPECT_LE(std::max(word->bx + word->w, glyph.ex), panel->ex - panel->line)
                        << "the hint leaves the panel on its right";
                    for (const DrawCall& c : rec.calls) {
                        if (c.kind != DRAWCALL_TEXT || c.image == edit || c.overlay > 0)
                            continue;
                        EXPECT_FALSE(overlap(word->bx, word->by, word->bx + word->w, word->by + word->h, c.bx, c.by,
                                             c.bx + c.w, c.by + c.h))
                            << "\"" << edit << "\" over \"" << c.image << "\" at " << c.bx << "," << c.by;
                        EXPECT_FALSE(overlap(glyph.sx, glyph.sy, glyph.ex, glyph.ey, c.bx, c.by, c.bx + c.w, c.by + c.h))
                            << "the glyph over \"" << c.image << "\" at " << c.bx << "," << c.by;
                    }
                }
            }
}

namespace {
// The rows' class names in one face: a name that needs a smaller size takes the other rows down
// with it (the sample squad's "Science class" alone in the tiny face beside two in the small one).
TEST_F(HangarTest, TheMechRowsClassNamesShareOneFont)
{
    Hangar hangar{g_ActiveLua};
    hangar.Open();
    ASSERT_EQ(hangar.currentSquad.mechs.size(), 3u);
    Draw(hangar);
    // The font a one-line text was drawn in: the size whose glyphs cover the same box.
    auto drawnIn = [](const DrawCall& c) {
        for (int font : {FONT_SMALL, FONT_TINY, FONT_DIGITS}) {
            DrawRecorder alone;
            alone.texts = true;
            {
                ScopedDrawRecording recording(alone);
                DrawText(font, 0, 0, c.image, GL_Color(255, 255, 255, 1.0f));
            }
            const DrawCall* t = alone.FindText(c.image);
            if (t && std::fabs(t->w - c.w) < 0.5f && std::fabs(t->h - c.h) < 0.5f)
                return font;
        }
        return -1;
    };
    std::set<int> fonts;
    for (Pawn* mech : hangar.currentSquad.mechs) {
        const DrawCall* name = FindText(mech->GetClassName());
        ASSERT_NE(name, nullptr) << mech->GetClassName();
        const int font = drawnIn(*name);
        EXPECT_NE(font, -1) << mech->GetClassName() << " is drawn on one line in one of the small sizes";
        fonts.insert(font);
    }
    EXPECT_EQ(fonts.size(), 1u) << "the three class names in " << fonts.size() << " fonts";
}
}  // namespace

// The kept picture of the scene is copied only around the sky's band, which is drawn afresh: the
// parts and the band (as far as it lies on the picture) cover each pixel of the picture once, so
// no strip shows black and none is copied twice, wherever the band stands.
TEST(HangarPartsAroundTest, ThePartsAndTheBandCoverThePictureOnce)
{
    const Rect2D outer(2, 3, 12, 9);
    const struct {
        const char* name;
        Rect2D hole;
    } cases[] = {
        {"inside", Rect2D(5, 6, 4, 3)},        {"at the left edge", Rect2D(2, 5, 5, 2)},
        {"past the right edge", Rect2D(9, 4, 9, 3)}, {"across the top", Rect2D(0, 0, 20, 5)},
        {"the whole picture", Rect2D(0, 0, 20, 20)}, {"beside it", Rect2D(20, 4, 3, 3)},
        {"empty", Rect2D(6, 6, 0, 0)},
    };
    for (const auto& c : cases) {
        const std::vector<Rect2D> parts = Hangar::PartsAround(outer, c.hole);
        EXPECT_LE(parts.size(), 4u) << c.name;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x) {
                auto in = [x, y](const Rect2D& r) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; };
                const int covered = static_cast<int>(std::count_if(parts.begin(), parts.end(), in)) +
                                    (in(c.hole) && in(outer) ? 1 : 0);
                ASSERT_EQ(covered, in(outer) ? 1 : 0) << c.name << " at " << x << "," << y;
            }
    }
}
