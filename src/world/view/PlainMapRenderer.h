// Draws a map frame the plain way: every face its own draw call, every uniform set by name
// on the given program. The reference picture that the map renderer must reproduce.
#pragma once

#include "render/Program.h"
#include "world/view/MapFrame.h"

namespace Vellmarch
{
  class PlainMapRenderer
  {
  public:
    void Render(const Program& program, const MapFrame& frame);

    const MapRenderCounters& Counters() const { return mCounters; }

  private:
    void DrawSurfaces(const Program& program, const MapFrame::Surfaces& surfaces);

    MapRenderCounters mCounters;
  };
}
