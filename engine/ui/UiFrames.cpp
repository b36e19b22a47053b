#include "engine/ui/UiFrames.h"

#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/DrawAttached.h"
#include "Utilities/FontControl.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/TextLayout.h"

using namespace UiColors;

void DrawUiPanel(int x, int y, int w, int h)
{
    DrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h),
             PanelDark.WithAlpha(0.95f));
    DrawRectOutline(x + 4, y + 4, w - 8, h - 8, 2, BorderBlue);
}

void DrawUiFrame(bool shaded, int x, int y, int w, int h)
{
    DrawRectOutline(x, y, w, h, 2, BorderBlue, PanelDark);
    if (shaded)
        DrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h),
                 GL_Color(0, 0, 0, 0.5f));
}

void DrawUiBorder(int x, int y, int w, int h) { DrawRectOutline(x, y, w, h, 2, BorderBlue, PanelDark); }

void DrawButtonFrame(bool lit, const Rect2D& r)
{
    float x = static_cast<float>(r.x), y = static_cast<float>(r.y - 1);
    float w = static_cast<float>(r.w), h = static_cast<float>(r.h);
    DrawRect(x + 2, y + 2, w - 4, h - 4, lit ? GL_Color(77, 80, 83, 1.0f) : GL_Color(48, 61, 81, 1.0f));
    float width = GetScreenScale();
    GL_Color top = GetDrawColor();
    GL_Color line(193.0f / 255.0f * top.r, 161.0f / 255.0f * top.g, 91.0f / 255.0f * top.b, top.a);
    if (top.r > 1.0f || top.g > 1.0f || top.b > 1.0f)
        line = GL_Color(193.0f * top.r / 255.0f, 161.0f * top.g / 255.0f, 91.0f * top.b / 255.0f, top.a);
    DrawLine(x + 1, y + 0.5f, x + w - 1, y + 0.5f, width, line);
    DrawLine(x + w - 0.5f, y + 1, x + w - 0.5f, y + h - 1, width, line);
    DrawLine(x + w - 1, y + h - 0.5f, x + 1, y + h - 0.5f, width, line);
    DrawLine(x + 0.5f, y + h - 1, x + 0.5f, y + 1, width, line);
    // The corners, where the lines stop short, get a dot each so that they look rounded.
    const float corners[4][2] = {{x + 1.5f, y + 1.5f}, {x + w - 1, y + 1.5f}, {x + w - 1, y + h - 1.5f},
                                 {x + 1.5f, y + h - 1.5f}};
    for (const auto& c : corners)
        DrawRect(c[0] - 0.5f, c[1] - 0.5f, 1.0f, 1.0f, line);
}

Point DrawUiWindow(int type, int tabExtraWidth, int textIndent, const Rect2D& r, const std::string& tabText,
                   const std::string& subtitle)
{
    bool small = type == 1;
    int startSize = small ? 12 : 18;
    int headerH = small ? 32 : 50;
    int vOffset = small ? -20 : -38;
    int padX = small ? 10 : 15, padY = small ? 10 : 13;
    int barLine = small ? 3 : 2;
    int barH = small ? 25 : 40;
    int endMargin = small ? 20 : 10;
    bool highlighted = type == 1 || type == 2;
    GL_Color border = highlighted ? Gold : BorderBlue;
    GL_Color fill = highlighted ? GL_Color(Gold.r / 2, Gold.g / 2, Gold.b / 2, 1.0f) : HeaderFill;

    int fitted = FitFontSize(startSize, tabText, r.w);
    TextSize atStart = GetTextSizeForStyle(startSize, 1000, tabText);
    TextSize atFit = GetTextSizeForStyle(fitted, 1000, tabText);
    int textW = static_cast<int>(atFit.x) + (IsRightToLeftLanguage(GetTextLanguage()) ? 10 : 0);
    int d = static_cast<int>(atStart.y - atFit.y);

    PushMatrix();
    Translate(static_cast<float>(r.x), static_cast<float>(r.y - 10 + vOffset), 0.0f);
    DrawRectOutline(0, 10, r.w, barH, barLine, border, fill);
    int t = tabExtraWidth + textW + textIndent;
    int e = t + endMargin;
    int half = headerH / 2;
    bool arabic = IsRightToLeftLanguage(GetTextLanguage());
    int tabX = arabic ? r.w - e : 0;
    // The title tab stands over the strip's top edge by design: one piece with the strip.
    BeginDrawAttached();
    DrawRect(static_cast<float>(tabX), 0.0f, static_cast<float>(e), static_cast<float>(headerH), border);
    GL_Color n = border.Normalize();
    if (arabic) {
        DrawTriangle(static_cast<float>(tabX), 0.0f, static_cast<float>(tabX), static_cast<float>(half),
                     static_cast<float>(tabX - half), static_cast<float>(half), n);
        DrawRect(static_cast<float>(tabX - half), static_cast<float>(half), static_cast<float>(half),
                 static_cast<float>(half), border);
        EndDrawAttached();
        DrawTextOutlinedRight(fitted, r.w - (padX + textIndent + d), padY + d, tabText, White, HeaderFill);
    } else {
        DrawTriangle(static_cast<float>(e), 0.0f, static_cast<float>(e), static_cast<float>(half),
                     static_cast<float>(e + half), static_cast<float>(half), n);
        DrawRect(static_cast<float>(e), static_cast<float>(half), static_cast<float>(half), static_cast<float>(half),
                 border);
        EndDrawAttached();
        DrawTextOutlined(fitted, padX + textIndent + d, padY + d, tabText, White, HeaderFill);
    }
    PopMatrix();
    if (!subtitle.empty()) {
        // The line stands centred in the strip beside the tab: right of it, or left of it where a
        // right-to-left title puts the tab at the strip's right end (centred as for the left, it
        // would stand over the title).
        const int offset = 17 + t + (r.w - t) / 2;
        // Fitted to the room its centre leaves on both sides, between the tab's slanted end and
        // the strip's far edge, less a margin: fitted to the whole width beside the tab, a long
        // subtitle (Arabic) ended 17 past the window's edge.
        const int reach = std::min(offset - (e + half), r.w - offset) - 6;
        int size = FitFontSize(16, subtitle, 2 * std::max(reach, 0));
        DrawTextCentered(size, arabic ? r.x + r.w - offset : r.x + offset, r.y + vOffset + 14, subtitle, White);
    }
    return Point(e, headerH);
}

void DrawUiWindowTitled(const Rect2D& r, const std::string& title)
{
    DrawRectOutline(r.x, r.y, r.w, r.h, 2, BorderBlue, PanelDark);
    DrawUiWindow(0, 0, 0, r, title, "");
    DrawTooltipBox(r);
}

Point GetLabelAnchor(int textSize, const Rect2D& r, const Point& offset)
{
    int dx = 2, dy = -8;
    switch (textSize) {
    case 12: dx = 1; dy = -6; break;
    case 15: dy = -6; break;
    case 18: dy = -12; break;
    case 20: {
        int lang = GetTextLanguage();
        bool tall = IsTallScriptLanguage(lang);
        dy = tall ? -15 : -20;
        break;
    }
    default: break;
    }
    return Point(r.x + r.w / 2 + offset.x + dx, r.y + r.h / 2 + offset.y + dy);
}
