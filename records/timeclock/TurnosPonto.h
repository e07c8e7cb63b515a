#pragma once
#include "records/timeclock/Ponto.h"

#include <memory>
#include <vector>

// The shifts in memory, indexed by shift number. Entry 0 is always the
// built-in default; numbers without a PONTOCONF row hold no entry.
class TTurnosPonto {
public:
    TTurnosPonto();

    // The shift; a number without an entry (a shift deleted after rows were
    // written with it) answers shift 0.
    const TPontoConf& Turno(int Numero) const;
    bool Existe(int Numero) const;
    // Stores the shift at its TURNO (1 and up); numbers below 1 are ignored.
    void Define(const TPontoConf& Conf);
    // Back to entry 0 alone.
    void Limpa();

private:
    std::vector<std::unique_ptr<TPontoConf>> turnos_;
};

// The one shift array of the program.
TTurnosPonto& TurnosDoPonto();

// Reloads the shift array from PONTOCONF. With the database closed it shows
// the database-open message and changes nothing; a read failure throws
// VekError "Erro ao calcular total horas dos pontos\r\nErro: " + cause and
// leaves the array as it was.
void CarregaPontoConf();

// Whether the date is in the holiday list.
bool EhFeriado(const QDate& Data);
