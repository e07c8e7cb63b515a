#include "web/ContagensWeb.h"
#include "core/db/ConsultasPreparadas.h"
#include "core/db/ContagemParalela.h"
#include "core/db/XQuery.h"
#include "terminal/chamadasdb/ModeloChamadas.h"

#include <QElapsedTimer>
#include <limits>
#include <optional>

namespace {

// The kept code of a count made on an empty table: below every code (the
// codes are 32-bit integers; PostgreSQL refuses a wider value beside them).
constexpr qint64 TabelaVazia = std::numeric_limits<qint32>::min();

qint64 relogioContagens()
{
    static QElapsedTimer t;
    if (!t.isValid())
        t.start();
    return t.elapsed();
}

// The statements below run on every listing: kept prepared, each closed once
// read.
qint64 primeiroValor(TXQuery& q)
{
    q.open();
    const qint64 v = q.eof() ? 0 : q.field(0).value().toLongLong();
    q.close();
    return v;
}

qint64 contaDireto(const QString& tabela, const QString& filtro, const QVariantMap& valores)
{
    TXQuery& q = ConsultaPreparada(QStringLiteral("SELECT COUNT(*) FROM ") + tabela + filtro);
    LigaValoresFiltro(q, valores);
    return primeiroValor(q);
}

// The newest code from Desde on; none when no row has one as high: an index
// look-up, and new rows change it.
std::optional<qint64> ultimoCodigoDesde(const QString& tabela, qint64 desde)
{
    TXQuery& q = ConsultaPreparada(QStringLiteral("SELECT MAX(CODIGO) FROM ") + tabela
                                   + QStringLiteral(" WHERE CODIGO >= :contagem_desde"));
    q.bind(QStringLiteral("contagem_desde"), desde);
    q.open();
    const QVariant v = q.eof() ? QVariant() : q.field(0).value();
    q.close();
    return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

// The rows above a code that the filter takes, read by code first: under the
// table's own name, so the filter reads as on the table. On SQLite the LIMIT
// keeps the subquery from being merged into the outer one, where the
// filter's index would walk the whole period instead.
qint64 contaNovas(const QString& tabela, const QString& filtro, const QVariantMap& valores, qint64 acima)
{
    const QString sqlite = MotorDaConexao() == MotorBanco::SQLite ? QStringLiteral(" LIMIT -1") : QString();
    TXQuery& q = ConsultaPreparada(QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM ") + tabela
                                   + QStringLiteral(" WHERE CODIGO > :contagem_acima") + sqlite + QStringLiteral(") ")
                                   + tabela + filtro);
    LigaValoresFiltro(q, valores);
    q.bind(QStringLiteral("contagem_acima"), acima);
    return primeiroValor(q);
}

} // namespace

TContagensWeb::TContagensWeb(Relogio agora) : agora_(agora ? std::move(agora) : Relogio(relogioContagens)) {}

qint64 TContagensWeb::Conta(const QString& tabela, const QString& filtro, const QVariantMap& valores,
                            const std::optional<TMarcaBancoWeb>& marca)
{
    const QString chave = ChaveFiltro(tabela, filtro, valores);
    const qint64 agora = agora_();
    const auto it = contagens_.find(chave);
    if (it != contagens_.end()) {
        // Nothing changed since the last look: it would find what it found.
        const bool conferida = marca && it->conferida == marca;
        // Only the codes from the kept one on are looked at: none at all,
        // where the table had rows, means the newest went, and the count is
        // made again.
        std::optional<qint64> ultimo;
        if (!conferida) {
            ultimo = ultimoCodigoDesde(tabela, it->ultimoCodigo);
            if (ultimo && *ultimo > it->ultimoCodigo) {
                it->total += contaNovas(tabela, filtro, valores, it->ultimoCodigo);
                it->ultimoCodigo = *ultimo;
            }
        }
        if (conferida || ultimo || it->ultimoCodigo == TabelaVazia) {
            it->conferida = marca;
            if (agora - it->feitaEm >= Validade && !it->renovando)
                renova(chave, tabela, filtro, valores, *it);
            return it->total;
        }
    }
    const qint64 ultimo = ultimoCodigoDesde(tabela, TabelaVazia).value_or(TabelaVazia);
    if (contagens_.size() >= MaximoGuardadas) {
        contagens_.clear();
        descartaRenovacoes();
    }
    const qint64 total = contaDireto(tabela, filtro, valores);
    const Contagem nova{.total = total, .ultimoCodigo = ultimo, .feitaEm = agora, .conferida = marca};
    contagens_.insert(chave, nova);
    return total;
}

void TContagensWeb::renova(const QString& chave, const QString& tabela, const QString& filtro,
                           const QVariantMap& valores, Contagem& contagem)
{
    // The rows up to the kept code only: those stored meanwhile are added
    // from that code on, as ever, and none is counted twice.
    const qint64 ate = contagem.ultimoCodigo;
    const qint64 inicio = agora_();
    QVariantMap v = valores;
    v.insert(QStringLiteral("contagem_ate"), ate);
    contagem.renovando = true;
    contagem.renovacao = ++renovacoes_;
    const int renovacao = contagem.renovacao;
    const int geracao = *geracao_;
    TContagemParalela(QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM ") + tabela
                          + QStringLiteral(" WHERE CODIGO <= :contagem_ate) ") + tabela + filtro,
                      v)
        .ContaEmSegundoPlano(&dono_, geracao_, geracao, [this, chave, ate, inicio, renovacao](int total) {
            // A count made whole meanwhile in its place needs none of this.
            const auto it = contagens_.find(chave);
            if (it == contagens_.end() || !it->renovando || it->renovacao != renovacao)
                return;
            it->renovando = false;
            // A failed count is tried again at the next request.
            if (total < 0)
                return;
            it->total = total;
            it->ultimoCodigo = ate;
            it->feitaEm = inicio;
            // Codes stored since the count began are looked for again.
            it->conferida.reset();
        });
}

void TContagensWeb::descartaRenovacoes()
{
    ++*geracao_;
    for (Contagem& c : contagens_)
        c.renovando = false;
}

void TContagensWeb::Esquece(const QString& tabela)
{
    const QString prefixo = tabela + QLatin1Char('\n');
    contagens_.removeIf([&](const auto& it) { return it.key().startsWith(prefixo); });
    descartaRenovacoes();
}

QString ChaveFiltro(const QString& tabela, const QString& filtro, const QVariantMap& valores)
{
    QString chave = tabela + QLatin1Char('\n') + filtro;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        chave += QLatin1Char('\n') + it.key() + QLatin1Char('=') + it.value().toString();
    return chave;
}

qint64 ContaLinhas(TContagensWeb* contagens, const QString& tabela, const QString& filtro, const QVariantMap& valores,
                   const std::optional<TMarcaBancoWeb>& marca)
{
    return contagens ? contagens->Conta(tabela, filtro, valores, marca) : contaDireto(tabela, filtro, valores);
}
