/*
 * Shows in what order the pending effects and actions on the board resolve: a button and, while it
 * is hovered or clicked, a numbered panel. Update scans the board into flags, two unit counts and
 * the environment's text and icon. CountSteps, BuildRows and DrawPanel read that state, so Update
 * has to run before their results mean anything. BuildRows turns the state into numbered rows and
 * DrawPanel lays them out 40 units apart. The electric smoke passive is not stored by Update but
 * asked for again wherever it matters.
 */
#include "game/hud/OrderOverlay.h"

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageRefsByKey.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Settings.h"
#include "engine/core/TextUtil.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TranslatedText.h"
#include "engine/ui/TextLayout.h"
#include "game/hud/EnvWarning.h"
#include "game/board/Board.h"
#include "game/units/SquadPassives.h"
#include "game/units/Pawn.h"

namespace {
// The rows' icons, by their names, drawn every frame the list shows.
const ImageRefsByKey kRowIcons("", "");
const GL_Color kApplyNumber(255, 50, 50, 1.0f);
const GL_Color kTouchFrame = COLOR_BLUE_LIGHT;
// Also tints the environment's icon in the panel, whether or not the button is hovered.
const GL_Color kHovered(255, 255, 50, 1.0f);
// The space between a row's label and its icon.
constexpr int kIconGap = 6;

// Decides whether a unit can take a number in the order. A unit of the player's team is out unless
// it is neutral; another needs more than one weapon or a leader role, so a leader with a single
// weapon still passes.
bool IsCounted(Pawn* u)
{
    if (u->GetTeam() == TEAM_PLAYER && !u->IsNeutral())
        return false;
    return u->GetWeaponCount() > 1 || u->iLeader != LEADER_NONE;
}
}  // namespace

OrderOverlay::OrderOverlay(const std::string& buttonId) : Button(buttonId) {}

void OrderOverlay::Update(Board& board, const EnvWarning& warning)
{
    // The loop below only adds and ors, so these start over on each call; otherwise results from
    // an earlier board would stick.
    enemies = others = 0;
    fire = smoke = psionRegen = regenAbility = tentacle = false;
    environment = warning.iconImage != nullptr && warning.bInQueue;
    tempUnit = board.HasTempUnits();
    envText = GetText("Order_Env");
    envIcon = warning.iconImage;
    emerging = !board.spawnQueue.empty();
    for (Pawn* u : board.pawns) {
        // Only counted units feed the smoke, psion and tentacle flags. Fire and the regen ability,
        // after this block, are taken from every pawn, the player's own included.
        if (IsCounted(u)) {
            if (u->GetTeam() == TEAM_ENEMY)
                ++enemies;
            else if (!u->IsTeam(TEAM_BOTS) && u->type != "Filler_Pawn" && u->IsPowered())
                ++others;
            smoke = smoke || u->IsSmoked();
            psionRegen = psionRegen || u->iLeader == LEADER_BOSS || u->iLeader == LEADER_REGEN;
            tentacle = tentacle || u->iLeader == LEADER_TENTACLE;
        }
        regenAbility = regenAbility || u->IsAbility("Regen");
        fire = fire || u->IsFire();
    }
}

// Counts kinds of step, not single actions: the unit counts, emerging units and temporary units do
// not change it, and both regen sources share one step. With fire, a tentacle leader and five
// enemies it returns 3.
int OrderOverlay::CountSteps() const
{
    bool electric = IsPassiveSkill("Electric_Smoke");
    return 1 + ((psionRegen || regenAbility) ? 1 : 0) + (tentacle ? 1 : 0) + (environment ? 1 : 0) + (fire ? 1 : 0) +
           (electric && smoke ? 1 : 0);
}

// k is the next free number; a row that does not apply gets 0 and leaves k alone. With fire,
// active electric smoke, three enemies, two others and emerging units, fire is 1, smoke 2, the
// actions 3 to 5, the others 6 to 7 and emerging 8.
std::vector<OrderOverlay::Row> OrderOverlay::BuildRows() const
{
    std::vector<Row> rows;
    bool electric = IsPassiveSkill("Electric_Smoke");
    int k = 1;
    rows.push_back(Row{"Order_Fire", fire ? 1 : 0, -1, fire, "combat/icons/icon_fire_glow.png"});
    k = 1 + (fire ? 1 : 0);
    if (electric) {
        rows.push_back(Row{"Order_Smoke", smoke ? k : 0, -1, smoke, "combat/icons/icon_electric_smoke_glow.png"});
        k += smoke ? 1 : 0;
    }
    if (tentacle) {
        rows.push_back(Row{"Order_Tentacle", k, -1, true, "combat/icons/icon_tentacle_glow.png"});
        ++k;
    }
    if (psionRegen || regenAbility) {
        // One row stands for both regen sources: the text is a shared one when both are present,
        // otherwise that of the one present, while the icon is the psion's whenever psionRegen is
        // set.
        std::string text = psionRegen && regenAbility ? "Status_regen_Title" : psionRegen ? "Order_Psion"
                                                                                           : "Pilot_RegenName";
        rows.push_back(Row{text, k, -1, true,
                           psionRegen ? "combat/icons/icon_regen_glow.png"
                                      : "advanced/combat/icons/icon_Pilot_Regen_glow.png"});
        ++k;
    }
    if (environment) {
        // The empty text marks the environment row; DrawPanel fills in envText and envIcon for it.
        rows.push_back(Row{"", k, -1, true, ""});
        ++k;
    }
    Row actions{"Order_Actions", enemies > 0 ? k : 0, -1, enemies > 0, ""};
    // A range needs at least two actions: with k at 3 and four enemies, last is 6. From 20 enemies
    // on only the first number is given, though k still moves on by the full count.
    if (enemies > 1 && enemies <= 19)
        actions.last = k + enemies - 1;
    rows.push_back(actions);
    k += enemies;
    if (others > 0) {
        Row npc{"Order_NPC", k, others > 1 ? k + others - 1 : -1, true, ""};
        rows.push_back(npc);
        k += others;
    }
    rows.push_back(Row{"Order_Emerge", emerging ? k : 0, -1, emerging, "combat/icons/icon_emerge_glow.png"});
    if (tempUnit)
        rows.push_back(Row{"TurnOrder_TempUnit", k + 1, -1, true, "combat/icons/icon_tempunit_glow.png"});
    return rows;
}

void OrderOverlay::Render()
{
    if (GetInputMode() == INPUT_GAMEPAD)
        return;
    Button::Render();
    std::string top = "Combat_Attack_Order_Top";
    std::string bottom = "Combat_Attack_Order_Bottom";
    // Thai names the order before the attack; the English fallback keeps "Attack" on top.
    if (GetTextLanguage() == 15 && IsTranslatedText(top))
        std::swap(top, bottom);
    Rect2D r = GetRect();
    int cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    GL_Color colour = IsHovered() ? kHovered : COLOR_WHITE;
    std::string bottomText = GetText(bottom);
    // A second line whose text equals its own id, bare or in square brackets, counts as
    // untranslated, and the button then shows a single line.
    bool twoLines = bottomText != bottom && bottomText != "[" + bottom + "]";
    auto line = [&](const std::string& id, int y) {
        std::string text = ToUpperText(GetText(id));
        // The translucent black copy, two units right and down, is the shadow, so it has to be
        // drawn before the text itself.
        DrawTextCentered(FONT_BOLD, cx + 2, y + 2, text, GL_Color(0, 0, 0, 0.75f));
        DrawTextOutlinedCentered(FONT_BOLD, cx, y, text, colour, GL_Color(0, 0, 0, 1.0f));
    };
    if (twoLines) {
        line(bottom, cy + 3);
        line(top, cy - 15);
    } else {
        line(top, cy - 6);
    }
}

// Needs numberImages filled, which DrawPanel does before its first call, because even the fallback
// reads image 0. Numbers outside 0 to 18 are drawn with that image.
void OrderOverlay::DrawNumber(int n, int x, int y, const GL_Color& colour)
{
    if (n >= 11)
        y += 4;
    ImageData* image = n >= 0 && n < static_cast<int>(numberImages.size()) ? numberImages[static_cast<size_t>(n)]
                                                                           : numberImages[0];
    image->RenderScaled(x, y, 2.0f, colour, false);
}

void OrderOverlay::DrawPanel()
{
    if (!clicked && !IsHovered())
        return;
    int font = StepFontSize(FontControl::GetFontStyle(GetTextLanguage(), "TooltipText"), 3);
    if (GetSetting("large_font", 0) == 1)
        font = StepFontSize(font, -3);
    // Loaded the first time the panel shows and then kept. The picture of n must stand at index n,
    // since DrawNumber looks it up that way.
    if (numberImages.empty())
        for (int n = 0; n <= 18; ++n)
            numberImages.push_back(ResourceControl::GetImage("combat/icons/damage_" + std::to_string(n) + ".png"));
    Rect2D box = layout.GetRect();
    int x = box.x, y = box.y, w = box.w;
    bool electric = IsPassiveSkill("Electric_Smoke");
    // c counts the optional rows and must match the conditions in BuildRows, or the frame no
    // longer fits its rows. The 150 covers the three constant rows (fire, actions, emerging) at 40
    // each plus 30 of margin; with electric smoke and an environment the height is 230, or 250 on
    // touch.
    int c = (tentacle ? 1 : 0) + (electric ? 1 : 0) + ((psionRegen || regenAbility) ? 1 : 0) + (others > 0 ? 1 : 0) +
            (environment ? 1 : 0) + (tempUnit ? 1 : 0);
    bool touch = GetInputMode() == INPUT_TOUCH;
    DrawRectOutline(x, y, w, 150 + 40 * c + (touch ? 20 : 0), 3, touch ? kTouchFrame : COLOR_WHITE, COLOR_BLUE_DARK);
    if (touch) {
        std::string title = GetText("Combat_Attack_Order");
        TextSize size = GetTextSizeForStyle(FONT_BOLD, kNoWrap, title);
        int tw = static_cast<int>(size.x), t = static_cast<int>(size.y) + 2;
        int xt = x + w / 2 - (tw / 2 + 1);
        DrawRect(xt, y, tw, t, kTouchFrame);
        DrawTriangle(static_cast<float>(xt), static_cast<float>(y), static_cast<float>(xt - t), static_cast<float>(y),
                     static_cast<float>(xt), static_cast<float>(y + t), COLOR_BLUE_LIGHT.Normalize());
        DrawTriangle(static_cast<float>(xt + tw), static_cast<float>(y), static_cast<float>(xt + tw + t),
                     static_cast<float>(y), static_cast<float>(xt + tw), static_cast<float>(y + t),
                     COLOR_BLUE_LIGHT.Normalize());
        DrawTextCentered(FONT_BOLD, x + w / 2, y + 5, title, COLOR_WHITE);
    }
    // On touch the rows start 20 lower to clear the title tab, the same 20 that the frame's height
    // gained.
    int x0 = x + 10, ry = y + 10 + (touch ? 20 : 0);
    for (const Row& row : BuildRows()) {
        GL_Color numberColour = row.applies ? kApplyNumber : COLOR_GRAY;
        GL_Color textColour = row.applies ? COLOR_WHITE : COLOR_GRAY;
        DrawNumber(row.number, x0, ry, numberColour);
        bool env = row.text.empty();
        std::string text = env ? envText : GetText(row.text);
        int fit = env ? 135 : row.text == "Order_NPC" ? 205 : row.text == "TurnOrder_TempUnit" ? 155 : 165;
        bool wide = row.text == "Order_Actions" || row.text == "Order_NPC" || row.text == "Order_Emerge" ||
                    row.text == "TurnOrder_TempUnit";
        int dx = wide ? 40 : 37;
        int dy = row.text == "Order_Fire" || row.text == "Order_Smoke" || row.text == "Order_Emerge" ||
                         row.text == "TurnOrder_TempUnit"
                     ? 13
                     : 12;
        // A range adds a short dash and a second number, which pushes the label 37 further right,
        // from 40 to 77 for the actions row. The colour can be fixed because a row with a range
        // always applies.
        if (row.last != -1) {
            dx += 37;
            DrawRectOutline(x0 + 30, ry + 20, 10, 7, 2, GL_Color(0, 0, 0, 1.0f), kApplyNumber);
            DrawNumber(row.last, x0 + 37, ry, kApplyNumber);
        }
        int size = FitFontSize(font, text, fit);
        TextSize ts = DrawText(size, x0 + dx, ry + dy, text, textColour);
        // A row's icon follows its label's own start (dx) and width with a small gap: placed at
        // x0 + 37 + the label's width, it began where the label ended, or 3 before that in the
        // wider rows, and stood over the label's last letter.
        if (env && envIcon)
            envIcon->RenderScaled(x0 + static_cast<int>(ts.x) + 46, ry, 2.0f, kHovered, false);
        else if (!row.icon.empty())
            kRowIcons.Get(row.icon)->RenderScaled(x0 + dx + static_cast<int>(ts.x) + kIconGap, ry - 5, 2.0f, textColour,
                                                  false);
        // Tied to the emerging row because that row is always built. Without a temporary unit row
        // the frame ends 60 below ry, so the tip at 80 starts 20 under it; with the large font it
        // goes beside the button instead.
        if (row.text == "Order_Emerge" && IsHovered() && !touch) {
            std::string tip = GetText("TipText_Overlay", GetKeyName(HOTKEY_OVERLAY, -1));
            std::string title = GetText("TipTitle_Overlay");
            if (GetSetting("large_font", 0) == 1)
                DrawTooltipBesideRect(GetRect(), false, tip, title);
            else
                DrawTooltip(0, x0 - 2, ry + 80, tip, title, COLOR_WHITE);
        }
        ry += 40;
    }
}
