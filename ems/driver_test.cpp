/*
 * Checks the emulated driver through its status bytes, its page counts and the bytes seen in the
 * frame. Most of the mapping tests write text through a frame pointer, switch the window to
 * another page and switch back, which shows whether the bytes went to the right store. Tests build
 * their own Driver, so handle numbers start at 1 in each; only the last one uses the process's
 * driver and has to put it back.
 */
#include "ems/driver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using emm::Driver;
using emm::kPageSize;

// The text at `p`, up to its zero byte or 16 bytes.
std::string text_at(const uint8_t* p) {
  const char* s = reinterpret_cast<const char*>(p);
  // The bound matters because a junk-filled page has no zero byte to stop at; such a page gives 16
  // junk characters.
  return std::string(s, strnlen(s, 16));
}

// The extra byte copies the terminating zero, without which text_at would run on into the junk
// behind the text.
void put_text(uint8_t* p, const char* s) { std::memcpy(p, s, std::strlen(s) + 1); }

// Allocates `pages` pages and expects success.
uint16_t must_allocate(Driver& d, uint16_t pages) {
  // A refused allocation leaves h at 0, so the caller gets a number that map and deallocate
  // reject.
  uint16_t h = 0;
  EXPECT_EQ(d.allocate(pages, h), emm::kOk);
  return h;
}

uint16_t free_pages(const Driver& d) {
  uint16_t unallocated = 0, total = 0;
  EXPECT_EQ(d.page_counts(unallocated, total), emm::kOk);
  return unallocated;
}

TEST(EmsDriver, StartsInstalledWithSixtyFourFreePages) {
  Driver d;
  ASSERT_TRUE(d.present());
  ASSERT_NE(d.device_name(), nullptr);
  EXPECT_EQ(std::string(d.device_name(), 8), "EMMXXXX0");
  uint16_t segment = 0, unallocated = 0, total = 0;
  EXPECT_EQ(d.get_frame(segment), emm::kOk);
  EXPECT_EQ(segment, emm::kFrameSegment);
  EXPECT_EQ(d.page_counts(unallocated, total), emm::kOk);
  EXPECT_EQ(unallocated, 64);
  EXPECT_EQ(total, 64);
}

TEST(EmsDriver, WithoutPagesThereIsNoDriver) {
  Driver d(0);
  EXPECT_FALSE(d.present());
  EXPECT_EQ(d.device_name(), nullptr);
  uint16_t a = 0, b = 0;
  EXPECT_EQ(d.get_frame(a), emm::kNoDriver);
  EXPECT_EQ(d.page_counts(a, b), emm::kNoDriver);
  EXPECT_EQ(d.allocate(1, a), emm::kNoDriver);
  EXPECT_EQ(d.map(0, 1, 0), emm::kNoDriver);
  EXPECT_EQ(d.deallocate(1), emm::kNoDriver);
}

TEST(EmsDriver, AllocationStatusFollowsThePool) {
  struct Case {
    int pool;
    uint16_t taken_before;
    uint16_t request;
    uint8_t status;
    uint16_t free_after;
  };
  // With 5 pages and 3 taken, a request for 3 would fit the pool but not the 2 pages left, so it
  // is kNotEnoughFree; a request for 6 exceeds the pool itself and is kNotEnoughTotal. The last
  // column shows that a refusal takes no pages.
  const Case cases[] = {
      {64, 0, 64, emm::kOk, 0},           {64, 0, 65, emm::kNotEnoughTotal, 64},
      {64, 0, 0, emm::kZeroPages, 64},    {5, 2, 3, emm::kOk, 0},
      {5, 3, 3, emm::kNotEnoughFree, 2},  {5, 5, 3, emm::kNotEnoughFree, 0},
      {5, 0, 6, emm::kNotEnoughTotal, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "pool " << c.pool << ", taken " << c.taken_before << ", request " << c.request);
    Driver d(c.pool);
    // Taking 0 pages is itself an error, so an untouched pool needs no call at all.
    if (c.taken_before > 0) must_allocate(d, c.taken_before);
    uint16_t h = 0;
    EXPECT_EQ(d.allocate(c.request, h), c.status);
    // allocate writes the handle only on success, so h stays 0 in the refused cases.
    EXPECT_EQ(c.status == emm::kOk, h != 0);
    EXPECT_EQ(free_pages(d), c.free_after);
  }
}

TEST(EmsDriver, HandlesAreDistinctAndTheLowestFreeIsReused) {
  Driver d;
  const uint16_t a = must_allocate(d, 1), b = must_allocate(d, 2), c = must_allocate(d, 3);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
  // The handles hold 1 + 2 + 3 pages, which leaves 58 of 64; releasing b gives 2 back.
  EXPECT_EQ(free_pages(d), 58);
  EXPECT_EQ(d.deallocate(b), emm::kOk);
  EXPECT_EQ(free_pages(d), 60);
  EXPECT_EQ(d.deallocate(b), emm::kInvalidHandle);
  EXPECT_EQ(d.deallocate(0), emm::kInvalidHandle);
  // Number 2 is the gap between the open handles 1 and 3, and it is filled before 4 is tried.
  EXPECT_EQ(must_allocate(d, 1), 2);
  EXPECT_EQ(d.open_handles(), 3);
}

TEST(EmsDriver, RunsOutOfHandles) {
  // The pool must be larger than the 254 handles, or pages would run out first. At one page each,
  // 46 pages are still free when the handles are gone.
  Driver d(300);
  for (int i = 0; i < emm::kMaxHandles; ++i) must_allocate(d, 1);
  uint16_t h = 0;
  EXPECT_EQ(d.allocate(1, h), emm::kNoHandles);
  EXPECT_EQ(free_pages(d), 300 - emm::kMaxHandles);
}

TEST(EmsDriver, MapChecksHandlePhysicalAndLogicalPage) {
  Driver d;
  const uint16_t h = must_allocate(d, 3);
  struct Case {
    uint8_t physical;
    uint16_t handle;
    uint16_t logical;
    uint8_t status;
  };
  // The handle has logical pages 0 to 2, so 3 is the first one out of range. The handle is checked
  // before the page numbers, and each bad case has a single fault, so its status is unambiguous.
  const Case cases[] = {
      {0, h, 0, emm::kOk},
      {3, h, 2, emm::kOk},
      {0, h, 3, emm::kLogicalRange},
      {1, h, 0xFFFF, emm::kLogicalRange},
      {4, h, 0, emm::kPhysicalRange},
      {0xFF, h, 0, emm::kPhysicalRange},
      {0, 0, 0, emm::kInvalidHandle},
      {0, 99, 0, emm::kInvalidHandle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "physical " << int{c.physical} << ", handle " << c.handle
                                    << ", logical " << c.logical);
    EXPECT_EQ(d.map(c.physical, c.handle, c.logical), c.status);
  }
}

TEST(EmsDriver, FreshPagesHoldJunk) {
  Driver d;
  const uint16_t h = must_allocate(d, 1);
  ASSERT_EQ(d.map(1, h, 0), emm::kOk);
  const uint8_t* p = d.frame() + kPageSize;
  for (size_t i = 0; i < kPageSize; ++i) ASSERT_EQ(p[i], emm::kJunk) << "byte " << i;
}

TEST(EmsDriver, MappingSwitchesBanks) {
  Driver d;
  const uint16_t h = must_allocate(d, 2);
  uint8_t* window = d.frame();
  ASSERT_EQ(d.map(0, h, 0), emm::kOk);
  put_text(window, "first");
  ASSERT_EQ(d.map(0, h, 1), emm::kOk);
  // Logical page 1 has never been written, so the window now shows junk; page 0's text went to its
  // store.
  EXPECT_NE(text_at(window), "first");
  put_text(window, "second");
  ASSERT_EQ(d.map(0, h, 0), emm::kOk);
  EXPECT_EQ(text_at(window), "first");
  ASSERT_EQ(d.map(0, h, 1), emm::kOk);
  EXPECT_EQ(text_at(window), "second");
}

TEST(EmsDriver, AStalePointerWritesIntoThePageMappedNow) {
  Driver d;
  const uint16_t h = must_allocate(d, 2);
  ASSERT_EQ(d.map(0, h, 0), emm::kOk);
  uint8_t* meant_for_page0 = d.frame();
  put_text(meant_for_page0, "kept");
  ASSERT_EQ(d.map(0, h, 1), emm::kOk);
  // The pointer is an address in the window, and the window shows page 1 by now, so page 1 takes
  // this write.
  put_text(meant_for_page0, "lost");
  ASSERT_EQ(d.map(0, h, 0), emm::kOk);
  EXPECT_EQ(text_at(d.frame()), "kept");
  ASSERT_EQ(d.map(0, h, 1), emm::kOk);
  EXPECT_EQ(text_at(d.frame()), "lost");
}

TEST(EmsDriver, RemappingTheSamePageKeepsWhatWasWritten) {
  Driver d;
  const uint16_t h = must_allocate(d, 1);
  ASSERT_EQ(d.map(2, h, 0), emm::kOk);
  put_text(d.frame() + 2 * kPageSize, "still here");
  // The slot already shows this page, so map returns before any copy and the text stays in the
  // frame.
  ASSERT_EQ(d.map(2, h, 0), emm::kOk);
  EXPECT_EQ(text_at(d.frame() + 2 * kPageSize), "still here");
}

TEST(EmsDriver, PhysicalPagesOfDifferentHandlesAreIndependent) {
  Driver d;
  const uint16_t a = must_allocate(d, 2), b = must_allocate(d, 2);
  ASSERT_EQ(d.map(0, a, 0), emm::kOk);
  ASSERT_EQ(d.map(2, b, 0), emm::kOk);
  put_text(d.frame(), "a0");
  put_text(d.frame() + 2 * kPageSize, "b0");
  // Switching physical page 2 writes b's page 0 back and must leave a's window alone.
  ASSERT_EQ(d.map(2, b, 1), emm::kOk);
  EXPECT_EQ(text_at(d.frame()), "a0");
  ASSERT_EQ(d.map(2, b, 0), emm::kOk);
  EXPECT_EQ(text_at(d.frame() + 2 * kPageSize), "b0");
}

TEST(EmsDriver, APageShowsInOnePhysicalPageAtATime) {
  Driver d;
  const uint16_t h = must_allocate(d, 2);
  uint8_t* phys0 = d.frame();
  uint8_t* phys1 = d.frame() + kPageSize;
  ASSERT_EQ(d.map(0, h, 0), emm::kOk);
  put_text(phys0, "written in 0");
  ASSERT_EQ(d.map(1, h, 0), emm::kOk);  // moves page 0 from physical page 0 to 1
  EXPECT_EQ(text_at(phys1), "written in 0");
  put_text(phys1, "written in 1");
  // Physical page 0 lost its slot when the page moved, so this text has no store to go to and the
  // next map overwrites it.
  put_text(phys0, "backs nothing");
  ASSERT_EQ(d.map(0, h, 1), emm::kOk);
  ASSERT_EQ(d.map(1, h, 1), emm::kOk);  // page 0 goes back to its store
  ASSERT_EQ(d.map(3, h, 0), emm::kOk);
  EXPECT_EQ(text_at(d.frame() + 3 * kPageSize), "written in 1");
  EXPECT_EQ(phys1[0], emm::kJunk);  // page 1 never received the write into page 0's old place
}

TEST(EmsDriver, AReleasedHandleLeavesNothingBehindForTheNextOne) {
  Driver d;
  const uint16_t old = must_allocate(d, 1);
  ASSERT_EQ(d.map(0, old, 0), emm::kOk);
  put_text(d.frame(), "old data");
  ASSERT_EQ(d.deallocate(old), emm::kOk);
  const uint16_t fresh = must_allocate(d, 1);
  ASSERT_EQ(fresh, old);  // the same number comes back
  // Handle and page number equal those of the old mapping. Had deallocate left slot 0 set, this
  // call would write "old data" into the new store before loading it.
  ASSERT_EQ(d.map(1, fresh, 0), emm::kOk);
  EXPECT_EQ(d.frame()[kPageSize], emm::kJunk);
  ASSERT_EQ(d.map(0, fresh, 0), emm::kOk);  // moving it: nothing of the old handle follows
  EXPECT_EQ(d.frame()[0], emm::kJunk);
}

TEST(EmsDriver, ConfigureStartsOverAndKeepsTheFrame) {
  Driver d;
  uint8_t* frame = d.frame();
  must_allocate(d, 10);
  d.configure(5);
  EXPECT_EQ(d.frame(), frame);
  EXPECT_EQ(d.open_handles(), 0);
  EXPECT_EQ(free_pages(d), 5);
  // A negative size is clamped to 0, which means no driver.
  d.configure(-3);
  EXPECT_FALSE(d.present());
}

TEST(EmsDriver, TheProcessDriverIsConfigurable) {
  ems_configure(5);
  EXPECT_EQ(free_pages(emm::driver()), 5);
  ems_configure(0);
  EXPECT_FALSE(emm::driver().present());
  // The driver is shared by the whole process, so the test leaves it installed and empty for
  // whatever runs next.
  ems_driver_reset();
  EXPECT_EQ(free_pages(emm::driver()), 64);
  EXPECT_EQ(emm::driver().open_handles(), 0);
}

}  // namespace
