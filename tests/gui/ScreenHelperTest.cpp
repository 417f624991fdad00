// The hint configuration: reading screens and items with their errors, and where the icons,
// key-cap labels and texts of a hint line go.
#include "gui/ScreenHelper.h"
#include "gui/ScreenHelperLayout.h"
#include "kelJSON/ExpectThrowMessage.h"
#include "resources/ConfigHandle.h"
#include "resources/ResourceManager.h"
#include "resources/TextureHandle.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Writes the configuration into a temporary folder that is also the working directory, so the
  // relative name "helpers.json" resolves. folder is declared before inFolder because inFolder
  // reads folder.Path() when it is built.
  class ScreenHelperFileTest : public ::testing::Test
  {
  protected:
    void Read(const std::string& text)
    {
      folder.Write("helpers.json", text);
      auto config = std::make_shared<ConfigHandle>();
      config->Load("helpers.json");
      // The resource manager and the helper are rebuilt on each call, so one test can call Read
      // many times, as the loop at 404 does, without keeping earlier entries.
      resources = ResourceManager();
      resources.AddResource(ResourceType::ConfigFile, "Helpers", config);
      // The configuration's TextureID names "Icons", so an icon texture array is registered under
      // that name.
      resources.AddResource(ResourceType::TextureArray, "Icons", std::make_shared<TextureHandle>(true));
      helper = ScreenHelper();
      helper.Init(&resources, "Helpers");
    }

    TempDirectory folder;
    ScopedWorkingDirectory inFolder{folder.Path()};
    ResourceManager resources;
    ScreenHelper helper;
  };

  // One screen with the given items, the rest of the screen fixed.
  std::string OneScreen(const std::string& items, const std::string& extra = "")
  {
    // The extra text is spliced in after ControllerY and before the inner Items, so it must begin
    // with a comma, for example `, "MultipleLines": false`.
    return R"({"TextureID": "Icons", "Items": [{"ID": "S", "Style": "Line", "KeyboardY": 10, "ControllerY": 20)" +
           extra + R"(, "Items": [)" + items + "]}]}";
  }
}

TEST_F(ScreenHelperFileTest, ScreensAndItemsAreRead)
{
  Read(R"({"TextureID": "Icons", "Items": [
    {"ID": "A", "Style": "OneItemPerLine", "KeyboardX": 1.5, "KeyboardY": -20, "ControllerX": 3, "ControllerY": 40,
     "MultipleLines": true, "Items": [
       {"TextID": "Go", "IconIDs": {"Keyboard": [1, 34], "Controller": [35]}, "LabelID": "Key",
        "LabelOffsetX": 2.5, "ActionTypeID": 7, "HackItem": true, "LineNumber": 2},
       {"TextID": "Plain", "LineNumber": 1}]},
    {"ID": "B", "Style": "Bubbles", "KeyboardY": 0, "ControllerY": 0, "Items": []},
    {"ID": "A", "Style": "Line", "KeyboardY": 0, "ControllerY": 0, "Items": []}]})");
  EXPECT_EQ(helper.mTexture, resources.GetResource<TextureHandle>(ResourceType::TextureArray, "Icons"));
  // Two screens are kept because the second screen with id "A" is dropped.
  ASSERT_EQ(helper.mScreenHelpers.size(), 2u);
  EXPECT_EQ(helper.GetScreenHelper("missing"), nullptr);

  const ScreenHelperResult* screen = helper.GetScreenHelper("A");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->style, ScreenHelperStyle::OneItemPerLine) << "the first screen of an id wins";
  EXPECT_EQ(screen->keyboardX, std::optional<float>(1.5f));
  EXPECT_FLOAT_EQ(screen->keyboardY, -20.0f);
  EXPECT_EQ(screen->controllerX, std::optional<float>(3.0f));
  EXPECT_FLOAT_EQ(screen->controllerY, 40.0f);
  EXPECT_EQ(screen->multipleLines, std::optional<bool>(true));
  ASSERT_EQ(screen->items.size(), 2u);
  const HelperItem& item = *screen->items[0];
  EXPECT_EQ(item.textID, "Go");
  // The file counts icons from 1, so [1, 34] is stored as [0, 33].
  EXPECT_EQ(item.keyboardIconIDs, std::optional<std::vector<unsigned>>({0, 33})) << "the file counts from 1";
  EXPECT_EQ(item.controllerIconIDs, std::optional<std::vector<unsigned>>(std::vector<unsigned>{34}));
  EXPECT_EQ(item.labelID, std::optional<std::string>("Key"));
  EXPECT_EQ(item.labelOffsetX, std::optional<float>(2.5f));
  EXPECT_EQ(item.actionType, std::optional<Utils::PlayerActionType>(Utils::PlayerActionType::RestartMap));
  EXPECT_EQ(item.hackItem, std::optional<bool>(true));
  EXPECT_EQ(item.lineNumber, std::optional<unsigned>(2));
  EXPECT_FALSE(screen->items[1]->keyboardIconIDs.has_value());
  // An unknown style string such as "Bubbles" reads as Undefined rather than failing.
  EXPECT_EQ(helper.GetScreenHelper("B")->style, ScreenHelperStyle::Undefined);
}

TEST_F(ScreenHelperFileTest, WrongConfigurationsThrowWithTheirMessages)
{
  // The fourth case omits ControllerY and the sixth omits TextID, giving the missing-key message.
  // The seventh shows that MultipleLines, even when false, makes LineNumber required on every
  // item. The last two fail when a non-numeric string is converted to a number.
  const struct
  {
    std::string text;
    const char* message;
  } cases[] = {
      {R"({"Items": []})", "TextureID property not defined!"},
      {R"({"TextureID": "Icons"})", "Items property not defined!"},
      {R"({"TextureID": "Icons", "Items": {}})", "Value is not an array!"},
      {R"({"TextureID": "Icons", "Items": [{"ID": "S", "Style": "Line", "KeyboardY": 1, "Items": []}]})",
       "Key was not found in object!"},
      {OneScreen(R"({"TextID": "T", "IconIDs": {"Keyboard": 3}})"), "Value is not an array!"},
      {OneScreen(R"({"IconIDs": {"Keyboard": [3]}})"), "Key was not found in object!"},
      {OneScreen(R"({"TextID": "T"})", R"(, "MultipleLines": false)"),
       "MultipleLines is defined for this screen helper, but LineNumber is missing for current item!"},
      {OneScreen(R"({"TextID": "T", "IconIDs": {"Keyboard": ["x"]}})"), "stoul"},
      {R"({"TextureID": "Icons", "Items": [{"ID": "S", "Style": "Line", "KeyboardY": "low", "ControllerY": 1,
          "Items": []}]})",
       "stod"},
  };
  for (const auto& entry : cases)
  {
    SCOPED_TRACE(entry.text);
    EXPECT_THROW_MESSAGE(Read(entry.text), std::exception, entry.message);
  }
  // An unknown texture name fails in the resource manager with its own message.
  EXPECT_THROW_MESSAGE(Read(R"({"TextureID": "Nothing", "Items": []})"), std::exception,
                       "The resource of type \"TextureArray\" with the internal name \"Nothing\" was not found!");
}

namespace
{
  // The fixed offsets 100 and 200 are scaled by 1.5, putting keyboard hints at 400 + 150 and
  // gamepad hints at 400 + 300 from the window's vertical centre.
  ScreenHelperResult Screen(ScreenHelperStyle style, std::vector<HelperItem> items)
  {
    ScreenHelperResult screen;
    screen.style = style;
    screen.keyboardY = 100.0f;
    screen.controllerY = 200.0f;
    for (auto& item : items)
      screen.items.push_back(std::make_shared<HelperItem>(std::move(item)));
    return screen;
  }

  HelperItem Item(const std::string& textID, std::optional<std::vector<unsigned>> keyboard,
                  std::optional<std::vector<unsigned>> controller = std::nullopt)
  {
    HelperItem item;
    item.textID = textID;
    item.keyboardIconIDs = std::move(keyboard);
    item.controllerIconIDs = std::move(controller);
    return item;
  }

  // A 1000 x 800 window, 32-pixel icons at scale 1.5 (an icon is 48 wide, a step 72), and
  // texts 10 pixels wide per character.
  HintLayoutInput Input(bool gamepad = false)
  {
    HintLayoutInput input;
    input.windowWidth = 1000.0f;
    input.windowHeight = 800.0f;
    input.iconTextureWidth = 32.0f;
    input.iconTextureHeight = 32.0f;
    input.gamepad = gamepad;
    input.scale = 1.5f;
    input.texts = {{"Go", "Go"}, {"Back", "Back"}, {"Key", "F"}};
    // At ten pixels per character, "Go" is 20 wide and "Back" is 40. The texts map turns an id
    // into what is shown, so "Key" displays "F".
    input.textWidth = [](const std::string& text) { return 10.0f * static_cast<float>(text.size()); };
    return input;
  }

  // Keeps the positions of one kind of piece in their layout order.
  std::vector<glm::vec2> PositionsOf(const std::vector<HintPlacement>& pieces, HintPlacement::Kind kind)
  {
    std::vector<glm::vec2> positions;
    for (const auto& piece : pieces)
      if (piece.kind == kind)
        positions.push_back(piece.position);
    return positions;
  }
}

TEST(ScreenHelperLayout, IconSizesAndStepsCarryTheScaleTwice)
{
  // The icon size is 32 × 1.5 = 48, while the step between icons, 72, applies the scale once more:
  // 48 × 1.5.
  EXPECT_EQ(HintIconSize(Input()), glm::vec2(48.0f, 48.0f));
  const auto pieces = LayOutScreenHelper(Screen(ScreenHelperStyle::Line, {Item("Go", {{0, 1}})}), Input());
  const auto icons = PositionsOf(pieces, HintPlacement::Kind::Icon);
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_FLOAT_EQ(icons[1].x - icons[0].x, 72.0f);
  EXPECT_FLOAT_EQ(icons[0].y, 400.0f + 150.0f) << "the keyboard offset from the centre, scaled";
}

TEST(ScreenHelperLayout, LineWidthFollowsWideAndNarrowIcons)
{
  // Measured width w puts the first icon at floor((1000 - w) / 2); "Go" is 20 wide.
  const struct
  {
    std::vector<unsigned> icons;
    float iconWidth;
  } cases[] = {
      {{0, 33}, 72.0f},        // icon 33 takes no width without a gamepad
      {{34, 1}, 72.0f * 2.5f}, // a wide icon followed by another adds half a step
      {{1, 34}, 72.0f * 2.0f}, // not when it is the last
  };
  for (const auto& entry : cases)
  {
    const auto pieces = LayOutScreenHelper(Screen(ScreenHelperStyle::Line, {Item("Go", entry.icons)}), Input());
    const auto icons = PositionsOf(pieces, HintPlacement::Kind::Icon);
    ASSERT_EQ(icons.size(), 2u);
    // For the first case, floor((1000 − 72 − 20) / 2) = 454.
    const float left = std::floor((1000.0f - entry.iconWidth - 20.0f) * 0.5f);
    EXPECT_FLOAT_EQ(icons[0].x, left) << entry.icons[0] << "," << entry.icons[1];
    const auto texts = PositionsOf(pieces, HintPlacement::Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    // The text offset of 6 scales to 9, and the text sits 6 below the icon row at 550.
    EXPECT_FLOAT_EQ(texts[0].x, left + entry.iconWidth - 9.0f) << "the text starts at the pen less 6 scaled";
    EXPECT_FLOAT_EQ(texts[0].y, 550.0f + 6.0f);
  }
}

TEST(ScreenHelperLayout, LineWithSeveralHintsAndAKeyCapLabel)
{
  HelperItem go = Item("Go", {{0}});
  go.labelID = "Key";
  go.labelOffsetX = 4.0f;
  // The middle item has no icons and contributes neither width nor pieces.
  const auto pieces = LayOutScreenHelper(
      Screen(ScreenHelperStyle::Line, {go, Item("Missing", std::nullopt), Item("Back", {{15}})}), Input());
  // Width: 72 + 20 + 72 + 40; the item without icons adds nothing.
  const float left = std::floor((1000.0f - 204.0f) * 0.5f);
  const auto icons = PositionsOf(pieces, HintPlacement::Kind::Icon);
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_FLOAT_EQ(icons[0].x, left);
  EXPECT_FLOAT_EQ(icons[1].x, left + 72.0f + 20.0f + 72.0f) << "each text is followed by a step";
  const auto labels = PositionsOf(pieces, HintPlacement::Kind::Label);
  ASSERT_EQ(labels.size(), 1u);
  // The label sits one step left of the first icon plus its offset, 4 × 1.5 = 6: 398 − 72 + 6 =
  // 332, at the text's height of 556.
  EXPECT_EQ(labels[0], glm::vec2(left - 72.0f + 6.0f, 556.0f));
  // Pieces come in the order icon, label, then text for each item, so the label "F" precedes "Go".
  EXPECT_EQ(pieces[1].text, "F");
  EXPECT_EQ(pieces[2].text, "Go");
  EXPECT_EQ(pieces.back().text, "Back");
}

TEST(ScreenHelperLayout, WithAGamepadTheControllerIconsAndOffsetAreUsed)
{
  HelperItem go = Item("Go", {{0, 33}}, {{34}});
  go.labelID = "Key";
  const auto pieces = LayOutScreenHelper(Screen(ScreenHelperStyle::Line, {go}), Input(true));
  ASSERT_EQ(pieces.size(), 2u) << "no key-cap label with a gamepad";
  // With a gamepad the controller icon, layer 34, is drawn instead of the keyboard icons.
  EXPECT_EQ(pieces[0].layer, 34u);
  EXPECT_FLOAT_EQ(pieces[0].position.y, 400.0f + 300.0f);
  // The gamepad row is at 400 + 200 × 1.5 = 700, with its text 9 below.
  EXPECT_FLOAT_EQ(pieces[1].position.y, 700.0f + 9.0f);

  EXPECT_THROW(LayOutScreenHelper(Screen(ScreenHelperStyle::Line, {Item("Go", std::nullopt, {{1}})}), Input()),
               std::bad_optional_access)
      << "an item for the gamepad only, without a gamepad";
}

TEST(ScreenHelperLayout, OneItemPerLinePutsTheTextsInAColumn)
{
  const auto pieces = LayOutScreenHelper(
      Screen(ScreenHelperStyle::OneItemPerLine, {Item("Go", {{34, 1}}), Item("Back", {{2}})}), Input());
  // Longest icon run: 72 + 36 + 72; longest line: "Go" 20 + 72.
  const float left = (1000.0f - 92.0f) * 0.5f;
  const auto texts = PositionsOf(pieces, HintPlacement::Kind::Text);
  ASSERT_EQ(texts.size(), 2u);
  // Both texts share one column after the longest icon run, 72 + 36 + 72 = 180, and the rows are
  // one step, 72, apart.
  EXPECT_FLOAT_EQ(texts[0].x, left + 180.0f);
  EXPECT_FLOAT_EQ(texts[1].x, left + 180.0f);
  EXPECT_FLOAT_EQ(texts[1].y - texts[0].y, 72.0f);
  const auto icons = PositionsOf(pieces, HintPlacement::Kind::Icon);
  ASSERT_EQ(icons.size(), 3u);
  // The first item's second icon follows the wide icon's step and a half, 108. The second item's
  // only icon starts at the left edge.
  EXPECT_FLOAT_EQ(icons[1].x, left + 108.0f);
  EXPECT_FLOAT_EQ(icons[2].x, left);

  EXPECT_THROW(LayOutScreenHelper(Screen(ScreenHelperStyle::OneItemPerLine, {Item("Go", std::nullopt)}), Input()),
               std::bad_optional_access);
  // A screen of Undefined style yields no pieces at all.
  EXPECT_TRUE(LayOutScreenHelper(Screen(ScreenHelperStyle::Undefined, {Item("Go", {{1}})}), Input()).empty());
}
