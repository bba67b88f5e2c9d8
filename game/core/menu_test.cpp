#include "game/core/menu.h"

#include <gtest/gtest.h>

namespace {

// A row's label in the accessible mode: what it says for a reader, from the row itself.
TEST(MenuLabels, ComeFromTheSpokenLabelOrTheDrawnLine) {
  const struct {
    MenuRow row;
    const char* label;
  } cases[] = {
      {{'A', spoken("Armor shop"), nullptr}, "Armor shop"},
      {{'H', {"~2eal"}, nullptr}, "Heal"},
      {{'G', {"~2o further in the hills", 8}, nullptr}, "Go further in the hills"},
      {{'U', {"~2se ", 6, " the key"}, nullptr}, "Use the key"},  // the tail joins the line
      {{'Q', {"~2uit to the ", 2, "", 26}, nullptr}, "Quit to the"},
      {{'R', {"~2eturn", 1, "", 0, "Return to the airport"}, nullptr}, "Return to the airport"},
      {{'X', nullptr}, ""},  // a picture's row with no label is not listed
  };
  for (const auto& c : cases) EXPECT_EQ(row_label(c.row), c.label) << c.label;
}

}  // namespace
