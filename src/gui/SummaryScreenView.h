// The look of the screens shown over the frozen map (map completed, game over): a dark
// veil, the lines of a localization section centred in the window, and the control hints.
#pragma once

#include "gui/MenuDrawing.h"
#include "render/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace Vellmarch
{
  class MenuPointer;
  class Program;
  class TextureHandle;
  struct StateContext;

  class SummaryScreenView
  {
  public:
    SummaryScreenView(StateContext* context, const std::string& section, const std::string& helperID);
    ~SummaryScreenView();

    // The extra lines follow the section's lines in the same centred block; the hints are
    // given to the pointer, if any.
    void Render(const std::vector<MenuDrawing::Placeholder>& placeholders = {},
                const std::vector<std::string>& extraLines = {}, MenuPointer* pointer = nullptr);

    // The control hints drawn below the lines.
    void SetHelperID(const std::string& helperID) { mHelperID = helperID; }
    const std::string& GetHelperID() const { return mHelperID; }

    // The section's values in the order of their ids, placeholders not filled in.
    const std::vector<std::string>& GetTexts() const { return mTexts; }

  private:
    StateContext* mContext;
    std::string mHelperID;
    std::unique_ptr<Program> mProgram;
    Mesh mBackgroundMesh;
    Mesh mQuadMesh;
    TextureHandle* mBackgroundTexture = nullptr;
    std::vector<std::string> mTexts;
  };
}
