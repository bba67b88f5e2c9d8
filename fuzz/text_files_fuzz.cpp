// The DOS text files and the game's readers of them: mail, news, the talk wall and the
// instructions, with long lines, no line ends, lone CRs and Ctrl-Z anywhere.
//
// The first byte chooses the reader; the second says how many of the following bytes are
// the caller's keys (what he answers at the pauses and questions); the rest is the file.
//
// Checks beyond "no crash": the text of a DOS file has no Ctrl-Z, its lines no line end
// (and no CR before one); its lines written back as a DOS file and read again are the
// same lines; the local mirror of what
// the caller was sent keeps the cursor on the screen; the mail purge removes exactly the
// caller's messages that were shown, so another reading finds none, and every other
// player's messages stay; the talk wall loses at most its oldest line.
#include <cstdint>
#include <string>
#include <vector>

#include "door/input.h"
#include "fuzz/fuzz_support.h"
#include "game/board/mail.h"
#include "game/board/news.h"
#include "game/board/talk_wall.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "records/record_samples.h"
#include "records/text_file.h"

namespace {

WorkDir dir;
DoorRig rig;

void dos_text_round_trip(std::string_view bytes) {
  const std::string text = from_dos_text(bytes);
  FUZZ_CHECK(text.find('\x1a') == std::string::npos);
  const std::vector<std::string> lines = split_lines(text);
  std::string joined;
  for (const std::string& l : lines) {
    FUZZ_CHECK(l.find('\n') == std::string::npos && !l.ends_with('\r'));
    joined += l + "\n";
  }
  FUZZ_CHECK(split_lines(from_dos_text(to_dos_text(joined))) == lines);
  FUZZ_CHECK(write_text_file(dir.path() + "round.txt", joined));
  std::string back;
  FUZZ_CHECK(read_text_file(dir.path() + "round.txt", back) && back == joined);
}

std::string file_text(const char* name) {
  std::string text;
  read_text_file(dir.path() + name, text);
  return text;
}

// How many messages in the mail file are addressed to `alias`.
int messages_for(const std::string& alias) {
  const std::string text = file_text(kMailFile);
  MailFile file{line_views(text)};
  const std::string address = mail_address(alias);
  int n = 0;
  for (; contloop(file, address); ++n) ++file.next;
  return n;
}

void mail(std::string_view bytes) {
  dir.write(kMailFile, bytes);
  const int others = messages_for("Bob");
  read_message();
  const int shown = g.mail_shown;
  kill_message();
  FUZZ_CHECK(messages_for("Bob") == others);
  if (shown > 0) FUZZ_CHECK(messages_for("Ann") == 0);
}

void talk_wall(std::string_view bytes) {
  dir.write(kTalkFile, bytes);
  const std::vector<std::string> before = split_lines(file_text(kTalkFile));
  read_talk();
  const std::vector<std::string> after = split_lines(file_text(kTalkFile));
  const size_t drop = before.size() > 26 ? 1 : 0;
  for (size_t i = 0; i + 1 + drop < before.size(); ++i) FUZZ_CHECK(after.at(i) == before[i + drop]);
}

void players() {
  g.conf = sample_config(dir.path());
  g.user = {sample_player("Ann Smith", "Ann", 0), sample_player("Bob Jones", "Bob", 1)};
  g.user_cnt = 2;
  g.cur_user = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in = input_of(data, size);
  const unsigned choice = take_byte(in);
  const size_t key_count = std::min<size_t>(take_byte(in) % 32, in.size());
  const std::string_view keys = in.substr(0, key_count);
  in.remove_prefix(key_count);

  dos_text_round_trip(in);

  reset_program_state();
  rig.reset();
  rig.remote();
  td.TDAnsiColor = choice & 0x80 ? 1 : 0;
  rig.caller.push(std::string(keys));
  rig.caller.hang_up_when_done();
  players();
  try {
    switch (choice % 5) {
      case 0: mail(in); break;
      case 1:
        dir.write(kNewsFile, in);
        read_news(kNewsFile);
        break;
      case 2:
        dir.write(kOldNewsFile, in);
        read_news(kOldNewsFile);
        break;
      case 3: talk_wall(in); break;
      default:
        dir.write("zorvint.txt", in);
        TDDisplayFile(find_screen("zorvint.txt").c_str());
        break;
    }
  } catch (const ProgramEnded&) {
    // The caller hung up at a pause: the visit ends, as it would for him.
  }
  FUZZ_CHECK(cursor_on_screen());
  return 0;
}
