#pragma once
#include "programming/commands/ContextoComandos.h"

#include <QString>
#include <QtGlobal>
#include <vector>

// The automatic numbering plan: logical numbers for a run of consecutive
// extensions from the shape of the building.
class TPlanoNumeracao {
public:
    struct Linha {
        QString Fixo;
        QString Logico;
    };

    int Blocos = 1;
    int BlocoInicial = 1;
    int Andares = 0;
    int AptosPorAndar = 0;
    qint64 PriAptoPriAndar = 0;
    qint64 PriAptoSegAndar = 0;
    int FisicoInicial = 0;

    // The value of an edit: its number inside [Minimo, Maximo], else
    // Substituto (also for an empty or unreadable text).
    static qint64 ValorCampo(const QString& Texto, qint64 Minimo, qint64 Maximo, qint64 Substituto);

    // "Gerar Plano": the rows, or the refusal's text (the window shows it as
    // an information box) with no rows. NumRamais is the working copy's count.
    QString Gera(int NumRamais, std::vector<Linha>& Linhas) const;

    // "Programar": every row's logical number into the extension its fixed
    // number names, then the whole numbering queued. A row whose fixed number
    // is not a number or names no extension of the working copy refuses the
    // whole plan before anything is written; false then (with its message).
    static bool Programa(TContextoComandos& C, const std::vector<Linha>& Linhas);
};
