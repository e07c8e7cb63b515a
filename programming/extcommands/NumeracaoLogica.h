#pragma once
#include "programming/commands/ContextoComandos.h"

#include <QString>
#include <QList>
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

// "Salvar Nomes" of the dialog: only the names are stored, nothing is
// queued; a row with an empty logical number stops it with "Error: Dados
// Incompletos".
bool SalvaNomesNumeracaoLogica(TRProgramacoes& Edicao, const std::vector<TNumeracaoLogica::Linha>& Linhas);

// A key typed into a logical-number cell (the dialog's column 2, the
// door-phone directory's number column): control keys pass; a cell already
// holding MaximoCaracteres characters takes no other key; only digits pass,
// and a digit that would take the number above fiNumeracaoMax is refused with
// "Valor máximo " + the limit.
bool AceitaTeclaNumero(const TRPabx& Pabx, const QString& Celula, QChar Tecla, int MaximoCaracteres);
// Enter on a logical-number cell: the next row's number (the value + 1) when
// the value is below fiNumeracaoMax; else "Valor máximo " + the limit and
// an empty answer.
QString ProximoNumeroLogico(const TRPabx& Pabx, const QString& Celula);

// The page's grid ("Num Fixo", "Num Log", "Central"): one row per valid
// extension ("Mestre" when slave PBXs are present), then one per slave-PBX
// number ("Escrava-" + the slave digit). Row 0 holds the titles.
QList<QStringList> GradeNumeracaoLogica(const TRPabx& Pabx, const TRProgramacoes& Edicao);

// The report's scratch table NUMERACAOLOGICA: created when missing, emptied
// and filled with the title row and one row per extension, values bound;
// false (with its message) on failure.
bool PreencheTabelaNumeracaoLogica(const TNumeracaoLogica& Tabela);
// What the report prints ("SELECT * FROM NUMERACAOLOGICA"): the four texts
// of each row, the title row first; the blanks CHAR(50) pads with are cut.
QList<QStringList> LeTabelaNumeracaoLogica();
// The report's data: the table rebuilt from the working copy, then read
// back; empty after a failure (already shown).
QList<QStringList> RelatorioNumeracaoLogica(const TRPabx& Pabx, const TRProgramacoes& Edicao);
