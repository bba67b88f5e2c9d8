/*
 * Tests the account book against real files in a temporary directory. Most tests change a book,
 * save it and look at the file through a second book or as raw text, so that what is checked is
 * what reached the disk. The others check which names, passwords and file lines are refused.
 */
#include "server/accounts.h"

#include <gtest/gtest.h>

#include "testsupport/temp_dir.h"

namespace {

// A book on a file that does not exist yet. `dir` is declared before `path` because members are
// initialised in that order and `path` is built from it.
struct Book {
  TempDir dir{"accounts"};
  std::string path = dir.prefix() + "accounts.dat";
  AccountBook book;
  // Loading the missing file succeeds with no accounts, and gives the book the path that save()
  // writes to.
  Book() {
    std::string err;
    EXPECT_TRUE(book.load(path, err)) << err;  // none yet
  }
  // A fresh book has only what the file holds, so an account that was never saved is not found in
  // it.
  AccountBook reloaded() const {
    AccountBook again;
    std::string err;
    EXPECT_TRUE(again.load(path, err)) << err;
    return again;
  }
};

TEST(Accounts, MadeAccountsAreKeptAndVerifiedAfterAReload) {
  Book b;
  std::string err;
  ASSERT_TRUE(b.book.create("Ann Teller", "correct horse", err)) << err;
  ASSERT_TRUE(b.book.create("Raven", "nevermore", err)) << err;
  ASSERT_TRUE(b.book.save(err)) << err;

  AccountBook again = b.reloaded();
  ASSERT_EQ(again.accounts().size(), 2u);
  struct Case {
    const char* name;
    const char* password;
    bool ok;
  };
  // Letter case is ignored in the name but counts in the password: "ANN TELLER" passes, "correct
  // horsE" does not. An unknown name fails like a wrong password.
  for (const Case& c :
       {Case{"Ann Teller", "correct horse", true}, Case{"ann teller", "correct horse", true},
        Case{"ANN TELLER", "correct horse", true}, Case{"Ann Teller", "correct horsE", false},
        Case{"Ann Teller", "", false}, Case{"Raven", "nevermore", true},
        Case{"Raven", "correct horse", false}, Case{"Nobody", "nevermore", false}})
    EXPECT_EQ(again.verify(c.name, c.password), c.ok) << c.name << " / " << c.password;
  EXPECT_EQ(again.number_of("raven"), 2);
  EXPECT_EQ(again.find("RAVEN")->name, "Raven");  // kept as first typed
}

TEST(Accounts, TheFileHoldsNoPasswordInTheClear) {
  Book b;
  std::string err;
  ASSERT_TRUE(b.book.create("Ann", "plaintext-secret", err)) << err;
  ASSERT_TRUE(b.book.save(err)) << err;
  std::string file = b.dir.read("accounts.dat");
  EXPECT_EQ(file.find("plaintext-secret"), std::string::npos) << file;
  // rfind from position 0 can match only at the start, so the file has to begin with the name, a
  // TAB and the Argon2id prefix.
  EXPECT_EQ(file.rfind("Ann\t$argon2id$", 0), 0u) << file;
  // Two accounts with one password get different hashes: each is salted.
  ASSERT_TRUE(b.book.create("Bob", "plaintext-secret", err)) << err;
  EXPECT_NE(b.book.find("Ann")->hash, b.book.find("Bob")->hash);
}

TEST(Accounts, NamesAreCheckedAndUniqueIgnoringCase) {
  Book b;
  std::string err;
  ASSERT_TRUE(b.book.create("Meg", "pw", err)) << err;
  struct Case {
    std::string name;
    bool ok;
  };
  // "meg" and "MEG" are well-formed but taken by Meg. The lengths 24 and 25 stand on either side
  // of the limit, and the accented letter fails on its bytes above 0x7e.
  for (const Case& c :
       {Case{"meg", false}, Case{"MEG", false}, Case{"", false}, Case{std::string(24, 'x'), true},
        Case{std::string(25, 'y'), false}, Case{"tab\there", false}, Case{"esc\x1b[2J", false},
        Case{"caf\xc3\xa9", false}, Case{" Jo", false}, Case{"Jo ", false},
        Case{"Jo March", true}}) {
    err.clear();
    EXPECT_EQ(b.book.create(c.name, "pw", err), c.ok) << c.name;
    EXPECT_EQ(err.empty(), c.ok) << c.name << ": " << err;
  }
  EXPECT_FALSE(b.book.create("Beth", "", err)) << "a password is needed";
}

TEST(Accounts, RemovalIgnoresCaseAndIsSaved) {
  Book b;
  std::string err;
  ASSERT_TRUE(b.book.create("Amy", "pw1", err) && b.book.create("Beth", "pw2", err)) << err;
  EXPECT_TRUE(b.book.remove("AMY"));
  // The first removal already took the account, so the second finds none.
  EXPECT_FALSE(b.book.remove("Amy"));
  ASSERT_TRUE(b.book.save(err)) << err;
  AccountBook again = b.reloaded();
  EXPECT_EQ(again.find("Amy"), nullptr);
  EXPECT_TRUE(again.verify("Beth", "pw2"));
}

TEST(Accounts, AFileWithALineThatIsNoAccountIsRefused) {
  // In turn: no TAB at all, a TAB followed by something without the hash prefix, and a hash with
  // an empty name.
  for (const std::string bad : {"Ann plain-password\n", "Ann\tsecret\n", "\t$argon2id$v=19$x\n"}) {
    Book b;
    b.dir.write("accounts.dat", bad);
    AccountBook book;
    std::string err;
    EXPECT_FALSE(book.load(b.path, err)) << bad;
    EXPECT_NE(err.find("line 1"), std::string::npos) << err;
  }
}

}  // namespace
