// The callers' accounts of the door server: a name and a password hash for each, kept in
// one text file in the game directory (accounts.dat), one line per account: the name, a
// TAB, then the libsodium password-hash string (Argon2id, salted, with its own costs).
// No password is ever kept or written in the clear. A sysop removes an account by
// deleting its line (or with `zorv-server --remove-account NAME`).
#pragma once

#include <optional>
#include <string>
#include <vector>

struct Account {
  std::string name;  // as its caller first typed it
  std::string hash;  // crypto_pwhash_str's string
};

// Why a name cannot be an account's name; nullopt when it can.
std::optional<std::string> bad_account_name(const std::string& name);

class AccountBook {
 public:
  // The accounts of the file at `path` (none when it is missing). False and `err` when it
  // is there but cannot be read or a line is not an account.
  bool load(const std::string& path, std::string& err);
  // Reads the file again: the sysop may have edited it (or removed an account) meanwhile.
  bool reload(std::string& err) { return load(path_, err); }
  // Rewrites the file atomically.
  bool save(std::string& err) const;

  // The account of `name`, whatever its letter case; nullptr when there is none.
  const Account* find(const std::string& name) const;
  // Its place in the file from 1 on (the drop file's user record), or 0.
  int number_of(const std::string& name) const;
  // Adds an account for a valid, unused name (false and `err` otherwise; the password is
  // hashed here and forgotten).
  bool create(const std::string& name, const std::string& password, std::string& err);
  // True when `password` is the account's.
  bool verify(const std::string& name, const std::string& password) const;
  // Removes the account of `name`; false when there is none.
  bool remove(const std::string& name);
  const std::vector<Account>& accounts() const { return accounts_; }

 private:
  std::string path_;
  std::vector<Account> accounts_;
};
