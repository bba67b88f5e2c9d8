#include "game/board/mail.h"

#include <algorithm>
#include <cctype>

#include "door/door.h"
#include "game/board/shared_text.h"
#include "game/core/colour_text.h"
#include "game/core/colours.h"
#include "game/core/fail.h"
#include "game/core/game_files.h"
#include "game/core/line_editor.h"
#include "game/core/pause.h"
#include "game/core/player_chooser.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "game/world/world.h"
#include "records/field.h"
#include "records/kept_lines.h"
#include "records/text_file.h"

namespace {

// A typed message ends after this many lines at the latest, as its prompt says.
constexpr int kMaxTypedLines = 20;
constexpr int kMargin = 75;
constexpr char kNoSender = '`';

// True when mail_address(line) == mail_address(address), without making either.
bool same_address(std::string_view line, const std::string& address) {
  const auto upper = [](char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  };
  return line.size() == address.size() &&
         std::equal(line.begin(), line.end(), address.begin(),
                    [&upper](char a, char b) { return upper(a) == upper(b); });
}

// The lines the caller types, at most kMaxTypedLines; an empty line ends them.
std::string typed_body() {
  putscol("          ~=Enter message here  up to 20 lines enter blank to quit.", 4, 0);
  putscol("  ~!<-------------------------------------------------------------------->", 1, 0);
  TDPuts("\n");
  reset_line_editor();
  std::string body, line;
  int ended_with = -1, lines = 0;
  while (lines < kMaxTypedLines) {
    if (ended_with == -1) putscol("~!->", 0, 0);
    set_colour(kWhite);
    // The last line takes nothing past its end: a carried word would have no line to
    // go to, and the keys after it would reach the menu.
    ended_with = lines + 1 < kMaxTypedLines ? get_ln(kMargin, line) : get_last_ln(kMargin, line);
    if (line == "\n") {
      // Enter on an empty line ends the message; a line left empty by a carried word
      // is no line at all (an empty line would end the message in the file).
      if (ended_with == -1) break;
      continue;
    }
    body += line;
    ++lines;
  }
  reset_line_editor();
  return body;
}

void show_message(const MailFile& file, std::size_t first, std::size_t end) {
  const std::vector<std::string_view>& lines = file.lines;
  std::size_t i = first + 1;
  if (i < end && !lines[i].empty()) {
    if (is_waiting_line(lines[i])) {  // one that went to the mail when its receiver left
      putscol("~=This line was sent to you in the game by ", 2, 0);
      putscol(std::string(lines[i].substr(1)) + "\n", 0, 0);
    } else if (lines[i][0] != kNoSender) {
      putscol("~=This message was sent by ", 2, 0);
      putscol(std::string(lines[i]) + "\n", 0, 0);
    }
    ++i;
  }
  for (; i < end && !lines[i].empty(); ++i) putscol(std::string(lines[i]) + "\n", 0, 0);
  press_any_key(2);
}

// The mail file's text; a missing file is created empty (false: there is nothing to read).
// A file that is there but cannot be read ends the call: it is never taken for no mail.
bool mail_text(std::string& text) {
  const std::string path = game_path(kMailFile), not_found = "\n" + path + " not found";
  std::string err;
  if (read_game_text(path, text, not_found)) return true;
  if (!write_text_file(path, "", &err)) fatal_file_error(not_found, err);
  return false;
}

// The purge could not be done: the mail stays as it was, for the next visit.
int purge_failed(const std::string& path, const std::string& why) {
  TDPrintf("\nYour read mail stays in %s: it cannot be rewritten.", path.c_str());
  sysop_error(why);
  return 0;
}

// Keeps the text of the reader's `shown`th message for the purge (once: a second reading
// of the mail shows the same first messages again).
void note_shown(const MailFile& file, std::size_t end, int shown) {
  if (static_cast<std::size_t>(shown) > g.mail_shown_texts.size())
    g.mail_shown_texts.push_back(message_text(file, end));
}

bool is_waiting_line_at(const MailFile& file, std::size_t end) {
  return file.next + 1 < end && is_waiting_line(file.lines[file.next + 1]);
}

}  // namespace

bool is_waiting_line(std::string_view sender_line) {
  return !sender_line.empty() && sender_line[0] == kWaitingLineMark;
}

std::string mail_address(const std::string& alias) {
  std::string out = alias;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string mail_message(const std::string& receiver_alias, const std::string& sender_line,
                         const std::string& body) {
  return mail_address(receiver_alias) + "\n" + sender_line + "\n" + body + "\n";
}

bool try_append_mail(const std::string& message_lines) {
  return append_shared_text(game_path(kMailFile), message_lines, "sending a message") ==
         ChangeResult::done;
}

bool append_mail(const std::string& message_lines) {
  const ChangeResult sent =
      append_shared_text(game_path(kMailFile), message_lines, "sending a message");
  if (sent == ChangeResult::done) return true;
  if (sent == ChangeResult::busy) {
    keep_notice_for_exit(message_lines);
    putscol("~=The mail is busy just now: your message goes out when you leave.", 1, 0);
    return false;
  }
  fatal_file_error("\nFile not found", "cannot append to " + game_path(kMailFile));
}

void keep_notice_for_exit(const std::string& message_lines) {
  g.kept_notices.push_back(message_lines);
}

int retry_kept_notices() {
  int logged = 0;
  for (const std::string& notice : g.kept_notices) {
    if (try_append_mail(notice)) continue;
    std::string text = notice;
    while (text.ends_with('\n')) text.pop_back();
    sysop_error("cannot append this notice to " + game_path(kMailFile) +
                " at the exit either; it said:\n" + text);
    ++logged;
  }
  g.kept_notices.clear();
  return logged;
}

int write_mes() {
  const int account = choose_player("\n\nEnter number of the player you want to send a message to ",
                                    " is this right y/n ->");
  if (account >= 0) send_message(0, account);
  return 0;
}

int send_message(long code, int account) {
  const std::string receiver = alias_of(account);
  const std::string sender = alias_of(g.cur_user) + "~=";
  TDPuts("\n");
  if (code != 0) {
    append_mail(mail_message(receiver, sender,
                             sender + " Sent you " + std::to_string(code) +
                                 " gold pieces. They were deposited to your account.\n"));
    return 1;
  }
  if (!append_mail(mail_message(receiver, sender, typed_body()))) return 1;
  putscol("~=Message sent to ", 1, 0);
  putscol(mail_address(receiver), 0, 0);
  TDDelay(3000);
  return 1;
}

std::string message_text(const MailFile& file, std::size_t end) {
  std::string text;
  for (std::size_t i = file.next; i < end; ++i) {
    text += file.lines[i];
    text += '\n';
  }
  return text;
}

int count_mail_to(std::string_view text, const std::string& address) {
  const std::vector<std::string_view> lines = line_views(text);
  MailFile file{lines};
  int count = 0;
  while (contloop(file, address)) {
    const std::size_t end = end_of_message(file);
    if (!is_waiting_line_at(file, end)) ++count;
    file.next = end;
  }
  return count;
}

std::size_t end_of_message(const MailFile& file) {
  std::size_t i = file.next + 1;
  while (i < file.lines.size() && !file.lines[i].empty()) ++i;
  return i < file.lines.size() ? i + 1 : i;
}

int contloop(MailFile& file, const std::string& address) {
  const std::vector<std::string_view>& lines = file.lines;
  std::size_t i = file.next;
  while (i < lines.size()) {
    if (lines[i].empty()) {  // a stray empty line between messages
      ++i;
      continue;
    }
    file.next = i;
    if (same_address(lines[i], address)) return 1;
    i = end_of_message(file);
  }
  file.next = i;
  return 0;
}

int read_message() {
  std::string text;
  if (!mail_text(text)) return 0;
  TDClrScr();
  MailFile file{line_views(text)};
  const std::string address = mail_address(alias_of(g.cur_user));
  int shown = 0;
  const bool at_once = several_at_once();
  while (contloop(file, address)) {
    const std::size_t first = file.next, end = end_of_message(file);
    if (at_once && is_waiting_line_at(file, end)) {  // the prompt shows it
      file.next = end;
      continue;
    }
    ++shown;
    g.mail_shown = std::max(g.mail_shown, shown);
    if (at_once) note_shown(file, end, shown);
    show_message(file, first, end);
    file.next = end;
  }
  if (at_once) g.mail_known = shown;
  return shown > 0 ? 1 : 0;
}

bool purge_shown_mail(std::string& why) {
  if (g.mail_shown_texts.empty()) return true;
  const std::string path = game_path(kMailFile);
  std::string bytes;
  const FileRead read = read_file(path, bytes, &why);
  if (read == FileRead::kMissing) return true;
  if (read == FileRead::kFailed) return false;
  KeptLines kept(std::move(bytes));
  MailFile file{kept.lines()};
  const std::string address = mail_address(alias_of(g.cur_user));
  std::size_t matched = 0, copied = 0;  // lines before `copied` are kept or removed
  while (matched < g.mail_shown_texts.size() && contloop(file, address)) {
    const std::size_t end = end_of_message(file);
    // His messages keep their order in the file, so the shown ones come in the order
    // they were shown, some perhaps gone; one that is none of those still to come is
    // newer and stays.
    const auto shown = std::find(g.mail_shown_texts.begin() + static_cast<long>(matched),
                                 g.mail_shown_texts.end(), message_text(file, end));
    if (shown != g.mail_shown_texts.end()) {
      for (; copied < file.next; ++copied) kept.keep(file.lines[copied]);
      copied = end;
      matched = static_cast<std::size_t>(shown - g.mail_shown_texts.begin()) + 1;
    }
    file.next = end;
  }
  if (copied == 0) return true;  // none of them is there any more
  for (; copied < file.lines.size(); ++copied) kept.keep(file.lines[copied]);
  return write_file_atomic(path, kept.dos_text(), &why);
}

int kill_message() {
  const std::string path = game_path(kMailFile);
  std::string err;
  if (several_at_once()) {
    if (g.mail_shown_texts.empty()) return 1;
    if (change_shared_files(game_dir(), "the purge of read mail", purge_shown_mail, &err) !=
        ChangeResult::done)
      return purge_failed(path, err);
    g.mail_shown_texts.clear();
    g.mail_shown = 0;
    return 1;
  }
  if (g.mail_shown <= 0) return 1;
  // Inside the exit handler: a failure is reported and the exit goes on.
  std::string bytes;
  const FileRead read = read_file(path, bytes, &err);
  if (read == FileRead::kMissing) return 1;
  if (read == FileRead::kFailed) return purge_failed(path, err);
  // The mail kept is made DOS text again in the buffer it was read into.
  KeptLines kept(std::move(bytes));
  MailFile file{kept.lines()};
  const std::string address = mail_address(alias_of(g.cur_user));
  int removed = 0;
  std::size_t copied = 0;  // lines before this index are kept or removed
  while (removed < g.mail_shown && contloop(file, address)) {
    for (; copied < file.next; ++copied) kept.keep(file.lines[copied]);
    copied = file.next = end_of_message(file);
    ++removed;
  }
  if (removed == 0) return 1;
  for (; copied < file.lines.size(); ++copied) kept.keep(file.lines[copied]);
  if (!write_file_atomic(path, kept.dos_text(), &err)) return purge_failed(path, err);
  g.mail_shown = 0;
  return 1;
}
