// An expanded-memory manager emulated inside the process.
//
// It keeps a pool of 16 KB logical pages, handed out in groups under a handle, and a page
// frame of four 16 KB physical pages. Mapping a logical page into a physical page really
// switches banks: the logical page that was showing there is copied back to its store and
// the new one is copied in. A pointer into the frame therefore sees whatever page is
// mapped at the moment it is read, and a write through a pointer kept across a map lands
// in the page mapped now, not in the one the pointer was taken for. That is how expanded
// memory behaves, and code that keeps a stale pointer loses its change here as it would
// there.
//
// A logical page shows in at most one physical page: mapping it into a second one takes
// it out of the first (written back), so the first physical page then backs nothing.
// Pages fresh from the pool are not cleared; they hold the junk byte kJunk, like memory
// nobody has written yet. The calls answer with the status bytes of a real driver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace emm {

inline constexpr size_t kPageSize = 16384;          // bytes in a logical or physical page
inline constexpr int kPhysicalPages = 4;            // physical pages in the page frame
inline constexpr int kDefaultPages = 64;            // pool size of a freshly started driver
inline constexpr int kMaxPages = 32767;             // largest pool the driver accepts
inline constexpr uint16_t kMaxHandles = 254;        // handles 1 to 254; 0 is never handed out
inline constexpr uint16_t kFrameSegment = 0xE000;   // the frame's (opaque) segment number
inline constexpr char kDeviceName[9] = "EMMXXXX0";  // the driver's device name
inline constexpr uint8_t kJunk = 0xE5;              // content of never-written pages

// Status bytes returned by the driver calls.
enum Status : uint8_t {
  kOk = 0x00,
  kNoDriver = 0x80,        // the driver is not installed (internal error)
  kInvalidHandle = 0x83,   // the handle is not allocated
  kNoHandles = 0x85,       // every handle is in use
  kNotEnoughTotal = 0x87,  // more pages asked for than the pool holds
  kNotEnoughFree = 0x88,   // more pages asked for than are unallocated
  kZeroPages = 0x89,       // an allocation of zero pages
  kLogicalRange = 0x8A,    // the logical page lies outside the handle's pages
  kPhysicalRange = 0x8B,   // the physical page is not 0 to 3
};

// One expanded-memory manager: its pool, its handles and its page frame.
class Driver {
 public:
  // A driver with `pages` pages in its pool; 0 means no driver is installed.
  explicit Driver(int pages = kDefaultPages);

  // Starts over with `pages` pages (0: no driver): every handle is dropped and the frame
  // backs nothing. The frame keeps its address, so pointers into it stay in bounds.
  void configure(int pages);

  // True when a driver is installed.
  bool present() const { return total_ > 0; }

  // The 8-byte device name at offset 0Ah of the driver's segment; nullptr when absent.
  const char* device_name() const { return present() ? kDeviceName : nullptr; }

  // Function 41h: the segment of the page frame.
  uint8_t get_frame(uint16_t& segment) const;

  // Function 42h: the unallocated and the total number of pages.
  uint8_t page_counts(uint16_t& unallocated, uint16_t& total) const;

  // Function 43h: allocates `pages` pages under a new handle.
  uint8_t allocate(uint16_t pages, uint16_t& handle);

  // Function 44h: maps logical page `logical` of `handle` into physical page `physical`.
  uint8_t map(uint8_t physical, uint16_t handle, uint16_t logical);

  // Function 45h: releases `handle` and its pages; a physical page showing one of them
  // then backs nothing.
  uint8_t deallocate(uint16_t handle);

  // The page frame: physical page p starts at frame() + p * kPageSize.
  uint8_t* frame() { return frame_.data(); }

  // Number of handles in use.
  int open_handles() const { return static_cast<int>(handles_.size()); }

 private:
  // What a physical page shows: logical page `logical` of `handle` (0: nothing).
  struct Slot {
    uint16_t handle = 0;
    uint16_t logical = 0;
  };

  uint8_t* physical_page(int p) { return frame_.data() + p * kPageSize; }
  uint8_t* store_page(const Slot& s) {
    return handles_.at(s.handle).data() + s.logical * kPageSize;
  }
  void write_back(int p);
  uint16_t free_handle_number() const;
  int unallocated() const;

  int total_ = 0;
  std::map<uint16_t, std::vector<uint8_t>> handles_;  // handle -> its pages, back to back
  Slot slots_[kPhysicalPages];
  std::vector<uint8_t> frame_ = std::vector<uint8_t>(kPhysicalPages * kPageSize);
};

// The process's driver, the one the record store talks to.
Driver& driver();

}  // namespace emm

// Installs the process's driver afresh with `free_pages` free pages; 0 removes it.
void ems_configure(int free_pages);

// Puts the process's driver back as it starts: installed, 64 free pages, no handles.
void ems_driver_reset();
