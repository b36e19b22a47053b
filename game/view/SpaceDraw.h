#pragma once
// Helpers shared by the drawing of a space's layers (not part of the board's interface).
#include <string>

#include "engine/core/GL_Color.h"

struct ImageData;
class ImageRef;
class Animation;
class BoardSpace;
struct TileImages;

// Puts the tileset's ground pictures, and the lines and marks drawn on them, into one shared
// texture (once a table: pictures already shared are left where they are).
void PackGroundPictures(const TileImages& tiles);

namespace spacedraw {
// An image of the registry at its own registered position.
void Own(const std::string& name, const GL_Color& colour);
// An image of the registry at (x, y).
void At(const std::string& name, int x, int y, const GL_Color& colour);
// The same for a picture named once.
void Own(const ImageRef& image, const GL_Color& colour);
void At(const ImageRef& image, int x, int y, const GL_Color& colour);
// A table image at its own position (nothing for a null reference).
void Own(const ImageData* image, const GL_Color& colour);
// A table image at its own position, or at (x, y) when it has none.
void OwnOr(const ImageData* image, int x, int y, const GL_Color& colour);
// Switches an animation to the named ANIMS entry when it shows another one (restarting it).
void Use(Animation& animation, const std::string& name);
// Draws an animation that is running, at the frame the space's update reached: a space may be
// drawn twice in a frame (the preview layer, the tile panel) or not at all (under the escape
// menu), and its animations keep their own pace either way.
void Show(Animation& animation, const GL_Color& colour);
// (x + y) mod 2 of the space.
int Parity(const BoardSpace& space);
}  // namespace spacedraw

// The animations added to a space by the scripts that play on one of its layers (0 to 4).
void DrawAddedAnims(BoardSpace& space, int layer);

// A building's floating population text (drawn from its space's preview layer).
void DrawPopText(BoardSpace& space);
// While the battle's turn banner crosses the board the buildings' speech bubbles are not drawn
// (their time runs on); the battle sets this each frame around drawing the board.
void SetPopTextsHeld(bool held);

// The board's second pass over the preview layer (the icons) leaves out the units flying over
// their spaces: a unit's drawing moves its flight on, so it is drawn once a frame.
void SetFlyingUnitsDrawn(bool on);

// Set by the board view while the board is drawn with the coordinate overlay switched on.
void SetBoardCoordinatesShown(bool on);
bool AreBoardCoordinatesShown();
// The battle's mark emphasis: image marks are drawn opaque.
void SetMarkEmphasis(bool on);
bool IsMarkEmphasis();
