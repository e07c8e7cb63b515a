/*
 * The one shared hooks object, filled and emptied by its owning windows.
 */
#include "programming/GanchosProgramacao.h"

TGanchosProgramacao GanchosProgramacao;
