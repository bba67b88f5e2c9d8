#include "ems/emssubr.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "ems/driver.h"

EmsState ems_globals;

namespace {

constexpr int kPageBytes = static_cast<int>(emm::kPageSize);
constexpr uint8_t kNoDriverFound = 255;
constexpr uint16_t kNoSuchWord = 0xFFFF;  // stands for a value that fits no 16-bit argument

// Keeps a driver call's status byte in ems_err; true when the call succeeded.
bool keep(uint8_t status) {
  ems_err = status;
  return status == emm::kOk;
}

// A driver argument: 16 bits, or kNoSuchWord when `v` does not fit (the driver rejects it).
uint16_t word(int v) { return v < 0 || v > 0xFFFF ? kNoSuchWord : static_cast<uint16_t>(v); }

// The logical page holding 0-based element `j` of a table with `ecpf` elements per page.
// An element before the first lies on no page; a table never set up has no pages at all,
// and the driver refuses its handle whatever page is asked for.
int page_of(int j, int ecpf) {
  if (ecpf <= 0) return 0;
  if (j < 0) return kNoSuchWord;
  return j / ecpf;
}

// The table's window in the page frame.
uint8_t* window(const etbl& e) { return emm::driver().frame() + e.e_efrm * kPageBytes; }

// Reports a failed map of logical page `page` of table `e`.
void map_failed(const etbl& e, int page) {
  err("EMS_MAP failed err %02x  handle %04X  page %02X", unsigned{ems_err},
      static_cast<unsigned>(static_cast<uint16_t>(e.e_hand)), static_cast<unsigned>(page));
}

// Sizes the table from its element length and count: false when the length does not fit
// a page.
bool size_table(etbl& e) {
  if (e.e_elen < 1 || e.e_elen > kPageBytes) return false;
  e.e_ecpf = static_cast<int16_t>(kPageBytes / e.e_elen);
  e.e_pgs = static_cast<int16_t>(e.e_ecnt > 0 ? (e.e_ecnt + e.e_ecpf - 1) / e.e_ecpf : 0);
  e.e_ecnt = static_cast<int16_t>(e.e_pgs * e.e_ecpf);
  return true;
}

// Maps every page of the table in turn and fills it with zero bytes.
bool clear_pages(etbl& e) {
  for (int i = 0; i < e.e_pgs; ++i) {
    if (!ems_map(e.e_efrm, e.e_hand, i)) {
      map_failed(e, i);
      return false;
    }
    std::memset(window(e), 0, emm::kPageSize);
  }
  return true;
}

// The steps of etinit. emshandle names this table as soon as it has pages, so that err()
// releases them and nothing else.
int set_up(etbl& e) {
  if (!ems_verify()) return err("\nNO EMF DRIVER FOUND"), 1;
  eseg = static_cast<uint16_t>(ems_getframe());
  e.e_eseg = static_cast<int16_t>(eseg);
  if (!size_table(e)) return err("EMS element length %d does not fit a page", int{e.e_elen}), 1;
  e.e_hand = static_cast<int16_t>(ems_alloc(e.e_pgs));
  if (e.e_hand == 0) return err("Not enough EMS available"), 1;
  emshandle = e.e_hand;
  if (!clear_pages(e)) return 1;
  e.e_ecur = 0;
  return 0;
}

}  // namespace

void ems_state_reset() { ems_globals = EmsState{}; }

void et_restore() {
  et1 = kEt1Initial;
  et2 = kEt2Initial;
}

int ems_verify() {
  const char* name = emm::driver().device_name();
  if (name != nullptr && std::memcmp(name, emname, 8) == 0) return 1;
  ems_err = kNoDriverFound;
  return 0;
}

int ems_getframe() {
  uint16_t segment = 0;
  return keep(emm::driver().get_frame(segment)) ? segment : 0;
}

int ems_alloc(int pgcnt) {
  uint16_t handle = 0;
  return keep(emm::driver().allocate(word(pgcnt), handle)) ? handle : 0;
}

int ems_map(int phys, int handle, int lpage) {
  const uint8_t physical = phys < 0 || phys > 0xFF ? 0xFF : static_cast<uint8_t>(phys);
  return keep(emm::driver().map(physical, word(handle), word(lpage))) ? 1 : 0;
}

int ems_free(int handle) {
  keep(emm::driver().deallocate(word(handle)));
  return 0;
}

int ems_pagecnt() {
  uint16_t unallocated = 0, total = 0;
  return keep(emm::driver().page_counts(unallocated, total)) ? unallocated : 0;
}

int etinit(etbl& e) {
  const int16_t before = emshandle == e.e_hand ? 0 : emshandle;
  if (e.e_hand != 0) ems_free(e.e_hand);  // set up again: the old pages go first
  e.e_hand = 0;
  emshandle = 0;
  if (set_up(e) == 0) return 0;
  e.e_hand = 0;  // err() has released whatever pages it had
  emshandle = before;
  return 1;
}

uint8_t* etmap(etbl& e, int ndx) {
  const int j = ndx - 1;
  const int page = page_of(j, e.e_ecpf);
  e.e_ecur = static_cast<int16_t>(page);
  if (!ems_map(e.e_efrm, e.e_hand, page)) {
    map_failed(e, page);
    return nullptr;
  }
  const int slot = e.e_ecpf > 0 ? j % e.e_ecpf : 0;
  return window(e) + slot * e.e_elen;
}

void etclose(etbl& e) {
  if (e.e_hand != 0) ems_free(e.e_hand);
  if (emshandle == e.e_hand) emshandle = 0;
  e.e_hand = 0;
  e.e_ecnt = 0;
  e.e_ecur = 0;
  e.e_elen = 0;
}

int err(const char* s, ...) {
  char what[256];
  va_list args;
  va_start(args, s);
  std::vsnprintf(what, sizeof what, s, args);
  va_end(args);
  const std::string text = std::string("\nTerminated: ") + what + "\n";
  if (ems_globals.report != nullptr) {
    ems_globals.report(text.c_str());
  } else {
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
  }
  if (emshandle != 0) {
    ems_free(emshandle);
    emshandle = 0;
  }
  return 0;
}
