#include "game/events/StoreItem.h"

#include "Utilities/CSurface.h"
#include "Utilities/FontIds.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/TextLayout.h"

Rect2D StoreItem::Render()
{
    Rect2D r(x, y, 130, 130);
    DrawRectOutline(r.x, r.y, r.w, r.h, 2, GL_Color(73, 92, 121, 1.0f), GL_Color(24, 28, 41, 1.0f));
    DrawTextCentered(FONT_BOLD, r.x + r.w / 2, r.y + r.h / 2 - 6, name, GL_Color(255, 255, 255, 1.0f));
    return r;
}

void StoreItem::RenderTooltip(int tx, int ty) { DrawTooltip(0, tx, ty, name, ""); }
