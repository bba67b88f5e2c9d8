/*
 * Checks the ring on a single thread, calling take() and get() in turn: which bytes are stored,
 * when the transmitter is paused, what a full ring loses and how the indexes wrap. Concurrent use
 * is not exercised here.
 */
#include "door/line/receive_ring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads until get() gives -1, which leaves the ring empty. A stored byte of 0xFF comes back as 255
// and so does not end the loop.
std::string drain(ReceiveRing& ring) {
  std::string out;
  for (int c = ring.get(); c != -1; c = ring.get()) out.push_back(static_cast<char>(c));
  return out;
}

struct RingCase {
  const char* name;
  std::string received;
  bool honour;
  std::string stored;
  bool paused;
};

class ReceiveRingTest : public testing::TestWithParam<RingCase> {};

TEST_P(ReceiveRingTest, StoresAllButTheFlowControlBytes) {
  const RingCase& c = GetParam();
  ReceiveRing ring;
  ring.honour_xon_xoff = c.honour;
  for (char b : c.received) ring.take(static_cast<uint8_t>(b));
  EXPECT_EQ(ring.paused(), c.paused);
  EXPECT_EQ(drain(ring), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiveRingTest,
    testing::Values(RingCase{"Plain", "hello", true, "hello", false},
                    RingCase{"XoffPauses", "ab\x13", true, "ab", true},
                    RingCase{"XonResumes", "a\x13\x11", true, "a", false},
                    RingCase{"AnyByteResumes", "\x13z", true, "z", false},
                    RingCase{"XonAlone", "\x11\x11q", true, "q", false},
                    RingCase{"NotHonoured", "a\x13\x11", false, "a\x13\x11", false}),
    [](const testing::TestParamInfo<RingCase>& info) { return info.param.name; });

TEST(ReceiveRingFullTest, DropsNewBytesAndStillHonoursXonXoff) {
  ReceiveRing ring;
  std::string sent;
  for (int i = 0; i < 1100; ++i) sent.push_back(static_cast<char>('a' + i % 26));
  for (char b : sent) ring.take(static_cast<uint8_t>(b));
  // One of the 1024 slots stays free, so 1100 bytes lose their last 77.
  EXPECT_EQ(ring.dropped.load(), 1100u - 1023u);
  // The ring is still full here: flow control bytes are acted on before the check for room, so
  // neither needs a slot.
  ring.take(ReceiveRing::kXoff);
  EXPECT_TRUE(ring.paused());
  ring.take(ReceiveRing::kXon);
  EXPECT_FALSE(ring.paused());
  EXPECT_EQ(drain(ring), sent.substr(0, 1023));
  EXPECT_FALSE(ring.waiting());
}

// Each round starts where the last one stopped. The second begins at index 700, fills the 324
// slots up to the end and puts its other 376 bytes at the start.
TEST(ReceiveRingFullTest, WrapsAroundItsEnd) {
  ReceiveRing ring;
  std::string got;
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 700; ++i) ring.take(static_cast<uint8_t>('0' + round));
    got += drain(ring);
  }
  EXPECT_EQ(got, std::string(700, '0') + std::string(700, '1') + std::string(700, '2') +
                     std::string(700, '3') + std::string(700, '4'));
  EXPECT_EQ(ring.dropped.load(), 0u);
}

}  // namespace
