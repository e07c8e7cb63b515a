#pragma once
#include "programming/commands/ContextoComandos.h"

// The builders' context over the program's own records and lists: the live
// record of the central state, the editor's working copy and the desktop and
// web change lists. The central state must exist.
TContextoComandos ContextoPrograma();
