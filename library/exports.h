// The exported functions of Kalvitrex.dll, with the Windows API calling
// convention; ordinals in Kalvitrex.def.
#pragma once

#include <cstdint>

#define KX_EXPORT extern "C" int32_t __stdcall

KX_EXPORT AtOpenLib(int32_t reserved);
KX_EXPORT ScopeCreate(int32_t reserved, const char* iniFileName, const char* sectionSuffix);
KX_EXPORT ScopeDestroy(int32_t k);
KX_EXPORT ScopeShow(int32_t k);
KX_EXPORT ScopeHide(int32_t k);
KX_EXPORT ScopeCleanBuffers(int32_t k);
KX_EXPORT QuickUpDate(int32_t k);
KX_EXPORT ShowNext(int32_t k, const double* values);
KX_EXPORT ExternalNext(int32_t k, const double* value);
