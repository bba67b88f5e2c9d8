// Mail between players, and the game's notices, in one shared DOS text file zorvmess.txt.
//
// A message is a header line (the receiver's alias in upper case), a sender line (the
// sender's alias and "~=", or a lone grave accent for a notice with no sender shown), body
// lines that are never empty, and an empty end line. A header is a header only at the
// start of a message (the file's first line, or the line after an end line), so a body line
// that happens to spell an alias is never taken for one.
//
// New messages are appended whole, in one write, at the end of the file; the purge at the
// exit is the only rewrite, and it is atomic. With several callers at once each append and
// each rewrite is one change under the game lock (game/board/shared_text.h), and the purge
// takes out the very messages the reader showed, found by their text in the file as it is
// then: what other nodes appended or took out meanwhile is left as they left it.
//
// A line one caller sends another who is on (game/board/caller_line.h) waits in this file
// too, as a message whose sender line starts with kWaitingLineMark: the receiver's node
// shows it at his next prompt and takes it out; one still there when he goes becomes
// plain mail. The reader leaves waiting lines to the prompt.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The mail file's name in the game directory.
inline constexpr const char* kMailFile = "zorvmess.txt";

// The first byte of a waiting line's sender line. No alias holds a control byte (get_text
// drops them), so no message from a caller starts this way.
inline constexpr char kWaitingLineMark = '\x01';

// True when `sender_line` is a waiting line's.
bool is_waiting_line(std::string_view sender_line);

// The header of a message for `alias`: the alias (colour codes included) in upper case.
std::string mail_address(const std::string& alias);

// A whole message: the header for `receiver_alias`, `sender_line`, the body (lines each
// ending with "\n", none empty) and the end line.
std::string mail_message(const std::string& receiver_alias, const std::string& sender_line,
                         const std::string& body);

// Opens the mail file for appending (creating it), writes `message_lines` (a whole message,
// end line included) in one write and closes it. Every message and notice goes through
// here. False when the file cannot be written, or with several callers at once when the
// game lock was not had in time (nothing is shown: the caller reports it).
bool try_append_mail(const std::string& message_lines);

// try_append_mail, and when the file cannot be written: "\nFile not found" and exit code 1.
// With several callers at once a message that waited too long for the game lock is kept
// for the exit to send (keep_notice_for_exit), and the caller is told so: false then.
bool append_mail(const std::string& message_lines);

// Keeps a notice (a whole message) whose append failed, so that the exit tries it again.
void keep_notice_for_exit(const std::string& message_lines);

// At the exit: appends each kept notice. One that still cannot be written goes whole to
// the board's log on standard error, so that what the victim lost is written down where
// the sysop can find it. Returns how many went to the log.
int retry_kept_notices();

// Main menu S: chooses a player and lets the caller type him a message.
int write_mes();

// Appends one message from the caller to player `account`: the gold notice for `code`
// gold pieces, or (code 0) a message the caller types, at most 20 lines. Returns 1.
int send_message(long code, int account);

// Shows the caller's messages. Returns 1 when at least one was found, else 0. Notes how
// many were shown, so that the purge removes those and no others.
int read_message();

// The mail file's lines being read (views into its text, which outlives them: see
// line_views), and the line where the next message starts.
struct MailFile {
  std::vector<std::string_view> lines;
  std::size_t next = 0;
};

// The lines of the message that starts at `file.next`, up to `end` (end_of_message), each
// with "\n": the message as the purge finds it again.
std::string message_text(const MailFile& file, std::size_t end);

// How many messages to `address` (mail_address) the mail text `text` holds, waiting lines
// left out.
int count_mail_to(std::string_view text, const std::string& address);

// Moves `file.next` (a message start) to the start of the next message whose header
// equals `address` without regard to case. Returns 1 when found, 0 at the end of the file.
int contloop(MailFile& file, const std::string& address);

// The line after the end line of the message that starts at `file.next` (or the end of
// the file): the next message's start.
std::size_t end_of_message(const MailFile& file);

// Removes from the mail file the caller's messages that the reader has shown (a message
// that came later stays). The file is rewritten atomically; when that fails it stays as it
// was, the caller is told, and 0 returns (the exit goes on). 1 otherwise. With several
// callers at once it is one change under the game lock (purge_shown_mail).
int kill_message();

// The purge as one change of the shared files, for a caller that holds the game lock:
// reads the mail file as it is now and takes out, in the order the reader showed them, the
// caller's messages whose text is one he was shown (g.mail_shown_texts); a message to him
// that came later, and everyone else's, stay. False with `why` when the file could not be
// read or rewritten (it is then as it was).
bool purge_shown_mail(std::string& why);
