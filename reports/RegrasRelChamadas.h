#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>

// How the call and billing lists print their columns, apart from the pages.

// Whether names replace numbers: the call-report dialog never opened (names
// in the extension and number columns, numbers for personal codes), its
// "Mostrar Nomes" ticked, or not ticked.
enum class TModoNomes { SemDialogo, Marcado, Desmarcado };

// What the lists look names up in (the live programming, the contacts).
struct TNomesRelatorio {
    TModoNomes Modo = TModoNomes::SemDialogo;
    std::function<QString(quint16)> DescricaoRamal;          // empty: none
    std::function<QString(quint16)> RamalFlexivel;
    std::function<quint16(const QString&)> RamalFisico;      // 0xFFFF: none
    std::function<QString(const QString&)> NomeContato;      // empty: none
    std::function<QString(int)> NomeSenha;                   // empty: none

    bool NomesRamais() const { return Modo != TModoNomes::Desmarcado; }
    bool NomesSenhas() const { return Modo == TModoNomes::Marcado; }
};

namespace RegrasRelChamadas {
// Call type: "Interna", "Sainte", "Entrante", "Nao Atendida", "Consulta",
// "Voice Mail", "Especial"; any other value as stored.
QString Tipo(const QString& Valor);
// Trunk: empty for none (255), else the number from 1 as two digits.
QString Linha(const QString& Valor);
// The extension column; RamalLog is the row's logical number, empty in the
// billing lists.
QString Ramal(const TNomesRelatorio& N, const QString& Valor, const QString& RamalLog);
// An extension index: its description while names are shown, else its
// flexible number.
QString NomeRamal(const TNomesRelatorio& N, quint16 Indice);
// The number column; RamalALog as above.
QString Numero(const TNomesRelatorio& N, const QString& Valor, int Tipo, const QString& RamalALog);
// The personal code column.
QString Senha(const TNomesRelatorio& N, const QString& Valor);
// Hours from seconds with two decimals and the decimal comma, then " horas".
QString Horas(qint64 Segundos);

// Money is summed in ten-thousandths of a real, exactly and in any order, and
// rounded to cents (half a cent away from zero) only when printed: a sum
// reads as the billing window's SUM(CUSTO) of the same calls, whatever the
// cents its rows print.
inline constexpr qint64 FracoesPorReal = 10000;
// A stored cost in ten-thousandths (half of one away from zero).
qint64 Fracoes(double Custo);
// An amount as "R$ 1.234,56".
QString Moeda(qint64 Fracoes);
// An amount with the mask "#0.00": "1234,56".
QString Mascara(qint64 Fracoes);
}
