#include "game/events/VictoryScreen.h"

#include <algorithm>
#include <cmath>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontSizing.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "Utilities/ImageRef.h"
#include "Utilities/LayoutBox.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/Console.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaCall.h"
#include "engine/script/ScriptLine.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextData.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "game/board/Board.h"
#include "game/hud/CounterLabel.h"
#include "game/units/EffectApplier.h"
#include "game/units/SquadPassives.h"
#include "game/events/StencilClip.h"
#include "engine/ui/AlertText.h"
#include "game/profile/AchievementRules.h"
#include "game/profile/QuestTracker.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "platform/os/Log.h"

namespace {

bool Inside(const Rect2D& r, const Point& p) { return p.x > r.x && p.x < r.x + r.w && p.y > r.y && p.y < r.y + r.h; }

void EasedTimer(AnimTracker& t, float in, float out)
{
    t.eased = true;
    t.easeIn = in;
    t.easeOut = out;
}

}  // namespace

VictoryScreen::VictoryScreen(ActiveLua& env) : PawnHolder(env), lua(&env)
{
    EasedTimer(opening, 0.15f, 0.35f);
    EasedTimer(closing, 0.15f, 0.35f);
    radio.ignoreBarks = true;
}

void VictoryScreen::ComputeReward(const std::vector<RepObj>& list)
{
    objectives = list;
    reward = Effect();
    Profile* profile = GetProfile("");
    for (const RepObj& o : objectives) {
        if (o.category == REWARD_CORE) {
            reward.cores = 1;
            AchievementRules achievements;
            reward.ResolveDrops(*lua, 0, achievements);
        }
        if (o.rep != o.potential) {
            if (QuestTracker::GetId() == QuestTracker::QUEST_ISLAND)
                QuestTracker::SetProgress(1);
            if (profile) {
                profile->UpdateTracker("Global_Island_Perfect", 1, 0);
                profile->UpdateTracker("Global_Challenge_Perfect", 1, 0);
                ++profile->stat_tracker.current.failures;
            }
        }
        if (o.category == REWARD_REP && profile)
            profile->UpdateTracker("Global_Island_Rep", o.rep, 0);
    }
}

void VictoryScreen::SetMission(int kind, const Effect& pod, bool isSecret)
{
    podKind = kind;
    if (kind == 1 || kind == 3) {
        podEffect = pod;
        podShown = false;
        // Loaded with the pod, from the scripts and pictures of the moment, and started full.
        crashSmoke.Load("Emitter_Pod_Crashed");
        for (int i = 0; i < 500; ++i)
            crashSmoke.Update();
    }
    secret = isSecret;
}

void VictoryScreen::SetCeoLine(const std::string& line)
{
    ceoLine = line;
    radio.Reset();
    radio.owner = this;
    if (line.empty())
        return;
    radio.ShowBriefing(line);
    // The box opens to the right of the CEO's portrait, under the board's thumbnail, and keeps to
    // the thumbnail's width.
    radio.leftSide = false;
    const LayoutBox mapBox("victory_map");
    const Rect2D m = mapBox.GetRect();
    const Point at = GetVoicePortrait(0);
    radio.widthOverride = std::max(200, m.x + m.w - (at.x + 120));
}

Pawn* VictoryScreen::GetPawn(int id)
{
    for (Pawn* mech : mechs)
        if (mech && mech->GetId() == id)
            return mech;
    return nullptr;
}

Point VictoryScreen::GetVoicePortrait(int) { return LuaGetImageLoc(*lua, "victory_ceo_portrait"); }

void VictoryScreen::Open()
{
    if (open || closing.IsRunning())
        return;
    missionXp.clear();
    promoted.clear();
    loggedDone = Rect2D(0, 0, 0, 0);
    closed = false;
    showAllTooltips = false;
    closing.Stop();
    closing.finished = false;
    rows.clear();
    endSequenceStarted = false;
    podOpened = false;
    doorFlight.Stop();
    doorFlight.finished = false;
    contentsTimer.Stop();
    contentsTimer.finished = false;
    for (Pawn* mech : mechs) {
        std::shared_ptr<Pilot> pilot = mech ? mech->GetPilot() : nullptr;
        // What the mech's pilot earned in this mission: the unit counts each gain as it pays it
        // (the counter is cleared by the unit's mission-end reset, after this window).
        missionXp.push_back(mech ? mech->iKillCount : 0);
        promoted.push_back(pilot && pilot->leveledUp);
    }
    FocusWindow::Open();
    opening.Start(0.0f);
    Log("Victory screen: opened with %d objectives\n", static_cast<int>(objectives.size()));
}

void VictoryScreen::Close()
{
    if (closed)
        return;
    closed = true;
    Log("Victory screen: closed\n");
    EffectApplier* applier = GetCurrentApplier();
    if (podShown) {
        AchievementRules achievements;
        podEffect.ResolveDrops(*lua, 0, achievements);
        if (applier)
            applier->ApplyEffect(podEffect);
        Log("Victory screen: pod paid\n");
    }
    if (applier)
        applier->ApplyEffect(Effect());
    FocusWindow::Close();
    radio.Reset();
    closing.Start(0.0f);
}

bool VictoryScreen::AreRewardsDone() const
{
    if (board && board->IsBusy())
        return false;
    if (rows.size() < objectives.size())
        return false;
    return std::all_of(rows.begin(), rows.end(), [](const RewardRow& r) { return r.IsDone(); });
}

void VictoryScreen::StepRows()
{
    if (rows.size() < objectives.size() && !opening.IsRunning() && (rows.empty() || rows.back().IsDone())) {
        const RepObj& next = objectives[rows.size()];
        PlaySound(next.rep != 0 ? "/ui/battle/mission_complete_objective_completed"
                                : "/ui/battle/mission_complete_objective_failed");
        rows.emplace_back(next);
        if (next.category == REWARD_CORE)
            rows.back().reward = reward;
    }
    for (RewardRow& row : rows)
        row.Step();
}

void VictoryScreen::Update()
{
    if (!IsShown())
        return;
    closing.Update();
    if (IsFinished())
        return;
    // The opening runs with the steps, so that the rows start (and pay) whether or not the window
    // is drawn.
    opening.Update();
    // The board settles and counts its saved people here, not in drawing, so the count finishes
    // whether or not the window is drawn.
    if (board) {
        board->Update();
        board->StepLook();
    }
    if (!podShown) {
        // Once the window stands, a won battle's board counts its saved people building by building.
        if (!endSequenceStarted && !opening.IsRunning() && victory != 3) {
            endSequenceStarted = true;
            if (board)
                board->StartEndSequence();
        }
        StepRows();
        // The CEO's closing line, once the window stands. The box drops the barks raised meanwhile
        // (its ignore flag), so nothing waits behind a line that only closing the window ends.
        if (!opening.IsRunning()) {
            radio.owner = this;
            radio.ignoreBarks = true;
            radio.Update();
        }
    }
    if (podOpened) {
        doorFlight.Update();
        const bool was = contentsTimer.IsRunning();
        contentsTimer.Update();
        if (was && !contentsTimer.IsRunning())
            PlaySound("/props/pod_item_recovered");
    }
    doorPulse.Update();
    const bool enabled =
        (podShown ? PodContentsShown() : AreRewardsDone()) && !closing.IsRunning() && !closed;
    doneButton.SetEnabled(enabled);
}

Rect2D VictoryScreen::StatsBox() const
{
    // The layout gives the panel and the thumbnail narrower places in a window too narrow for
    // both at their full widths.
    const LayoutBox stats("victory_stats");
    Rect2D box = stats.GetRect();
    const int n = static_cast<int>(objectives.size());
    if (n == 3)
        box.h += 35;
    if (n >= 4) {
        box.y -= 35;
        box.h += 70;
    }
    return box;
}

// ---------------------------------------------------------------- drawing

void VictoryScreen::Render()
{
    if (!IsShown())
        return;
    if (!IsGamepad())
        showAllTooltips = false;
    const Rect2D box = StatsBox();
    contentOffset = podShown ? 0 : (objectives.size() >= 3 ? 35 : 0);
    if (IsGamepad()) {
        GamepadHintList hints;
        if (podShown && DoorIdle())
            hints.Add(0, GetText("Gamepad_Open_Pod"));
        if (doneButton.IsEnabled()) {
            if (podShown)
                hints.Add(9, GetText("Gamepad_Info"));
            hints.Add(0, GetText("Gamepad_Continue"));
        }
        DrawGamepadHints(true, FONT_TITLE, hints, box.x + box.w / 2, box.y + box.h + contentOffset + 9);
    }
    if (podShown) {
        DrawMap();
        DrawPod();
    } else {
        const float cp = closing.GetProgress();
        if (closed && cp > 0.5f) {
            const float keep = (1.0f - 2.0f * (cp - 0.5f) + 0.1f) / 1.1f;
            const int w = static_cast<int>(box.w * std::max(0.0f, keep));
            // The panel folds to its right edge: only its right part is kept, framed.
            const Rect2D kept(box.x + box.w - w, box.y, w, box.h + contentOffset);
            stencil_clip::BeginClip(static_cast<float>(kept.x), static_cast<float>(kept.y), static_cast<float>(kept.w),
                                    static_cast<float>(kept.h), stencil_clip::kVictoryCollapse);
            PushColor(GL_Color(1.0f, 1.0f, 1.0f, std::max(0.0f, 2.0f - 2.0f * cp)));
            DrawStats();
            stencil_clip::EndClip();
            if (kept.w > 0)
                DrawRectOutline(kept.x, kept.y, kept.w, kept.h, 2, COLOR_BLUE_LIGHT);
            PopColor();
        } else if (!closed || cp <= 0.5f) {
            DrawStats();
        }
        DrawMap();
    }
    if (doneButton.IsEnabled()) {
        doneButton.SetText("Button_Victory_Done");
        doneButton.SetFont(FONT_TITLE);
        const int label = static_cast<int>(GetTextSizeForStyle(FONT_TITLE, 1000, GetText("Button_Victory_Done")).x);
        const int w = IsGamepad() ? 230 : std::max(label + 20, 200);
        const int top = podShown ? box.y - 50 + box.h + 50 - 1 : box.y + box.h + contentOffset - 1;
        const Rect2D at(box.x + box.w - w, top, w, 49);
        if (at.x != loggedDone.x || at.y != loggedDone.y || at.w != loggedDone.w) {
            loggedDone = at;
            Log("Victory screen: Continue at %d %d\n", at.x + at.w / 2, at.y + at.h / 2);
        }
        doneButton.SetTextAndRect("Button_Victory_Done", at);
        if (!IsGamepad())
            doneButton.Render();
    }
}

void VictoryScreen::DrawStats()
{
    Rect2D box = StatsBox();
    const int n = static_cast<int>(objectives.size());
    DrawRectOutline(box.x, box.y, box.w, box.h + contentOffset, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    // The title label's own text, or a special title (a lost region, a simulation); it rises with
    // the box when four objectives or more make the box grow upwards.
    const TextLabel titleLabel("victory_title");
    const std::string heading = title.empty() ? std::string() : GetDialogText(title);
    const Point titleAt = titleLabel.GetData().pos;
    titleLabel.DrawAligned(heading, titleAt.x, titleAt.y - (n >= 4 ? 35 : 0), COLOR_WHITE);
    // The CEO's closing line in the radio box, once the window stands.
    if (!opening.IsRunning()) {
        radio.owner = this;
        radio.Render();
    }
    if (Console::IsCommand("reset"))
        rows.clear();
    Point rep = LuaGetImageLoc(*lua, "victory_reputation");
    int y = rep.y + (n == 1 ? 5 : n == 3 ? -10 : n >= 4 ? -50 : 0);
    for (RewardRow& row : rows) {
        row.Draw(rep.x, y);
        y += 43;
    }
    DrawPilots(box.y);
    Point civ = LuaGetImageLoc(*lua, "victory_civilians");
    // The heading stands at its own text placement, above the counter at the image location.
    const TextData& peopleLabel = ResourceControl::GetTextData("victory_civilians");
    DrawTextCenteredAt(peopleLabel.size, peopleLabel.pos.x + 11, peopleLabel.pos.y + contentOffset, 180, 1.0f,
                       peopleLabel.GetText(), COLOR_WHITE);
    static const ImageRef kPeople("ui/strategy/people.png");
    DrawCounterLabel(board ? board->GetPopulation() : 0, kPeople, Point(civ.x + 11, civ.y + contentOffset),
                     COLOR_WHITE);
    // The separators come from the scripts' layout; the lower part moves down with the content.
    const GL_Color frame = COLOR_BLUE_LIGHT;
    auto drawLine = [this, &frame](ScriptLine& line, int dx) {
        const PointList p = line.GetPoints();
        if (p.size() < 2)
            return;
        DrawLine(static_cast<float>(p[0].x + dx), static_cast<float>(p[0].y + contentOffset),
                 static_cast<float>(p[1].x + dx), static_cast<float>(p[1].y + contentOffset), 2.0f, frame);
    };
    // Asked of the scripts at every draw: nothing of them is kept between frames.
    ScriptLine verticalLine("victory_vertical");
    ScriptLine horizontalLine("victory_horizontal");
    ScriptLine secondLine("victory_horizontal2");
    drawLine(verticalLine, 30);
    drawLine(horizontalLine, 0);
    secondLine.Draw();
}

void VictoryScreen::DrawPilots(int)
{
    Point at = LuaGetImageLoc(*lua, "victory_pilot");
    at.y += contentOffset;
    for (size_t i = 0; i < mechs.size(); ++i) {
        Pawn* mech = mechs[i];
        if (!mech)
            continue;
        const int x = at.x + 95 * static_cast<int>(i);
        std::shared_ptr<Pilot> pilot = mech->GetPilot();
        ResourceControl::GetImage("portraits/pilots/back_1.png")->Render(x + 15, at.y, false, COLOR_WHITE);
        if (pilot)
            pilot->DrawPortrait(x + 15, at.y, 1.0f);
        DrawRectOutline(x + 15, at.y, 61, 61, 1, COLOR_BLUE_LIGHT);
        mech->DrawSprite(x + 20, at.y + 45, 1.0f, COLOR_BLUE_LIGHT, -2);
        std::string text;
        std::string second;
        GL_Color colour = COLOR_WHITE;
        // A pilot the squad's medical passive brings back lives on as surely as one whose mech
        // stood, and so does every pilot of the training battle.
        const bool alive =
            training || !mech->IsDead() || IsPassiveSkill("Passive_Medical") || mech->IsAbility("Invulnerable");
        // The stand-in a mech flies on after its pilot died is artificial whatever its id.
        if (pilot && (pilot->artificial || pilot->GetId() == "Pilot_Artificial")) {
            text = "---";
        } else if (alive) {
            const int xp = i < missionXp.size() ? missionXp[i] : 0;
            const std::string gain =
                GetText(xp < 0 ? "Victory_XP_Loss" : "Victory_XP_Gain", std::to_string(std::abs(xp))) + " \n";
            if (i < promoted.size() && promoted[i]) {
                text = gain;
                second = GetText("Victory_Promoted");
            } else if (pilot && (pilot->GetXp() == pilot->GetXpMax() || pilot->GetLevel() == 2)) {
                text = GetText("Victory_Max_Level");
            } else if (pilot) {
                text = gain + std::to_string(pilot->GetXp()) + "/" + std::to_string(pilot->GetXpMax());
            }
        } else {
            text = GetText(pilot && pilot->HasSkill("Survive_Death") ? "Victory_Severely_Injured"
                                                                      : "Victory_Killed_In_Action");
            colour = GL_Color(255, 50, 50, 1.0f);
        }
        // The experience text stands under the portrait and the mech's badge, at the XP label's
        // place in the column.
        // (The text placement "victory_xp_solo", relative to the column's corner; asked at drawing
        // time, so a layout reload is seen.)
        const Point label = ResourceControl::GetTextData("victory_xp_solo").pos;
        const int language = GetTextLanguage();
        const int width = language == 2 ? 100 : language == 12 ? 80 : 90;
        const int style = FontControl::GetFontStyle(language, "PilotXP");
        DrawTextCenteredAt(style, x + label.x, at.y + label.y + 10, width, 1.0f, text, colour);
        if (!second.empty()) {
            const int lower = language == 2 || language == 12 ? 10
                              : language == 15 ? 7
                              : language == 17 ? 12
                              : language == 13 && IsTouch() ? 7
                                                              : 0;
            DrawTextCenteredAt(FontSizedBy(style, -2), x + label.x, at.y + label.y + 10 + lower, width, 1.0f, second,
                               GL_Color(255, 255, 50, 1.0f));
        }
    }
}

void VictoryScreen::DrawMap()
{
    const LayoutBox mapLayout("victory_map");
    Rect2D m = mapLayout.GetRect();
    const float op = opening.IsRunning() ? opening.GetProgress() : 1.0f;
    const float W = static_cast<float>(ScreenSizeX());
    const float H = static_cast<float>(ScreenSizeY());
    if (opening.IsRunning()) {
        const float f = std::min(2.0f * op, 1.0f);
        m = Rect2D(static_cast<int>(m.x * f), static_cast<int>(m.y * f), static_cast<int>(W + (m.w - W) * f),
                   static_cast<int>(H + (m.h - H) * f));
    }
    if (closed) {
        const float g = std::max(1.0f - 2.0f * closing.GetProgress(), 0.0f);
        const int w = static_cast<int>(m.w * g);
        m.x += m.w - w;
        m.w = w;
    }
    if (m.w > 1) {
        DrawRect(static_cast<float>(m.x), static_cast<float>(m.y), static_cast<float>(m.w), static_cast<float>(m.h), COLOR_BLUE_DARK);
        if (op > 0.5f) {
            DrawLine(static_cast<float>(m.x + 1), static_cast<float>(m.y), static_cast<float>(m.x + m.w),
                     static_cast<float>(m.y), 2.0f, COLOR_BLUE_LIGHT);
            DrawLine(static_cast<float>(m.x + 1), static_cast<float>(m.y + m.h + 1), static_cast<float>(m.x + m.w),
                     static_cast<float>(m.y + m.h + 1), 2.0f, COLOR_BLUE_LIGHT);
            DrawLine(static_cast<float>(m.x), static_cast<float>(m.y - 1), static_cast<float>(m.x),
                     static_cast<float>(m.y + m.h + 2), 2.0f, COLOR_BLUE_LIGHT);
            // An open right side suits a box that runs on past the screen's edge; the box stops
            // inside the screen, where an open side reads as a frame cut off, so it is closed.
            DrawLine(static_cast<float>(m.x + m.w), static_cast<float>(m.y - 1), static_cast<float>(m.x + m.w),
                     static_cast<float>(m.y + m.h + 2), 2.0f, COLOR_BLUE_LIGHT);
        }
    }
    if (!board || closing.finished)
        return;
    board->autoScale = false;
    const float A = static_cast<float>(std::min(GetSetting("max_scale", 5), GetDefaultScale()));
    const Point O = board->GetOrigin(A);
    const Point L = LuaGetImageLoc(*lua, "victory_map");
    const float t = opening.IsRunning() ? opening.GetProgress() : 1.0f;
    PushMatrix();
    Translate(static_cast<float>(O.x + std::lround((L.x - O.x) * t)), static_cast<float>(O.y + std::lround((L.y - O.y) * t)),
              0.0f);
    const float s = A + (1.0f - A) * t;
    Scale(s, s, 1.0f);
    PushColor(GL_Color(1.0f, 1.0f, 1.0f, closed ? std::max(0.0f, 1.0f - 2.0f * closing.GetProgress()) : 1.0f));
    board->Render(2);
    PopColor();
    PopMatrix();
}

void VictoryScreen::DrawPod()
{
    Rect2D box = StatsBox();
    // The panel rises above the stats box to make room for its title, but stops under the
    // campaign's top bar: the bar is drawn over the window and would hide the panel's top frame.
    const Rect2D topBar = LayoutBox("top_bar").GetRect();
    const int top = std::max(box.y - 50, topBar.y + topBar.h + 2);
    box.h += box.y - top;
    box.y = top;
    DrawRectOutline(box.x, box.y, box.w, box.h, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    const Point origin = LuaGetImageLoc(*lua, "pod_image");
    const LayoutBox doorBox("pod_door");
    const Rect2D door = doorBox.GetRect();
    Point mouse = GetMousePosition();
    mouse.y += 50;
    doorHovered = Inside(door, mouse);
    const float glow = doorHovered ? 1.0f : doorPulse.GetPulse();
    // The pod and its smoke stay inside the panel.
    stencil_clip::BeginClip(static_cast<float>(box.x + 2), static_cast<float>(box.y + 2), static_cast<float>(box.w - 4),
                            static_cast<float>(box.h - 4), stencil_clip::kPodPanel);
    PushMatrix();
    TranslateInt(origin.x, origin.y - 50);
    crashSmoke.Update();
    crashSmoke.Draw();
    ScaleUniform(2.0f);
    ResourceControl::GetImage("ui/combat/pod_back.png")->Render(0, 0, false, COLOR_WHITE);
    if (podOpened) {
        const float d = 45.0f * (doorFlight.IsRunning() ? doorFlight.GetProgress() : 1.0f);
        const float k = 1.0f / std::sqrt(26.0f);
        ResourceControl::GetImage("ui/combat/pod_door.png")
            ->Render(static_cast<int>(d * k), static_cast<int>(-5.0f * d * k), false, COLOR_WHITE);
    } else {
        ResourceControl::GetImage("ui/combat/pod_door.png")->Render(0, 0, false, COLOR_WHITE);
        if (doorHovered)
            ResourceControl::GetImage("ui/combat/pod_door_selected.png")->Render(0, 0, false, COLOR_WHITE);
    }
    ResourceControl::GetImage(secret ? "ui/combat/pod_base_wyr.png" : "ui/combat/pod_base.png")->Render(0, 0, false, COLOR_WHITE);
    if (!podOpened) {
        ImageData* outline = ResourceControl::GetImage("ui/combat/pod_door_OL.png");
        outline->Render(0, 0, false, COLOR_WHITE);
        outline->Render(0, 0, false, GL_Color(COLOR_GOLD.r, COLOR_GOLD.g, COLOR_GOLD.b, glow));
    }
    stencil_clip::EndClip();
    if (!podOpened)
        DrawAlertBoxAt(0, 1, true, false, "Alert_Open", Point(150, 55), COLOR_WHITE);
    PopMatrix();
    podContents[0] = podEffect;
    podContents[1] = podEffect;
    contentBoxes.clear();
    if (PodContentsShown()) {
        const bool two = podContents[0].cores >= 1 && (!podContents[0].weapon.empty() || podContents[0].pilotObject);
        const LayoutBox contentsBox("pod_box");
        Rect2D cb = contentsBox.GetRect();
        cb.y -= 50;
        if (two) {
            podContents[0].cores = 0;
            podContents[1].weapon.clear();
            podContents[1].weaponObject.reset();
            podContents[1].pilotObject.reset();
        } else {
            cb.h -= 110;
        }
        DrawRectOutline(cb.x, cb.y, cb.w, cb.h, 2, COLOR_BLUE_LIGHT, GL_Color(35, 42, 59, 1.0f));
        Point r1 = LuaGetImageLoc(*lua, "pod_reward");
        contentBoxes.push_back(podContents[0].DrawBox(*lua, r1.x, r1.y - 50, hoveredContent == 0 ? COLOR_GOLD : COLOR_BLUE_LIGHT));
        if (two) {
            Point r2 = LuaGetImageLoc(*lua, "pod_reward2");
            contentBoxes.push_back(podContents[1].DrawBox(*lua, r2.x, r2.y - 50, hoveredContent == 1 ? COLOR_GOLD : COLOR_BLUE_LIGHT));
        }
        // In the panel's coordinates, as the box and the reward places are: 50 higher on screen.
        const TextLabel containsLabel("pod_contains");
        const Point containsAt = containsLabel.GetData().pos;
        containsLabel.DrawAligned(std::string(), containsAt.x, containsAt.y - 50, COLOR_WHITE);
    }
    // The title's place comes from the layout (it must clear the campaign's top bar, which stands
    // over the panel's top edge); without one it sits at the panel's top.
    const TextData& titleLabel = ResourceControl::GetTextData("pod_title");
    const bool placed = titleLabel.pos.x != 0 || titleLabel.pos.y != 0;
    DrawTextCentered(FONT_TITLE, placed ? titleLabel.pos.x : box.x + box.w / 2, placed ? titleLabel.pos.y : box.y + 14,
                     GetText(secret ? "Pod_Title_Secret" : "Pod_Title"), COLOR_WHITE);
    podLine.Draw();
}

void VictoryScreen::RenderOverlay()
{
    if (closing.finished || !IsShown())
        return;
    if (podShown) {
        for (size_t i = 0; i < contentBoxes.size(); ++i) {
            if (static_cast<int>(i) != hoveredContent && !showAllTooltips)
                continue;
            const Effect& c = podContents[i];
            const Rect2D& b = contentBoxes[i];
            int y = b.y;
            if (!c.pilot.empty() || c.pilotObject)
                y -= 45;
            if (c.cores >= 1)
                y -= 25;
            int x = IsGamepad() && c.cores < 1 ? b.x - 275 : b.x + 160;
            Rect2D size = c.GetTooltipRect();
            c.GetTooltip(x, y, size.w, size.h);
        }
    }
    if (!IsGamepad() && doneButton.IsEnabled() && doneButton.IsHovered())
        doneButton.Render();
}

// ---------------------------------------------------------------- input

void VictoryScreen::MouseMove(int x, int y)
{
    doneButton.MouseMove(x, y, false);
    hoveredContent = -1;
    if (PodContentsShown())
        for (size_t i = 0; i < contentBoxes.size(); ++i)
            // The boxes are kept as drawn, already 50 higher with the panel: the pointer is tested as is.
            if (Inside(contentBoxes[i], Point(x, y)))
                hoveredContent = static_cast<int>(i);
}

void VictoryScreen::OpenPod()
{
    PlaySound("/ui/battle/pod_open");
    GamepadRumble(0.8f, 500);
    if (Profile* profile = GetProfile(""))
        profile->OnPodCollected(secret);
    doorFlight.Start(0.0f);
    contentsTimer.Start(0.0f);
    podOpened = true;
    Log("Victory screen: pod opened\n");
}

void VictoryScreen::Confirm()
{
    if (closed || closing.IsRunning())
        return;
    // The button is laid out only once the rewards are paid; a pointer that came to rest where it
    // appears has sent no move since, so the press is judged where the pointer stands now.
    const Point pointer = GetMousePosition();
    doneButton.MouseMove(pointer.x, pointer.y, true);
    if (!podShown) {
        if (doneButton.IsEnabled() && doneButton.IsHovered()) {
            if (podKind == 1 || podKind == 3) {
                podShown = true;
                doneButton.SetEnabled(false);
                PlaySound("/ui/general/button_confirm");
                Log("Victory screen: pod panel shown\n");
            } else {
                Close();
            }
        }
        return;
    }
    const LayoutBox doorBox("pod_door");
    Point p = GetMousePosition();
    p.y += 50;
    if (Inside(doorBox.GetRect(), p) && DoorIdle())
        OpenPod();
    else if (doneButton.IsEnabled() && doneButton.IsHovered())
        Close();
}

void VictoryScreen::GamepadInput(int action, int button)
{
    if (closed)
        return;
    if (button == 9)
        showAllTooltips = action == 1;
    if (action != 1 || button != 0)
        return;
    if (doneButton.IsEnabled()) {
        if (podShown) {
            Close();
        } else if (podKind == 1 || podKind == 3) {
            podShown = true;
            doneButton.SetEnabled(false);
            PlaySound("/ui/general/button_confirm");
            Log("Victory screen: pod panel shown\n");
        } else {
            Close();
        }
    } else if (podShown && DoorIdle()) {
        OpenPod();
    }
}
