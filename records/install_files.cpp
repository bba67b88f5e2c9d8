/*
 * Maps a wanted file name to the spelling found on disk by comparing the entries of
 * Env::current()'s directory listing without regard to case, and cuts paths at their last '/' into
 * the prefix form the lookups expect.
 */
#include "records/install_files.h"

#include <fnmatch.h>
#include <strings.h>

#include <algorithm>

#include "records/env.h"

namespace {

std::vector<std::string> directory_names(const std::string& prefix) {
  // Sorted so that the choice does not hang on the listing's order: with "A.DAT" and "a.dat" both
  // there, a lookup of "a.Dat" takes "A.DAT", since capitals sort first.
  std::vector<std::string> names = Env::current().list_directory(prefix);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string find_install_file(const std::string& prefix, const std::string& name) {
  std::string exact = prefix + name;
  if (Env::current().exists(exact)) return exact;
  // The directory is read only after the exact name was not found.
  for (const std::string& n : directory_names(prefix))
    if (strcasecmp(n.c_str(), name.c_str()) == 0) return prefix + n;
  return exact;
}

std::vector<std::string> match_install_files(const std::string& prefix,
                                             const std::string& pattern) {
  std::vector<std::string> out;
  for (const std::string& n : directory_names(prefix))
    if (fnmatch(pattern.c_str(), n.c_str(), FNM_CASEFOLD) == 0) out.push_back(n);
  return out;
}

std::string path_prefix(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void split_path(const std::string& path, std::string& prefix, std::string& name) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    prefix.clear();
    name = path;
  } else {
    prefix = path.substr(0, slash + 1);
    name = path.substr(slash + 1);
  }
}

std::string level_file_name(int level) {
  return std::string(level < 10 ? "level_0" : "level_") + std::to_string(level) + ".dat";
}
