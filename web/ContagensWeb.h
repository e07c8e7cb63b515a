#pragma once
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <functional>

// The row counts of the listing screens: counting a month of a large call
// log takes longer than the rest of a page, and a browser asks for the same
// list again and again. A count is kept with the table's newest code; rows
// stored since (codes above it) are counted alone and added, so a busy log is
// never counted whole per request. A count older than Validade is made
// again whole (rows deleted elsewhere), and a deletion through the web
// forgets the table's counts.
class TContagensWeb {
public:
    using Relogio = std::function<qint64()>;   // ms, monotonic
    explicit TContagensWeb(Relogio Agora = {});

    // "SELECT COUNT(*) FROM " + Tabela + Filtro (" WHERE ..."), values bound by name.
    qint64 Conta(const QString& Tabela, const QString& Filtro, const QVariantMap& Valores);
    void Esquece(const QString& Tabela);

    // Long enough that a period's count, which holds up the server while it
    // runs, is made whole seldom; rows deleted outside the web show
    // within it.
    static constexpr qint64 Validade = 60000;
    static constexpr int MaximoGuardadas = 256;

private:
    struct Contagem {
        qint64 total = 0;
        qint64 ultimoCodigo = 0;
        qint64 feitaEm = 0;
    };
    Relogio agora_;
    QHash<QString, Contagem> contagens_;
};

// A count without a cache (Contagens null) or through it.
qint64 ContaLinhas(TContagensWeb* Contagens, const QString& Tabela, const QString& Filtro, const QVariantMap& Valores);
