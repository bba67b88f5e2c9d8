/*
 * Turns a caller and his node into the two texts the door reads at its start, and puts them in the
 * node's directory. The text functions touch no disk, so they can be tested alone;
 * write_node_files makes the directories, then writes both texts, and stops at the first error.
 */
#include "server/node_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "records/record_file.h"

namespace {

// The board's name the door shows ("Returning to ..."), and the caller's standing.
constexpr const char* kBoardName = "Zorv Server";
constexpr int kSecurity = 10;
constexpr int kMinutes = 120;

bool make_dir(const std::string& path, std::string& err) {
  // A directory left from an earlier caller on this node will do as well as a new one.
  if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
  err = path + ": " + std::strerror(errno);
  return false;
}

}  // namespace

std::string node_dir(const std::string& game_dir, int node) {
  return game_dir + "nodes/" + std::to_string(node) + "/";
}

std::string door_cfg_text(const std::string& game_dir, const NodeCaller& caller) {
  return std::string("DOOR32\n") + node_dir(game_dir, caller.node) + "\n" + kBoardName +
         "\nSysop\n0\nPLAYERS_AT_ONCE=" + std::to_string(caller.players) + "\n" +
         (caller.accessible ? "ACCESSIBLE=YES\n" : "");
}

// The lines are known by their position, so none may be left out or moved.
std::string door32_sys_text(const NodeCaller& caller) {
  // comm type 2 (telnet), the socket's descriptor, speed, board, user record, real name,
  // alias, security, minutes left, emulation 1 (ANSI), node.
  return "2\n" + std::to_string(kDoorSocket) + "\n38400\n" + kBoardName + "\n" +
         std::to_string(caller.record) + "\n" + caller.account + "\n" + caller.account + "\n" +
         std::to_string(kSecurity) + "\n" + std::to_string(kMinutes) + "\n1\n" +
         std::to_string(caller.node) + "\n";
}

bool write_node_files(const std::string& game_dir, const NodeCaller& caller, std::string& door_cfg,
                      std::string& err) {
  std::string dir = node_dir(game_dir, caller.node);
  // mkdir makes one level at a time, so nodes has to exist before nodes/N.
  if (!make_dir(game_dir + "nodes", err) || !make_dir(dir, err)) return false;
  door_cfg = dir + "door.cfg";
  return write_file_atomic(door_cfg, door_cfg_text(game_dir, caller), &err) &&
         write_file_atomic(dir + "DOOR32.SYS", door32_sys_text(caller), &err);
}
