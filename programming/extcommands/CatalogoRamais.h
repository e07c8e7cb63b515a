#pragma once
#include "programming/commands/ComandosRamais.h"

// The extension, door-phone and private-code builders of this library as the
// copy and reprogramming plans reach them.
TComandosRamais CatalogoRamais();
