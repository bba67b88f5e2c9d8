#include "game/board/new_mail.h"

#include "game/board/mail.h"
#include "game/core/colour_text.h"
#include "game/core/state.h"
#include "game/world/world.h"
#include "records/record_file.h"
#include "records/text_file.h"

bool announce_new_mail() {
  std::string text;
  // No lock: the mail file is only appended to or replaced whole. A file that cannot be
  // read now is looked at again at the next prompt.
  const FileRead read = read_text(game_path(kMailFile), text);
  if (read == FileRead::kFailed) return false;
  if (read == FileRead::kMissing) text.clear();
  return announce_new_mail(text);
}

bool announce_new_mail(const std::string& mail_text) {
  if (!several_at_once()) return false;
  const int count = count_mail_to(mail_text, mail_address(alias_of(g.cur_user)));
  const bool arrived = g.mail_known >= 0 && count > g.mail_known;
  g.mail_known = count;
  if (arrived) putscol("~!You have new mail", 2, 0);
  return arrived;
}
