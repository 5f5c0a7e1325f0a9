// The DLL as a client sees it. The tests run in this order in one process:
// the first one before the library is opened.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "demo/kalvitrex_client.h"

namespace {

KalvitrexApi& Api() {
  static KalvitrexApi api;
  static bool loaded = api.Load("Kalvitrex.dll");
  EXPECT_TRUE(loaded);
  return api;
}

// Lets the windows' thread (this one) handle releases and timers.
void Pump() {
  for (int i = 0; i < 5; ++i) {
    PumpMessages();
    Sleep(2);
  }
}

void DestroyAll() {
  for (int k = 1; k <= 4; ++k) Api().ScopeDestroy(k);
  Pump();
}

}  // namespace

TEST(Client, ExportsFailBeforeTheLibraryIsOpened) {
  KalvitrexApi& a = Api();
  ASSERT_NE(a.AtOpenLib, nullptr);
  const double v[3] = {1, 2, 3};
  EXPECT_EQ(a.ScopeCreate(0, nullptr, nullptr), -1);
  for (int k : {0, 1, 4, 5}) {
    EXPECT_EQ(a.ScopeDestroy(k), 0);
    EXPECT_EQ(a.ScopeShow(k), 0);
    EXPECT_EQ(a.ScopeHide(k), 0);
    EXPECT_EQ(a.ShowNext(k, v), 0);
    EXPECT_EQ(a.ExternalNext(k, v), 0);
    EXPECT_EQ(a.QuickUpDate(k), 0);
    EXPECT_EQ(a.ScopeCleanBuffers(k), 0);
    EXPECT_EQ(a.ScopeGetFormLeft(k), -2147483647);
    EXPECT_EQ(a.ScopeGetAmpScale(k, 0), -1.0);
    EXPECT_EQ(a.ScopeSetCaption(k, "x"), 0);
  }
}

TEST(Client, OpensWithFourSlots) { EXPECT_EQ(Api().AtOpenLib(0), 4); }

TEST(Client, FourScopesThenNoMoreAndLowestFreeNumberReused) {
  KalvitrexApi& a = Api();
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(a.ScopeCreate(0, nullptr, nullptr), k);
  EXPECT_EQ(a.ScopeCreate(0, nullptr, nullptr), 0);
  EXPECT_EQ(a.ScopeDestroy(2), 2);
  // The old window still exists (its thread has not handled the release yet).
  EXPECT_EQ(a.ScopeCreate(0, nullptr, nullptr), 2);
  Pump();   // now the old window is destroyed
  const double v[3] = {0.5, 0, 0};
  EXPECT_EQ(a.ShowNext(2, v), 2);
  EXPECT_EQ(a.ScopeShow(2), 2);
  DestroyAll();
}

TEST(Client, DestroyTwiceAndGuardedShowHide) {
  KalvitrexApi& a = Api();
  const int k = a.ScopeCreate(0, nullptr, nullptr);
  ASSERT_EQ(k, 1);
  for (int bad : {0, 5, -1, 3}) {
    EXPECT_EQ(a.ScopeShow(bad), 0) << bad;
    EXPECT_EQ(a.ScopeHide(bad), 0) << bad;
  }
  EXPECT_EQ(a.ScopeShow(k), k);
  Pump();
  EXPECT_EQ(a.ScopeHide(k), k);
  EXPECT_EQ(a.ScopeDestroy(k), k);
  EXPECT_EQ(a.ScopeDestroy(k), 0);
  EXPECT_EQ(a.ScopeShow(k), 0);
  const double v[3] = {1, 2, 3};
  EXPECT_EQ(a.ShowNext(k, v), 0);
  Pump();
}

TEST(Client, BadArgumentsNeverCrash) {
  KalvitrexApi& a = Api();
  const std::string longName(5000, 'n');
  const int k = a.ScopeCreate(7, longName.c_str(), longName.c_str());
  ASSERT_GT(k, 0);
  EXPECT_EQ(a.ShowNext(k, nullptr), 0);
  EXPECT_EQ(a.ExternalNext(k, nullptr), 0);
  const double odd[3] = {std::numeric_limits<double>::quiet_NaN(), 1e308 * 10, -1e308 * 10};
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.ShowNext(k, odd), k);
  EXPECT_EQ(a.ExternalNext(k, odd), k);
  Pump();
  EXPECT_EQ(a.ScopeDestroy(k), k);
  Pump();
}

TEST(Client, ConfigurationThroughTheExportTable) {
  KalvitrexApi& a = Api();
  const int k = a.ScopeCreate(0, nullptr, nullptr);
  ASSERT_GT(k, 0);
  for (int bad : {-1, 0, 5, k + 1}) {
    EXPECT_EQ(a.ScopeGetTriggerSourse(bad), -1);
    EXPECT_EQ(a.ScopeGetActiveTriggerEdge(bad), -2);
    EXPECT_EQ(a.ScopeGetFormLeft(bad), -2147483647);
    EXPECT_EQ(a.ScopeGetAmpScale(bad, 0), -1.0);
    EXPECT_EQ(a.ScopeGetCellSampleSize(bad), 0.0);
    EXPECT_EQ(a.ScopeSetTriggerSourse(bad, 7), 0);
    EXPECT_EQ(a.ScopeSetAmpOffset(bad, 0, 1.0), 0);
  }
  // Doubles in and out with the callee removing the arguments: a wrong
  // prototype on either side would unbalance the stack here.
  EXPECT_EQ(a.ScopeSetTriggerSourse(k, 7), -1);
  EXPECT_EQ(a.ScopeSetCellSampleSize(k, 15.0), k);
  EXPECT_EQ(a.ScopeGetCellSampleSize(k), 20.0);
  EXPECT_EQ(a.ScopeSetAmpScale(k, 1, 2.0), k);
  EXPECT_EQ(a.ScopeGetAmpScale(k, 1), 2.0);
  EXPECT_EQ(a.ScopeSetTriggerLevel(k, 3, -0.75), k);
  EXPECT_EQ(a.ScopeGetTriggerLevel(k, 3), -0.75);
  EXPECT_EQ(a.ScopeSetActiveTriggerEdge(k, -9), k);
  EXPECT_EQ(a.ScopeGetActiveTriggerEdge(k), -1);
  EXPECT_EQ(a.ScopeSetFormSize(k, 100, 5000), k);
  EXPECT_EQ(a.ScopeGetFormWidth(k), 360);
  EXPECT_EQ(a.ScopeSetCaption(k, nullptr), k);
  EXPECT_EQ(a.ScopeSetTrigHoldOffSmplsNum(k, -5), k);
  EXPECT_EQ(a.ScopeGetTrigHoldOffSmplsNum(k), 0);
  EXPECT_EQ(a.ScopeDestroy(k), k);
  EXPECT_EQ(a.ScopeGetPanelState(k), 0);
  Pump();
}

// Last: the client lets go of the library with a scope still open. The library
// stays loaded, so its window goes on handling messages without harm.
TEST(Client, FreeLibraryWithAScopeStillOpenDoesNotUnloadIt) {
  KalvitrexApi& a = Api();
  const int k = a.ScopeCreate(0, nullptr, nullptr);
  ASSERT_GT(k, 0);
  a.ScopeShow(k);
  HMODULE m = a.module;
  a.Unload();
  EXPECT_NE(GetModuleHandleA("Kalvitrex.dll"), nullptr);
  EXPECT_EQ(GetModuleHandleA("Kalvitrex.dll"), m);
  Pump();
  HWND w = FindWindowA(nullptr, "   Oscilloscope");
  if (w) SendMessageA(w, WM_PAINT, 0, 0);
  Pump();
}
