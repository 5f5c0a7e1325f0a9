/* Kalvitrex.h: the client header of Kalvitrex.dll, a 32-bit Windows library
 * that gives a program up to four oscilloscope windows. For C and C++.
 *
 * Every export uses the Windows API calling convention (__stdcall) and is
 * exported under its plain name, with the ordinal given beside it. Either link
 * with the import library libKalvitrex.dll.a that comes with the DLL
 * (MinGW: -lKalvitrex), or load the DLL with LoadLibraryA and find each
 * function with GetProcAddress by its plain name.
 *
 * Call AtOpenLib once, before anything else. ScopeCreate answers a scope
 * number 1..4, the first argument of every per-scope function. Integers are
 * 32-bit signed; scales, offsets, levels and samples are doubles; texts are
 * zero-terminated 8-bit strings. No function raises an error: each failure is
 * a result value (mostly 0). The window functions and ShowNext of a scope
 * without an input ring are called from the thread that created the scope,
 * which must handle its messages; getters, QuickUpDate, and ShowNext and
 * ExternalNext of a scope with an input ring may come from any thread.
 */
#ifndef KALVITREX_H
#define KALVITREX_H

#include <stdint.h>
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Life cycle. AtOpenLib answers 4; ScopeCreate the new scope number, 0
 * when all four are in use, -1 on failure. */
int32_t __stdcall AtOpenLib(int32_t reserved);                         /* @40 */
int32_t __stdcall ScopeCreate(int32_t reserved, const char* iniFileName,
                              const char* sectionSuffix);              /* @39 */
int32_t __stdcall ScopeDestroy(int32_t k);                             /* @38 */
int32_t __stdcall ScopeShow(int32_t k);                                /* @37 */
int32_t __stdcall ScopeHide(int32_t k);                                /* @36 */

/* Samples: three doubles per time step (beams 0, 1, 2); one external
 * trigger value. */
int32_t __stdcall ScopeCleanBuffers(int32_t k);                        /* @35 */
int32_t __stdcall QuickUpDate(int32_t k);                              /* @34 */
int32_t __stdcall ShowNext(int32_t k, const double* values);           /* @33 */
int32_t __stdcall ExternalNext(int32_t k, const double* value);        /* @32 */

/* Getters. Left, top and hold-off fail with -2147483647. */
int32_t __stdcall ScopeGetFormLeft(int32_t k);                         /* @31 */
int32_t __stdcall ScopeGetFormTop(int32_t k);                          /* @30 */
int32_t __stdcall ScopeGetFormWidth(int32_t k);                        /* @29 */
int32_t __stdcall ScopeGetFormHeight(int32_t k);                       /* @28 */
int32_t __stdcall ScopeGetScreenWidth(int32_t k);                      /* @27 */
int32_t __stdcall ScopeGetScreenHeight(int32_t k);                     /* @26 */
int32_t __stdcall ScopeGetCellPixelSize(int32_t k);                    /* @25 */
double __stdcall ScopeGetCellSampleSize(int32_t k);                    /* @24 */
int32_t __stdcall ScopeGetPanelState(int32_t k);                       /* @23 */
double __stdcall ScopeGetAmpScale(int32_t k, int32_t beam);            /* @22 */
double __stdcall ScopeGetAmpOffset(int32_t k, int32_t beam);           /* @21 */
double __stdcall ScopeGetTriggerLevel(int32_t k, int32_t source);      /* @20 */
int32_t __stdcall ScopeGetTriggerSourse(int32_t k);                    /* @19 */
int32_t __stdcall ScopeGetActiveTriggerEdge(int32_t k);                /* @18 */
int32_t __stdcall ScopeGetTrigHoldOffSmplsNum(int32_t k);              /* @17 */

/* Setters: k on success, 0 for an invalid scope. */
int32_t __stdcall ScopeSetPanelState(int32_t k, int32_t state);        /* @16 */
int32_t __stdcall ScopeSetFormPos(int32_t k, int32_t left, int32_t top); /* @15 */
int32_t __stdcall ScopeSetFormSize(int32_t k, int32_t width, int32_t height); /* @14 */
int32_t __stdcall ScopeSetCellPixelSize(int32_t k, int32_t pixels);    /* @13 */
int32_t __stdcall ScopeSetCellSampleSize(int32_t k, double samples);   /* @12 */
int32_t __stdcall ScopeSetCaption(int32_t k, const char* text);        /* @11 */
int32_t __stdcall ScopeSetAmpScale(int32_t k, int32_t beam, double scale);      /* @10 */
int32_t __stdcall ScopeSetAmpOffset(int32_t k, int32_t beam, double offset);    /* @9 */
int32_t __stdcall ScopeSetTriggerLevel(int32_t k, int32_t source, double level); /* @8 */
int32_t __stdcall ScopeSetTriggerSourse(int32_t k, int32_t source);    /* @7 */
int32_t __stdcall ScopeSetActiveTriggerEdge(int32_t k, int32_t edge);  /* @6 */
int32_t __stdcall ScopeSetTrigHoldOffSmplsNum(int32_t k, int32_t samples); /* @5 */

/* COM self-registration: the library registers nothing. */
HRESULT __stdcall DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object); /* @4 */
HRESULT __stdcall DllCanUnloadNow(void);                               /* @3 */
HRESULT __stdcall DllRegisterServer(void);                             /* @2 */
HRESULT __stdcall DllUnregisterServer(void);                           /* @1 */

#ifdef __cplusplus
}
#endif

#endif /* KALVITREX_H */
