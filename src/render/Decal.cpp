// A decal's animation frames and colour replacement.
#include "render/Decal.h"

namespace Vellmarch
{
  // Steps through the frame layers, counting time in tenths of a second. Once frameChangeTime is
  // reached it moves to the next frame, wrapping to the first, and any time left over is dropped.
  void Decal::Animate(float elapsedSeconds)
  {
    if (!isAnimated || frames.empty())
      return;
    frameTimer += elapsedSeconds * 10.0f;
    if (frameTimer < frameChangeTime)
      return;
    frameIndex = frameIndex + 1 < frames.size() ? frameIndex + 1 : 0;
    currentLayer = frames[frameIndex];
    frameTimer = 0.0f;
  }
}
