// build_data: turns the text sources under data/ into the files of a game directory.
//
//   build_data story    SOURCE OUT       a story set (item_NN.dat, 49 gameitem records)
//   build_data monsters LEVEL SOURCE OUT one level's monsters (level_NN.dat, 12 records)
//   build_data ball     SOURCE OUT       a king's ball text (kingb_NN.txt)
//   build_data text     SOURCE OUT       a DOS text file (the instructions, zorvint.txt)
//   build_data config   SOURCE OUT GAMEDIR  zorv.cfg with its paths in GAMEDIR
//
// Every command refuses a source that does not fit the record or the screen (see
// data_sources.h), prints why on the standard error and exits with 1; OUT is then left
// as it was. Files are written whole through a temporary file.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/tools/data_sources.h"
#include "records/record_file.h"

namespace {

int usage() {
  std::fputs(
      "usage: build_data story SOURCE OUT\n"
      "       build_data monsters LEVEL SOURCE OUT\n"
      "       build_data ball SOURCE OUT\n"
      "       build_data text SOURCE OUT\n"
      "       build_data config SOURCE OUT GAMEDIR\n",
      stderr);
  return 2;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "build_data: %s\n", message.c_str());
  return 1;
}

bool read_source(const std::string& path, std::string& text) { return read_whole_file(path, text); }

int write_out(const std::string& path, std::string_view bytes) {
  std::string err;
  if (!write_file_atomic(path, bytes, &err)) return fail("cannot write " + path + ": " + err);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace data_sources;
  if (argc < 2) return usage();
  std::string cmd = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  std::string text, err;

  if (cmd == "story" && args.size() == 2) {
    if (!read_source(args[0], text)) return fail("cannot read " + args[0]);
    std::vector<gameitem> records;
    if (!parse_story_set(text, args[0], records, err)) return fail(err);
    return write_out(args[1], encode_records(records.data(), records.size()));
  }
  if (cmd == "monsters" && args.size() == 3) {
    int level = std::atoi(args[0].c_str());
    if (level < 1 || level > 12) return fail("the level is 1 to 12, not " + args[0]);
    if (!read_source(args[1], text)) return fail("cannot read " + args[1]);
    std::vector<monster> records;
    if (!parse_monsters(text, args[1], level, records, err)) return fail(err);
    return write_out(args[2], encode_records(records.data(), records.size()));
  }
  if ((cmd == "ball" || cmd == "text") && args.size() == 2) {
    if (!read_source(args[0], text)) return fail("cannot read " + args[0]);
    std::string out;
    bool ok = cmd == "ball" ? build_ball_text(text, args[0], out, err)
                            : build_dos_text(text, args[0], out, err);
    if (!ok) return fail(err);
    return write_out(args[1], out);
  }
  if (cmd == "config" && args.size() == 3) {
    if (!read_source(args[0], text)) return fail("cannot read " + args[0]);
    std::string dir = args[2];
    if (!dir.empty()) {
      std::error_code ec;
      dir = std::filesystem::absolute(dir, ec).lexically_normal().string();
      if (dir.back() != '/') dir += '/';
    }
    config cfg;
    std::vector<std::string> notes;
    if (!parse_config(text, args[0], dir, cfg, notes, err)) return fail(err);
    for (const std::string& n : notes) std::printf("build_data: %s\n", n.c_str());
    return write_out(args[1], encode_records(&cfg, 1));
  }
  return usage();
}
