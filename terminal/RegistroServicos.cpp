#include "terminal/RegistroServicos.h"
#include "core/app/Servicos.h"
#include "terminal/Chamadas.h"
#include "terminal/ListaChamadas.h"

void RegistraServicosTerminal()
{
    TServicosTerminal& t = Servicos().Terminal;
    t.CriaListaChamadas = [] { CriaListaChamadas(); };
    t.RecriaListaChamadas = [] { RecriaListaChamadas(); };
    t.LiberaListaChamadas = [] { LiberaListaChamadas(); };
    // Both report their own failures.
    t.ContaChamadas = [] { ContaChamadas(); };
    t.ApagaChamadasExcedentes = [] { ApagaChamadasExcedentes(); };
}
