// The map's drawing: gathering the visible frame and handing it to a renderer.
#include "world/map/Map.h"

#include "resources/TextureHandle.h"
#include "world/view/MapRenderer.h"
#include "world/view/PlainMapRenderer.h"
#include "world/play/Player.h"

namespace Vellmarch
{
  // Defined here, where both renderer types are complete, as delete requires.
  void Map::DrawingDeleter::operator()(MapRenderer* renderer) const
  {
    delete renderer;
  }

  void Map::DrawingDeleter::operator()(PlainMapRenderer* renderer) const
  {
    delete renderer;
  }

  MapFrame Map::GatherFrame() const
  {
    MapFrame frame;
    frame.camera = mPlayer->GetCamera()->Matrix();
    // The frame holds pointers into mPointLights, so it is only usable while that list is
    // unchanged.
    for (const PointLight& light : mPointLights)
      if (IsSectorVisible(light.sectorID))
        frame.lights.push_back(&light);

    const auto gather = [this](MapFrame::Surfaces& surfaces, const TextureHandle* textures,
                               const std::vector<std::unique_ptr<Shape>>& shapes) {
      // A missing texture handle gives texture array 0.
      surfaces.textureArray = textures ? textures->mTextureID : 0;
      for (const auto& shape : shapes)
        if (IsSectorVisible(shape->mSectorID))
          surfaces.shapes.push_back(shape.get());
    };
    gather(frame.floors, mFloorTextures, mFloors);
    gather(frame.walls, mWallTextures, mWalls);
    // Only walls take each shape's own colour; floors and ceilings share one colour per group.
    frame.walls.ownColors = true;
    gather(frame.ceilings, mCeilingTextures, mCeilings);
    return frame;
  }

  void Map::Render(const Program& program) const
  {
    // Both renderers draw the same gathered frame; only the choice of renderer depends on the
    // program.
    const MapFrame frame = GatherFrame();
    // The fast renderer reproduces the map's own shader; any other program is drawn plainly.
    if (&program != mProgram.get())
    {
      // Each renderer is built on its first use, so a map drawn by one program never builds the
      // other.
      if (!mPlainRenderer)
        mPlainRenderer.reset(new PlainMapRenderer());
      mPlainRenderer->Render(program, frame);
      return;
    }
    if (!mRenderer)
      mRenderer.reset(new MapRenderer(mPointLights));
    mRenderer->Render(program, frame);
  }

  MapRenderCounters Map::RenderCounters() const
  {
    MapRenderCounters counters;
    // Fields other than draw calls and uniform updates come only from the fast renderer, and keep
    // their defaults when it was never built.
    if (mRenderer)
      counters = mRenderer->Counters();
    if (mPlainRenderer)
    {
      counters.drawCalls += mPlainRenderer->Counters().drawCalls;
      counters.uniformUpdates += mPlainRenderer->Counters().uniformUpdates;
    }
    return counters;
  }
}
