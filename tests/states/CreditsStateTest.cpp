// The credits: the lines, the scroll from the bottom edge to the end, and leaving early.
#include "StateTestSupport.h"

#include "states/CreditsState.h"
#include "text/Font.h"
#include "text/FontManager.h"

#include <algorithm>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  class CreditsTest : public ScreenTest
  {
  protected:
    void SetUp() override
    {
      // Opens the main menu first, so that the main menu is what remains once the credits leave.
      services.Start(StateTypes::MainMenu);
      services.Manager().RequestStateCreation(StateTypes::Credits);
      // Requests only wait in a queue until they are processed; without this, Newest would not
      // find the credits state.
      services.Manager().ProcessPendingStateRequests();
      credits = &Newest<CreditsState>();
      SilenceSounds();
    }

    // One update that stands for the given seconds.
    void Advance(double seconds)
    {
      // Turns seconds into performance-counter ticks for a single update: 2.0 seconds at a
      // frequency of 1,000,000 gives 2,000,000 ticks.
      services.Manager().Update(
          static_cast<unsigned long long>(seconds * static_cast<double>(SDL_GetPerformanceFrequency())));
    }

    CreditsState* credits = nullptr;
  };
}

TEST_F(CreditsTest, NameTheTeamAndTheLibraries)
{
  const std::vector<std::string>& lines = credits->GetLines();
  ASSERT_GE(lines.size(), 22u);
  EXPECT_EQ(lines[0], "^C255,96,0^CEVellmarch");
  EXPECT_EQ(lines[2], "^C128,128,128^CECreated by");
  EXPECT_EQ(lines[3], "Vellmarch team");
  for (const char* needed : {"Simple DirectMedia Layer (SDL) 3.", "Sam Lantinga", "stb_vorbis", "Sean Barrett",
                             "G-Truc Creation", "David Herberth", "The FreeType Project"})
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [needed](const std::string& line) { return line.find(needed) != std::string::npos; }))
        << needed;

  Font& font = *services.Context().fontManager->GetFont(48);
  float height = 0.0f;
  for (const auto& line : lines)
    height += static_cast<float>(font.GetTextHeight(line));
  // The scroll ends at minus the summed heights of all lines in the size-48 font, so every line
  // has gone above the top edge.
  EXPECT_FLOAT_EQ(credits->GetEndPosition(), -height);

  Advance(10.0);
  services.Render();
  services.SaveShotIfAsked("credits");
}

TEST_F(CreditsTest, ScrollFromTheBottomEdgeUntilAllLinesHaveLeft)
{
  EXPECT_FLOAT_EQ(credits->GetScrollPosition(), 720.0f);
  Advance(2.0);
  // Starting at 720 and rising 50 units a second, two seconds bring the scroll to 720 - 2 × 50 =
  // 620.
  EXPECT_NEAR(credits->GetScrollPosition(), 620.0f, 0.01f);
  services.Update();
  EXPECT_NEAR(credits->GetScrollPosition(),
              620.0f -
                  50.0f * static_cast<float>(GameServices::Step) / static_cast<float>(SDL_GetPerformanceFrequency()),
              0.01f);

  // The whole text has risen past the top after (720 + height) / 50 seconds.
  const double seconds = (720.0 - credits->GetEndPosition()) / 50.0;
  // Stops 0.1 seconds short of the end, so the credits are still on top; the next 0.2 seconds
  // carry them past it.
  Advance(seconds - 2.0 - 0.1);
  EXPECT_EQ(log.created.back(), StateTypes::Credits);
  Advance(0.2);
  EXPECT_EQ(services.Manager().IsEmpty(), false);
  services.KeyDown(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(services.Manager().IsEmpty()) << "the main menu was on top again and quit";
}

TEST_F(CreditsTest, EscapeLeavesButNotItsRepeat)
{
  // A repeated Escape is ignored and Return does nothing, so no sound plays; only a fresh Escape
  // plays a sound and leaves.
  services.KeyDown(SDL_SCANCODE_ESCAPE, true);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(SoundPlaying());
  services.KeyDown(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(SoundPlaying());
  services.KeyDown(SDL_SCANCODE_DOWN);
  EXPECT_FALSE(services.Manager().IsEmpty()) << "the main menu takes the next key";
}

TEST_F(CreditsTest, TheEastButtonLeaves)
{
  // The East button removes the credits, so the following Escape goes to the main menu, which
  // quits and empties the manager.
  services.ButtonDown(SDL_GAMEPAD_BUTTON_EAST);
  services.KeyDown(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(services.Manager().IsEmpty()) << "the credits were gone, so Escape reached the main menu";
}
