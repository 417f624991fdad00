// Placing a screen's control hint icons and texts.
#include "gui/ScreenHelperLayout.h"

#include "gui/MenuPointer.h"
#include "text/Utils.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Vellmarch
{
  namespace
  {
    // Icons above this number are wide and are followed by half a step when another icon
    // of the same hint follows; in a line without a gamepad this one takes no width, so
    // the hint's text starts over it.
    constexpr unsigned WideIconThreshold = 33;

    // Holds references to the screen and the input, so it lives only for the duration of
    // LayOutScreenHelper. It computes the step sizes once, and Run returns the placements once.
    class HintLayout
    {
    public:
      HintLayout(const ScreenHelperResult& screen, const HintLayoutInput& input) : mScreen(screen), mInput(input)
      {
        const glm::vec2 icon = HintIconSize(input);
        // The scale enters the steps a second time.
        mStep = Utils::ScaleSize(icon.x, input.windowWidth, input.scale);
        mHalfStep = Utils::ScaleSize(icon.x * 0.5f, input.windowWidth, input.scale);
        // The vertical distance between rows in the OneItemPerLine style.
        mLineStep = Utils::ScaleSize(icon.y, input.windowHeight, input.scale);
      }

      std::vector<HintPlacement> Run()
      {
        const float offset = mInput.gamepad ? mScreen.controllerY : mScreen.keyboardY;
        // The hint line sits at the window's vertical centre plus the device's scaled offset: a
        // 720-high window starts from 360.
        const float y = mInput.windowHeight * 0.5f + Utils::ScaleSize(offset, mInput.windowHeight, mInput.scale);
        if (mScreen.style == ScreenHelperStyle::Line)
          LayOutLine(y);
        else if (mScreen.style == ScreenHelperStyle::OneItemPerLine)
          LayOutOneItemPerLine(y);
        // The placements are moved out, so Run is meant to be called once per instance.
        return std::move(mPlacements);
      }

    private:
      const std::vector<unsigned>& IconsOf(const HelperItem& item) const
      {
        // Requires the item to have a list for the current device; std::optional::value throws
        // std::bad_optional_access otherwise.
        return (mInput.gamepad ? item.controllerIconIDs : item.keyboardIconIDs).value();
      }

      static bool HasNoIcons(const HelperItem& item) { return !item.keyboardIconIDs && !item.controllerIconIDs; }

      std::string TextOf(const std::string& id) const
      {
        const auto found = mInput.texts.find(id);
        // A text id with no entry yields an empty string instead of failing.
        return found == mInput.texts.end() ? std::string() : found->second;
      }

      float TextWidth(const std::string& id) const { return mInput.textWidth(TextOf(id)); }

      float Scaled(float value, float reference) const { return Utils::ScaleSize(value, reference, mInput.scale); }

      // Advances x in place, so the caller continues after the last icon. Example with mStep 20
      // and mHalfStep 10, icons {40, 5}: 40 is placed at x and x grows by 30 (wide, with another
      // icon following); 5 is placed at x + 30 and x ends at x + 50. With narrowKeyRule, icon 33
      // adds a step and removes it again.
      void PlaceIcons(std::size_t item, const std::vector<unsigned>& icons, float& x, float y, bool narrowKeyRule)
      {
        for (std::size_t index = 0; index < icons.size(); ++index)
        {
          mPlacements.push_back({HintPlacement::Kind::Icon, item, icons[index], {}, {x, y}});
          x += mStep;
          if (icons[index] > WideIconThreshold && index + 1 < icons.size())
            x += mHalfStep;
          if (narrowKeyRule && icons[index] == WideIconThreshold)
            x -= mStep;
        }
      }

      void PlaceLabelAndText(std::size_t index, const HelperItem& item, float labelX, float textX, float y)
      {
        // Labels are drawn only without a gamepad, 4 scaled units below the line; the text goes 6
        // units down with a gamepad and 4 without.
        if (!mInput.gamepad && item.labelID)
          mPlacements.push_back({HintPlacement::Kind::Label, index, 0, TextOf(*item.labelID),
                                 {labelX, y + Scaled(4.0f, mInput.windowHeight)}});
        const float offset = mInput.gamepad ? 6.0f : 4.0f;
        mPlacements.push_back({HintPlacement::Kind::Text, index, 0, TextOf(item.textID),
                               {textX, y + Scaled(offset, mInput.windowHeight)}});
      }

      float LabelX(const HelperItem& item, float x) const
      {
        // Taken from x before the icons advance it, so the label sits one step to the left of the
        // first icon, moved by the item's scaled LabelOffsetX.
        return x - mStep + Scaled(item.labelOffsetX.value_or(0.0f), mInput.windowWidth);
      }

      void LayOutLine(float y)
      {
        // This measurement repeats PlaceIcons' arithmetic with the narrow rule applied without a
        // gamepad; the two must change together, or the line is off centre.
        float width = 0.0f;
        for (const auto& item : mScreen.items)
        {
          if (HasNoIcons(*item))
            continue;
          const std::vector<unsigned>& icons = IconsOf(*item);
          for (std::size_t index = 0; index < icons.size(); ++index)
          {
            width += mStep;
            if (icons[index] > WideIconThreshold && index + 1 < icons.size())
              width += mHalfStep;
            if (!mInput.gamepad && icons[index] == WideIconThreshold)
              width -= mStep;
          }
          width += TextWidth(item->textID);
        }

        // The gap after each text is not measured, so the line reaches a little further right.
        float x = std::floor((mInput.windowWidth - width) * 0.5f);
        for (std::size_t index = 0; index < mScreen.items.size(); ++index)
        {
          const HelperItem& item = *mScreen.items[index];
          if (HasNoIcons(item))
            continue;
          const float labelX = LabelX(item, x);
          PlaceIcons(index, IconsOf(item), x, y, !mInput.gamepad);
          // The text starts 6 scaled units to the left of where the icons ended.
          PlaceLabelAndText(index, item, labelX, x - Scaled(6.0f, mInput.windowWidth), y);
          // After the text, one whole step is left as the gap before the next hint.
          x += TextWidth(item.textID) + mStep;
        }
      }

      void LayOutOneItemPerLine(float y)
      {
        // iconRun is the widest icon column over all items, so every text starts at the same x.
        // Example with mStep 20 and mHalfStep 10, icons {40, 2}: run = 20 + 20 + 10 = 50, and line
        // = text width + 20.
        float iconRun = 0.0f;
        float lineWidth = 0.0f;
        for (const auto& item : mScreen.items)
        {
          const std::vector<unsigned>& icons = IconsOf(*item);
          float run = mStep;
          float line = TextWidth(item->textID);
          for (std::size_t index = 0; index + 1 < icons.size(); ++index)
          {
            run += mStep + (icons[index] > WideIconThreshold ? mHalfStep : 0.0f);
            line += mStep;
          }
          iconRun = std::max(iconRun, run);
          lineWidth = std::max(lineWidth, line);
        }

        // Centred by lineWidth alone and, unlike the Line style, not floored.
        const float left = (mInput.windowWidth - lineWidth) * 0.5f;
        for (std::size_t index = 0; index < mScreen.items.size(); ++index)
        {
          const HelperItem& item = *mScreen.items[index];
          float x = left;
          const float labelX = LabelX(item, left);
          PlaceIcons(index, IconsOf(item), x, y, false);
          PlaceLabelAndText(index, item, labelX, left + iconRun, y);
          // Each item goes on the next row below the previous one.
          y += mLineStep;
        }
      }

      const ScreenHelperResult& mScreen;
      const HintLayoutInput& mInput;
      float mStep = 0.0f;
      float mHalfStep = 0.0f;
      float mLineStep = 0.0f;
      std::vector<HintPlacement> mPlacements;
    };
  }

  glm::vec2 HintIconSize(const HintLayoutInput& input)
  {
    // The icon texture's width and height, each scaled against the matching window dimension.
    return {Utils::ScaleSize(input.iconTextureWidth, input.windowWidth, input.scale),
            Utils::ScaleSize(input.iconTextureHeight, input.windowHeight, input.scale)};
  }

  std::vector<HintPlacement> LayOutScreenHelper(const ScreenHelperResult& screen, const HintLayoutInput& input)
  {
    return HintLayout(screen, input).Run();
  }

  std::vector<HintClickArea> HintClickAreas(const ScreenHelperResult& screen, const HintLayoutInput& input,
                                            const std::vector<HintPlacement>& pieces)
  {
    const glm::vec2 icon = HintIconSize(input);
    // One optional box per item, indexed by the placement's item. Items without a key stay empty
    // and are dropped, so the result follows item order.
    std::vector<std::optional<HintClickArea>> areas(screen.items.size());
    for (const HintPlacement& piece : pieces)
    {
      // std::vector::at throws std::out_of_range when a placement names an item the screen does
      // not have.
      const std::optional<SDL_Scancode>& key = screen.items.at(piece.item)->key;
      if (!key)
        continue;
      // An icon is centred on its position; a text stands on its baseline.
      HintClickArea box{*key, piece.position.x - icon.x, piece.position.y - icon.y, piece.position.x + icon.x,
                        piece.position.y + icon.y};
      // Texts use the same split around the baseline as MenuPointer::AddText: lineHeight 40 and
      // baseline 500 give 468 to 508.
      if (piece.kind != HintPlacement::Kind::Icon)
        box = {*key, piece.position.x, piece.position.y - input.lineHeight * MenuPointer::AboveBaseline,
               piece.position.x + input.textWidth(piece.text),
               piece.position.y + input.lineHeight * (1.0f - MenuPointer::AboveBaseline)};
      std::optional<HintClickArea>& area = areas[piece.item];
      if (!area)
        area = box;
      area->left = std::min(area->left, box.left);
      area->top = std::min(area->top, box.top);
      area->right = std::max(area->right, box.right);
      area->bottom = std::max(area->bottom, box.bottom);
    }
    std::vector<HintClickArea> clickable;
    for (const auto& area : areas)
      if (area)
        clickable.push_back(*area);
    return clickable;
  }
}
