#include "game/hud/UnitStatusPanel.h"

#include <algorithm>
#include <cstdio>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/ImageRefsByKey.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaObjectMethod.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"

namespace {
// The row and the tooltip draw each status's icon every frame.
const ImageRefsByKey kStatusIcons("combat/icons/icon_", ".png");


// The virtual screen width: the window width scaled down when the window is lower than 720.
int VirtualWidth() { return ScreenSizeX(); }

// Fills rows into columns no taller than the limit; the breaks and the tallest column.
std::vector<int> Split(const std::vector<int>& needs, int limit, int& tallest)
{
    std::vector<int> breaks;
    int column = 0;
    tallest = 0;
    for (size_t i = 0; i < needs.size(); ++i) {
        if (column > 0 && column + needs[i] > limit) {
            breaks.push_back(static_cast<int>(i));
            column = 0;
        }
        column += needs[i];
        tallest = std::max(tallest, column);
    }
    return breaks;
}
}  // namespace

int UnitSpriteWidth(Pawn* unit)
{
    if (unit && unit->GetAnimCount() > 8 && unit->GetAnim(8)->definition.frameWidth > 0)
        return unit->GetAnim(8)->definition.frameWidth;
    return 60;
}

int UnitSpriteHeight(Pawn* unit)
{
    if (unit && unit->GetAnimCount() > 8 && unit->GetAnim(8)->definition.frameHeight > 0)
        return unit->GetAnim(8)->definition.frameHeight;
    return 60;
}

int StatusRowsTop(Pawn* unit)
{
    // The header's sprite stands at double size from 40 below the top; the rows start under it
    // (the taller icons reach 13 above their row), and never higher than 80 below the top.
    const int spriteH = UnitSpriteHeight(unit);
    return std::max(80 + std::max(0, spriteH - 30), 40 + 2 * spriteH + 15);
}

StatusTexts GetStatusTexts(LuaEnv& lua, const std::string& status)
{
    // The scripts may answer fewer than two texts: what is there is shown, the rest stays empty.
    std::vector<std::string> list = CallLuaObjectMethod(lua, "GetStatusTooltip", status);
    StatusTexts texts;
    if (!list.empty())
        texts.title = list[0];
    if (list.size() > 1)
        texts.description = list[1];
    return texts;
}

void UnitStatusPanel::DrawIcons()
{
    if (!unit)
        return;
    statuses = unit->GetStatusList();
    Point step = LuaGetImageLoc(*lua, "pawn_status_gap");
    unit->DrawStatIcon(1, IsHovered(), position.x - 12, position.y - 9);
    Point at(position.x + 5 + step.x, position.y + step.y);
    for (const std::string& id : statuses) {
        if (id == "kill")
            at = at + Point(4, 0);
        ImageData* image = kStatusIcons.Get(id);
        int x = at.x - image->GetWidth() / 2;
        int y = at.y - image->GetHeight() / 2;
        // The icon's own outline (made at load) frames it: the outline is drawn at the image's
        // place, so the matrix carries it to the icon's point.
        PushMatrix();
        Translate(static_cast<float>(x - image->location.x), static_cast<float>(y - image->location.y), 0.0f);
        image->RenderOutline(IsHovered() ? COLOR_YELLOW : COLOR_BLUE_LIGHT);
        PopMatrix();
        image->Render(x, y, false, COLOR_WHITE);
        if (id == "kill")
            at = at + Point(4, 0);
        at = at + step;
    }
}

void UnitStatusPanel::MouseMove(int x, int y)
{
    bool was = iconsHovered;
    iconsHovered = hoverRect.Contains(x, y);
    if (iconsHovered && !was)
        PlaySound("/ui/general/highlight_button");
}

void UnitStatusPanel::LayoutTooltip(bool force, int side)
{
    int spriteW = UnitSpriteWidth(unit);
    int header = StatusRowsTop(unit) + (statuses.empty() ? 40 : 60);
    int textFont = GetStyleFont("TooltipText");
    rowHeights.clear();
    texts.clear();
    std::vector<int> needs;
    int sum = 0;
    for (const std::string& id : statuses) {
        texts.push_back(GetStatusTexts(*lua, id));
        int h = static_cast<int>(GetTextSizeForStyle(textFont, 240, GetText(texts.back().description)).y);
        rowHeights.push_back(h);
        needs.push_back(h + 70);
        sum += h + 70;
    }
    // The rows are split into columns by the height the box has on screen: from the highest top
    // it may take (40) to 15 above the screen's bottom. Measured by the screen's width, a column
    // of five or more rows under the header ran past the bottom of a 720-high window.
    const int room = std::max(1, ScreenSizeY() - 55);
    columnBreaks.clear();
    rowsHeight = sum;
    int columns = 1;
    if (header + sum > room) {
        int n = (header + sum) / room + 1;
        int limit = std::max(1, room - header);
        int target = std::min(sum / n + 50, limit);
        int tallA = 0, tallB = 0;
        std::vector<int> a = Split(needs, target, tallA);
        std::vector<int> b = Split(needs, limit, tallB);
        bool useB = b.size() < a.size() || (b.size() == a.size() && tallB < tallA);
        columnBreaks = useB ? b : a;
        rowsHeight = useB ? tallB : tallA;
        columns = static_cast<int>(columnBreaks.size()) + 1;
    }
    int height = header + rowsHeight;
    int uiBoxH = GetBox("ui_box").h;
    int bottom = uiBoxH - 15;
    if (force)
        bottom = std::min(bottom, position.y + height / 2);
    int top = bottom - height;
    int columnWidth = GetSetting("large_font", 0) == 1 ? 300 : 260;
    int width = columnWidth * columns;
    int x = position.x + 30;
    if (!force)
        x += 30 * static_cast<int>(statuses.size());
    if (compact)
        x = hoverRect.x + 40 + std::max(hoverRect.w, 250);
    if (force && side == 3)
        x -= 390 + width;
    bool commanded = unit && unit->IsPlayerControlled();
    // The box's right edge is kept on screen with the room the header's sprite adds to it.
    const int widening = std::max(0, 2 * (spriteW - 30));
    int maxX = static_cast<int>(VirtualWidth() * GetScreenScale()) - width - widening - 25 - (commanded ? 0 : 450);
    x = std::min(x, maxX);
    if (x < 0)
        x = 10;
    if (top + height >= uiBoxH)
        top = uiBoxH - height - 25;
    if (top < 40)
        top = 40;
    width += widening;
    tooltipRect = Rect2D(x, top, width, height);
}

void UnitStatusPanel::DrawTooltip(bool force, int side)
{
    if (!unit || (!IsHovered() && !force))
        return;
    LayoutTooltip(force, side);
    // The window's title tab and its shadow reach past the box.
    const int margin = 64;
    const Rect2D& r = tooltipRect;
    tooltipPicture.DrawPanel(TooltipLook(), Rect2D(r.x - margin, r.y - margin, r.w + 2 * margin, r.h + 2 * margin),
                             [this] { PaintTooltip(); });
}

std::string UnitStatusPanel::TooltipLook()
{
    if (!unit)
        return "";
    std::string look;
    look.reserve(512);
    auto add = [&look](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g ", v);
        look += text;
    };
    for (int v : {unit->GetId(), tooltipRect.x, tooltipRect.y, tooltipRect.w, tooltipRect.h, rowsHeight,
                  GetTextLanguage(), GetSetting("large_font", 0), ScreenSizeX(), ScreenSizeY(),
                  unit->type == "Train_Pawn" ? 2 : unit->GetBaseMove()})
        add(v);
    add(GetScreenScale());
    const GL_Color colour = GetDrawColor();
    for (float v : {colour.r, colour.g, colour.b, colour.a})
        add(v);
    for (float v : GetModelViewMatrix().m)
        add(v);
    // The sprite as DrawSprite shows it: the sheet, the frame's column, the unit's colour row.
    if (Animation* sprite = unit->GetAnimCount() > 8 ? unit->GetAnim(8) : nullptr) {
        look += LayerCache::PictureLook(sprite->definition.image) + " ";
        for (int v : {sprite->IsPlaying() ? sprite->GetColumn() : -1, unit->GetImageOffset(), sprite->definition.frameWidth,
                      sprite->definition.frameHeight, sprite->empty ? 1 : 0})
            add(v);
        add(sprite->GetHoldAlpha());
    }
    look += unit->GetMechName();
    for (int b : columnBreaks)
        add(b);
    for (int h : rowHeights)
        add(h);
    for (size_t i = 0; i < statuses.size(); ++i) {
        look += "|" + statuses[i];
        if (i < texts.size())
            look += "|" + texts[i].title + "|" + texts[i].description;
    }
    return look;
}

void UnitStatusPanel::PaintTooltip()
{
    const Rect2D& r = tooltipRect;
    DrawRectOutline(r.x, r.y, r.w, r.h, 3, COLOR_GOLD, COLOR_BLUE_DARK);
    DrawUiWindowTitled(r, GetText("Unit_Status_Title"));
    int spriteW = UnitSpriteWidth(unit);
    int spriteH = UnitSpriteHeight(unit);
    int titleFont = GetStyleFont("TooltipTitle");
    int textFont = GetStyleFont("TooltipText");
    unit->DrawSprite(r.x + 20 + spriteW, r.y + 40 + spriteH, 2.0f, COLOR_BLUE_LIGHT, -2);
    int nameX = r.x + 40 + 2 * spriteW;
    int nameW = std::max(100, r.w - (nameX - r.x) - 20);
    std::string name = unit->GetMechName();
    // The name stands centred in the space beside the sprite, on one line when it fits there.
    const bool fits = GetTextSizeForStyle(titleFont, kNoWrap, name).x <= static_cast<float>(nameW);
    const int nameWrap = fits ? 1000 : nameW;
    TextSize nameSize = GetTextSizeForStyle(titleFont, nameWrap, name);
    int nameY = r.y + 45 - (nameSize.y > 30 ? static_cast<int>(nameSize.y) / 2 : 0);
    DrawTextWrapped(titleFont, static_cast<float>(nameX + nameW / 2), static_cast<float>(nameY), nameWrap, name,
                    COLOR_WHITE, TextStyle::Centred());
    DrawText(textFont, nameX, nameY + static_cast<int>(nameSize.y) + 8, GetText("Upgrade_Move"), COLOR_WHITE);
    unit->DrawStatIcon(1, false, nameX + 80, nameY + static_cast<int>(nameSize.y) + 6);

    int columnWidth = GetSetting("large_font", 0) == 1 ? 300 : 260;
    int top = r.y + StatusRowsTop(unit);
    int colX = r.x;
    int y = top;
    for (size_t i = 0; i < statuses.size() && i < texts.size(); ++i) {
        bool breaks = std::find(columnBreaks.begin(), columnBreaks.end(), static_cast<int>(i)) != columnBreaks.end();
        if (breaks) {
            colX += columnWidth;
            y = top;
            DrawLine(static_cast<float>(colX), static_cast<float>(top), static_cast<float>(colX),
                     static_cast<float>(r.y + r.h - 40), 2.0f, COLOR_BLUE_LIGHT);
        } else if (i > 0) {
            DrawLine(static_cast<float>(colX + 50), static_cast<float>(y - 10), static_cast<float>(colX + columnWidth - 50),
                     static_cast<float>(y - 10), 2.0f, COLOR_BLUE_LIGHT);
        }
        ImageData* icon = kStatusIcons.Get(statuses[i]);
        std::string title = texts[i].title.empty() ? "" : GetText(texts[i].title);
        std::string description = texts[i].description.empty() ? "" : GetText(texts[i].description);
        TextSize titleSize = GetTextSizeForStyle(titleFont, kNoWrap, title);
        int pairW = icon->GetWidth() * 2 + 10 + static_cast<int>(titleSize.x);
        int px = colX + (columnWidth - pairW) / 2;
        int iconY = y + (icon->GetHeight() > 30 ? -13 : 0);
        // The icon's own outline frames it as in the icon row, at the icon's double size.
        PushMatrix();
        Translate(static_cast<float>(px), static_cast<float>(iconY), 0.0f);
        Scale(2.0f, 2.0f, 1.0f);
        Translate(static_cast<float>(-icon->location.x), static_cast<float>(-icon->location.y), 0.0f);
        icon->RenderOutline(COLOR_BLUE_LIGHT);
        PopMatrix();
        icon->RenderScaled(px, iconY, 2.0f, COLOR_WHITE, false);
        DrawText(titleFont, px + icon->GetWidth() * 2 + 10, y + 10, title, COLOR_WHITE);
        DrawTextWrapped(textFont, static_cast<float>(colX + columnWidth / 2), static_cast<float>(y + 50), 240,
                        description, COLOR_WHITE, TextStyle::Centred());
        y += rowHeights[i] + 70;
    }
}
