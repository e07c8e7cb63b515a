#include "web/ContagensWeb.h"
#include "core/db/XQuery.h"
#include "terminal/chamadasdb/ModeloChamadas.h"

#include <QElapsedTimer>

namespace {

qint64 relogioContagens()
{
    static QElapsedTimer t;
    if (!t.isValid())
        t.start();
    return t.elapsed();
}

qint64 contaDireto(const QString& tabela, const QString& filtro, const QVariantMap& valores)
{
    TXQuery q(QStringLiteral("SELECT COUNT(*) FROM ") + tabela + filtro);
    LigaValoresFiltro(q, valores);
    q.open();
    return q.eof() ? 0 : q.field(0).value().toLongLong();
}

// The rows above a code that the filter takes, read by code first: under the
// table's own name, so the filter reads as on the table. On SQLite the LIMIT
// keeps the subquery from being merged into the outer one, where the
// filter's index would walk the whole period instead.
qint64 contaNovas(const QString& tabela, const QString& filtro, const QVariantMap& valores, qint64 acima)
{
    const QString sqlite = MotorDaConexao() == MotorBanco::SQLite ? QStringLiteral(" LIMIT -1") : QString();
    TXQuery q(QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM ") + tabela + QStringLiteral(" WHERE CODIGO > :contagem_acima")
              + sqlite + QStringLiteral(") ") + tabela + filtro);
    LigaValoresFiltro(q, valores);
    q.bind(QStringLiteral("contagem_acima"), acima);
    q.open();
    return q.eof() ? 0 : q.field(0).value().toLongLong();
}

} // namespace

TContagensWeb::TContagensWeb(Relogio agora) : agora_(agora ? std::move(agora) : Relogio(relogioContagens)) {}

qint64 TContagensWeb::Conta(const QString& tabela, const QString& filtro, const QVariantMap& valores)
{
    // The newest code: an index look-up, and new rows change it.
    TXQuery m(QStringLiteral("SELECT MAX(CODIGO) FROM ") + tabela);
    m.open();
    const qint64 ultimo = m.eof() ? 0 : m.field(0).value().toLongLong();
    m.close();
    QString chave = tabela + QLatin1Char('\n') + filtro;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        chave += QLatin1Char('\n') + it.key() + QLatin1Char('=') + it.value().toString();
    const qint64 agora = agora_();
    if (const auto it = contagens_.find(chave); it != contagens_.end() && agora - it->feitaEm < Validade) {
        if (ultimo > it->ultimoCodigo) {
            it->total += contaNovas(tabela, filtro, valores, it->ultimoCodigo);
            it->ultimoCodigo = ultimo;
        }
        if (ultimo >= it->ultimoCodigo)
            return it->total;
    }
    if (contagens_.size() >= MaximoGuardadas)
        contagens_.clear();
    const qint64 total = contaDireto(tabela, filtro, valores);
    contagens_.insert(chave, Contagem{total, ultimo, agora});
    return total;
}

void TContagensWeb::Esquece(const QString& tabela)
{
    const QString prefixo = tabela + QLatin1Char('\n');
    contagens_.removeIf([&](const auto& it) { return it.key().startsWith(prefixo); });
}

qint64 ContaLinhas(TContagensWeb* contagens, const QString& tabela, const QString& filtro, const QVariantMap& valores)
{
    return contagens ? contagens->Conta(tabela, filtro, valores) : contaDireto(tabela, filtro, valores);
}
