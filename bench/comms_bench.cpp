// The mail purge and the news roll-over on large files, run in-process on a real disk.
//
//   PurgeReadMail      kill_message: the caller's three read messages taken out of a mail
//                      file of about 1 MB (read, parse, rewrite to a temporary file, fsync,
//                      rename); argument: the file's size in KB
//   FindMail           what the mail reader does before it shows anything: read the file
//                      and find the caller's three messages in it
//   NewsRollOver       reset_news: today's news copied to zorvold.txt and started anew
//                      (two atomic rewrites); argument: the news file's size in KB
//   PurgeReadMailAtOnce
//                      the same purge with several callers at once: under the game lock,
//                      the shown messages found by their text
//   PromptCheck        what each menu prompt adds with several callers at once: the mail
//                      file read for waiting lines and for new mail, nothing found;
//                      argument: the file's size in KB
//   PurgeReference, RollOverReference
//                      the same files written with the same bytes the same safe way
//                      (write_file_atomic), with nothing read or made: the floor that the
//                      purge and the roll-over are measured against
// Each iteration starts from the same file, written while the timer is paused.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "door/state.h"
#include "game/board/mail.h"
#include "game/board/news.h"
#include "game/core/state.h"
#include "game/world/menu_return.h"
#include "records/field.h"
#include "records/record_file.h"
#include "records/record_samples.h"
#include "records/text_file.h"

namespace {

// A game directory of its own, with the caller Ann (player 0) and Bob.
struct GameDirectory {
  GameDirectory() {
    char tmpl[] = "/tmp/zorv_comms_bench_XXXXXX";
    path = std::string(mkdtemp(tmpl)) + "/";
    reset_program_state();
    copy_field(g.conf.zorv_path, path);
    g.user = {sample_player("Ann Smith", "~!Ann", 0), sample_player("Bob Jones", "~!Bob", 1)};
    g.user_cnt = 2;
    g.cur_user = 0;
    g.now_date = 8;
  }
  ~GameDirectory() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string path;
};

std::string message(const std::string& header, const std::string& body) {
  return header + "\n~^Cy~=\n" + body + "\n";
}

// About `kb` KB of mail for Bob, with three messages for Ann spread through it.
std::string mail_of(long kb) {
  const size_t size = static_cast<size_t>(kb) * 1024;
  std::string bob_lines;
  for (int k = 0; k < 8; ++k) bob_lines += std::string(70, 'm') + "\n";
  const size_t per_message = message("~!BOB", bob_lines).size();
  const size_t count = size / per_message, every = count / 3 + 1;
  std::string mail;
  for (size_t i = 0; i < count; ++i) {
    if (i % every == every / 2) mail += message("~!ANN", "for ann\n");
    mail += message("~!BOB", bob_lines);
  }
  return to_dos_text(mail);
}

void PurgeReadMail(benchmark::State& state) {
  GameDirectory dir;
  const std::string mail = mail_of(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    write_file_atomic(dir.path + kMailFile, mail);
    g.mail_shown = 3;
    state.ResumeTiming();
    if (kill_message() != 1) state.SkipWithError("purge failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mail.size()));
}

// Several callers at once, the caller Ann on her node: the three messages of mail_of as
// her reader would have noted them.
void play_at_once() {
  td.players_at_once = 8;
  td.TDUserName = "Ann Smith";
  g.mail_known = 3;
}

void PurgeReadMailAtOnce(benchmark::State& state) {
  GameDirectory dir;
  play_at_once();
  const std::string mail = mail_of(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    write_file_atomic(dir.path + kMailFile, mail);
    g.mail_shown_texts.assign(3, message("~!ANN", "for ann\n"));
    state.ResumeTiming();
    if (kill_message() != 1 || !g.mail_shown_texts.empty()) state.SkipWithError("purge failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mail.size()));
}

void PromptCheck(benchmark::State& state) {
  GameDirectory dir;
  play_at_once();
  const std::string mail = mail_of(state.range(0));
  write_file_atomic(dir.path + kMailFile, mail);
  for (auto _ : state) at_menu_prompt();
  if (g.mail_known != 3) state.SkipWithError("not three messages");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mail.size()));
}

// The bytes of the file at `path`.
std::string bytes_of(const std::string& path) {
  std::string bytes;
  if (read_file(path, bytes) != FileRead::kRead) std::abort();
  return bytes;
}

void PurgeReference(benchmark::State& state) {
  GameDirectory dir;
  const std::string mail = mail_of(state.range(0)), path = dir.path + kMailFile;
  write_file_atomic(path, mail);
  g.mail_shown = 3;
  if (kill_message() != 1) std::abort();
  const std::string kept = bytes_of(path);
  for (auto _ : state) {
    state.PauseTiming();
    write_file_atomic(path, mail);
    state.ResumeTiming();
    if (!write_file_atomic(path, kept)) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mail.size()));
}

void FindMail(benchmark::State& state) {
  GameDirectory dir;
  const std::string mail = mail_of(state.range(0));
  write_file_atomic(dir.path + kMailFile, mail);
  for (auto _ : state) {
    std::string text;
    read_text_file(dir.path + kMailFile, text);
    MailFile file{line_views(text)};
    int found = 0;
    for (; contloop(file, "~!ANN"); file.next = end_of_message(file)) ++found;
    if (found != 3) state.SkipWithError("not three messages");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mail.size()));
}

// Today's news of about `kb` KB, begun on the 7th.
std::string news_of(long kb) {
  std::string news = "7\n";
  while (news.size() < static_cast<size_t>(kb) * 1024)
    news += "~!Bob ~&was killed by a monster of the hills\n";
  return to_dos_text(news);
}

void NewsRollOver(benchmark::State& state) {
  GameDirectory dir;
  const std::string news = news_of(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    write_file_atomic(dir.path + kNewsFile, news);
    state.ResumeTiming();
    if (open_news() != 1) state.SkipWithError("no roll-over");
    reset_news();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * news.size()));
}

void RollOverReference(benchmark::State& state) {
  GameDirectory dir;
  const std::string news = news_of(state.range(0)), path = dir.path + kNewsFile,
                    old_path = dir.path + kOldNewsFile;
  write_file_atomic(path, news);
  if (open_news() != 1) std::abort();
  reset_news();
  const std::string old = bytes_of(old_path), today = bytes_of(path);
  for (auto _ : state) {
    state.PauseTiming();
    write_file_atomic(path, news);
    state.ResumeTiming();
    if (!write_file_atomic(old_path, old) || !write_file_atomic(path, today))
      state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * news.size()));
}

}  // namespace

BENCHMARK(PurgeReadMail)->Arg(1024)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(PurgeReadMailAtOnce)->Arg(1024)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(PromptCheck)->Arg(1024)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(PurgeReference)->Arg(1024)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(FindMail)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(NewsRollOver)->Arg(1024)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(RollOverReference)->Arg(1024)->Arg(4)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
