/*
 * Runs zorv as a child process with one pipe into its standard input and one out of its standard
 * output. The constructor starts it, send types keys, and the waiting calls add what they read to
 * output_, which is never cleared.
 */
#include "game/testing/zorv_process.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#ifndef ZORV_BINARY
#define ZORV_BINARY "zorv"
#endif

ZorvProcess::ZorvProcess(const std::string& dir, const std::vector<std::string>& args) {
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) std::abort();
  std::vector<std::string> argv = {ZORV_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  process_ = std::make_unique<ChildProcess>(
      dir, argv, std::vector<std::pair<int, int>>{{0, in[0]}, {1, out[1]}});
  // The parent gives up the child's ends; while it held out[1] open, reading would not reach end
  // of file after the child ended.
  close(in[0]);
  close(out[1]);
  to_zorv_ = in[1];
  from_zorv_ = out[0];
}

ZorvProcess::~ZorvProcess() {
  // The child goes first, so it does not see its pipes close while still running.
  process_.reset();
  close(to_zorv_);
  close(from_zorv_);
}

void ZorvProcess::send(const std::string& keys) { send_all(to_zorv_, keys); }

bool ZorvProcess::wait_for(const std::string& text, int seconds) {
  return read_until(from_zorv_, output_, text, seconds, output_.size());
}

bool ZorvProcess::answer_ansi() {
  if (!wait_for("\x1b[6n")) return false;
  send("\x1b[24;80R");
  return wait_for("ZORV");
}

void ZorvProcess::signal(int sig) { process_->signal(sig); }

bool ZorvProcess::ended() { return process_->ended(); }

int ZorvProcess::wait_exit(int seconds) {
  // Reading on while it ends: a program blocked on a full pipe would never end.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!process_->ended() && std::chrono::steady_clock::now() < deadline)
    read_for(from_zorv_, output_, 20);
  const int code = process_->wait(0);
  // Picks up output still in the pipe after the exit.
  read_for(from_zorv_, output_, 0);
  return code;
}

int real_today() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t.tm_mday;
}
