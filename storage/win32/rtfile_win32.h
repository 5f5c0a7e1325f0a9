// The file system of T_RTFile and of the settings file on the Win32 API.
#pragma once

#include "platform/storage_ports.h"

// The process's one instance; stateless, usable from any thread.
IRTFileSystem& Win32FileSystem();
