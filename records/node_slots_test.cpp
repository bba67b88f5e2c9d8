/*
 * Checks the text form of a slot's note, then claiming, updating and releasing slots in a MemEnv,
 * and last the same on real files. In the MemEnv tests the EnvScope comes before the NodeSlots, so
 * they are destroyed, and let go, while that environment still exists. The last test sets no
 * scope, so its locks are real ones in a temporary directory.
 */
#include "records/node_slots.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "records/testing/mem_env.h"
#include "testsupport/temp_dir.h"

namespace {

NodeNote note_for(const std::string& name, int node) {
  NodeNote n;
  n.node = node;
  n.at_once = 8;
  n.pid = 4242;
  n.since = 1767225600;
  n.name = name;
  n.alias = "~!" + name;
  n.place = "the village";
  return n;
}

TEST(NodeSlotsTest, NoteSurvivesItsFileAndRefusesWhatIsNoNote) {
  NodeNote n = note_for("Ann\tBold", 3);
  n.target = "Bob";
  NodeNote back;
  // The slot number is not in the encoded text: decoding leaves back's own 0, which equals n's.
  ASSERT_TRUE(decode_node_note(encode_node_note(n), back));
  n.name = "Ann Bold";  // a tab would split the note
  n.alias = "~!Ann Bold";
  EXPECT_EQ(back, n);
  for (const std::string bytes :
       {"", "zorvcfg 12\n", "zorvnode\t1\t8\n", "zorvnode\tx\t8\t1\t1\ta\tb\tc\td\n",
        "zorvnode\t1\t8\t1\t1\ta\tb\tc\td"})
    EXPECT_FALSE(decode_node_note(bytes, back)) << bytes;
}

TEST(NodeSlotsTest, ClaimsFreeSlotsInOrderUntilFullAndFreesOnRelease) {
  MemEnv env;
  EnvScope scope(env);
  NodeSlot a, b, c;
  int error = 0;
  ASSERT_TRUE(a.claim("", 2, note_for("Ann", 1), error));
  ASSERT_TRUE(b.claim("", 2, note_for("Bob", 2), error));
  EXPECT_EQ(a.note().slot, 1);
  EXPECT_EQ(b.note().slot, 2);
  EXPECT_FALSE(c.claim("", 2, note_for("Cid", 3), error));
  EXPECT_EQ(error, EWOULDBLOCK);

  std::vector<NodeNote> on = nodes_on("");
  ASSERT_EQ(on.size(), 2u);
  EXPECT_EQ(on[0].name, "Ann");
  EXPECT_EQ(on[1].slot, 2);

  a.release();
  ASSERT_TRUE(c.claim("", 2, note_for("Cid", 3), error));
  EXPECT_EQ(c.note().slot, 1);
  on = nodes_on("");
  ASSERT_EQ(on.size(), 2u);
  EXPECT_EQ(on[0].name, "Cid");
}

TEST(NodeSlotsTest, UpdateKeepsTheSlotNumber) {
  MemEnv env;
  EnvScope scope(env);
  NodeSlot a;
  int error = 0;
  ASSERT_TRUE(a.claim("", 4, note_for("Ann", 1), error));
  NodeNote moved = note_for("Ann", 1);
  moved.place = "New York";
  // moved carries slot 0; update takes the claimed number over from the note it replaces.
  EXPECT_EQ(a.update(moved), 0);
  const std::vector<NodeNote> on = nodes_on("");
  ASSERT_EQ(on.size(), 1u);
  EXPECT_EQ(on[0].place, "New York");
  EXPECT_EQ(on[0].slot, 1);
}

// On the real file system a slot file left by a node that ended is not a node on; the
// kernel frees a slot as the process holding it ends.
TEST(NodeSlotsTest, ASlotFileWithoutItsLockIsNobody) {
  TempDir dir;
  const std::string prefix = dir.path() + "/";
  {
    NodeSlot gone;
    int error = 0;
    ASSERT_TRUE(gone.claim(prefix, 8, note_for("Ann", 1), error));
    EXPECT_EQ(nodes_on(prefix).size(), 1u);
  }
  EXPECT_TRUE(Env::current().exists(node_slot_path(prefix, 1)));
  EXPECT_TRUE(nodes_on(prefix).empty());
  // Forked while the parent holds no slot, since a flock held across a fork would be shared with
  // the child.
  const pid_t child = fork();
  if (child == 0) {
    NodeSlot held;
    int error = 0;
    held.claim(prefix, 8, note_for("Kid", 2), error);
    // _exit runs no destructors, so release() does not empty the file: the note stays, and only
    // the end of the process frees the lock.
    _exit(0);  // ends holding the slot
  }
  int status = 0;
  // The child must have ended before the slots are probed, or its lock could still be held.
  waitpid(child, &status, 0);
  EXPECT_TRUE(nodes_on(prefix).empty());
}

}  // namespace
