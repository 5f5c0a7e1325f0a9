/* A client in plain C, built from Kalvitrex.h and the import library alone.
 * It calls every export once through the import library before the library
 * is opened, where each answers its failure value: a wrong decoration would
 * not link, a wrong calling convention or argument size would corrupt the
 * stack or the answers. Then it drives one scope the way the README shows.
 * Exit code 0 when every answer is right. */
#include <stdio.h>

#include "Kalvitrex.h"

static int failures = 0;

#define EXPECT(cond)                                                   \
  do {                                                                 \
    if (!(cond)) {                                                     \
      fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
      ++failures;                                                      \
    }                                                                  \
  } while (0)

static void Pump(void) {
  MSG msg;
  int i;
  for (i = 0; i < 10; ++i) {
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(5);
  }
}

static void EveryExportBeforeOpening(void) {
  const double v[3] = {1, 2, 3};
  const GUID none = {0};
  void* object = &failures;
  const int32_t k = 2;   /* a valid number, but the library is not opened */

  EXPECT(ScopeCreate(0, NULL, NULL) == -1);
  EXPECT(ScopeDestroy(k) == 0);
  EXPECT(ScopeShow(k) == 0);
  EXPECT(ScopeHide(k) == 0);
  EXPECT(ScopeCleanBuffers(k) == 0);
  EXPECT(QuickUpDate(k) == 0);
  EXPECT(ShowNext(k, v) == 0);
  EXPECT(ExternalNext(k, v) == 0);
  EXPECT(ScopeGetFormLeft(k) == -2147483647);
  EXPECT(ScopeGetFormTop(k) == -2147483647);
  EXPECT(ScopeGetFormWidth(k) == 0);
  EXPECT(ScopeGetFormHeight(k) == 0);
  EXPECT(ScopeGetScreenWidth(k) == 0);
  EXPECT(ScopeGetScreenHeight(k) == 0);
  EXPECT(ScopeGetCellPixelSize(k) == 0);
  EXPECT(ScopeGetCellSampleSize(k) == 0.0);
  EXPECT(ScopeGetPanelState(k) == 0);
  EXPECT(ScopeGetAmpScale(k, 0) == -1.0);
  EXPECT(ScopeGetAmpOffset(k, 0) == 0.0);
  EXPECT(ScopeGetTriggerLevel(k, 0) == -1.0);
  EXPECT(ScopeGetTriggerSourse(k) == -1);
  EXPECT(ScopeGetActiveTriggerEdge(k) == -2);
  EXPECT(ScopeGetTrigHoldOffSmplsNum(k) == -2147483647);
  EXPECT(ScopeSetPanelState(k, 1) == 0);
  EXPECT(ScopeSetFormPos(k, 10, 20) == 0);
  EXPECT(ScopeSetFormSize(k, 300, 200) == 0);
  EXPECT(ScopeSetCellPixelSize(k, 20) == 0);
  EXPECT(ScopeSetCellSampleSize(k, 5.0) == 0);
  EXPECT(ScopeSetCaption(k, "x") == 0);
  EXPECT(ScopeSetAmpScale(k, 0, 2.0) == 0);
  EXPECT(ScopeSetAmpOffset(k, 0, 1.0) == 0);
  EXPECT(ScopeSetTriggerLevel(k, 0, 0.5) == 0);
  EXPECT(ScopeSetTriggerSourse(k, 1) == 0);
  EXPECT(ScopeSetActiveTriggerEdge(k, 1) == 0);
  EXPECT(ScopeSetTrigHoldOffSmplsNum(k, 3) == 0);
  EXPECT(DllGetClassObject(&none, &none, &object) == CLASS_E_CLASSNOTAVAILABLE);
  EXPECT(object == NULL);
  EXPECT(DllCanUnloadNow() == S_OK);
  EXPECT(DllRegisterServer() == S_OK);
  EXPECT(DllUnregisterServer() == S_OK);
}

static void OneScope(void) {
  const double v[3] = {0.5, -0.5, 1.0};
  int32_t k;
  int i;
  EXPECT(AtOpenLib(0) == 4);
  k = ScopeCreate(0, NULL, NULL);
  EXPECT(k == 1);
  EXPECT(ScopeShow(k) == k);
  for (i = 0; i < 1000; ++i) EXPECT(ShowNext(k, v) == k);
  EXPECT(ScopeSetAmpScale(k, 1, 2.0) == k);
  EXPECT(ScopeGetAmpScale(k, 1) == 2.0);
  EXPECT(ScopeDestroy(k) == k);
  Pump();
}

/* Ends the program when a call never returns. */
static DWORD WINAPI Watchdog(LPVOID seconds) {
  Sleep((DWORD)(UINT_PTR)seconds * 1000);
  fprintf(stderr, "C client: no answer after %u seconds\n", (unsigned)(UINT_PTR)seconds);
  fflush(stderr);
  ExitProcess(2);
  return 0;
}

int main(void) {
  CreateThread(NULL, 0, Watchdog, (LPVOID)(UINT_PTR)60, 0, NULL);
  EveryExportBeforeOpening();
  OneScope();
  if (failures == 0) printf("C client: every export linked and answered as expected\n");
  return failures == 0 ? 0 : 1;
}
