// "You have new mail" while several callers play at once: a message another node sent the
// caller is announced at his next prompt.
#pragma once

#include <string>

// At the caller's prompt: counts his messages in the mail file (waiting lines left out)
// and tells him "You have new mail" when there are more than when he last looked. The
// first count of a visit is taken as looked at, and so is what the mail reader showed
// (g.mail_known), so each arrival is announced once. True when it was announced.
bool announce_new_mail();
// The same on `mail_text`, the mail file as the prompt read it (empty when there is none).
bool announce_new_mail(const std::string& mail_text);
