#include "game/campaign/CounterLabel.h"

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

Point DrawCounterLabel(int value, const ImageRef& image, const Point& anchor, const GL_Color& colour)
{
    std::string number = std::to_string(value);
    const ImageData* data = image.Get();
    TextSize size = GetTextSizeForStyle(kMeasureFont, kMeasureWidth, number);
    CounterLabelLayout layout =
        LayOutCounterLabel(data->GetWidth(), data->GetHeight(), static_cast<int>(size.x), anchor);
    data->Render(layout.image.x, layout.image.y, false, GL_Color(255, 255, 255, 1));
    DrawText(kNumberFont, layout.number.x, layout.number.y, number, colour);
    return layout.image;
}
