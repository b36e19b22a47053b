#include "game/hud/CounterLabel.h"

#include <cmath>

#include "Utilities/CSurface.h"
#include "Utilities/ImageData.h"
#include "Utilities/ImageRef.h"
#include "Utilities/ResourceControl.h"
#include "engine/ui/TextLayout.h"

namespace {
constexpr int kNumberGap = 10;      // between the image and the number
constexpr int kNumberRaise = 13;    // the number's top above the anchor
constexpr int kMeasureFont = 18;    // the number is measured in this size...
constexpr int kMeasureWidth = 200;  // ...within this width
constexpr int kNumberFont = 700;    // and drawn in this font
}  // namespace

CounterLabelLayout LayOutCounterLabel(int imageWidth, int imageHeight, int numberWidth, const Point& anchor)
{
    int total = imageWidth + kNumberGap + numberWidth;
    CounterLabelLayout layout;
    layout.image = Point(anchor.x - total / 2, anchor.y - imageHeight / 2);
    layout.number = Point(layout.image.x + imageWidth + kNumberGap, anchor.y - kNumberRaise);
    return layout;
}

Point DrawCounterLabel(int value, const ImageRef& image, const Point& anchor, const GL_Color& colour, int room)
{
    std::string number = std::to_string(value);
    const ImageData* data = image.Get();
    TextSize size = GetTextSizeForStyle(kMeasureFont, kMeasureWidth, number);
    int numberWidth = static_cast<int>(size.x);
    // Within a room the pair is centred by the number's width as drawn, and a number too wide for
    // it (a purse of four digits between the top bar's separators) is drawn smaller, so that it
    // stays between them.
    float scale = 1.0f;
    if (room > 0) {
        const float drawn = GetTextSizeForStyle(kNumberFont, kNoWrap, number).x;
        const float left = static_cast<float>(room - data->GetWidth() - kNumberGap);
        numberWidth = static_cast<int>(std::ceil(drawn));
        if (drawn > left && drawn > 0.0f && left > 0.0f) {
            scale = left / drawn;
            numberWidth = static_cast<int>(left);
        }
    }
    CounterLabelLayout layout = LayOutCounterLabel(data->GetWidth(), data->GetHeight(), numberWidth, anchor);
    data->Render(layout.image.x, layout.image.y, false, GL_Color(255, 255, 255, 1));
    if (scale < 1.0f) {
        // Scaled about the anchor's height, so that the smaller number keeps the row's middle.
        PushMatrix();
        Translate(static_cast<float>(layout.number.x), static_cast<float>(anchor.y), 0.0f);
        Scale(scale, scale, 1.0f);
        DrawText(kNumberFont, 0, layout.number.y - anchor.y, number, colour);
        PopMatrix();
    } else {
        DrawText(kNumberFont, layout.number.x, layout.number.y, number, colour);
    }
    return layout.image;
}
