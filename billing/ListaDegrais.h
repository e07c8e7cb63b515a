#pragma once
#include "billing/Localidade.h"
#include <QHash>
#include <QString>
#include <QStringList>

// Tariff step codes (DEGRAU) and charging systems (SISTEMA).
enum : quint8 {
    DegrauNenhum = 0, DegrauGratis = 1, DegrauLocal = 2, DegrauDC = 3,
    DegrauD1 = 4, DegrauD2 = 5, DegrauD3 = 6, DegrauD4 = 7,
    DegrauVC1 = 8, DegrauVC2 = 9, DegrauVC3 = 10, DegrauDDI = 11,
};
extern const QStringList NomesDegrau;    // 12 names, by step code
extern const QStringList NomesSistema;   // 7 names, by charging system

// The step matrix of the own locality: destination key = step name, read from
// the origin's matrix file or taken from the national "mtx.dat" and cached.
class TListaDegrais {
public:
    explicit TListaDegrais(quint8 modo = 1) : Modo(modo) {}

    quint8 Modo;
    int Origem = -1;                          // origin area code; -1 no own locality
    QChar LetraOrigem = QLatin1Char(' ');     // origin step letter
    QString DDDProprio;                       // own area code as typed in the settings

    // "%3.3d" of the area code followed by the letter, blanks trimmed (011A, 011).
    static QString Chave(int ddd, QChar letra);
    // "mtx" + origin key + ".dat" in the folder. Raises for a letter the
    // register does not use, since it goes into the file name.
    static QString ArquivoOrigem(const QString& pasta, int ddd, QChar letra);

    // Loads the origin's matrix (nothing without an origin); see the .cpp.
    void CarregaDegraus(const QString& pasta);

    quint8 DegrauDaLocalidade(const TLocalidade& localidade) const;
    // "D1".."D4" give 4..7; anything else, or no entry, gives 1 (free).
    quint8 DegrauDoDestino(int ddd, QChar letra) const;
    // Mobile class: 8 same area (or either empty), 9 same first digit, else 10.
    quint8 ClasseCelular(QStringView ddd) const;
    quint8 ClasseCelular(const QString& ddd) const { return ClasseCelular(QStringView(ddd)); }

    void Limpa();
    void Adiciona(const QString& destino, const QString& degrau);
    QString Valor(const QString& destino) const { return degraus_.value(destino); }
    qsizetype Quantidade() const { return linhas_.size(); }

private:
    // The key of an area code below 1000 with a blank or capital letter as a
    // number (the usual keys, found without building the text); -1 otherwise.
    static int ChaveNumerica(int ddd, QChar letra);
    static int ChaveNumerica(QStringView destino);
    static quint8 Codigo(const QString& degrau);

    QHash<QString, QString> degraus_;   // first line of a key wins
    QHash<int, quint8> codigos_;        // the steps of the usual keys, as codes
    QStringList linhas_;                // the matrix file's lines, in order
};
