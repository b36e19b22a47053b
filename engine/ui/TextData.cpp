/*
 * Loads text placements from Lua and draws or measures text by them. Each call first settles which
 * text and which font size to use, an override or the record's own, and then chooses the drawing
 * form by alignment. TextLabel adds nothing but its stored size override and passes every call to
 * the record it points at. Returned sizes are cut to whole pixels.
 */
#include "engine/ui/TextData.h"

#include <climits>

#include "Utilities/ResourceControl.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"

void TextData::Load(const std::string& name)
{
    lua_State* L = GetGlobalLuaEnv().GetState();
    if (!L)
        return;
    // Filled apart from this record, so a script call that fails halfway leaves no mixture of old
    // and new fields.
    TextData loaded;
    luastack::Outcome outcome = luastack::CallGlobal<TextData>(L, "GetTextData", &loaded, name);
    if (outcome == luastack::Outcome::Ok)
        *this = loaded;
    else
        GetGlobalLuaEnv().RecordError("Something went wrong in " + luastack::TypenameList(1) + " function GetTextData");
}

// The leading :: is needed to reach the free lookup function, which the member of the same name
// hides.
std::string TextData::GetText() const { return text.empty() ? std::string() : ::GetText(text, "", "", ""); }

Point TextData::DrawAligned(int sizeOverride, const std::string& textOverride, int x, int y,
                            const GL_Color& colour) const
{
    // An empty override means the record's own text, so an empty string cannot be used to draw
    // nothing for a record that has text.
    const std::string shown = textOverride.empty() ? GetText() : textOverride;
    const int font = sizeOverride >= 0 ? sizeOverride : size;
    TextSize drawn;
    switch (align) {
    case ALIGN_RIGHT:
        drawn = DrawTextRight(font, x, y, shown, colour);
        break;
    case ALIGN_CENTER: {
        // Each line is centred in the column of the record's width that starts at x. A column of
        // unlimited width has no middle; its lines are centred on x.
        const int centre = width == INT_MAX || width <= 0 ? x : x + width / 2;
        drawn = DrawTextColumnCenteredInt(font, centre, y, width, shown, colour);
        break;
    }
    case ALIGN_LEFT:
        drawn = DrawTextWrapped(font, static_cast<float>(x), static_cast<float>(y), width, shown, colour);
        break;
    case ALIGN_CENTER_ALL:
        // Unlike ALIGN_CENTER, this form takes (x, y) itself as the centre: the block is moved up
        // by half its height, and x is not shifted by half the width.
        drawn = DrawTextCenteredAtScaled(font, x, y, width, shown, colour);
        break;
    default:
        // An unknown alignment draws nothing and reports an empty size; GetSize makes the same
        // check up front so that both agree.
        return Point(0, 0);
    }
    return Point(static_cast<int>(drawn.x), static_cast<int>(drawn.y));
}

Point TextData::Draw(int sizeOverride, const std::string& textOverride, const GL_Color& colour) const
{
    return DrawAligned(sizeOverride, textOverride, pos.x, pos.y, colour);
}

Point TextData::DrawWhiteAt(const std::string& textOverride, int x, int y, int sizeOverride) const
{
    return DrawAligned(sizeOverride, textOverride, x, y, GL_Color(255, 255, 255, 1));
}

Point TextData::GetSize(int sizeOverride, const std::string& textOverride) const
{
    if (align < ALIGN_RIGHT || align > ALIGN_CENTER_ALL)
        return Point(0, 0);
    const std::string shown = textOverride.empty() ? GetText() : textOverride;
    TextSize measured = GetTextSizeForStyle(sizeOverride >= 0 ? sizeOverride : size, width, shown);
    return Point(static_cast<int>(measured.x), static_cast<int>(measured.y));
}

// Keeps the address of the registry's record, not a copy. The record must stay in place as long as
// the label lives, and changes made through GetData reach everyone using that record.
TextLabel::TextLabel(const std::string& name) : mData(&ResourceControl::GetTextData(name)) {}

Point TextLabel::Draw(const std::string& text, const GL_Color& colour) const
{
    return mData->Draw(sizeOverride, text, colour);
}

Point TextLabel::DrawColored(const GL_Color& colour) const { return mData->Draw(sizeOverride, std::string(), colour); }

Point TextLabel::DrawWhite(const std::string& text, int x, int y) const
{
    return mData->DrawAligned(sizeOverride, text, x, y, GL_Color(255, 255, 255, 1));
}

Point TextLabel::DrawAligned(const std::string& text, int x, int y, const GL_Color& colour) const
{
    return mData->DrawAligned(sizeOverride, text, x, y, colour);
}

Point TextLabel::DrawAlignedColored(int x, int y, const GL_Color& colour) const
{
    return mData->DrawAligned(sizeOverride, std::string(), x, y, colour);
}

std::string TextLabel::GetText() const { return mData->GetText(); }

Point TextLabel::GetSize(const std::string& text) const { return mData->GetSize(sizeOverride, text); }
