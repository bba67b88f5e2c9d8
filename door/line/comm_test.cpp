/*
 * Runs the serial operations against the fixture's in-memory caller, a pseudo-terminal that stands
 * for a serial device, and a pair of pipes. The mode is checked before the line, so most cases
 * call remote() first or leave it out on purpose. What a case sends is read back at the far end,
 * and the state it relies on lives in td.
 */
#include "door/line/comm.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include "door/input.h"
#include "door/line/comm_uart.h"
#include "door/line/connection_stdio.h"
#include "door/testing/door_fixture.h"

namespace {

class CommTest : public DoorFixture {};

TEST_F(CommTest, LocalModeTouchesNoLine) {
  td.connection = &caller;  // there, but local mode never uses it
  caller.push("k");
  caller.hung_up = true;
  EXPECT_EQ(TDCommIsCarrier(), 1);
  EXPECT_EQ(TDCommKeyPressed(), 0);
  // Local mode answers 0 here; -1 means a remote line with nothing waiting.
  EXPECT_EQ(TDCommGetch(), 0);
  TDCommPutch('x');
  TDCommPuts("yz");
  EXPECT_EQ(caller.sent, "");
}

TEST_F(CommTest, RemoteModeUsesTheLine) {
  remote();
  caller.push("k");
  EXPECT_EQ(TDCommIsCarrier(), 1);
  EXPECT_EQ(TDCommKeyPressed(), 1);
  EXPECT_EQ(TDCommGetch(), 'k');
  EXPECT_EQ(TDCommKeyPressed(), 0);
  TDCommPutch(0xfe);
  TDCommPuts("\n");
  EXPECT_EQ(caller.sent, "\xfe\n");
  // The signal flag is tested before the line, so the answer is 0 although the caller's carrier is
  // still up.
  hangup_signalled = 1;
  EXPECT_EQ(TDCommIsCarrier(), 0);
}

TEST_F(CommTest, OnlyASerialDeviceTheDoorOpensIsNoFossil) {
  for (auto [setting, fossil] : {std::pair{"STDIO", 1}, {"TTY", 0}, {"/dev/ttyUSB0", 0}}) {
    td.connection_setting = setting;
    EXPECT_EQ(TDDetectFOSSIL(), fossil) << setting;
    EXPECT_EQ(td.TDFOSSIL, fossil);
  }
}

TEST_F(CommTest, TheUartStepsNeedASerialDevice) {
  remote();
  caller.push("k");
  // td.serial is null here, so serial_line() gives null even though a key is waiting on the
  // caller's line.
  EXPECT_EQ(TDCommGetch8250(), -1);
  TDCommPutch8250('x');
  EXPECT_EQ(caller.sent, "");
}

TEST_F(CommTest, OpenKeepsAConnectionAlreadyThere) {
  remote();
  TDCommOpen(1);
  EXPECT_EQ(td.connection, &caller);
}

TEST_F(CommTest, OpenInLocalModeOpensNothing) {
  td.connection_setting = "/dev/null";
  TDCommOpen(1);
  EXPECT_EQ(td.connection, nullptr);
}

TEST_F(CommTest, OpensTheNamedSerialDeviceAndSetsItsSpeed) {
  int master, slave;
  char name[128];
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  td.TDBaudRate = 9600;
  td.connection_setting = name;
  // Must come before the port is set: with TDFOSSIL at 1, TDCommSetDataFormat would do nothing.
  TDDetectFOSSIL();
  TDCommOpen(0);
  ASSERT_NE(td.connection, nullptr);
  TDCommSetPort(19200, 8, 0, 1);
  termios mode;
  tcgetattr(slave, &mode);
  EXPECT_EQ(cfgetospeed(&mode), B19200);
  TDCommPuts("hi");
  TDCommPutch('!');
  TDCommFlush();
  char buf[8];
  pollfd p{master, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 2000), 1);
  // "hi" and the "!" sent through the UART step arrive as 3 bytes.
  EXPECT_EQ(read(master, buf, sizeof buf), 3);
  EXPECT_EQ(TDCommGetch(), -1);  // the ring is empty
  ASSERT_EQ(write(master, "k", 1), 1);
  // Polls for at most 500 x 10 ms, about 5 seconds.
  for (int i = 0; i < 500 && !TDCommKeyPressed(); ++i) usleep(10000);
  EXPECT_EQ(TDCommGetch(), 'k');
  TDCommClose();
  close(master);
  close(slave);
}

// A caller who goes away while the door waits for a key ends the visit through the exit
// routines, where the game saves him.
TEST_F(CommTest, EndOfInputEndsTheKeyWaitThroughTheExitRoutines) {
  int to_door[2], from_door[2];
  ASSERT_EQ(pipe(to_door), 0);
  ASSERT_EQ(pipe(from_door), 0);
  StdioConnection line(to_door[0], from_door[1]);
  td.TDBaudRate = 2400;
  td.connection = &line;
  bool saved = false;
  register_exit_routine([&] { saved = true; });
  ASSERT_EQ(write(to_door[1], "a", 1), 1);
  // With the only write end closed, the pipe yields "a" and then end of input.
  close(to_door[1]);
  EXPECT_EQ(run([] { TDGetch(); }), std::nullopt);  // the key already there still counts
  EXPECT_EQ(run([] { TDGetch(); }), 0);
  EXPECT_TRUE(saved);
  for (int fd : {to_door[0], from_door[0], from_door[1]}) close(fd);
}

}  // namespace
