#include "records/record_file.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <set>

#include "records/env.h"
#include "records/install_files.h"

FileRead read_file_into(const std::string& path, std::string& buffer, std::string* err) {
  const int error = Env::current().read_file(path, buffer);
  if (error == 0) return FileRead::kRead;
  if (err) *err = path + ": " + std::strerror(error);
  return error == ENOENT ? FileRead::kMissing : FileRead::kFailed;
}

FileRead read_file(const std::string& path, std::string& bytes, std::string* err) {
  std::string data;
  const FileRead result = read_file_into(path, data, err);
  if (result == FileRead::kRead) bytes = std::move(data);
  return result;
}

bool read_whole_file(const std::string& path, std::string& bytes) {
  return read_file(path, bytes) == FileRead::kRead;
}

namespace {

bool fail(std::string* err, const std::string& what, int error) {
  if (err) *err = what + ": " + std::strerror(error);
  return false;
}

// Directories whose flush waits for the end of the outermost DirectorySyncBatch.
int batch_depth = 0;
std::set<std::string> batch_directories;

// Writes all of `bytes` to `file`; 0 or the error of the write that failed.
int write_all(WritableFile& file, std::string_view bytes) {
  while (!bytes.empty()) {
    int error = 0;
    const long w = file.write(bytes, error);
    if (w < 0) return error;
    bytes.remove_prefix(static_cast<size_t>(w));
  }
  return 0;
}

}  // namespace

int rewrite_refusal(const std::string& path) {
  Env& env = Env::current();
  FileStatus status;
  return env.status(env.resolve_link(path), status) == 0 && !status.writable ? EACCES : 0;
}

bool write_file_atomic(const std::string& path_given, std::string_view bytes, std::string* err) {
  Env& env = Env::current();
  // Through a link the file it leads to is replaced, so the link stays and shares the news.
  const std::string path = env.resolve_link(path_given);
  FileStatus old;
  const bool replacing = env.status(path, old) == 0;
  // The rename would replace a file its user may not write: it is refused as a write is.
  if (replacing && !old.writable) return fail(err, "cannot write " + path, EACCES);
  std::string tmp = path + ".tmpXXXXXX";
  int error = 0;
  std::unique_ptr<WritableFile> file = env.create_temporary(tmp, replacing ? &old : nullptr, error);
  if (!file) return fail(err, "cannot create a temporary file beside " + path, error);
  if ((error = write_all(*file, bytes)) != 0) {
    file->close();
    env.remove(tmp);
    return fail(err, "cannot write " + tmp, error);
  }
  if ((error = file->sync_and_close()) != 0) {
    env.remove(tmp);
    return fail(err, "cannot flush " + tmp, error);
  }
  if ((error = env.rename(tmp, path)) != 0) {
    env.remove(tmp);
    return fail(err, "cannot rename " + tmp + " to " + path, error);
  }
  // Make the rename itself durable, now or when the batch ends.
  if (batch_depth > 0)
    batch_directories.insert(directory_of(path));
  else
    env.sync_directory(directory_of(path));
  return true;
}

DirectorySyncBatch::DirectorySyncBatch() { ++batch_depth; }

DirectorySyncBatch::~DirectorySyncBatch() {
  if (--batch_depth > 0) return;
  for (const std::string& dir : batch_directories) Env::current().sync_directory(dir);
  batch_directories.clear();
}

int remove_stale_temporaries(const std::string& prefix) {
  int removed = 0;
  // The names mkstemp gives: the file's own name, ".tmp" and six characters.
  for (const std::string& name : match_install_files(prefix, "*.tmp??????"))
    if (Env::current().remove(prefix + name) == 0) ++removed;
  return removed;
}
