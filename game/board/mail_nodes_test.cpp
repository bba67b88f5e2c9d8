// Three nodes at once over one mail file: every order in which two readers read and purge
// their mail while a third sends each of them a message. Whatever the order, each message
// is shown to its receiver exactly once: in the reading of this visit, or (when it came
// after that reading) in the next visit's, and the purge took out what was shown.
#include <algorithm>
#include <array>

#include "game/board/at_once_comms.h"
#include "game/board/mail.h"

namespace {

// What belongs to one node's process: its caller and what his reader noted.
struct Node {
  explicit Node(int p) : player(p) {}
  int player = 0;
  std::vector<std::string> shown_texts;
  int known = -1;
};

class MailNodes : public AtOnceComms {
 public:
  // Makes `node` the process the next calls run in.
  void enter(Node& node) {
    as_player(node.player);
    g.mail_shown_texts = node.shown_texts;
    g.mail_known = node.known;
  }
  void leave(Node& node) {
    node.shown_texts = g.mail_shown_texts;
    node.known = g.mail_known;
  }
  // The node's caller reads his mail, a key for each message.
  void reads(Node& node) {
    enter(node);
    const std::string address = mail_address(alias_of(node.player));
    const std::string mail = file_exists(kMailFile) ? text(kMailFile) : "";
    keys(std::string(static_cast<size_t>(count_mail_to(mail, address)), ' '));
    read_message();
    leave(node);
  }
  void purges(Node& node) {
    enter(node);
    EXPECT_EQ(kill_message(), 1);
    leave(node);
  }
};

TEST_F(MailNodes, EveryOrderOfReadsPurgesAndSendsDeliversEachMessageOnce) {
  enum Event { ann_reads, ann_purges, bob_reads, bob_purges, cy_to_ann, cy_to_bob };
  std::array<int, 6> order = {ann_reads, ann_purges, bob_reads, bob_purges, cy_to_ann, cy_to_bob};
  const std::string cy_line = "~^Cy~=";
  int orders = 0;
  do {
    // A node reads before it purges.
    const auto at = [&](int e) { return std::find(order.begin(), order.end(), e) - order.begin(); };
    if (at(ann_reads) > at(ann_purges) || at(bob_reads) > at(bob_purges)) continue;
    ++orders;
    SCOPED_TRACE(::testing::PrintToString(order));
    write_file(kMailFile, stored_message("~!ANN", "`", "old for ann\r\n") +
                              stored_message("~!BOB", "`", "old for bob\r\n"));
    Node ann(0), bob(1);
    forget_sent();
    for (const int e : order) {
      switch (e) {
        case ann_reads: reads(ann); break;
        case ann_purges: purges(ann); break;
        case bob_reads: reads(bob); break;
        case bob_purges: purges(bob); break;
        case cy_to_ann:
          write_file(kMailFile,
                     read_file(kMailFile) + stored_message("~!ANN", cy_line, "new for ann\r\n"));
          break;
        case cy_to_bob:
          write_file(kMailFile,
                     read_file(kMailFile) + stored_message("~!BOB", cy_line, "new for bob\r\n"));
          break;
      }
    }
    // Their next visits read what is left.
    Node ann_again(0), bob_again(1);
    reads(ann_again);
    reads(bob_again);
    for (const char* body : {"old for ann", "new for ann", "old for bob", "new for bob"})
      EXPECT_EQ(occurrences(seen(), body), 1u) << body;
    purges(ann_again);
    purges(bob_again);
    EXPECT_EQ(read_file(kMailFile), "");
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(orders, 180);
}

}  // namespace
