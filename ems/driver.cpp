/*
 * Keeps the pages of each handle in a store and copies 16 KB banks between that store and the
 * frame when map is called. The slots record which page each window shows, so the newest bytes of
 * a shown page are in the frame and reach the store only through write_back. A refused call
 * changes nothing, and one shared driver serves the ems_ functions.
 */
#include "ems/driver.h"

#include <algorithm>
#include <cstring>

namespace emm {

Driver::Driver(int pages) { configure(pages); }

void Driver::configure(int pages) {
  total_ = std::clamp(pages, 0, kMaxPages);
  handles_.clear();
  for (Slot& s : slots_) s = Slot{};
  std::fill(frame_.begin(), frame_.end(), kJunk);
}

uint8_t Driver::get_frame(uint16_t& segment) const {
  if (!present()) return kNoDriver;
  segment = kFrameSegment;
  return kOk;
}

uint8_t Driver::page_counts(uint16_t& unallocated_pages, uint16_t& total) const {
  if (!present()) return kNoDriver;
  unallocated_pages = static_cast<uint16_t>(unallocated());
  total = static_cast<uint16_t>(total_);
  return kOk;
}

uint8_t Driver::allocate(uint16_t pages, uint16_t& handle) {
  if (!present()) return kNoDriver;
  if (pages == 0) return kZeroPages;
  // In a pool of 5 with 3 taken, a request for 6 fails here and a request for 3 fails on the next
  // check.
  if (pages > total_) return kNotEnoughTotal;
  if (pages > unallocated()) return kNotEnoughFree;
  const uint16_t h = free_handle_number();
  if (h == 0) return kNoHandles;
  handles_[h].assign(pages * kPageSize, kJunk);
  handle = h;
  return kOk;
}

uint8_t Driver::map(uint8_t physical, uint16_t handle, uint16_t logical) {
  if (!present()) return kNoDriver;
  auto it = handles_.find(handle);
  if (it == handles_.end()) return kInvalidHandle;
  if (physical >= kPhysicalPages) return kPhysicalRange;
  if (size_t{logical} >= it->second.size() / kPageSize) return kLogicalRange;

  const Slot wanted{handle, logical};
  Slot& slot = slots_[physical];
  if (slot.handle == wanted.handle && slot.logical == wanted.logical) return kOk;
  write_back(physical);
  // The page may be showing in another window with newer bytes than its store holds, so it is
  // written back before the copy below reads the store.
  for (int p = 0; p < kPhysicalPages; ++p) {
    if (slots_[p].handle == handle && slots_[p].logical == logical) write_back(p);
  }
  std::memcpy(physical_page(physical), store_page(wanted), kPageSize);
  slot = wanted;
  return kOk;
}

uint8_t Driver::deallocate(uint16_t handle) {
  if (!present()) return kNoDriver;
  if (handles_.erase(handle) == 0) return kInvalidHandle;
  // The store is already gone, so the slots are cleared without a write-back. A slot left set
  // could later copy old bytes into a new owner of the same handle number.
  for (Slot& s : slots_) {
    if (s.handle == handle) s = Slot{};
  }
  return kOk;
}

// Copies the logical page showing in physical page `p` back to its store; afterwards
// `p` backs nothing.
void Driver::write_back(int p) {
  Slot& s = slots_[p];
  if (s.handle == 0) return;
  std::memcpy(store_page(s), physical_page(p), kPageSize);
  s = Slot{};
}

// The lowest handle number not in use, 0 when all are taken.
uint16_t Driver::free_handle_number() const {
  for (uint16_t h = 1; h <= kMaxHandles; ++h) {
    if (!handles_.contains(h)) return h;
  }
  return 0;
}

int Driver::unallocated() const {
  size_t used = 0;
  for (const auto& [h, pages] : handles_) used += pages.size() / kPageSize;
  return total_ - static_cast<int>(used);
}

Driver& driver() {
  static Driver d;
  return d;
}

}  // namespace emm

void ems_configure(int free_pages) { emm::driver().configure(free_pages); }

void ems_driver_reset() { emm::driver().configure(emm::kDefaultPages); }
