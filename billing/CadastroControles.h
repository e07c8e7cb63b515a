#pragma once
#include "billing/Controle.h"
#include <QString>
#include <functional>

// What the rule editor does with a rule apart from its window: the texts
// typed for whom it applies to, the period choice, the grid's cells and the
// row itself.

enum PeriodoControle { PeriodoDiario, PeriodoSemanal, PeriodoMensal, PeriodoDe };

// The choice that DIARIO, SEMANAL and MENSAL stand for ("De" when none).
PeriodoControle PeriodoDoControle(const TControle& c);
// The flags of a choice; "De" keeps the dates, another choice empties them.
void DefinePeriodoControle(TControle& c, PeriodoControle periodo);

// The three typed scope fields as a rule stores them: "Ramal:" through the
// numbering (an index the PBX does not have stores none, 65535), "Linha:" n
// as trunk n - 1 (empty: none), "Senha:" as the code (empty: none). A text
// that is no number leaves its field as it was.
struct TEscopoDigitado {
    QString Ramal;
    QString Linha;
    QString Senha;
};
struct TNumeracaoControle {
    std::function<quint16(const QString&)> RamalFisico;   // 0xFFFF unknown
    std::function<bool(quint16)> RamalValido;
};
void AplicaEscopoDigitado(TControle& c, const TEscopoDigitado& escopo, const TNumeracaoControle& numeracao);

// The grid's cells. `nomeRamal` gives the text of an extension index (its
// name or number, as the setting asks).
namespace CelulaControle {
QString RamalUsuario(const TControle& c, const std::function<QString(quint16)>& nomeRamal);
QString Linha(const TControle& c);
QString Ligacao(const TControle& c, const std::function<QString(int)>& nomeCategoria);
QString Custo(const TControle& c);
QString Duracao(const TControle& c);
}

// Writes the rule: a new one (CODIGO -1) takes its code inside the insert's
// transaction and gets it back in `c`; another replaces its row. Throws VekError.
void GravaControle(TControle& c);
// Removes the rule's row. Throws VekError.
void ApagaControle(qint32 codigo);
