#include "billing/RecalculaTarifacao.h"
#include "billing/RastroTarifacao.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "platform/Clock.h"
#include "platform/VekError.h"
#include "terminal/Chamada.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct Avaliacao {
    qint32 codigo;
    qint32 tarifa;
    double custo;
    quint8 categoria;
    quint8 subSistema;
    QString destino;
};

Avaliacao Avalia(const TChamada& c)
{
    return {c.Codigo, c.Tarifa, c.Custo, c.Categoria, c.SubSistema, c.Destino.left(TamanhoDestino)};
}

bool Mudou(const Avaliacao& a, const Avaliacao& b)
{
    return a.tarifa != b.tarifa || std::abs(a.custo - b.custo) > 1e-9 || a.categoria != b.categoria
           || a.subSistema != b.subSistema || a.destino != b.destino;
}

void Vincula(TXQuery& q, const QString& condicao, const QVariantMap& valores)
{
    if (condicao.isEmpty())
        return;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
}

} // namespace

TResultadoRecalculo RecalculaTarifacao(const QString& condicao, const QVariantMap& valores,
                                       const std::function<void(TChamada&)>& classifica,
                                       const JanelaProgresso& progresso, int pagina)
{
    struct Fecha {
        const JanelaProgresso& p;
        ~Fecha() { p.fecha(); }
    } fecha{progresso};
    const QString onde = condicao.isEmpty() ? QStringLiteral("(1=1)") : QStringLiteral("(") + condicao + QStringLiteral(")");

    TXQuery conta(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS WHERE ") + onde);
    Vincula(conta, condicao, valores);
    conta.open();
    const qint64 total = conta.field(0).asLargeInt();
    conta.close();

    TXQuery leitura(QStringLiteral("SELECT * FROM CHAMADAS WHERE ") + onde
                    + QStringLiteral(" AND CODIGO > :rc_ultimo ORDER BY CODIGO LIMIT %1").arg(qMax(1, pagina)));
    Vincula(leitura, condicao, valores);
    TXQuery grava(QStringLiteral("UPDATE CHAMADAS SET TARIFA = :tarifa, CUSTO = :custo, CATEGORIA = :categoria,"
                                 " SUB_SISTEMA = :subsistema, DESTINO = :destino WHERE CODIGO = :codigo"));
    TResultadoRecalculo r;
    qint32 ultimo = std::numeric_limits<qint32>::min();
    std::vector<Avaliacao> alteradas;
    // Each row sets the call's times: the clock is read once, not per row.
    const QDateTime agora = Clock::now();
    for (;;) {
        leitura.bind(QStringLiteral("rc_ultimo"), ultimo);
        leitura.open();
        if (leitura.eof())
            break;
        alteradas.clear();
        for (; !leitura.eof(); leitura.next()) {
            TChamada c(agora);
            c.CarregaDaConsulta(leitura);
            ultimo = c.Codigo;
            ++r.Lidas;
            const Avaliacao antes = Avalia(c);
            try {
                classifica(c);
            } catch (const std::exception& e) {
                ++r.Falhas;
                qCWarning(lcTarifacao, "Chamada %d não tarifada: %s", c.Codigo, e.what());
                continue;
            }
            const Avaliacao depois = Avalia(c);
            if (Mudou(antes, depois))
                alteradas.push_back(depois);
        }
        leitura.close();
        if (!alteradas.empty()) {
            Transaction t;
            for (const Avaliacao& a : alteradas) {
                grava.bind(QStringLiteral("tarifa"), a.tarifa).bind(QStringLiteral("custo"), a.custo);
                grava.bind(QStringLiteral("categoria"), int(a.categoria));
                grava.bind(QStringLiteral("subsistema"), int(a.subSistema));
                grava.bind(QStringLiteral("destino"), a.destino).bind(QStringLiteral("codigo"), a.codigo);
                grava.exec();
            }
            t.commit();
            r.Alteradas += qint64(alteradas.size());
        }
        if (total > 0)
            progresso.mostra(QStringLiteral("Aguarde. Calculando ..."), int(qMin<qint64>(100, r.Lidas * 100 / total)));
    }
    if (r.Falhas)
        qCWarning(lcTarifacao, "%lld chamadas não puderam ser tarifadas", r.Falhas);
    return r;
}

void GravaCustoManual(qint32 codigo, qint32 tarifa, double custo)
{
    if (!std::isfinite(custo) || custo < 0)
        throw VekError(QStringLiteral("Custo inválido."));
    TXQuery q(QStringLiteral("UPDATE CHAMADAS SET TARIFA = :tarifa, CUSTO = :custo WHERE CODIGO = :codigo"));
    q.bind(QStringLiteral("tarifa"), tarifa).bind(QStringLiteral("custo"), custo).bind(QStringLiteral("codigo"), codigo);
    q.exec();
}
