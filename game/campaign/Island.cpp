// An island's corporation, read from the scripts. It is the corporation record's own reader, but it
// fills an island, so it stands here with the islands, above the record that the rules read too.
#include "game/campaign/Island.h"

#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/ui/Localization.h"

void Corporation::Load(LuaEnv& lua, Island& island, const std::string& id)
{
    island.corporationId = id;
    Corporation& c = island.corporation;
    c = Corporation();
    LuaTable table(id);
    c.name = table.GetString("Name", "Generic Corp");
    c.bark_name = table.GetString("Bark_Name", "Generic");
    c.ceo_image = "ceo/" + table.GetString("CEO_Image", "ceo_portrait");
    c.ceo_personality = table.GetString("CEO_Personality", "Personality_CEO");
    c.office = table.GetString("Office", "");
    c.welcome = CallLuaFunction<std::string>(lua, "GetPilotDialog", c.ceo_personality, std::string("Welcome_Message"));
    c.ceo_name = table.GetString("CEO_Name", "Edda Marrow");
    c.description = id + "_Description";
    c.pilot = table.GetString("Pilot", "npcs/grass1.png");
    c.tileset = table.GetString("Tileset", "grass");
    c.music = table.GetStringList("Music");
    c.map_music = table.GetStringList("Map");
    c.color = table.GetColor("Color", GL_Color(50, 255, 50, 1.0f));
    c.environment = table.GetString("Environment", "");
    if (IsText(id + "_Name")) {
        c.name = id + "_Name";
        c.environment = id + "_Environment";
        c.ceo_name = id + "_CEO_Name";
        c.bark_name = id + "_Bark";
    }
}
