#pragma once
#include <QString>

class TChamada;
class TListaChamadas;

// The live calls as a text file ("Ligacoes.txt" in the database folder),
// written anew after every change; and the running log of ended calls
// ("LigacoesCompleta.txt"), cut back to 4700 lines past 5000. Columns are cut
// or padded to fixed widths; both are written whole through a temporary file.
// Changes that follow the first in one turn of the event loop are written
// together when the turn is over (DescarregaArquivosLigacoes: at once). The
// program's live list goes to the journal of calls in progress with it.
void SalvaLigacoes(const TListaChamadas& Lista);
void SalvaLigacaoCompleta(const TChamada& Chamada);
void DescarregaArquivosLigacoes();

inline constexpr int MaximoLinhasLog = 5000;
inline constexpr int LinhasAposCorte = 4700;

QString ArquivoLigacoes();
QString ArquivoLigacoesCompleta();
