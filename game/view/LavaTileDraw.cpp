// How a lava map's border piece looks: its picture and, once raised, its tentacle, which moves as
// it is drawn. What the board keeps of a piece (its picture, cracked or not, its tentacle, the
// save) is the rules' own, in game/board/LavaTile.cpp.
#include "Utilities/ImageData.h"
#include "game/board/LavaTile.h"

namespace {
const GL_Color kLavaTileWhite(1.0f, 1.0f, 1.0f, 1.0f);
}

void LavaTile::Draw(bool flipped, int x, int y)
{
    if (!image)
        return;
    image->Render(x, y, flipped, kLavaTileWhite);
    if (!tentacle)
        return;
    Animation& shown = rise.tracker.IsRunning() && !rise.IsDone() ? rise : loop;
    shown.flip = flipped;
    shown.posX = x;
    shown.posY = y;
    shown.Draw(kLavaTileWhite);
    shown.Update();
}
