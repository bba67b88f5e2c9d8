/*
 * Keeps the accounts in memory in file order and turns them to and from their text lines. load()
 * sets the path that reload() and save() use, so it has to come first. create() and remove()
 * change only the list in memory; a caller that wants the change kept calls save() afterwards.
 * Names are compared without regard to ASCII letter case, and passwords pass through libsodium,
 * which makes and checks the hash strings.
 */
#include "server/accounts.h"

#include <sodium.h>

#include <cstring>
#include <sstream>

#include "records/record_file.h"

namespace {

// The player record keeps 24 characters of a name.
constexpr size_t kMaxName = 24;

// Only A to Z are folded, whatever the locale: 'R' (82) becomes 'r' (114). Other bytes must match
// exactly.
bool same_ignoring_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y) return false;
  }
  return true;
}

// sodium_init gives 0 the first time, 1 when it was already done and -1 on failure. The static
// runs it once, even with several threads, and a failure is remembered for the life of the
// process.
bool sodium_ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

std::optional<std::string> bad_account_name(const std::string& name) {
  if (name.empty()) return "a name is needed";
  if (name.size() > kMaxName) return "a name has at most 24 characters";
  for (char c : name) {
    // As a signed char the byte 0xc3 would be negative. The range also keeps out TAB, CR and LF,
    // which the accounts file uses as separators.
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7e) return "a name has only printable characters";
  }
  if (name.front() == ' ' || name.back() == ' ') return "a name does not begin or end with a space";
  return std::nullopt;
}

bool AccountBook::load(const std::string& path, std::string& err) {
  path_ = path;
  accounts_.clear();
  std::string bytes;
  switch (read_file(path, bytes, &err)) {
    case FileRead::kMissing: return true;
    case FileRead::kFailed: return false;
    case FileRead::kRead: break;
  }
  std::istringstream in(bytes);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    size_t tab = line.find('\t');
    // The first TAB ends the name. The hash is checked only by its prefix; with nothing after the
    // TAB the compare sees an empty string and the line is refused.
    if (tab == std::string::npos || bad_account_name(line.substr(0, tab)) ||
        line.compare(tab + 1, std::strlen(crypto_pwhash_STRPREFIX), crypto_pwhash_STRPREFIX) != 0) {
      err = path + " line " + std::to_string(number) + ": not a name, a TAB and a password hash";
      return false;
    }
    accounts_.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return true;
}

bool AccountBook::save(std::string& err) const {
  std::string bytes;
  for (const Account& a : accounts_) bytes += a.name + "\t" + a.hash + "\n";
  return write_file_atomic(path_, bytes, &err);
}

const Account* AccountBook::find(const std::string& name) const {
  for (const Account& a : accounts_)
    if (same_ignoring_case(a.name, name)) return &a;
  return nullptr;
}

int AccountBook::number_of(const std::string& name) const {
  // The number is a position, not a fixed id: when the first of three accounts is removed, the
  // third becomes number 2.
  for (size_t i = 0; i < accounts_.size(); ++i)
    if (same_ignoring_case(accounts_[i].name, name)) return static_cast<int>(i) + 1;
  return 0;
}

bool AccountBook::create(const std::string& name, const std::string& password, std::string& err) {
  if (auto bad = bad_account_name(name)) {
    err = *bad;
    return false;
  }
  if (find(name)) {
    err = "that name is taken";
    return false;
  }
  if (password.empty()) {
    err = "a password is needed";
    return false;
  }
  // The string written here is zero-terminated and carries its salt and costs, so verify() needs
  // nothing else stored.
  char hash[crypto_pwhash_STRBYTES];
  if (!sodium_ready() ||
      crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    err = "the password could not be hashed (out of memory)";
    return false;
  }
  accounts_.push_back({name, hash});
  return true;
}

bool AccountBook::verify(const std::string& name, const std::string& password) const {
  const Account* a = find(name);
  if (!a || !sodium_ready()) return false;
  return crypto_pwhash_str_verify(a->hash.c_str(), password.data(), password.size()) == 0;
}

bool AccountBook::remove(const std::string& name) {
  for (auto it = accounts_.begin(); it != accounts_.end(); ++it)
    if (same_ignoring_case(it->name, name)) {
      accounts_.erase(it);
      return true;
    }
  return false;
}
