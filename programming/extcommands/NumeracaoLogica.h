#pragma once
#include "programming/commands/ContextoComandos.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <vector>

// The logical numbering of the extensions: where each extension sits in the
// cabinet (rack/board), the table the dialog and the report show, the packets
// that program the whole numbering, and the report's scratch table.
class TNumeracaoLogica {
public:
    struct Linha {
        QString BastidorPlaca;
        QString Fixo;
        QString Logico;
        QString Nome;
        bool Sombra = false;    // odd board
        quint16 Indice = 0;     // extension index (title row: 0xFFFF)
    };

    // Cria: the whole table from the working copy and the live capacities.
    TNumeracaoLogica(const TRPabx& Pabx, const TRProgramacoes& Edicao);

    // Row 0 holds the titles.
    const std::vector<Linha>& Linhas() const { return linhas_; }
    int QuantidadeLinhas() const { return int(linhas_.size()); }
    // Rack/board text of position 1-744 (empty when not laid out).
    QString Posicao(int Posicao) const;

    // The "OK" check of the dialog over the logical numbers of rows 1..; an
    // empty text as "Error: Dados incompletos, ramal " + fixed number, equal
    // numbers as "Error: Ramais iguais (a - b)". Empty when all pass.
    static QString Valida(const std::vector<Linha>& Linhas);

private:
    void MontaQuatroPorPlaca(const TRProgramacoes& Edicao);
    void MontaBastidores(const TRProgramacoes& Edicao);
    void MontaPlacas(const TRProgramacoes& Edicao);

    std::array<QString, Pabx::Ramais + 1> posicoes_{};
    std::array<bool, Pabx::Ramais + 1> sombras_{};
    std::vector<Linha> linhas_;
};

// Rack/board text ("rack/board") of an extension index, for the web screens.
QString DefineBastidorPlaca(const TRPabx& Pabx, const TRProgramacoes& Edicao, quint16 Indice);

// Code 67 (start, queued under 55), then code 55 with fixed and logical
// number for every valid extension. Copies nothing into the live record.
void EfeProgNumeracaoLogica(TContextoComandos& C, quint8 Web);

// "OK" of the dialog: checks, stores the names and numbers of the rows and
// queues the numbering. False (with its message) when a row is refused.
bool ProgramaNumeracaoLogica(TContextoComandos& C, const std::vector<TNumeracaoLogica::Linha>& Linhas);

// The report's scratch table NUMERACAOLOGICA: created when missing, emptied
// and filled with the title row and one row per extension, values bound;
// false (with its message) on failure.
bool PreencheTabelaNumeracaoLogica(const TNumeracaoLogica& Tabela);
