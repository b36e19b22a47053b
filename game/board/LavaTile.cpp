#include "game/board/LavaTile.h"

#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "engine/script/LuaTable.h"
#include "engine/script/SaveFields.h"
#include "engine/script/Random.h"

LavaTile::LavaTile() : rise(std::string()) {}

void LavaTile::SetTile(const std::string& newId)
{
    id = newId;
    image = ResourceControl::GetImage("combat/tiles_lava/bg_tile_" + id + ".png");
}

void LavaTile::SetCracked()
{
    cracked = true;
    image = ResourceControl::GetImage("combat/tiles_lava/bg_tile_" + id + "_c.png");
}

void LavaTile::ShowTentacle()
{
    if (tentacle)
        return;
    tentacle = true;
    loop = Animation("Cave_Tentacle_" + id);
    rise = Animation("Cave_Tentacle_" + id + "_e");
    loop.Restart();
    loop.Update();
    rise.Restart();
    slowFrameTime = 0.1f + static_cast<float>(EngineRand() % 20) / 1000.0f;
    fastFrameTime = 0.05f + static_cast<float>(EngineRand() % 20) / 1000.0f;
}

int LavaTile::GetWidth() const { return image ? image->GetWidth() : 0; }

template <class V>
void LavaTile::VisitFields(V& v)
{
    v("id", id, "1");
    v("cracked", cracked);
    v("tentacle", tentacle);
}

void LavaTile::Save(LuaWriter& writer) const { savefields::SaveFields(*this, writer); }

void LavaTile::Load(const LuaTable& table)
{
    // The flags are shown through their setters, which load the pictures and the animations: the
    // values read are applied to the tile as it was.
    const bool wasCracked = cracked;
    const bool wasTentacle = tentacle;
    savefields::LoadFields(*this, table);
    const bool savedCracked = cracked;
    const bool savedTentacle = tentacle;
    cracked = wasCracked;
    tentacle = wasTentacle;
    SetTile(id);
    if (savedCracked) {
        SetCracked();
    } else if (savedTentacle) {
        ShowTentacle();
        // A loaded tentacle stands at once instead of rising again.
        rise.tracker.Stop();
    }
}
