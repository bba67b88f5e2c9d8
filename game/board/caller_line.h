// A line from one caller to another who is in the game at the same time (several callers
// at once only).
//
// The line waits in the mail file as a message of its own kind (game/board/mail.h,
// kWaitingLineMark): the sender's node appends it under the game lock after it has seen,
// under the same lock, that the receiver still holds a node slot; when he does not, the
// line goes to his mail at once. The receiver's node takes his waiting lines out of the
// file under the lock and then shows them at his next prompt, so each is shown once.
// Lines still waiting when he leaves become plain mail: his own exit turns them into mail,
// and so does the next node that starts for the lines of a node that was killed.
#pragma once

#include <string>
#include <vector>

#include "game/world/shared_change.h"
#include "records/node_slots.h"

// The longest line a caller may send: what get_text takes for it.
inline constexpr int kCallerLineSize = 70;

// A waiting line: the receiver's mail address, the sender's alias, the line.
struct WaitingLine {
  std::string address;
  std::string sender;
  std::string text;
  bool operator==(const WaitingLine&) const = default;
};

// The waiting line for the mail file, and the plain message it becomes when its receiver
// has left the game before it was shown.
std::string waiting_line_message(const std::string& receiver_alias, const std::string& sender_alias,
                                 const std::string& text);
std::string line_as_mail(const WaitingLine& line);

// The village's key: lists the other callers who are on now, lets the caller choose one
// and type a line for him, and sends it. Nothing at all with one caller at a time.
int line_to_caller();

// Sends `text` from the caller to the caller `to` (one of nodes_on): one change under the
// game lock that looks again whether he is on and appends the line to wait for him, or
// (`waits` false) the plain message it becomes when he has gone meanwhile.
ChangeResult send_line(const NodeNote& to, const std::string& text, bool& waits);

// At the caller's prompt: takes his waiting lines out of the mail file (one change under
// the game lock) and shows each with its sender's alias. What it shows is no longer in the
// file; when the change is not made nothing is shown, and the next prompt tries again.
// Returns how many it showed (the menu's prompt is then above them: the caller draws it
// again).
int show_waiting_lines();
// The same, looking for his lines in `mail_text`, the mail file as the prompt read it (the
// change itself reads the file again under the lock).
int show_waiting_lines(const std::string& mail_text);

// At the exit, once the node's slot is let go (so no line can be sent to him that this
// does not see): the lines still waiting for `alias` (the caller's, as his slot named him)
// become plain mail, under the game lock. False when that change was not made (the lines
// then wait for the next start-up).
bool deliver_waiting_lines_to_mail(const std::string& alias);

// At the start-up of a node: lines that wait for a caller who holds no slot (his node was
// killed before it could turn them into mail) become plain mail, under the game lock.
// Reads the mail file without the lock first and takes the lock only when there are such
// lines. False when that change was not made.
bool deliver_lines_left_by_gone_callers();
