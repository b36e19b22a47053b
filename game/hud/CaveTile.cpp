/*
 * Draws one border tile and, over it, its tentacle animation, created on the first draw that needs
 * it. Changing the crack flag loads nothing by itself, so GetWidth and Draw call Resolve before
 * they use the picture.
 */
#include "game/hud/CaveTile.h"

#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"

void CaveTile::SetId(const std::string& newId)
{
    id = newId;
    Resolve();
}

void CaveTile::Resolve()
{
    std::string key = id + (cracked ? "_c.png" : ".png");
    // A failed lookup leaves image null, so the same key is tried again on the next call.
    if (image && key == imageKey)
        return;
    imageKey = key;
    image = ResourceControl::GetImage("combat/tiles_lava/bg_tile_" + key);
}

int CaveTile::GetWidth()
{
    Resolve();
    return image ? image->GetWidth() : 0;
}

void CaveTile::Draw(bool mirrored, int x, int y)
{
    Resolve();
    if (image)
        image->Render(x, y, mirrored, GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
    if (!tentacle)
        return;
    if (!tentacleStarted) {
        tentacleAnim = Animation("CaveTentacle");
        tentacleAnim.Restart();
        tentacleStarted = true;
    }
    tentacleAnim.Update();
    tentacleAnim.flip = mirrored;
    tentacleAnim.posX = x;
    tentacleAnim.posY = y;
    tentacleAnim.Draw(GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
}
