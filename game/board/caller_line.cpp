#include "game/board/caller_line.h"

#include <functional>

#include "door/door.h"
#include "game/board/mail.h"
#include "game/core/colour_text.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "game/world/shared_change.h"
#include "game/world/world.h"
#include "records/node_slots.h"
#include "records/record_file.h"
#include "records/text_file.h"

namespace {

// One message of the mail file: lines [first, end) of its text.
struct MessageAt {
  std::size_t first = 0, end = 0;
};

// The waiting line a message holds: false when it is no waiting line (a header, a marked
// sender line and one body line).
bool waiting_line_of(const std::vector<std::string_view>& lines, MessageAt m, WaitingLine& out) {
  if (m.end < m.first + 3 || !is_waiting_line(lines[m.first + 1])) return false;
  std::string_view sender = lines[m.first + 1].substr(1);
  if (sender.ends_with("~=")) sender.remove_suffix(2);
  out = {std::string(lines[m.first]), std::string(sender), std::string(lines[m.first + 2])};
  return true;
}

// Every message of the mail text's lines, in order.
std::vector<MessageAt> messages_of(const std::vector<std::string_view>& lines) {
  std::vector<MessageAt> out;
  MailFile file{lines};
  for (std::size_t i = 0; i < lines.size();) {
    if (lines[i].empty()) {  // a stray empty line between messages
      ++i;
      continue;
    }
    file.next = i;
    const std::size_t end = end_of_message(file);
    out.push_back({i, end});
    i = end;
  }
  return out;
}

// What becomes of one waiting line in a rewrite of the mail file.
enum class Fate { stays, taken, becomes_mail };

// The waiting lines of the mail text `text`.
std::vector<WaitingLine> waiting_lines_in(const std::string& text) {
  const std::vector<std::string_view> lines = line_views(text);
  std::vector<WaitingLine> out;
  WaitingLine line;
  for (const MessageAt m : messages_of(lines))
    if (waiting_line_of(lines, m, line)) out.push_back(line);
  return out;
}

// Reads the waiting lines of the mail file without the lock (the file is only ever
// replaced whole or appended to, so a reader sees a whole file).
std::vector<WaitingLine> waiting_lines_now() {
  std::string text;
  if (read_text(game_path(kMailFile), text) != FileRead::kRead) return {};
  return waiting_lines_in(text);
}

// One change under the game lock: the mail file as it is now, each waiting line given its
// fate, the file rewritten when any changed. The lines taken out are added to `taken`.
ChangeResult rewrite_waiting_lines(const std::string& what,
                                   const std::function<Fate(const WaitingLine&)>& fate,
                                   std::vector<WaitingLine>* taken = nullptr) {
  std::vector<WaitingLine> out;
  const ChangeResult result = change_shared_files(game_dir(), what, [&](std::string& why) {
    out.clear();
    const std::string path = game_path(kMailFile);
    std::string text;
    const FileRead read = read_text(path, text, &why);
    if (read == FileRead::kMissing) return true;
    if (read == FileRead::kFailed) return false;
    const std::vector<std::string_view> lines = line_views(text);
    std::string bytes;
    bool changed = false;
    std::size_t copied = 0;
    WaitingLine line;
    for (const MessageAt m : messages_of(lines)) {
      if (!waiting_line_of(lines, m, line)) continue;
      const Fate f = fate(line);
      if (f == Fate::stays) continue;
      for (; copied < m.first; ++copied) append_dos_line(bytes, lines[copied]);
      copied = m.end;
      changed = true;
      if (f == Fate::taken) out.push_back(line);
      if (f == Fate::becomes_mail) append_dos_lines(bytes, line_as_mail(line));
    }
    if (!changed) return true;
    for (; copied < lines.size(); ++copied) append_dos_line(bytes, lines[copied]);
    return write_file_atomic(path, bytes, &why);
  });
  if (result == ChangeResult::done && taken) *taken = std::move(out);
  return result;
}

// The other callers who are on now, as their slots say.
std::vector<NodeNote> others_on() {
  std::vector<NodeNote> out;
  for (NodeNote& note : nodes_on(game_dir()))
    if (!note.name.empty() && note.name != td.TDUserName) out.push_back(std::move(note));
  return out;
}

bool still_on(const std::string& board_name) {
  for (const NodeNote& note : nodes_on(game_dir()))
    if (note.name == board_name) return true;
  return false;
}

// Lists `on` and asks for one of them: his index, or -1 for none.
int choose_caller(const std::vector<NodeNote>& on) {
  putscol("~&Callers in the game just now:", 2, 0);
  for (std::size_t i = 0; i < on.size(); ++i) {
    const NodeNote& n = on[i];
    putscol("~&  (~!" + std::to_string(i + 1) + "~&) " + n.alias + " ~&on node " +
                std::to_string(n.node) + ", " + n.place,
            1, 0);
  }
  putscol("~=Send a line to which of them (Enter for none)? ->", 2, 0);
  const int chosen = get_int(3);
  return chosen >= 1 && chosen <= static_cast<int>(on.size()) ? chosen - 1 : -1;
}

}  // namespace

std::string waiting_line_message(const std::string& receiver_alias, const std::string& sender_alias,
                                 const std::string& text) {
  return mail_message(receiver_alias,
                      std::string(1, kWaitingLineMark) + sender_alias + "~=", text + "\n");
}

std::string line_as_mail(const WaitingLine& line) {
  return line.address + "\n" + line.sender + "~=\n" +
         "~=Sent to you as a line while you were in the game:\n" + line.text + "\n\n";
}

ChangeResult send_line(const NodeNote& to, const std::string& text, bool& waits) {
  const std::string sender = alias_of(g.cur_user);
  return change_shared_files(game_dir(), "a line to a caller", [&](std::string& why) {
    // Seen on under the lock: his exit turns what waits into mail under it too, after
    // his slot is let go, so a line appended now is either shown or made mail.
    waits = still_on(to.name);
    const std::string message = waits ? waiting_line_message(to.alias, sender, text)
                                      : line_as_mail({mail_address(to.alias), sender, text});
    if (append_text_file(game_path(kMailFile), message)) return true;
    why = "cannot append to " + game_path(kMailFile);
    return false;
  });
}

int line_to_caller() {
  if (!several_at_once()) return 0;
  const std::vector<NodeNote> on = others_on();
  if (on.empty()) {
    putscol("~=Nobody else is in the game just now.", 2, 0);
    TDDelay(2000);
    return 0;
  }
  const int chosen = choose_caller(on);
  if (chosen < 0) return 0;
  const NodeNote& to = on[static_cast<std::size_t>(chosen)];
  putscol("~=Your line for " + to.alias + "~=:", 2, 0);
  putscol("~!>", 1, 0);
  const std::string text = get_text(kCallerLineSize);
  if (text.empty()) {
    putscol("~=Nothing sent.", 1, 0);
    return 0;
  }
  bool waits = false;
  const ChangeResult sent = send_line(to, text, waits);
  if (sent != ChangeResult::done)
    putscol("~=Your line could not be passed on just now: it was not sent.", 1, 0);
  else if (waits)
    putscol("~=Your line is on its way to " + to.alias + "~=.", 1, 0);
  else
    putscol(to.alias + " ~=has just left the game: your line waits in the mail.", 1, 0);
  TDDelay(2000);
  return sent == ChangeResult::done ? 1 : 0;
}

int show_waiting_lines() {
  std::string text;
  if (read_text(game_path(kMailFile), text) != FileRead::kRead) text.clear();
  return show_waiting_lines(text);
}

int show_waiting_lines(const std::string& mail_text) {
  if (!several_at_once()) return 0;
  const std::string address = mail_address(alias_of(g.cur_user));
  bool any = false;
  for (const WaitingLine& line : waiting_lines_in(mail_text)) any = any || line.address == address;
  if (!any) return 0;
  std::vector<WaitingLine> taken;
  if (rewrite_waiting_lines(
          "showing a line from a caller",
          [&](const WaitingLine& line) {
            return mail_address(line.address) == address ? Fate::taken : Fate::stays;
          },
          &taken) != ChangeResult::done)
    return 0;
  // The lock is let go: now the caller may see them.
  for (const WaitingLine& line : taken)
    putscol(line.sender + " ~=calls over to you: ~!" + line.text, 2, 0);
  return static_cast<int>(taken.size());
}

bool deliver_waiting_lines_to_mail(const std::string& alias) {
  if (!several_at_once() || alias.empty()) return true;
  const std::string address = mail_address(alias);
  return rewrite_waiting_lines(
             "keeping a caller's lines in his mail", [&](const WaitingLine& line) {
               return mail_address(line.address) == address ? Fate::becomes_mail : Fate::stays;
             }) == ChangeResult::done;
}

bool deliver_lines_left_by_gone_callers() {
  if (!several_at_once()) return true;
  const auto gone = [](const std::vector<NodeNote>& on, const WaitingLine& line) {
    for (const NodeNote& note : on)
      if (mail_address(note.alias) == mail_address(line.address)) return false;
    return true;
  };
  bool any = false;
  const std::vector<NodeNote> on_before = nodes_on(game_dir());
  for (const WaitingLine& line : waiting_lines_now()) any = any || gone(on_before, line);
  if (!any) return true;
  std::vector<NodeNote> on;
  bool read_on = false;
  return rewrite_waiting_lines("keeping the lines of a node that ended",
                               [&](const WaitingLine& line) {
                                 // Who is on is read under the lock, once for the whole rewrite.
                                 if (!read_on) on = nodes_on(game_dir()), read_on = true;
                                 return gone(on, line) ? Fate::becomes_mail : Fate::stays;
                               }) == ChangeResult::done;
}
