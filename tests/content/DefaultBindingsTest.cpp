// The default bindings give every player action its own key and gamepad button, none of them
// one that the play state keeps for itself.
#include "ContentData.h"

#include <gtest/gtest.h>

using namespace ContentData;

TEST(DefaultBindings, CoverEveryActionWithFreeKeysAndButtons)
{
    const auto bindings = ReadJSON("data/base/action_bindings.json");
    ASSERT_TRUE(bindings);
    std::set<int> ids;
    std::set<int> keys;
    std::set<int> buttons;
    for (const auto& action : Items(*bindings))
    {
        const int id = std::stoi((*action)["ID"].toString());
        const int key = std::stoi((*action)["DefaultKey"].toString());
        const int button = std::stoi((*action)["DefaultButton"].toString());
        EXPECT_TRUE(ids.insert(id).second) << "action " << id << " twice";
        EXPECT_TRUE(keys.insert(key).second) << "key " << key << " bound twice";
        EXPECT_TRUE(buttons.insert(button).second) << "button " << button << " bound twice";
        // Escape and the East button open the pause menu during play; they never reach the actions.
        EXPECT_NE(key, 41);
        EXPECT_NE(button, 1);
        EXPECT_TRUE(key > 0 && key < 512) << "not a scancode: " << key;
        EXPECT_TRUE(button >= 0 && button < 26) << "not a gamepad button: " << button;
    }
    EXPECT_EQ(ids, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}
