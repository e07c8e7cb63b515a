#pragma once
#include "web/MarcaBancoWeb.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// The row counts of the listing screens: counting a month of a large call
// log takes longer than the rest of a page, and a browser asks for the same
// list again and again. A count is kept with the table's newest code; rows
// stored since (codes above it) are counted alone and added, so a busy log is
// never counted whole per request. A count older than Validade is made again
// whole beside the server, on a connection of its own (rows deleted
// elsewhere), while the kept one goes on answering; a deletion through the
// web forgets the table's counts.
class TContagensWeb {
public:
    using Relogio = std::function<qint64()>;   // ms, monotonic
    explicit TContagensWeb(Relogio Agora = {});

    // "SELECT COUNT(*) FROM " + Tabela + Filtro (" WHERE ..."), values bound by name.
    // With the database's mark (read before), a kept count already looked
    // over at the same mark is not looked over again.
    qint64 Conta(const QString& Tabela, const QString& Filtro, const QVariantMap& Valores,
                 const std::optional<TMarcaBancoWeb>& Marca = std::nullopt);
    void Esquece(const QString& Tabela);

    // Long enough that a period's count is made whole seldom; rows deleted
    // outside the web show within it (and the count made then).
    static constexpr qint64 Validade = 60000;
    static constexpr int MaximoGuardadas = 256;

private:
    struct Contagem {
        qint64 total = 0;
        qint64 ultimoCodigo = 0;
        qint64 feitaEm = 0;
        bool renovando = false;
        int renovacao = 0;   // the count made whole that is awaited
        // The mark at which the newest code was last looked for.
        std::optional<TMarcaBancoWeb> conferida;
    };
    void renova(const QString& chave, const QString& tabela, const QString& filtro, const QVariantMap& valores,
                Contagem& contagem);
    // Counts made whole beside the server of an older set are dropped.
    void descartaRenovacoes();

    Relogio agora_;
    QHash<QString, Contagem> contagens_;
    int renovacoes_ = 0;
    std::shared_ptr<std::atomic<int>> geracao_ = std::make_shared<std::atomic<int>>(0);
    // Gone with the counts: a count made whole after that is dropped.
    QObject dono_;
};

// What a statement's filter and its values select, as one text: the key of
// what is kept of it.
QString ChaveFiltro(const QString& Tabela, const QString& Filtro, const QVariantMap& Valores);

// A count without a cache (Contagens null) or through it.
qint64 ContaLinhas(TContagensWeb* Contagens, const QString& Tabela, const QString& Filtro, const QVariantMap& Valores,
                   const std::optional<TMarcaBancoWeb>& Marca = std::nullopt);
