/*
 * Keeps the Env in use in one unguarded pointer, null meaning the real file system; each scope
 * saves the old value and restores it.
 */
#include "records/env.h"

#include "records/posix_env.h"

namespace {
Env* installed = nullptr;
}  // namespace

Env& Env::current() { return installed ? *installed : posix_env(); }

EnvScope::EnvScope(Env& env) : previous_(installed) { installed = &env; }

EnvScope::~EnvScope() { installed = previous_; }

std::string directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}
