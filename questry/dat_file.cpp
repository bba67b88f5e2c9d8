// Loading and saving questry.dat.
//
// The table has room for 50 records and the file is checked before a byte is read into
// it, so a larger file is refused rather than cut or run past the table's end. The save
// goes through an atomic rewrite: an end before it, or a crash during it, leaves the old
// file.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "questry/keyboard.h"
#include "questry/questry.h"
#include "records/record_file.h"

namespace {

constexpr long kMaxBytes = static_cast<long>(QuestryState::kSlots) * gameitem::kSize;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

[[noreturn]] void cannot_open() {
  if (errno == ENOENT)
    end_questry(1, "cant find questry.dat make sure you copied your questry.dat to this dir");
  end_questry(1, std::string("cannot open questry.dat: ") + std::strerror(errno));
}

[[noreturn]] void too_large(long bytes) {
  end_questry(1, "questry.dat is too large: " + std::to_string(bytes) + " bytes, more than " +
                     std::to_string(QuestryState::kSlots) + " records of " +
                     std::to_string(gameitem::kSize) +
                     " bytes. questry edits at most 50 records; the file was left as it was.");
}

// One read of at most a record into `slot`: the bytes found, the rest of the slot zero.
size_t read_slot(std::FILE* f, gameitem& slot) {
  uint8_t buf[gameitem::kSize] = {};
  const size_t got = std::fread(buf, 1, sizeof buf, f);
  if (got > 0) decode(buf, slot);
  q.file_bytes.append(reinterpret_cast<const char*>(buf), got);
  return got;
}

}  // namespace

void read_dat() {
  // Opened for writing too, as the save will need: a file the sysop may not change is
  // reported now, not after his edits.
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(kQuestryFile, "r+b"));
  if (!f) cannot_open();
  // Root opens any file for writing: one with no write bit for anyone is refused too, as
  // its save would be.
  if (const int refused = rewrite_refusal(kQuestryFile); refused != 0) {
    errno = refused;
    cannot_open();
  }
  struct stat st {};
  if (fstat(fileno(f.get()), &st) != 0) cannot_open();
  if (st.st_size > kMaxBytes) too_large(static_cast<long>(st.st_size));
  q.file_bytes.clear();
  try {
    q.game.assign(QuestryState::kSlots, zero_record<gameitem>());
  } catch (const std::bad_alloc&) {
    end_questry(1, "Out of memory.\n");
  }
  // Every read counts, the last one that finds no whole record too. After a full table
  // that last read is the one the size check above has already answered.
  int reads = 0;
  for (bool whole = true; whole;) {
    if (++reads > QuestryState::kSlots) break;
    whole = read_slot(f.get(), q.game[reads - 1]) == gameitem::kSize;
  }
  q.game_cnt = reads;
  q.saved_game = q.game;
}

bool write_dat(std::string& err) {
  const size_t count = std::min<size_t>(static_cast<size_t>(q.game_cnt) + 1, q.game.size());
  std::string bytes = encode_records(q.game.data(), count);
  if (q.file_bytes.size() > bytes.size()) bytes += q.file_bytes.substr(bytes.size());
  if (!write_file_atomic(kQuestryFile, bytes, &err)) return false;
  q.saved_game = q.game;
  return true;
}

bool unsaved_changes() {
  return encode_records(q.game.data(), q.game.size()) !=
         encode_records(q.saved_game.data(), q.saved_game.size());
}
