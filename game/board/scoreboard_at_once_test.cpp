// The web page's list of who is on, while several callers play at once.
#include "game/board/at_once_comms.h"
#include "game/board/scoreboard.h"

namespace {

using ScoreboardAtOnce = AtOnceComms;

TEST_F(ScoreboardAtOnce, ThePageListsWhoIsOnWithNodePlaceAndSince) {
  auto ann = on_node(0, 1, "the village");
  auto cy = on_node(2, 7, "Paris <airport>");
  const std::string html = scoreboard_html("Test Board", "03/07/2026");
  const size_t section = html.find("In the game now</h2>");
  ASSERT_NE(section, std::string::npos) << html;
  // The first <tbody> belongs to the ranking, so finding it before the section's heading proves
  // the order.
  EXPECT_LT(html.find("<tbody>"), section) << "under the ranking";
  // The search begins at the section, so Ann's row in the ranking cannot match. The expected time
  // comes from since_text itself, which keeps this check free of the time zone.
  EXPECT_NE(html.find("<tr><td><span class=\"c14\">Ann</span></td><td class=\"n\">1</td>"
                      "<td>the village</td><td>" +
                          since_text(1773000000) + "</td></tr>",
                      section),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<td class=\"n\">7</td><td>Paris &lt;airport&gt;</td>", section),
            std::string::npos);
}

TEST_F(ScoreboardAtOnce, NobodyOnIsSaidInWords) {
  EXPECT_NE(who_is_on_html({}).find("<p>Nobody is playing just now.</p>"), std::string::npos);
}

TEST_F(ScoreboardAtOnce, OneCallerAtATimeHasNoSuchList) {
  // several_at_once() is then false, and the section is left out although Ann holds a slot.
  td.players_at_once = 1;
  auto ann = on_node(0, 1);
  EXPECT_EQ(scoreboard_html("Test Board", "03/07/2026").find("In the game now"), std::string::npos);
}

TEST_F(ScoreboardAtOnce, SinceIsTheTimeOfDay) {
  // 1773000000 is 72000 seconds past a UTC midnight, which is 20 hours.
  EXPECT_EQ(since_text(1773000000), "20:00");  // the sessions run in UTC
  EXPECT_EQ(since_text(0), "00:00");
}

}  // namespace
