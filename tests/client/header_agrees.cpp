// Compiles the client header together with the library's own declarations of
// its exports: C++ rejects two declarations of one C function that differ in
// any argument or result type, so the header cannot drift from the library.
#include "library/Kalvitrex.h"
#include "library/exports.h"
