// Files of whole records, and whole-file rewrites that survive a crash.
//
// A record file holds records back to back with no header; a trailing partial record is
// not a record. Every whole-file rewrite goes to a temporary file in the same directory,
// is flushed to disk and renamed over the old file, so a crash or a power loss leaves
// either the old file or the new one, never a torn one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "records/records.h"

// What a read of a whole file found.
enum class FileRead {
  kRead,     // the bytes are there
  kMissing,  // no file of that name: for most game files, "none yet"
  kFailed,   // a file is there but cannot be opened or read (permissions, I/O, a directory)
};

// Reads the whole file into `bytes` (untouched unless kRead). For kFailed, `err` (if
// given) holds the path and the system's reason.
FileRead read_file(const std::string& path, std::string& bytes, std::string* err = nullptr);
// The same, reading into `buffer`'s own storage, which it keeps for the next file: a
// buffer kept from one big screen to the next costs no fresh memory. Unless kRead its
// content is unspecified.
FileRead read_file_into(const std::string& path, std::string& buffer, std::string* err = nullptr);

// Reads the whole file into `bytes`. False (and `bytes` untouched) when it cannot be read,
// whether it is missing or not: for files whose loss must not pass for "none yet", use
// read_file.
bool read_whole_file(const std::string& path, std::string& bytes);

// While one is alive, write_file_atomic leaves the directory's own flush to it: each
// directory written into is flushed once when it ends. Every file is still flushed before
// its rename, so a crash leaves each file old or new, never torn; only the renames wait
// for the batch to be made durable together. The exit handler's rewrites use it.
class DirectorySyncBatch {
 public:
  DirectorySyncBatch();
  ~DirectorySyncBatch();
  DirectorySyncBatch(const DirectorySyncBatch&) = delete;
  DirectorySyncBatch& operator=(const DirectorySyncBatch&) = delete;
};

// Replaces the file at `path` by `bytes` atomically (temporary file, fsync, rename).
// On failure the old file is left as it was, `err` (if given) says why, and false returns.
// The new file keeps the old one's mode, and its owner and group as far as this user may
// give them. Through a symbolic link the file it leads to is replaced, the link kept. A
// file its user may not write (see FileStatus::writable) is not replaced: that fails with
// EACCES, as a write to it would.
bool write_file_atomic(const std::string& path, std::string_view bytes, std::string* err = nullptr);

// 0 when write_file_atomic may replace the file at `path` (or there is none yet), else the
// error it would fail with (EACCES): for a tool that refuses a read-only file at its start,
// before any edit is made.
int rewrite_refusal(const std::string& path);

// Removes the temporary files that a rewrite interrupted by a crash left in the directory
// `prefix` (empty or ending with '/'). Only the holder of the game lock may call it: another
// copy of the game could be writing one right now otherwise. Returns how many it removed.
int remove_stale_temporaries(const std::string& prefix);

// Number of whole records of `record_size` bytes in a file of `file_size` bytes.
inline long whole_records(long file_size, size_t record_size) {
  return file_size < 0 ? 0 : file_size / static_cast<long>(record_size);
}

// Decodes every whole record of `bytes`.
template <class R>
std::vector<R> decode_records(std::string_view bytes) {
  std::vector<R> out(bytes.size() / R::kSize);
  for (size_t i = 0; i < out.size(); ++i)
    decode(reinterpret_cast<const uint8_t*>(bytes.data()) + i * R::kSize, out[i]);
  return out;
}

// The bytes of `bytes` past its last whole record: a partial record that a rewrite puts
// back after the records, so that no byte of the file is lost by being read and saved.
template <class R>
std::string partial_record(std::string_view bytes) {
  return std::string(bytes.substr(bytes.size() / R::kSize * R::kSize));
}

// Encodes records back to back.
template <class R>
std::string encode_records(const R* records, size_t count) {
  std::string bytes(count * R::kSize, '\0');
  for (size_t i = 0; i < count; ++i)
    encode(records[i], reinterpret_cast<uint8_t*>(bytes.data()) + i * R::kSize);
  return bytes;
}

// Reads all whole records of a file; false when the file cannot be read.
template <class R>
bool read_records(const std::string& path, std::vector<R>& out) {
  std::string bytes;
  if (!read_whole_file(path, bytes)) return false;
  out = decode_records<R>(bytes);
  return true;
}

// Reads the next whole record from an open file; false at the end of the file or on a
// trailing partial record.
template <class R>
bool read_record(std::FILE* f, R& r) {
  uint8_t buf[R::kSize];
  if (std::fread(buf, 1, R::kSize, f) != R::kSize) return false;
  decode(buf, r);
  return true;
}

// Rewrites a record file atomically.
template <class R>
bool write_records(const std::string& path, const R* records, size_t count,
                   std::string* err = nullptr) {
  return write_file_atomic(path, encode_records(records, count), err);
}
