/*
 * Tests the record store on top of the emulated driver: etinit lays a table out over pages, etmap
 * brings an element's page into the table's window and returns its address, and etclose gives the
 * pages back. The tables, the handle set up last and the last status are globals, and the driver
 * is shared too, so each test resets both before and after itself. Expected reports are compared
 * as whole texts, handle numbers included, which works because a fresh driver hands out 1 first
 * and then 2. Many tests map a second page on purpose, so that the first must survive a trip
 * through its store.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ems/driver.h"
#include "ems/emssubr.h"

namespace {

// A signed copy of the page size, so that it can be multiplied and compared with int fields and
// pointer differences.
constexpr int kPage = static_cast<int>(emm::kPageSize);

// Every test starts with the driver and the store as a fresh program finds them.
class StoreTest : public testing::Test {
 protected:
  void SetUp() override { start_over(); }
  void TearDown() override { start_over(); }

  // Driver and globals are reset together, since a table that kept its handle would name pages the
  // fresh driver does not know.
  static void start_over() {
    ems_driver_reset();
    ems_state_reset();
  }
};

using EtInit = StoreTest;
using EtMap = StoreTest;
using EtClose = StoreTest;
using EmsCalls = StoreTest;
using EmsErr = StoreTest;
using EmsState = StoreTest;

// What `f` writes to the error output.
template <class F>
std::string stderr_of(F&& f) {
  testing::internal::CaptureStderr();
  f();
  return testing::internal::GetCapturedStderr();
}

// Sets up both tables of the game, expecting success and no report.
void set_up_both() {
  // An ASSERT that fails in the lambda leaves only the lambda; the calling test goes on.
  EXPECT_EQ(stderr_of([] {
              ASSERT_EQ(etinit(et1), 0);
              ASSERT_EQ(etinit(et2), 0);
            }),
            "");
}

// e_efrm is the physical page the table uses as its window, whichever of its logical pages is
// showing there.
uint8_t* window_of(const etbl& e) { return emm::driver().frame() + e.e_efrm * kPage; }

std::string text_at(const uint8_t* p) {
  const char* s = reinterpret_cast<const char*>(p);
  return std::string(s, strnlen(s, 32));
}

void put_text(uint8_t* p, const char* s) { std::memcpy(p, s, std::strlen(s) + 1); }

// A byte pattern that tells element `ndx` of a table from every other one.
uint8_t pattern(int ndx, int i) { return static_cast<uint8_t>(ndx * 7 + i % 251 + 1); }

TEST_F(EtInit, SizesTheGameTables) {
  set_up_both();
  struct Case {
    const char* name;
    const etbl& table;
    int ecpf, pgs, ecnt;
  };
  // An element never crosses a page: 16384 / 1167 gives 14 per page with 46 bytes unused, and
  // 16384 / 476 gives 34 with 200 unused. The element counts fill whole pages, 5 * 14 = 70 and 3 *
  // 34 = 102.
  const Case cases[] = {{"et1", et1, 14, 5, 70}, {"et2", et2, 34, 3, 102}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.table.e_ecpf, c.ecpf);
    EXPECT_EQ(c.table.e_pgs, c.pgs);
    EXPECT_EQ(c.table.e_ecnt, c.ecnt);
    EXPECT_EQ(c.table.e_ecur, 0);
    // The cast turns 0xE000 into the negative 16-bit number the table field is compared as; the
    // global eseg is compared with the unsigned value.
    EXPECT_EQ(c.table.e_eseg, static_cast<int16_t>(emm::kFrameSegment));
    EXPECT_NE(c.table.e_hand, 0);
  }
  EXPECT_EQ(et1.e_elen, 1167);
  EXPECT_EQ(et2.e_elen, 476);
  EXPECT_NE(et1.e_hand, et2.e_hand);
  EXPECT_EQ(emshandle, et2.e_hand);
  EXPECT_EQ(eseg, emm::kFrameSegment);
  EXPECT_EQ(ems_err, 0);
  EXPECT_EQ(ems_pagecnt(), 64 - 5 - 3);
}

TEST_F(EtInit, EveryElementStartsAsZeroBytes) {
  // The driver hands out pages full of junk; set-up must clear them.
  set_up_both();
  for (etbl* e : {&et1, &et2}) {
    for (int ndx = 1; ndx <= e->e_ecnt; ++ndx) {
      const uint8_t* p = etmap(*e, ndx);
      ASSERT_NE(p, nullptr) << "element " << ndx;
      for (int i = 0; i < e->e_elen; ++i) ASSERT_EQ(p[i], 0) << "element " << ndx << " byte " << i;
    }
  }
}

TEST_F(EtInit, WithOnlyFivePagesThePlayersDoNotFit) {
  // Five pages are just what et1 takes. The 3 pages for et2 would fit the pool but none is free,
  // so the status is kNotEnoughFree and not kNotEnoughTotal.
  ems_configure(5);
  ASSERT_EQ(etinit(et1), 0);
  uint8_t* story = etmap(et1, 60);
  ASSERT_NE(story, nullptr);
  put_text(story, "the last quest");

  int rc = -1;
  EXPECT_EQ(stderr_of([&] { rc = etinit(et2); }), "\nTerminated: Not enough EMS available\n");
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(ems_err, emm::kNotEnoughFree);
  EXPECT_EQ(et2.e_hand, 0);

  // The story-line table keeps its pages, its handle and its records.
  EXPECT_EQ(emshandle, et1.e_hand);
  EXPECT_EQ(ems_pagecnt(), 0);
  // Element 60 lies on page 4 and element 1 on page 0, so this call moves the text out to its
  // store before it is read again.
  ASSERT_NE(etmap(et1, 1), nullptr);
  story = etmap(et1, 60);
  ASSERT_NE(story, nullptr);
  EXPECT_EQ(text_at(story), "the last quest");
}

TEST_F(EtInit, WithoutADriverNothingIsSetUp) {
  ems_configure(0);
  EXPECT_EQ(ems_verify(), 0);
  EXPECT_EQ(ems_err, 255);
  int rc = -1;
  EXPECT_EQ(stderr_of([&] { rc = etinit(et1); }), "\nTerminated: \nNO EMF DRIVER FOUND\n");
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(et1.e_hand, 0);
  EXPECT_EQ(ems_err, 255);
}

TEST_F(EtInit, AFailedSetUpReleasesOnlyItsOwnPages) {
  ASSERT_EQ(etinit(et1), 0);
  const int16_t story_handle = et1.e_hand;
  et2.e_efrm = 4;  // no such physical page: the first map fails after the allocation
  int rc = -1;
  EXPECT_EQ(stderr_of([&] { rc = etinit(et2); }),
            "\nTerminated: EMS_MAP failed err 8b  handle 0002  page 00\n");
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(et2.e_hand, 0);
  // The 3 pages allocated for et2 before the map failed are back, and only et1's 5 are missing.
  EXPECT_EQ(ems_pagecnt(), 64 - 5);
  EXPECT_EQ(emshandle, story_handle);
  EXPECT_NE(etmap(et1, 70), nullptr);
}

TEST_F(EtInit, RefusesTablesThatCannotBeLaidOut) {
  struct Case {
    etbl table;
    const char* report;
  };
  // The first three numbers are element length, element count and window. 65 elements of a full
  // page each need one page more than the pool has. The 99 elements of the last case fit in 3
  // pages, so that set-up fails only at the map, on window -1, and has to release handle 1 again.
  const Case cases[] = {
      {{0, 10, 0, 0, 0, 0, 0, 0}, "EMS element length 0 does not fit a page"},
      {{-5, 10, 0, 0, 0, 0, 0, 0}, "EMS element length -5 does not fit a page"},
      {{16385, 10, 0, 0, 0, 0, 0, 0}, "EMS element length 16385 does not fit a page"},
      {{476, 0, 2, 0, 0, 0, 0, 0}, "Not enough EMS available"},
      {{16384, 65, 1, 0, 0, 0, 0, 0}, "Not enough EMS available"},
      {{476, 99, -1, 0, 0, 0, 0, 0}, "EMS_MAP failed err 8b  handle 0001  page 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    // etinit changes the table it is given, so it works on a copy of the constant case.
    etbl e = c.table;
    int rc = -1;
    EXPECT_EQ(stderr_of([&] { rc = etinit(e); }), std::string("\nTerminated: ") + c.report + "\n");
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(e.e_hand, 0);
    EXPECT_EQ(emshandle, 0);
    EXPECT_EQ(ems_pagecnt(), 64);
  }
}

TEST_F(EtInit, OneElementPerPageUsesTheWholePage) {
  etbl e{16384, 3, 1, 0, 0, 0, 0, 0};
  ASSERT_EQ(etinit(e), 0);
  EXPECT_EQ(e.e_ecpf, 1);
  EXPECT_EQ(e.e_pgs, 3);
  // Each element fills the whole window, so all three have the same address and only the page
  // behind it changes.
  for (int ndx = 1; ndx <= 3; ++ndx) EXPECT_EQ(etmap(e, ndx), window_of(e));
  EXPECT_EQ(e.e_ecur, 2);
}

TEST_F(EtInit, SettingUpAnOpenTableAgainReleasesItsOldPages) {
  ASSERT_EQ(etinit(et2), 0);
  ASSERT_EQ(etinit(et2), 0);
  // Without the release of the first 3 pages, 58 would be free here and two handles open.
  EXPECT_EQ(ems_pagecnt(), 64 - 3);
  EXPECT_EQ(emm::driver().open_handles(), 1);
  EXPECT_EQ(emshandle, et2.e_hand);
}

TEST_F(EtMap, ElementsLieWhollyInTheirPage) {
  set_up_both();
  struct Case {
    etbl& table;
    int ndx, page, slot;
  };
  // Elements count from 1, pages and slots from 0. For et1, element 60 gives 59 = 4 * 14 + 3,
  // hence page 4, slot 3; for et2, element 35 is the first of page 1.
  const Case cases[] = {
      {et2, 1, 0, 0},  {et2, 2, 0, 1},    {et2, 34, 0, 33}, {et2, 35, 1, 0},  {et2, 68, 1, 33},
      {et2, 69, 2, 0}, {et2, 102, 2, 33}, {et1, 1, 0, 0},   {et1, 14, 0, 13}, {et1, 15, 1, 0},
      {et1, 60, 4, 3}, {et1, 61, 4, 4},   {et1, 70, 4, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "element length " << c.table.e_elen << ", element " << c.ndx);
    const uint8_t* p = etmap(c.table, c.ndx);
    EXPECT_EQ(p, window_of(c.table) + c.slot * c.table.e_elen);
    EXPECT_EQ(c.table.e_ecur, c.page);
    EXPECT_LE(c.slot * c.table.e_elen + c.table.e_elen, kPage);
  }
}

TEST_F(EtMap, ElementsPastTheLastPageFail) {
  struct Case {
    bool players;
    int ndx;
    uint8_t status;
    const char* report;
  };
  // Element 103 of et2 gives 102 / 34 = page 3, one past the last, and element 1000 gives 999 / 34
  // = 29, hex 1D. Numbers below 1 are reported as page FFFF, which no table has.
  const Case cases[] = {
      {true, 103, emm::kLogicalRange, "EMS_MAP failed err 8a  handle 0002  page 03"},
      {true, 1000, emm::kLogicalRange, "EMS_MAP failed err 8a  handle 0002  page 1D"},
      {false, 71, emm::kLogicalRange, "EMS_MAP failed err 8a  handle 0001  page 05"},
      {true, 0, emm::kLogicalRange, "EMS_MAP failed err 8a  handle 0002  page FFFF"},
      {false, -20, emm::kLogicalRange, "EMS_MAP failed err 8a  handle 0001  page FFFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    // A failed etmap reports through the same path that releases pages, so each case starts with
    // new tables; that also brings the handles back to 1 and 2 as the reports expect.
    start_over();
    set_up_both();
    etbl& e = c.players ? et2 : et1;
    // A start value other than null, so the check below proves that etmap returned null.
    uint8_t* p = reinterpret_cast<uint8_t*>(1);
    EXPECT_EQ(stderr_of([&] { p = etmap(e, c.ndx); }),
              std::string("\nTerminated: ") + c.report + "\n");
    EXPECT_EQ(p, nullptr);
  }
}

TEST_F(EtMap, RecordsSurviveEveryBankSwitch) {
  set_up_both();
  // Fill both tables element by element, alternating between them as a loader would not.
  for (int ndx = 1; ndx <= 102; ++ndx) {
    for (etbl* e : {&et2, &et1}) {
      if (ndx > e->e_ecnt) continue;
      uint8_t* p = etmap(*e, ndx);
      ASSERT_NE(p, nullptr);
      // Adding the element length keeps the two tables apart. Modulo 256 the first argument runs
      // from 144 to 213 for et1 and from 221 through 255 to 66 for et2, and a factor of 7 maps
      // different values to different bytes.
      for (int i = 0; i < e->e_elen; ++i) p[i] = pattern(ndx + e->e_elen, i);
    }
  }
  for (etbl* e : {&et1, &et2}) {
    // Going backwards makes the first reads come from the last pages, in a different order from
    // the writes.
    for (int ndx = e->e_ecnt; ndx >= 1; --ndx) {
      const uint8_t* p = etmap(*e, ndx);
      ASSERT_NE(p, nullptr);
      for (int i = 0; i < e->e_elen; ++i)
        ASSERT_EQ(p[i], pattern(ndx + e->e_elen, i))
            << "length " << e->e_elen << " element " << ndx;
    }
  }
}

TEST_F(EtMap, AStalePointerNoLongerShowsItsRecord) {
  set_up_both();
  uint8_t* first = etmap(et2, 1);
  ASSERT_NE(first, nullptr);
  put_text(first, "Alice");
  uint8_t* other = etmap(et2, 35);  // another page of the same table
  ASSERT_EQ(other, first);          // the same window, now showing page 1
  // Element 35 has not been written since set-up cleared it, so the text is empty and not junk.
  EXPECT_EQ(text_at(first), "");
  put_text(first, "Bob");  // meant for player 1, lands in element 35

  EXPECT_EQ(text_at(etmap(et2, 1)), "Alice");
  EXPECT_EQ(text_at(etmap(et2, 35)), "Bob");
}

TEST_F(EtMap, ElementsOfOnePageCanBeUsedTogether) {
  set_up_both();
  uint8_t* a = etmap(et2, 1);
  uint8_t* b = etmap(et2, 34);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  put_text(a, "first");
  put_text(b, "last on page");
  EXPECT_EQ(text_at(a), "first");
  // Element 35 is on page 1, so both texts written to page 0 must come back from the store.
  ASSERT_NE(etmap(et2, 35), nullptr);
  EXPECT_EQ(text_at(etmap(et2, 1)), "first");
  EXPECT_EQ(text_at(etmap(et2, 34)), "last on page");
}

TEST_F(EtMap, PointersIntoBothTablesCoexist) {
  set_up_both();
  uint8_t* story = etmap(et1, 1);
  uint8_t* player = etmap(et2, 1);
  ASSERT_NE(story, nullptr);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player - story, 2 * kPage);
  put_text(story, "the bulk item");
  put_text(player, "Alice");
  // These elements lie on pages 1, 2 and 2 of et2. The switches happen in et2's window, so the
  // pointer into et1 stays good.
  for (int ndx : {35, 69, 102}) ASSERT_NE(etmap(et2, ndx), nullptr);
  EXPECT_EQ(text_at(story), "the bulk item");
  put_text(story, "changed while players moved");
  // Elements 15 and 70 are on pages 1 and 4, which forces the changed page 0 of et1 out and back
  // in.
  for (int ndx : {15, 70}) ASSERT_NE(etmap(et1, ndx), nullptr);
  EXPECT_EQ(text_at(etmap(et1, 1)), "changed while players moved");
  EXPECT_EQ(text_at(etmap(et2, 1)), "Alice");
}

TEST_F(EtMap, TwoPlayersAtOnceThroughACopy) {
  // Sender and receiver on different pages: keep a copy of one, map the first again
  // before changing it, and both changes reach the table.
  set_up_both();
  put_text(etmap(et2, 1), "sender");
  put_text(etmap(et2, 40), "receiver");
  // Both calls map the same element and give the same address, so they form one range whichever
  // runs first; 476 is the element length of et2.
  std::vector<uint8_t> sender(etmap(et2, 1), etmap(et2, 1) + 476);
  uint8_t* receiver = etmap(et2, 40);
  put_text(receiver, "receiver+100");
  put_text(sender.data(), "sender-100");
  // The etmap call brings page 0 back before memcpy writes. Through the address taken before
  // element 40 was mapped, the bytes would have to land in the right page by luck of what is
  // showing.
  std::memcpy(etmap(et2, 1), sender.data(), sender.size());
  EXPECT_EQ(text_at(etmap(et2, 40)), "receiver+100");
  EXPECT_EQ(text_at(etmap(et2, 1)), "sender-100");
}

TEST_F(EtMap, ClosedOrNeverSetUpTablesFail) {
  etbl never = kEt2Initial;
  EXPECT_EQ(stderr_of([&] { EXPECT_EQ(etmap(never, 1), nullptr); }),
            "\nTerminated: EMS_MAP failed err 83  handle 0000  page 00\n");
  ASSERT_EQ(etinit(et2), 0);
  etclose(et2);
  // etclose keeps the elements per page, so element 40 still works out as page 1; it is the
  // cleared handle that gets the call refused.
  EXPECT_EQ(stderr_of([&] { EXPECT_EQ(etmap(et2, 40), nullptr); }),
            "\nTerminated: EMS_MAP failed err 83  handle 0000  page 01\n");
  EXPECT_EQ(ems_err, emm::kInvalidHandle);
}

TEST_F(EtClose, ReleasesThePagesAndClearsTheTable) {
  set_up_both();
  ASSERT_EQ(ems_pagecnt(), 56);
  const etbl before = et1;
  etclose(et1);
  EXPECT_EQ(ems_pagecnt(), 61);
  EXPECT_EQ(et1.e_hand, 0);
  EXPECT_EQ(et1.e_ecnt, 0);
  EXPECT_EQ(et1.e_ecur, 0);
  EXPECT_EQ(et1.e_elen, 0);
  EXPECT_EQ(et1.e_efrm, before.e_efrm);
  EXPECT_EQ(et1.e_ecpf, before.e_ecpf);
  EXPECT_EQ(et1.e_pgs, before.e_pgs);
  // With et1 closed, emshandle must name the table that is still open, and only closing that one
  // makes it 0.
  EXPECT_EQ(emshandle, et2.e_hand);
  etclose(et2);
  EXPECT_EQ(ems_pagecnt(), 64);
  EXPECT_EQ(emshandle, 0);
  EXPECT_EQ(emm::driver().open_handles(), 0);
}

TEST_F(EtClose, ClosingAClosedTableCallsNoDriver) {
  ASSERT_EQ(etinit(et2), 0);
  etclose(et2);
  // 0x42 is none of the driver's status bytes, so finding it unchanged shows that no call replaced
  // it.
  ems_err = 0x42;
  etclose(et2);
  etclose(et1);
  EXPECT_EQ(ems_err, 0x42);
  EXPECT_EQ(ems_pagecnt(), 64);
}

TEST_F(EmsCalls, ReturnValuesAndStatus) {
  EXPECT_EQ(ems_verify(), 1);
  EXPECT_EQ(ems_getframe(), emm::kFrameSegment);
  EXPECT_EQ(ems_pagecnt(), 64);
  const int h = ems_alloc(3);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(ems_pagecnt(), 61);
  struct Case {
    int phys, handle, lpage;
    int result;
    uint8_t status;
  };
  // Handle 0x10001 cut to 16 bits would be 1, the open handle h, so it must be refused before it
  // is narrowed.
  const Case maps[] = {
      {0, h, 0, 1, emm::kOk},
      {3, h, 2, 1, emm::kOk},
      {0, h, 3, 0, emm::kLogicalRange},
      {0, h, -1, 0, emm::kLogicalRange},
      {4, h, 0, 0, emm::kPhysicalRange},
      {-1, h, 0, 0, emm::kPhysicalRange},
      {0, 9, 0, 0, emm::kInvalidHandle},
      {0, 0x10001, 0, 0, emm::kInvalidHandle},
  };
  for (const Case& c : maps) {
    SCOPED_TRACE(testing::Message() << c.phys << ", " << c.handle << ", " << c.lpage);
    EXPECT_EQ(ems_map(c.phys, c.handle, c.lpage), c.result);
    EXPECT_EQ(ems_err, c.status);
  }
  // ems_free returns 0 for a bad and for a good handle alike; only ems_err tells them apart.
  EXPECT_EQ(ems_free(9), 0);
  EXPECT_EQ(ems_err, emm::kInvalidHandle);
  EXPECT_EQ(ems_free(h), 0);
  EXPECT_EQ(ems_err, emm::kOk);
  EXPECT_EQ(ems_pagecnt(), 64);
}

TEST_F(EmsCalls, AllocationFailuresGiveHandleZero) {
  struct Case {
    int pgcnt;
    uint8_t status;
  };
  // 0x10000 cut to 16 bits would be 0 and give kZeroPages; the expected status shows that the full
  // number is judged.
  const Case cases[] = {
      {0, emm::kZeroPages},
      {65, emm::kNotEnoughTotal},
      {-1, emm::kNotEnoughTotal},
      {0x10000, emm::kNotEnoughTotal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pgcnt);
    EXPECT_EQ(ems_alloc(c.pgcnt), 0);
    EXPECT_EQ(ems_err, c.status);
  }
  // This leaves 4 pages, so the next request for 5 fits the pool but not what is free.
  ASSERT_NE(ems_alloc(60), 0);
  EXPECT_EQ(ems_alloc(5), 0);
  EXPECT_EQ(ems_err, emm::kNotEnoughFree);
}

TEST_F(EmsCalls, WithoutADriverEveryCallFails) {
  ems_configure(0);
  EXPECT_EQ(ems_verify(), 0);
  EXPECT_EQ(ems_err, 255);
  EXPECT_EQ(ems_getframe(), 0);
  EXPECT_EQ(ems_alloc(1), 0);
  EXPECT_EQ(ems_map(0, 1, 0), 0);
  EXPECT_EQ(ems_pagecnt(), 0);
  EXPECT_EQ(ems_free(1), 0);
  EXPECT_NE(ems_err, emm::kOk);
}

TEST_F(EmsErr, ReportsAndReleasesTheTableSetUpLast) {
  set_up_both();
  int rc = -1;
  EXPECT_EQ(stderr_of([&] { rc = err("Etmap failed for %d", 103); }),
            "\nTerminated: Etmap failed for 103\n");
  EXPECT_EQ(rc, 0);
  // After err the handle is 0 even though et1 is still open, whereas etclose passes it on to the
  // other open table.
  EXPECT_EQ(emshandle, 0);
  EXPECT_EQ(ems_pagecnt(), 64 - 5);  // et2's pages went back; et1 keeps its own
  EXPECT_NE(etmap(et1, 1), nullptr);
}

TEST_F(EmsErr, ArgumentsAreNeverReadAsAFormat) {
  // The percent signs in the argument must come out as they are, which fails if the finished text
  // is used as a format again.
  EXPECT_EQ(stderr_of([] { err("%s", "100%d sure %s"); }), "\nTerminated: 100%d sure %s\n");
  EXPECT_EQ(stderr_of([] { err("err %02x  handle %04X", 0x8a, 2); }),
            "\nTerminated: err 8a  handle 0002\n");
}

TEST_F(EmsErr, WithNothingSetUpNoDriverIsCalled) {
  ems_err = 0x42;
  EXPECT_EQ(stderr_of([] { err("Something"); }), "\nTerminated: Something\n");
  EXPECT_EQ(ems_err, 0x42);
}

TEST_F(EmsState, RestoringGivesARepeatedRunTheSameTables) {
  set_up_both();
  const etbl first1 = et1, first2 = et2;
  etclose(et1);
  etclose(et2);
  et_restore();
  EXPECT_EQ(et1, kEt1Initial);
  EXPECT_EQ(et2, kEt2Initial);
  // The driver reuses the lowest free numbers, so with both tables closed the second run gets
  // handles 1 and 2 again and whole tables can be compared.
  set_up_both();
  EXPECT_EQ(et1, first1);
  EXPECT_EQ(et2, first2);
}

TEST_F(EmsState, ResetClearsEveryGlobal) {
  set_up_both();
  ems_verify();
  // A status other than 0 is set by hand, so that the reset has something to clear.
  ems_err = 0x8A;
  ems_state_reset();
  EXPECT_EQ(eseg, 0);
  EXPECT_EQ(emshandle, 0);
  EXPECT_EQ(ems_err, 0);
  EXPECT_EQ(et1, kEt1Initial);
  EXPECT_EQ(et2, kEt2Initial);
  EXPECT_EQ(&et1, &ems_globals.et1);
}

}  // namespace
