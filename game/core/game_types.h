// The plain types of the game's program-wide state (game/core/state.h): a row of the player
// list, the view of an expanded-memory table, what the game owns while it runs.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "records/game_lock.h"
#include "records/node_slots.h"
#include "records/records.h"

// One row of the list. The texts are those of the record; the two numbers are wider than
// the 9 and 2 digits of the list rows the game was first made with, so any experience
// (32-bit) and any level (16-bit) fits. The columns of the screen list and the bulletins
// are widths to fill up to, so the wider texts still line up.
struct list_row {
  char alias[25];
  char experience[12];  // up to "-2147483648"
  char level[7];        // up to "-32768"
  char stat[8];         // "~4Dead" or "~=Alive"
  char gender[4];
  char role[10];
  bool operator==(const list_row&) const = default;
};

// The one record of an expanded-memory table that is decoded at the moment (the table's
// elements hold the records' file bytes). Like the table's window it shows one record
// at a time: reaching another record of the table replaces it.
//
// In the Debug build each record shown lives in an object of its own, spoilt and freed
// when the next one is shown: a reference kept across the switch is a dangling one, which
// AddressSanitizer reports at its first use, instead of a reference that quietly reads or
// writes the other player's record. The release build keeps one object, so such a fault
// can never touch freed memory there.
template <class R>
struct RecordView {
  int index = -1;  // the record shown; -1 for none
  std::unique_ptr<R> record = std::make_unique<R>(zero_record<R>());

  // The object for the record about to be shown (Debug: a fresh one; the old one is
  // spoilt, then freed).
  R& replace() {
#ifndef NDEBUG
    auto fresh = std::make_unique<R>(zero_record<R>());
    std::memset(static_cast<void*>(record.get()), 0xA5, sizeof(R));
    record = std::move(fresh);
#endif
    return *record;
  }

  // Equal when they show the same record with the same contents.
  bool operator==(const RecordView& o) const { return index == o.index && *record == *o.record; }
};

// The line editor's state between the lines of one typed message (game/core/line_editor.h).
struct LineEditorState {
  int ln_pos = 0;          // characters in the line being typed
  int curpos = 1;          // cursor count of the line: ln_pos + 1
  int pos = 0;             // cursor count of the line's last space, 0 for none
  int wordpos = 0;         // length of the word being typed
  int ch = 0;              // the last key read
  std::string first_word;  // the word being typed, carried to the next line at the margin
  bool operator==(const LineEditorState&) const = default;
};

// What the game holds for the program's run; the reset releases it.
struct GameResources {
  std::unique_ptr<GameLock> lock;  // the game directory's lock (game/core/game_in_use.h)
  // The node's slot in the node registry while several callers play at once
  // (game/world/world.h).
  std::unique_ptr<NodeSlot> slot;

  // Equal when neither or both hold a lock.
  bool operator==(const GameResources& o) const { return held() == o.held(); }
  bool held() const { return (lock && lock->held()) || (slot && slot->held()); }
};
