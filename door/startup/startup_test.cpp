/*
 * Runs the door's start-up on a written door file, drop file and command line, then checks td, the
 * exit code, the standard streams and what the caller was sent. start() goes through the whole of
 * TDInitialize and gives nullopt when start-up returned, or the exit code when it ended the
 * program; run() does the same for a single step. Typed input has to be set before either call,
 * since the logon reads it while start-up is running. The later tests put the caller on the
 * capturing connection and try the ANSI detection alone, with its waits measured on the fixture's
 * fake clock.
 */
#include "door/startup/startup.h"

#include <gtest/gtest.h>

#include "door/startup/door_config.h"
#include "door/startup/drop_reader.h"
#include "door/testing/startup_fixture.h"

namespace {

class StartupTest : public StartupFixture {};

const std::string kPrompt = "\376 Please enter your name: ";

TEST_F(StartupTest, LocalLogonInLowerCaseAsksAgainOnAnEmptyLine) {
  std::string cfg = dir.write("zorv.cfg", door_config("GAP", dir.path()));
  // Two empty lines, one ended by LF and one by CR LF, and then the name. The CR must not count as
  // a name, so the prompt appears three times.
  type_on_stdin("\n\r\nSir Bob of Ash\n");
  EXPECT_EQ(start({cfg, "local"}), std::nullopt);
  EXPECT_EQ(out, "\376 Local Logon\n" + kPrompt + kPrompt + kPrompt);
  EXPECT_EQ(td.TDUserName, "Sir Bob of Ash");
  EXPECT_EQ(td.TDAlias, "Sir Bob of Ash");
  EXPECT_EQ(td.TDUserFirstName, "Sir");
  // The local logon leaves the speed at 0, which is what remote_mode() takes for local mode.
  EXPECT_EQ(td.TDBaudRate, 0);
  EXPECT_EQ(td.TDMinutesLeft, 60);
  EXPECT_EQ(td.TDBBSName, "The Old Mill BBS");
  EXPECT_EQ(td.TDSysopName, "Sam Sysop");
  EXPECT_TRUE(caller.sent.empty());
}

TEST_F(StartupTest, LocalLogonReadsTheNameFromTheLocalKeyboard) {
  std::string cfg = dir.write("zorv.cfg", door_config("GAP", dir.path()));
  // An empty Enter asks again; then the backspace takes back the x, so that A, n, x, backspace, n
  // gives "Ann".
  local.push_text("\rAnx\bn\r");
  CommandLine line({cfg, "LoCaL"});
  set_command_line(line.argc(), line.argv());
  testing::internal::CaptureStdout();
  // Only ReadConfigFile is run, because the complete start-up leaves row 1 blank and the prompts
  // could no longer be read from the screen.
  EXPECT_EQ(run(ReadConfigFile), std::nullopt);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(td.TDUserName, "Ann");
  EXPECT_EQ(ui.screen.row_text(1).substr(0, 14), "\376 Local Logon ");
  EXPECT_EQ(ui.screen.row_text(2).substr(0, kPrompt.size() + 1), kPrompt + " ");
  // The blank after the name is part of the comparison, so a character left over from the editing
  // would show. Row 2 holds the first prompt with its empty answer.
  EXPECT_EQ(ui.screen.row_text(3).substr(0, kPrompt.size() + 4), kPrompt + "Ann ");
  EXPECT_EQ(ui.screen.cursor_row, 4);
}

TEST_F(StartupTest, LocalLogonWithoutAnyInputEndsStartUp) {
  std::string cfg = dir.write("zorv.cfg", door_config("GAP", dir.path()));
  // The first prompt gets the empty line and the second meets the end of the input. That ends
  // start-up with exit code 1 instead of asking for ever.
  type_on_stdin("\n");
  EXPECT_EQ(start({cfg, "LOCAL"}), 1);
  EXPECT_EQ(out, "\376 Local Logon\n" + kPrompt + kPrompt);
  EXPECT_EQ(err, "\n");
}

TEST_F(StartupTest, StartUpNotesTheTimeAndTheExitRoutineBlanksTheScreen) {
  std::string cfg = dir.write("zorv.cfg", door_config("GAP", dir.path()));
  type_on_stdin("Ann\n");
  // Moves the clock off its start value, so that a timeon_ms of 5000 can only come from start-up
  // and not from the 0 the fixture put there.
  clock.advance_ms(5000);
  ASSERT_EQ(start({cfg, "LOCAL"}), std::nullopt);
  std::tm now = clock.local_time();
  EXPECT_EQ(td.timeonh * 3600 + td.timeonm * 60 + td.timeons,
            now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec);
  EXPECT_EQ(td.timeon_ms, 5000);
  EXPECT_EQ(ui.screen.row_text(1), std::string(80, ' '));
  EXPECT_EQ(ui.screen.at(24, 1).attr, 0x70);  // the status line is drawn

  // Puts something on the blank screen, so that the blank row 1 checked below is the work of the
  // exit routine.
  UIPutc('X');
  EXPECT_EQ(run([] { end_program(0); }), 0);
  // The clock stood at 5000 before the end, so the pause is 1000 ms of the fake clock.
  EXPECT_EQ(clock.now_ms, 6000);  // the exit routine's pause
  EXPECT_EQ(ui.screen.row_text(1), std::string(80, ' '));
  EXPECT_EQ(ui.screen.row_text(24), std::string(80, ' '));
  // The status line's attribute 0x70 has to go back to 0x07 as well; blank characters alone would
  // leave a coloured bar.
  EXPECT_EQ(ui.screen.at(24, 1).attr, 0x07);
  EXPECT_EQ(ui.screen.cursor_row, 1);
  EXPECT_EQ(ui.screen.cursor_col, 1);
}

// Every start-up failure: its message on standard output, exit code 1, and nothing for
// the caller.
struct FailureCase {
  const char* name;
  // A line that is exactly "DIR" is replaced by the test's directory, which is not known yet when
  // the cases are built.
  std::vector<std::string> config;  // lines; empty: no file
  std::vector<std::string> args;    // "CFG" stands for the file's path
  std::string message;              // "CFG" stands for the path in upper case
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class StartupFailureTest : public StartupFixture,
                           public testing::WithParamInterface<FailureCase> {};

TEST_P(StartupFailureTest, EndsWithItsMessage) {
  const FailureCase& c = GetParam();
  // The path is passed on even when no file is written there, which is how the NoFile case gets a
  // name that cannot be opened.
  std::string cfg = dir.path() + "/door.cfg";
  std::vector<std::string> config = c.config;
  for (std::string& l : config)
    if (l == "DIR") l = dir.path();
  if (!config.empty()) dir.write("door.cfg", dos_lines(config));
  // The drop file is there in every case, so a case without LOCAL cannot fail merely for want of
  // it.
  dir.write("DOOR.SYS", dos_lines(std::vector<std::string>(36, "COM0:")));
  std::vector<std::string> args;
  for (const std::string& a : c.args) args.push_back(a == "CFG" ? cfg : a);
  std::string message = c.message;
  // Replaced once and not in a loop: the path in upper case ends in DOOR.CFG and so contains "CFG"
  // again.
  if (size_t at = message.find("CFG"); at != std::string::npos)
    message.replace(at, 3, upper_ascii(cfg));
  type_on_stdin("Ann\n");
  EXPECT_EQ(start(args), 1);
  EXPECT_EQ(err, message);  // the board's log; standard output may be the caller's line
  EXPECT_TRUE(caller.sent.empty());
  std::string logged = message.substr(1);  // the sysop's log: after the mark, without bells
  // Cuts at whichever comes first, since some messages end in bells and a newline and one has the
  // newline first. A message needs at least one of them: without any, erase would get npos and
  // throw.
  logged.erase(logged.find_first_of("\n\a"));
  EXPECT_NE(dir.read("zorv.log").find(logged), std::string::npos) << dir.read("zorv.log");
}

// LOG is read before the other settings, so an error in one of them is in the log it names.
TEST_F(StartupTest, AnErrorInASettingGoesToTheLogTheFileNames) {
  // The bad CHARSET stands above the log line, so reading the settings once from top to bottom
  // would fail before the log's name was known. The key in lower case with blanks around the
  // equals sign must be found too.
  dir.write("door.cfg", door_config("GAP", dir.path(),
                                    {"CHARSET=latin1", "log = " + dir.prefix() + "board.log"}));
  type_on_stdin("Ann\n");
  EXPECT_EQ(start({dir.prefix() + "door.cfg", "LOCAL"}), 1);
  EXPECT_NE(dir.read("board.log").find("ERROR: Invalid value latin1 for CHARSET"),
            std::string::npos)
      << dir.read("board.log");
  EXPECT_EQ(dir.read("zorv.log"), "");
}

// The five fixed lines of a door file: board type, drop file directory, board name, sysop and
// locked speed. Settings start at the sixth line.
const std::vector<std::string> kGapLocal = {"GAP", "DIR", "Mill", "Sam", "0"};

// Takes the lines by value, so kGapLocal stays as it is for the next case.
std::vector<std::string> with(std::vector<std::string> lines, const std::string& extra) {
  lines.push_back(extra);
  return lines;
}

// Numbers are tried just outside their range: 0 and 33 for 1 to 32 players, port 65536 where 65535
// is the highest, and interrupts -1 and 16. FourLines stops one line short of the five a door file
// needs. The expected texts also fix what is quoted: an unknown board type comes back in upper
// case, an unknown setting as its whole line, and a bad value as it was written.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupFailureTest,
    testing::Values(
        FailureCase{"NoArgument",
                    {},
                    {},
                    "\376 ERROR: Config file name not specified on command line!\a\a\n"},
        FailureCase{"NoFile", {}, {"CFG"}, "\376 ERROR: Unable to open file: CFG!\a\a\n"},
        FailureCase{"FourLines",
                    {"GAP", "/tmp", "Mill", "Sam"},
                    {"CFG", "LOCAL"},
                    "\376 Error reading file: CFG!\n\a\a"},
        FailureCase{"UnknownBoard",
                    {"maximus", "/tmp", "Mill", "Sam", "0"},
                    {"CFG"},
                    "\376 Invalid BBS type MAXIMUS!\a\a\n"},
        FailureCase{"UnknownSetting",
                    with(kGapLocal, "SPEED=fast"),
                    {"CFG", "LOCAL"},
                    "\376 ERROR: Unknown setting SPEED=fast in CFG!\a\a\n"},
        FailureCase{"NotASetting",
                    with(kGapLocal, "hello"),
                    {"CFG", "LOCAL"},
                    "\376 ERROR: Unknown setting hello in CFG!\a\a\n"},
        FailureCase{"UnknownConnection",
                    with(kGapLocal, "CONNECTION=modem"),
                    {"CFG", "LOCAL"},
                    "\376 ERROR: Invalid value modem for CONNECTION in CFG!\a\a\n"},
        FailureCase{"ConnectionWithoutPort",
                    with(kGapLocal, "CONNECTION=127.0.0.1:"),
                    {"CFG", "LOCAL"},
                    "\376 ERROR: Invalid value 127.0.0.1: for CONNECTION in CFG!\a\a\n"},
        FailureCase{"ConnectWithoutAnAddress",
                    kGapLocal,
                    {"CFG", "LOCAL", "--connect"},
                    "\376 ERROR: --connect takes HOST:PORT, not nothing!\a\a\n"},
        FailureCase{"ConnectToAPortOutOfRange",
                    kGapLocal,
                    {"CFG", "--connect", "localhost:65536"},
                    "\376 ERROR: --connect takes HOST:PORT, not localhost:65536!\a\a\n"},
        FailureCase{"UnknownCharset",
                    with(kGapLocal, "CHARSET=latin1"),
                    {"CFG", "LOCAL"},
                    "\376 ERROR: Invalid value latin1 for CHARSET in CFG!\a\a\n"},
        FailureCase{"NoPlayersAtOnce",
                    with(kGapLocal, "PLAYERS_AT_ONCE=0"),
                    {"CFG", "LOCAL"},
                    "\376 ERROR: Invalid value 0 for PLAYERS_AT_ONCE in CFG (1 to 32)!\a\a\n"},
        FailureCase{"TooManyPlayersAtOnce",
                    with(kGapLocal, "PLAYERS_AT_ONCE=33"),
                    {"CFG", "LOCAL"},
                    "\376 ERROR: Invalid value 33 for PLAYERS_AT_ONCE in CFG (1 to 32)!\a\a\n"},
        FailureCase{"PlayersAtOnceNotANumber",
                    with(kGapLocal, "PLAYERS_AT_ONCE=eight"),
                    {"CFG", "LOCAL"},
                    "\376 ERROR: Invalid value eight for PLAYERS_AT_ONCE in CFG (1 to 32)!\a\a\n"},
        FailureCase{"AccessibleNeitherYesNorNo",
                    with(kGapLocal, "ACCESSIBLE=maybe"),
                    {"CFG", "LOCAL"},
                    "\376 ERROR: Invalid value maybe for ACCESSIBLE in CFG (YES or NO)!\a\a\n"},
        FailureCase{"EmptyLog",
                    with(kGapLocal, "LOG="),
                    {"CFG", "LOCAL"},
                    "\376 ERROR: Invalid value for LOG in CFG!\a\a\n"},
        FailureCase{"ConsoleNotADevice",
                    with(kGapLocal, "LOCAL_CONSOLE=pts/3"),
                    {"CFG", "LOCAL"},
                    "\376 ERROR: Invalid value pts/3 for LOCAL_CONSOLE in CFG!\a\a\n"},
        FailureCase{"IrqWithoutFossil",
                    with(kGapLocal, "CONNECTION=TTY"),
                    {"CFG", "16"},
                    "\376 ERROR: Invalid Nonstandard IRQ!\a\a\n"},
        FailureCase{"NegativeIrq",
                    with(kGapLocal, "connection=/dev/ttyUSB0"),
                    {"CFG", "-1"},
                    "\376 ERROR: Invalid Nonstandard IRQ!\a\a\n"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// A serial port the door cannot map to a device ends start-up with its line, exit code 1.
TEST_F(StartupTest, TtyConnectionNeedsComOneToFour) {
  for (auto [port, named] :
       {std::pair<std::string, std::string>{"COM5:", "COM5"}, {"COM9:", "COM9"}}) {
    std::string cfg = dir.write("door.cfg", door_config("GAP", dir.path(), {"CONNECTION=TTY"}));
    std::vector<std::string> lines(36, "0");
    lines[0] = port;
    // A speed other than 0 makes this a remote call, so the port on the first line is really
    // needed.
    lines[1] = "38400";
    dir.write("DOOR.SYS", dos_lines(lines));
    EXPECT_EQ(start({cfg}), 1);
    EXPECT_EQ(err, "\376 ERROR: CONNECTION=TTY takes COM1 to COM4, the drop file names " + named +
                       "!\a\a\n");
    EXPECT_TRUE(caller.sent.empty());
    // SetUp runs once for each test and not for each pass of the loop, so the state left by one
    // start must be cleared by hand before the next.
    reset_door_state();
    reset_exit_routines();
  }
}

// The board passes its port for each call: --connect replaces the door file's CONNECTION.
TEST_F(StartupTest, ConnectOnTheCommandLineOverridesTheDoorFile) {
  // The first two cases show the door file's own value being kept, the second with an IPv6 address
  // whose brackets set its colons apart from the port's. The others give --connect over a device
  // and over the default STDIO.
  struct Case {
    std::vector<std::string> settings;
    std::vector<std::string> args;  // after the door file's name
    const char* connection;
  } cases[] = {
      {{"CONNECTION=localhost:2323"}, {}, "localhost:2323"},
      {{"CONNECTION=[::1]:2323"}, {}, "[::1]:2323"},
      {{"CONNECTION=/dev/ttyUSB0"}, {"--connect", "127.0.0.1:4100"}, "127.0.0.1:4100"},
      {{}, {"--connect", "bbs.example:23"}, "bbs.example:23"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.connection);
    std::string cfg = dir.write("door.cfg", door_config("GAP", dir.path(), c.settings));
    // COM0: marks a local call in DOOR.SYS, so start-up succeeds with nobody listening at the
    // addresses above.
    dir.write("DOOR.SYS", dos_lines(std::vector<std::string>(36, "COM0:")));
    std::vector<std::string> args = {cfg};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(start(args), std::nullopt) << err;
    EXPECT_EQ(td.connection_setting, c.connection);
    reset_door_state();
    reset_exit_routines();
  }
}

// ACCESSIBLE turns the mode for screen readers on or off, in any case; without it the
// mode is off.
TEST_F(StartupTest, AccessibleTakesYesOrNo) {
  // The last case gives the setting twice, YES and then no, and expects false: the later line
  // wins.
  struct Case {
    std::vector<std::string> settings;
    bool accessible;
  } cases[] = {
      {{}, false},
      {{"ACCESSIBLE=YES"}, true},
      {{"accessible = yes"}, true},
      {{"ACCESSIBLE=NO"}, false},
      {{"ACCESSIBLE=YES", "ACCESSIBLE=no"}, false},
  };
  for (const Case& c : cases) {
    // back() may not be called on an empty vector, so the case without settings gets a name of its
    // own.
    SCOPED_TRACE(c.settings.empty() ? "none" : c.settings.back());
    std::string cfg = dir.write("door.cfg", door_config("GAP", dir.path(), c.settings));
    dir.write("DOOR.SYS", dos_lines(std::vector<std::string>(36, "COM0:")));
    EXPECT_EQ(start({cfg}), std::nullopt) << err;
    EXPECT_EQ(td.accessible, c.accessible);
    reset_door_state();
    reset_exit_routines();
  }
}

// The interrupt line is read only without a FOSSIL connection, and LOCAL reads as 0.
struct IrqCase {
  const char* connection;
  // The argument after the door file's name: an interrupt number or LOCAL in any case.
  const char* arg2;
  int irq;
};

class IrqTest : public StartupFixture, public testing::WithParamInterface<IrqCase> {};

TEST_P(IrqTest, IsKeptOrIgnored) {
  const IrqCase& c = GetParam();
  dir.write("DOOR.SYS", dos_lines(std::vector<std::string>(36, "COM0:")));
  std::string cfg = dir.write(
      "door.cfg", door_config("GAP", dir.path(), {std::string("CONNECTION=") + c.connection}));
  // Only the case with "local" asks for a name.
  type_on_stdin("Ann\n");
  EXPECT_EQ(start({cfg, c.arg2}), std::nullopt);
  EXPECT_EQ(td.TDNonStandardIRQ, c.irq);
}

// STDIO ignores the same 16 that ends start-up with CONNECTION=TTY in the failure cases, and 15 is
// the highest number kept.
INSTANTIATE_TEST_SUITE_P(Cases, IrqTest,
                         testing::Values(IrqCase{"STDIO", "16", 0}, IrqCase{"TTY", "15", 15},
                                         IrqCase{"tty", "local", 0},
                                         IrqCase{"/dev/ttyUSB0", "0", 0}));

TEST_F(StartupTest, DetectAnsiInLocalModeSendsNothing) {
  // The fixture starts in local mode, with the speed at 0 until remote() is called. The answer is
  // yes at once, without moving the clock.
  EXPECT_EQ(TDDetectANSI(), 1);
  EXPECT_EQ(clock.now_ms, 0);
}

TEST_F(StartupTest, DetectAnsiSendsTheQueryAndTakesAnEscapeAsAnAnswer) {
  remote(2400);
  // Input from before the query has to be thrown away; otherwise its "s" would be taken as the
  // answer, and anything but an escape means no ANSI.
  caller.push("stale");
  caller.push("\033[12;40R", 700);
  EXPECT_EQ(TDDetectANSI(), 1);
  // The query asks for the cursor position. A terminal without ANSI may show its four bytes as
  // text, so four times backspace, blank, backspace rubs them out.
  EXPECT_EQ(caller.sent, "\033[6n\b \b\b \b\b \b\b \b");
  // The rest of the answer, "[12;40R", must be read as well, or the door would take it for the
  // caller's keys.
  EXPECT_TRUE(caller.incoming.empty());
}

struct SilenceCase {
  long baud;
  int64_t waited_ms;
};

class DetectAnsiSilenceTest : public StartupFixture,
                              public testing::WithParamInterface<SilenceCase> {};

TEST_P(DetectAnsiSilenceTest, GivesUpAfterTheWaitOfItsSpeed) {
  remote(GetParam().baud);
  EXPECT_EQ(TDDetectANSI(), 0);
  // The clock starts at 0, so its reading is the whole wait: 6000 ms at 1200 baud, 3000 ms from
  // 2400 up.
  EXPECT_EQ(clock.now_ms, GetParam().waited_ms);
}

INSTANTIATE_TEST_SUITE_P(Speeds, DetectAnsiSilenceTest,
                         testing::Values(SilenceCase{1200, 6000}, SilenceCase{2400, 3000},
                                         SilenceCase{38400, 3000}));

// Bytes that keep coming every half second after the probe (a caller typing over the
// answer, line noise) must not hold the door at its first step: the detection ends within
// the answer's wait and two seconds more, as with an answer or none.
struct StreamCase {
  const char* what;
  std::string first;  // at 200 ms, before the half-second stream
  char stream;
  int answer;
};

class DetectAnsiStreamTest : public StartupFixture,
                             public testing::WithParamInterface<StreamCase> {};

TEST_P(DetectAnsiStreamTest, EndsWhileBytesKeepComing) {
  const StreamCase& c = GetParam();
  remote(2400);
  caller.push(c.first, 200);
  // Pushed in rising order of time, because the connection looks only at the front character to
  // see whether one is due.
  for (int64_t at = 500; at <= 75000; at += 500) caller.push(std::string(1, c.stream), at);
  EXPECT_EQ(TDDetectANSI(), c.answer);
  // 3000 ms of waiting for the answer at 2400 baud and 2000 ms more.
  EXPECT_LE(clock.now_ms, 5000);
  // The stream runs to 75000 ms, so bytes must be left over; an empty queue would mean that the
  // detection had read until the line fell silent.
  EXPECT_FALSE(caller.incoming.empty());
}

INSTANTIATE_TEST_SUITE_P(Streams, DetectAnsiStreamTest,
                         testing::Values(StreamCase{"an answer, then keys", "\033[12;40R", 'a', 1},
                                         StreamCase{"escapes of line noise", "\033", '\033', 1},
                                         StreamCase{"line noise without an escape", "~", '~', 0}));

TEST_F(StartupTest, DetectAnsiTakesAnythingButEscapeAsNoAnswer) {
  remote();
  // A caret and a bracket as plain text, the way some terminals show an escape: the first byte is
  // "^" and not the escape itself.
  caller.push("^[[6n", 100);
  EXPECT_EQ(TDDetectANSI(), 0);
}

TEST_F(StartupTest, CarrierLostDuringDetectionEndsQuietly) {
  remote();
  // Nothing was pushed, so the first look at the carrier finds it gone. The program then ends with
  // code 0, unlike the 1 of a start-up failure.
  caller.hang_up_when_done();
  EXPECT_EQ(run([] { TDDetectANSI(); }), 0);
}

}  // namespace
