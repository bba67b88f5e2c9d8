/*
 * Writes drop files into the fixture's directory, runs start-up on them and checks what lands in
 * td, or the exit code and message when start-up must fail. One table of cases covers readable
 * files and another covers missing or short ones; both go through the fixture's start with a
 * door.cfg that names the board type and directory. Small builders make line files and fixed-size
 * records in which only the fields of interest are set. The last tests call the number and
 * space-stripping functions directly, without a start-up.
 */
#include "door/startup/dropfiles.h"

#include <gtest/gtest.h>

#include <map>

#include "door/line/line_choice.h"
#include "door/startup/drop_reader.h"
#include "door/testing/startup_fixture.h"

namespace {

using Details = std::map<std::string, std::string>;

// The caller's details as names and values, so a case lists only what it is about.
Details details() {
  // Numbers go through std::to_string, so a case writes its expected values as decimal text, such
  // as "-2" for a node or "1" for a flag that is on.
  return {
      {"name", td.TDUserName},
      {"first", td.TDUserFirstName},
      {"alias", td.TDAlias},
      {"city", td.TDCityState},
      {"phone", td.TDPhoneNumber},
      {"sec", std::to_string(td.TDSecurityLevel)},
      {"min", std::to_string(td.TDMinutesLeft)},
      {"node", std::to_string(td.TDNode)},
      {"ec", std::to_string(td.TDErrorCorrecting)},
      {"ansi", std::to_string(td.TDAnsiColor)},
      {"baud", std::to_string(td.TDBaudRate)},
      {"port", std::to_string(td.TDSerialPort)},
  };
}

// `count` lines of filler with the given lines set.
std::vector<std::string> lines(int count, const std::map<int, std::string>& set) {
  // Lines count from 1, so line n goes to out[n - 1], and n must lie between 1 and count because
  // nothing checks it. The filler matters too: it reads as 0 in a numeric field and as the text
  // itself in a name.
  std::vector<std::string> out(count, "filler");
  for (const auto& [n, text] : set) out[n - 1] = text;
  return out;
}

std::string crlf(int count, const std::map<int, std::string>& set) {
  return dos_lines(lines(count, set));
}

// Plain line feeds, with no carriage return, to show that the readers take either kind of line
// end.
std::string lf(int count, const std::map<int, std::string>& set) {
  std::string out;
  for (const std::string& l : lines(count, set)) out += l + "\n";
  return out;
}

// A fixed-layout record of `size` bytes, spaces elsewhere.
std::string record(size_t size, const std::map<size_t, std::string>& fields) {
  // The size holds only while each field fits: replace overwrites as many bytes as it inserts, but
  // a field that runs past the end lengthens the record, and an offset beyond the end throws.
  std::string out(size, ' ');
  for (const auto& [offset, bytes] : fields) out.replace(offset, bytes.size(), bytes);
  return out;
}

const std::string kDoorSys = crlf(36, {{1, "COM2:"},
                                       {2, "19200"},
                                       {4, "3"},
                                       {10, "Ann Teller"},
                                       {11, "Ashford, KY"},
                                       {12, "555-0101"},
                                       {15, "110"},
                                       {19, "45"},
                                       {20, "GR"},
                                       {36, "Raven"}});

struct DropCase {
  const char* name;
  const char* board_type;
  const char* dir_end;  // appended to the directory on line 2 ("" or "/")
  // Cases use names such as "door.sys", "Door.Sys" and "users" to check that a file is found
  // whatever the case of its letters.
  std::map<std::string, std::string> files;
  // Only the details listed here are compared, so a case says nothing of the others.
  Details expect;
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class DropFileTest : public StartupFixture, public testing::WithParamInterface<DropCase> {};

TEST_P(DropFileTest, FillsTheCallersDetails) {
  const DropCase& c = GetParam();
  for (const auto& [name, bytes] : c.files) dir.write(name, bytes);
  // The directory goes into the configuration with or without an added slash; the check of
  // doorfilepath below expects the same path, ending in a slash, either way.
  std::string cfg = dir.write("door.cfg", door_config(c.board_type, dir.path() + c.dir_end));
  td.connection = &caller;  // stands for the caller's line, whatever the mode
  // No exit code means that start-up ran to its end. Otherwise the assertion stops the test here,
  // as td could then be only partly filled and the comparisons below would mislead.
  ASSERT_EQ(start({cfg}), std::nullopt) << out;
  EXPECT_EQ(td.doorfilepath, dir.path() + "/");
  // A local copy, as operator[] can insert: a misspelt key yields an empty text and so fails the
  // comparison unless an empty value was expected.
  Details got = details();
  // For the CHAIN.TXT case with 40000 seconds, the 16-bit read gives 40000 - 65536 = -25536, and
  // dividing by 60 towards zero gives the expected -425.
  for (const auto& [key, value] : c.expect) EXPECT_EQ(got[key], value) << key;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, DropFileTest,
    testing::Values(
        DropCase{"GapInLowerCaseWithoutFinalSlash", "gap", "", {{"door.sys", kDoorSys}},
                 {{"port", "2"}, {"baud", "19200"}, {"node", "3"}, {"name", "Ann Teller"}, {"first", "Ann"},
                  {"city", "Ashford, KY"}, {"phone", "555-0101"}, {"sec", "110"}, {"min", "45"},
                  {"ansi", "1"}, {"alias", "Raven"}, {"ec", "0"}}},
        DropCase{"DoorSysWithLineFeedsOnly", "GAP", "/",
                 {{"DOOR.SYS", lf(36, {{1, "COM1:"}, {2, "2400"}, {10, "Bo Pike"}, {36, "Pike"}})}},
                 {{"port", "1"}, {"baud", "2400"}, {"name", "Bo Pike"}, {"alias", "Pike"}}},
        DropCase{"Com0IsLocalWhateverTheSpeed", "GAP", "/", {{"Door.Sys", crlf(36, {{1, "COM0:"}, {2, "2400"}})}},
                 {{"port", "0"}, {"baud", "0"}}},
        DropCase{"NgGivesNoAnsi", "GAP", "/", {{"DOOR.SYS", crlf(36, {{1, "COM1:"}, {20, "NG"}})}}, {{"ansi", "0"}}},
        DropCase{"LowerCaseGrGivesNoAnsi", "GAP", "/", {{"DOOR.SYS", crlf(36, {{1, "COM1:"}, {20, "gr"}})}},
                 {{"ansi", "0"}}},
        DropCase{"LongNameCutTo80", "GAP", "/", {{"DOOR.SYS", crlf(36, {{10, std::string(100, 'n')}})}},
                 {{"name", std::string(80, 'n')}}},
        DropCase{"CtrlZEndsTheFile", "GAP", "/", {{"DOOR.SYS", kDoorSys + "\x1a" + "junk\r\n"}}, {{"alias", "Raven"}}},
        DropCase{"DorinfoJoinsFirstAndLastName", "RBBS", "",
                 {{"DORINFO1.DEF", crlf(12, {{4, "COM1"}, {5, "2400 BAUD,N,8,1"}, {7, "JOHN"}, {8, "SMITH"},
                                              {9, "Elm Creek"}, {10, "1"}, {11, "30"}, {12, "20"}})}},
                 {{"port", "1"}, {"baud", "2400"}, {"name", "JOHN SMITH"}, {"first", "JOHN"},
                  {"alias", "JOHN SMITH"}, {"city", "Elm Creek"}, {"ansi", "1"}, {"sec", "30"}, {"min", "20"}}},
        DropCase{"CallinfoSpeedCode7KeepsLocalMode", "WC", "/",
                 {{"callinfo.bbs", crlf(35, {{1, "Di Lamb"}, {2, "7"}, {6, "COLOR"}, {29, "COM2"},
                                              {33, "MNP/ARQ Connection"}, {35, "4"}})}},
                 {{"baud", "0"}, {"name", "Di Lamb"}, {"alias", "Di Lamb"}, {"ansi", "1"}, {"port", "2"},
                  {"ec", "1"}, {"node", "4"}}},
        DropCase{"CallinfoSpeedCode3", "WC", "/",
                 {{"CALLINFO.BBS", crlf(35, {{2, "3"}, {3, "Tull"}, {4, "12"}, {5, "33"}, {6, "MONO"},
                                              {17, "555-0199"}, {33, "mnp/arq connection"}})}},
                 {{"baud", "9600"}, {"city", "Tull"}, {"sec", "12"}, {"min", "33"}, {"ansi", "0"},
                  {"phone", "555-0199"}, {"ec", "0"}}},
        DropCase{"Sfdoors", "sf", "/",
                 {{"SFDOORS.DAT", crlf(24, {{2, "Cy Vane"}, {5, "14400"}, {6, "3"}, {7, "50"}, {10, "TRUE"},
                                             {11, "99"}, {21, "TRUE"}, {24, "7"}})}},
                 {{"name", "Cy Vane"}, {"alias", "Cy Vane"}, {"baud", "14400"}, {"port", "3"}, {"min", "50"},
                  {"ansi", "1"}, {"sec", "99"}, {"ec", "1"}, {"node", "7"}}},
        DropCase{"ChainTxt5430SecondsIs90Minutes", "WWIV", "/",
                 {{"CHAIN.TXT", crlf(21, {{2, "Wren"}, {3, "Wendy Ash"}, {11, "80"}, {14, "1"}, {16, "5430"},
                                           {20, "9600"}, {21, "1"}})}},
                 {{"alias", "Wren"}, {"name", "Wendy Ash"}, {"sec", "80"}, {"ansi", "1"}, {"min", "90"},
                  {"baud", "9600"}, {"port", "1"}}},
        DropCase{"ChainTxtSecondsWrapAsSixteenBits", "WWIV", "/", {{"CHAIN.TXT", crlf(21, {{16, "40000"}})}},
                 {{"min", "-425"}}},
        DropCase{"Tribbs", "TriBBS", "/",
                 {{"TRIBBS.SYS", crlf(19, {{2, "Hal Orr"}, {4, "55"}, {6, "Y"}, {7, "25"}, {8, "555-0142"},
                                            {11, "2"}, {12, "4"}, {13, "38400"}, {16, "Y"}, {19, "Hawk"}})}},
                 {{"name", "Hal Orr"}, {"sec", "55"}, {"ansi", "1"}, {"min", "25"}, {"phone", "555-0142"},
                  {"node", "2"}, {"port", "4"}, {"baud", "38400"}, {"ec", "1"}, {"alias", "Hawk"}}},
        DropCase{"PcboardAndUsers", "PCB", "/",
                 {{"PCBOARD.SYS", record(128, {{11, "Y"}, {18, " 9600"}, {84, std::string("Ida\0 Crane", 10)},
                                                {109, std::string("\x2c\x01", 2)}, {111, "\xfe"}, {125, "2"}})},
                  {"users", record(400, {{25, "Millbrook"}, {61, "555-0177"}, {107, "\xc8"}})}},
                 {{"ansi", "1"}, {"baud", "9600"}, {"name", "Ida Crane"}, {"alias", "Ida Crane"}, {"min", "300"},
                  {"node", "-2"}, {"port", "2"}, {"city", "Millbrook"}, {"phone", "555-0177"}, {"sec", "200"}}},
        DropCase{"PcboardLocalSpeed", "PCB", "/",
                 {{"PCBOARD.SYS", record(128, {{11, "N"}, {18, "Local"}, {125, "0"}})}, {"USERS", record(400, {})}},
                 {{"ansi", "0"}, {"baud", "0"}, {"port", "0"}}},
        DropCase{"Door32Telnet", "DOOR32", "/",
                 {{"door32.sys", lf(11, {{1, "2"}, {2, "7"}, {3, "115200"}, {4, "Mystic"}, {5, "12"},
                                         {6, "Jo March"}, {7, "Meg"}, {8, "20"}, {9, "41"}, {10, "1"}, {11, "3"}})}},
                 {{"baud", "115200"}, {"name", "Jo March"}, {"first", "Jo"}, {"alias", "Meg"}, {"sec", "20"},
                  {"min", "41"}, {"ansi", "1"}, {"node", "3"}, {"port", "0"}}},
        DropCase{"Door32LocalAsciiNoAlias", "DOOR32", "/",
                 {{"DOOR32.SYS", crlf(11, {{1, "0"}, {2, "-1"}, {3, "0"}, {6, "Sysop Sam"}, {7, ""}, {10, "0"}})}},
                 {{"baud", "0"}, {"alias", "Sysop Sam"}, {"ansi", "0"}}},
        DropCase{"Door32WithoutSpeedStaysRemote", "DOOR32", "/",
                 {{"DOOR32.SYS", crlf(11, {{1, "2"}, {2, "0"}, {3, "0"}, {10, "4"}})}},
                 {{"baud", "38400"}, {"ansi", "1"}}}),
    // clang-format on
    [](const testing::TestParamInfo<DropCase>& info) { return info.param.name; });

struct DropFailure {
  const char* name;
  const char* board_type;
  std::map<std::string, std::string> files;
  std::string message;  // "DIR" stands for the drop-file directory in upper case
};

void PrintTo(const DropFailure& c, std::ostream* os) { *os << c.name; }

class DropFailureTest : public StartupFixture, public testing::WithParamInterface<DropFailure> {};

TEST_P(DropFailureTest, EndsStartUpNamingTheFile) {
  const DropFailure& c = GetParam();
  for (const auto& [name, bytes] : c.files) dir.write(name, bytes);
  std::string cfg = dir.write("door.cfg", door_config(c.board_type, dir.path()));
  std::string message = c.message;
  // The directory is known only at run time, so it replaces the placeholder here, in upper case as
  // the message shows it. Each message must contain DIR, or find gives npos and replace throws.
  message.replace(message.find("DIR"), 3, upper_ascii(dir.path() + "/"));
  EXPECT_EQ(start({cfg}), 1);
  // Compared whole, so the order of line feed and bells counts: "not found" ends in \a\a\n, a read
  // error in \n\a\a.
  EXPECT_EQ(err, message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropFailureTest,
    testing::Values(DropFailure{"Missing", "GAP", {}, "\376 ERROR: DIRDOOR.SYS not found!\a\a\n"},
                    DropFailure{"EndsEarly",
                                "GAP",
                                {{"DOOR.SYS", crlf(35, {})}},
                                "\376 Error reading file: DIRDOOR.SYS!\n\a\a"},
                    DropFailure{"Door32EndsEarly",
                                "DOOR32",
                                {{"DOOR32.SYS", crlf(10, {})}},
                                "\376 Error reading file: DIRDOOR32.SYS!\n\a\a"},
                    DropFailure{"UsersMissing",
                                "PCB",
                                {{"PCBOARD.SYS", record(128, {})}},
                                "\376 ERROR: DIRUSERS not found!\a\a\n"},
                    DropFailure{"PcboardShort",
                                "PCB",
                                {{"PCBOARD.SYS", record(127, {})}, {"USERS", record(400, {})}},
                                "\376 Error reading file: DIRPCBOARD.SYS!\n\a\a"},
                    DropFailure{"UsersShort",
                                "PCB",
                                {{"PCBOARD.SYS", record(128, {})}, {"USERS", record(399, {})}},
                                "\376 Error reading file: DIRUSERS!\n\a\a"}),
    [](const testing::TestParamInfo<DropFailure>& info) { return info.param.name; });

TEST_F(StartupFixture, ADirectoryNamedLikeTheDropFileIsNotIt) {
  // The entry has the right name but is no regular file, so start-up must report the drop file as
  // not found rather than fail while reading it.
  std::filesystem::create_directory(dir.path() + "/DOOR.SYS");
  std::string cfg = dir.write("door.cfg", door_config("GAP", dir.path()));
  EXPECT_EQ(start({cfg}), 1);
  EXPECT_EQ(err, "\376 ERROR: " + upper_ascii(dir.path()) + "/DOOR.SYS not found!\a\a\n");
}

struct NumberCase {
  const char* text;
  int16_t n16;
  int32_t n32;
};

class DropNumberTest : public testing::TestWithParam<NumberCase> {};

// Leading blanks and a sign are taken, and reading stops at the first character that is no digit,
// so "2400 BAUD,N,8,1" gives 2400 and "- 3" gives 0.
TEST_P(DropNumberTest, ReadsLikeAtoiInTheTargetsWidth) {
  EXPECT_EQ(drop_number16(GetParam().text), GetParam().n16);
  EXPECT_EQ(drop_number32(GetParam().text), GetParam().n32);
}

// Numbers that are too large wrap instead of stopping at the limit: 70000 - 65536 = 4464 and
// 115200 - 131072 = -15872. The twenty nines are 10^20 - 1; 10^20 leaves 1661992960 modulo 2^32,
// hence 1661992959, whose low 16 bits are all ones and read as -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DropNumberTest,
    testing::Values(NumberCase{"42", 42, 42}, NumberCase{"  \t17 minutes", 17, 17},
                    NumberCase{"-7", -7, -7}, NumberCase{"+5", 5, 5}, NumberCase{"", 0, 0},
                    NumberCase{"COM1", 0, 0}, NumberCase{"- 3", 0, 0},
                    NumberCase{"2400 BAUD,N,8,1", 2400, 2400}, NumberCase{"70000", 4464, 70000},
                    NumberCase{"115200", -15872, 115200},
                    NumberCase{"99999999999999999999", -1, 1661992959}));

TEST(StripSpacesTest, TakesSpacesOffBothEnds) {
  EXPECT_EQ(StripSpaces("  Ida Crane   "), "Ida Crane");
  // All spaces must give an empty text, though there is no other character to mark where the text
  // starts or ends.
  EXPECT_EQ(StripSpaces("     "), "");
  EXPECT_EQ(StripSpaces("x"), "x");
}

}  // namespace
