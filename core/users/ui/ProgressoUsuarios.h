#pragma once
#include "core/users/JanelaProgresso.h"

// The shared progress window, for the users' long database jobs (the table
// upgrade at start, a code change that moves records).
JanelaProgresso JanelaProgressoUsuarios();
