/*
 * Drives the chooser with scripted keys and compares the returned index and the text sent to the
 * caller. The last test goes through mail and the player directory, to show that both stop when
 * the chooser refuses a number.
 */
#include "game/core/player_chooser.h"

#include "game/board/mail.h"
#include "game/board/news_menu.h"
#include "game/testing/comms_call.h"

namespace {

using PlayerChooser = Comms;

TEST_F(PlayerChooser, ListsThreeToALineAndReturnsTheConfirmedNumber) {
  std::vector<user_base> ps;
  for (int i = 0; i < 7; ++i)
    ps.push_back(make_player("P" + std::to_string(i), "~!P" + std::to_string(i), i));
  table(ps);
  keys("6\ry");
  EXPECT_EQ(choose_player("Which one? ", " right? "), 6);
  // The alias column is 20 wide and "P0" fills two; the colour code "~!" takes no width, so 18
  // spaces remain.
  const std::string pad(18, ' ');
  EXPECT_EQ(seen(), "\n\n  (0 )P0" + pad + "  (1 )P1" + pad + "  (2 )P2" + pad + "\n  (3 )P3" +
                        pad + "  (4 )P4" + pad + "  (5 )P5" + pad + "\n  (6 )P6" + pad +
                        "\nWhich one? 6\n\nP6 right? ");
}

TEST_F(PlayerChooser, AsksUntilYesOrNo) {
  // The keys x and q are no answer and bring the question back; N ends it, which makes three
  // questions in all.
  keys("1\rxqN");
  EXPECT_EQ(choose_player("? ", " ok? "), -1);
  size_t asked = 0;
  for (size_t at = seen().find("Bob ok? "); at != std::string::npos;
       at = seen().find("Bob ok? ", at + 1))
    ++asked;
  EXPECT_EQ(asked, 3u);
}

// Mail and the player directory: a number that names no player is refused before any
// record is read, and nothing is sent or shown.
TEST_F(PlayerChooser, ANumberThatNamesNoPlayerIsRefused) {
  struct {
    const char* what;
    void (*choose)();
  } callers[] = {{"mail", [] { write_mes(); }}, {"directory", look_stats}};
  for (auto& c : callers) {
    // Covers a number just past the list, a negative one, and two too large for a signed 32-bit
    // number.
    for (const char* typed : {"3", "-1", "2147483648", "99999999999"}) {
      SCOPED_TRACE(std::string(c.what) + " " + typed);
      forget_sent();
      // The space after the Enter answers the pause that follows the refusal.
      keys(std::string(typed) + "\r ");
      c.choose();
      EXPECT_NE(seen().find("\nNot a valid user number\n\nPress any key to continue"),
                std::string::npos);
      EXPECT_EQ(seen().find("is this right"), std::string::npos);
      EXPECT_EQ(seen().find("Stats for"), std::string::npos);
      EXPECT_FALSE(file_exists(kMailFile));
    }
  }
}

}  // namespace
