#pragma once
// A text placement (script class "Text"): a text id, where and how large it is drawn, its
// alignment and its wrapping width. The registry keeps one per name from the script function
// GetTextData; screens hold TextLabel handles on them.
#include <climits>
#include <string>

#include "engine/core/GL_Color.h"
#include "engine/core/Point.h"

enum { ALIGN_RIGHT = 0, ALIGN_CENTER = 1, ALIGN_LEFT = 2, ALIGN_CENTER_ALL = 3 };

struct TextData {
    std::string text;         // a text id for the text tables; empty means none
    Point pos = Point(0, 0);  // where the text is drawn
    int size = 5;             // font size or font style id
    int align = ALIGN_LEFT;
    int width = INT_MAX;      // wrapping or column width; INT_MAX is unlimited

    TextData() = default;
    TextData(const std::string& t, const Point& p, int s) : text(t), pos(p), size(s) {}
    TextData(const std::string& t, const Point& p, int s, int a) : text(t), pos(p), size(s), align(a) {}

    // Fills the record from the script function GetTextData; a failed call leaves it as it was.
    void Load(const std::string& name);
    // The localised text of the record's id ("" for none).
    std::string GetText() const;
    // Draws the text (the record's own when empty) at (x, y) with the size override (the record's
    // size when below 0) by the record's alignment; returns the drawn size.
    Point DrawAligned(int sizeOverride, const std::string& text, int x, int y, const GL_Color& colour) const;
    Point Draw(int sizeOverride, const std::string& text, const GL_Color& colour) const;
    Point DrawWhiteAt(const std::string& text, int x, int y, int sizeOverride) const;
    Point GetSize(int sizeOverride, const std::string& text) const;
};

// A handle on the registry's text placement of a name, with an optional size override.
class TextLabel {
public:
    explicit TextLabel(const std::string& name);

    Point Draw(const std::string& text, const GL_Color& colour) const;
    Point DrawColored(const GL_Color& colour) const;
    Point DrawWhite(const std::string& text, int x, int y) const;
    Point DrawAligned(const std::string& text, int x, int y, const GL_Color& colour) const;
    Point DrawAlignedColored(int x, int y, const GL_Color& colour) const;
    std::string GetText() const;
    Point GetSize(const std::string& text) const;

    TextData& GetData() const { return *mData; }
    int sizeOverride = -1;

private:
    TextData* mData;
};
