// Tests of the ring of senders and their windows.
#include "sender_table.h"

#include <gtest/gtest.h>

namespace {

struct Window {};

TEST(SenderTable, FindsTheFirstWindowRegisteredForASender) {
  SenderTable<Window> table;
  Window a, b;
  EXPECT_EQ(table.Find(7), nullptr);
  table.RegisterSenderWindow(&a, 7);
  table.RegisterSenderWindow(&b, 7);
  EXPECT_EQ(table.Find(7), &a);
  EXPECT_EQ(table.Find(8), nullptr);
  // -1 is a sender like any other, not a free slot.
  table.RegisterSenderWindow(&b, -1);
  EXPECT_EQ(table.Find(-1), &b);
}

TEST(SenderTable, TheTenthRegistrationForgetsTheOldestAndNineAreKept) {
  SenderTable<Window> table;
  Window windows[12];
  for (int i = 0; i < 9; ++i) table.RegisterSenderWindow(&windows[i], 100 + i);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(table.Find(100 + i), &windows[i]) << i;

  table.RegisterSenderWindow(&windows[9], 109);
  EXPECT_EQ(table.Find(100), nullptr);
  for (int i = 1; i < 10; ++i) EXPECT_EQ(table.Find(100 + i), &windows[i]) << i;

  table.RegisterSenderWindow(&windows[10], 110);
  table.RegisterSenderWindow(&windows[11], 111);
  EXPECT_EQ(table.Find(101), nullptr);
  EXPECT_EQ(table.Find(102), nullptr);
  int found = 0;
  for (int i = 0; i < 12; ++i) found += table.Find(100 + i) != nullptr;
  EXPECT_EQ(found, 9);
}

TEST(SenderTable, AReleasedWindowIsNoLongerFoundAndForgetsNoOtherSender) {
  SenderTable<Window> table;
  Window a, b, c, later;
  table.RegisterSenderWindow(&a, 1);
  table.RegisterSenderWindow(&b, 2);
  table.RegisterSenderWindow(&c, 1);
  table.Release(&a);
  EXPECT_EQ(table.Find(1), &c);  // the sender's later window
  table.Release(&c);
  EXPECT_EQ(table.Find(1), nullptr);

  // The released slots keep their place: seven more senders fill the ring
  // without pushing sender 2 out before its turn.
  Window more[6];
  for (int i = 0; i < 6; ++i) table.RegisterSenderWindow(&more[i], 10 + i);
  EXPECT_EQ(table.Find(2), &b);
  table.RegisterSenderWindow(&later, 1);
  EXPECT_EQ(table.Find(1), &later);
}

TEST(SenderTable, ANullWindowIsNotRemembered) {
  SenderTable<Window> table;
  Window a;
  table.RegisterSenderWindow(nullptr, 3);
  table.RegisterSenderWindow(&a, 3);
  EXPECT_EQ(table.Find(3), &a);
}

}  // namespace
