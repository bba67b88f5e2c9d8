// Finding installation files whatever letter case they were copied with.
//
// Every file the game opens by a fixed name is looked up without regard to case in its
// directory, so "ZORVOPEN.ANS" finds zorvopen.ans. New files keep the name as given.
#pragma once

#include <string>
#include <vector>

// `prefix` is a directory text that is empty or ends with '/'; `name` a bare file name.
// Returns prefix + the name of an existing file equal to `name` ignoring case (an exact
// match first), or prefix + name when there is none.
std::string find_install_file(const std::string& prefix, const std::string& name);

// Names of the files in the directory `prefix` that match the shell pattern `pattern`
// without regard to case (fnmatch with FNM_CASEFOLD), sorted.
std::vector<std::string> match_install_files(const std::string& prefix, const std::string& pattern);

// The file name of a level's monsters, as installed and as the sysop's editor creates it:
// "level_03.dat", "level_12.dat".
std::string level_file_name(int level);

// Splits a path into its directory prefix (with the final '/') and its file name.
void split_path(const std::string& path, std::string& prefix, std::string& name);
// The directory prefix of a path (with its final '/'), empty for a bare file name.
std::string path_prefix(const std::string& path);
