// The record store in expanded memory.
//
// A table is a run of fixed-size elements packed into 16 KB logical pages of expanded
// memory; an element never straddles a page, so the tail of each page (16384 modulo the
// element length) stays unused. etinit sets a table up with every element zero, etmap
// maps the page of element n (counted from 1) into the table's window of the page frame
// and returns the element's address there, etclose gives the pages back.
//
// A pointer from etmap stays valid only until the next etmap on the same table, which
// may switch the window to another page. The two tables of the game use different
// windows (et1 physical page 0, et2 physical page 2), so a pointer into each can be used
// at the same time; two records of the same table at once need a copy of one of them.
//
// Every driver call stores its status byte in ems_err. Failures are reported through
// err() (on the error output unless the program names another place for the report); no
// function here ends the program.
#pragma once

#include <cstdint>

// Descriptor of one table: eight 16-bit fields.
struct etbl {
  int16_t e_elen;  // element length in bytes (set before etinit)
  int16_t e_ecnt;  // number of elements (set before etinit, rounded up to whole pages by it)
  int16_t e_efrm;  // physical page (0 to 3) of the frame used as this table's window
  int16_t e_ecur;  // logical page mapped by the last etmap
  int16_t e_ecpf;  // elements per page: 16384 / e_elen
  int16_t e_pgs;   // number of logical pages allocated
  int16_t e_eseg;  // segment of the page frame
  int16_t e_hand;  // handle of the table's pages; 0 while the table is closed

  bool operator==(const etbl&) const = default;
};

// The story-line table (gameitem records of 1167 bytes) as the program starts.
inline constexpr etbl kEt1Initial{1167, 60, 0, 0, 0, 0, 0, 0};
// The player table (user_base records of 476 bytes) as the program starts.
inline constexpr etbl kEt2Initial{476, 99, 2, 0, 0, 0, 0, 0};

// The store's program-wide state.
struct EmsState {
  uint16_t eseg = 0;       // segment of the page frame (an opaque number here)
  int16_t emshandle = 0;   // handle of the table set up last; 0 when none
  uint8_t ems_err = 0;     // status byte of the last driver call; 255 when no driver
  etbl et1 = kEt1Initial;  // story-line table
  etbl et2 = kEt2Initial;  // player table
  // Where err() sends its report; null: the error output. The program sets it so that the
  // report reaches the sysop and never the caller's line.
  void (*report)(const char* text) = nullptr;
  bool operator==(const EmsState&) const = default;
};

// The one instance of the state; reach it through the names below.
extern EmsState ems_globals;

inline uint16_t& eseg = ems_globals.eseg;           // see EmsState
inline int16_t& emshandle = ems_globals.emshandle;  // see EmsState
inline uint8_t& ems_err = ems_globals.ems_err;      // see EmsState
inline etbl& et1 = ems_globals.et1;                 // story-line table
inline etbl& et2 = ems_globals.et2;                 // player table
inline constexpr char emname[9] = "EMMXXXX0";       // device name a driver carries

// Puts every global of the store, both tables included, back to its initial value.
// The driver is left alone (see ems_driver_reset).
void ems_state_reset();

// Puts et1 and et2 back to their initial values, without releasing any pages.
void et_restore();

// 1 when an expanded-memory driver is installed; else ems_err = 255 and 0.
int ems_verify();

// The segment of the page frame, or 0 on error.
int ems_getframe();

// Allocates `pgcnt` pages: their handle, or 0 on error.
int ems_alloc(int pgcnt);

// Maps logical page `lpage` of `handle` into physical page `phys`: 1 on success, else 0.
int ems_map(int phys, int handle, int lpage);

// Releases `handle`; always 0 (the driver's status is only kept in ems_err).
int ems_free(int handle);

// The number of unallocated pages, or 0 on error.
int ems_pagecnt();

// Sets table `e` up from e_elen, e_ecnt and e_efrm, every element zero: 0 on success,
// 1 on failure (reported through err). A failure releases only this table's own pages;
// a table set up before stays in use and emshandle keeps naming it.
int etinit(etbl& e);

// Makes element `ndx` (1-based) of `e` reachable and returns its address in the table's
// window, valid until the next etmap on `e`. nullptr (reported through err) when the
// page cannot be mapped, e.g. past the last allocated page or on a closed table.
uint8_t* etmap(etbl& e, int ndx);

// Releases the table's pages and clears e_hand, e_ecnt, e_ecur and e_elen (a closed
// table makes no driver call). emshandle is cleared when it named this table.
void etclose(etbl& e);

// Reports "\nTerminated: ", `s` formatted with the arguments like printf, and "\n" (to
// ems_globals.report when set, else to the error output), then releases emshandle (and
// sets it to 0). Returns 0; it does not end the program.
[[gnu::format(printf, 1, 2)]] int err(const char* s, ...);
