#include "game/core/screen_cache.h"

#include "records/env.h"
#include "records/text_file.h"

FileRead ScreenCache::get(const std::string& path, HeldScreen*& screen, std::string* err) {
  FileStatus status;
  // A file whose status cannot be taken is held under a size no file has: it is never
  // found unchanged, and so read each time.
  if (Env::current().status(path, status) != 0) status.size = -1;
  auto held = screens_.find(path);
  if (held != screens_.end() && status.size >= 0 && held->second.size == status.size &&
      held->second.modified_ns == status.modified_ns) {
    screen = &held->second.screen;
    return FileRead::kRead;
  }
  Entry fresh;
  fresh.size = status.size;
  fresh.modified_ns = status.modified_ns;
  const FileRead result = read_text_into(path, fresh.screen.text, err);
  if (result != FileRead::kRead) {
    if (held != screens_.end()) screens_.erase(held);
    return result;
  }
  screen = &(screens_[path] = std::move(fresh)).screen;
  return result;
}
