#pragma once
#include "reports/ParametrosRelChamadas.h"
#include "reports/RegrasRelChamadas.h"

// The names the reports print, from the live programming record and the
// contacts.
TNomesRelatorio NomesDoVek(TModoNomes Modo);

// Who asks for a call report: today, the user's extension (the station's when
// nobody is logged on), the right to every extension's calls, the numbering
// and the departments.
TContextoRelChamadas ContextoDoVek();
