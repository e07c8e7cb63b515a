/*
 * Decides which call-control rule governs each live call, and asks for a cut when that rule's
 * limit is broken. ControlaChamadas walks the live calls, and ControlaChamadaViva guards each
 * check. ControlaChamada tries the rules in list order, first through Aplica and then through
 * LimiteExcedido. DadosControle lets every rule tried in one check share a single pricing and a
 * single department lookup. Period limits come from SUM or COUNT queries over CHAMADAS;
 * MontaFiltroControle builds their WHERE text, Marcador names its placeholders and ConsultaPeriodo
 * binds them.
 */
#include "billing/ControlaChamada.h"
#include "billing/CortesChamadas.h"
#include "billing/ListaControles.h"
#include "billing/ListaTarifas.h"
#include "billing/RastroTarifacao.h"
#include "billing/Tarifacao.h"
#include "calls/Chamadas.h"
#include "calls/FiltroChamadas.h"
#include "calls/ListaChamadas.h"
#include "calls/ServicosChamada.h"
#include "core/db/ConverteSQL.h"
#include "core/db/XQuery.h"
#include "platform/Clock.h"
#include "platform/VekError.h"


namespace {

// What one check learns of the call, each at most once.
class DadosControle {
public:
    explicit DadosControle(TChamada& c) : c_(c) {}

    double custo()
    {
        // Prices the call only on first use, however many rules ask; later calls return the Custo
        // that TarifaLigacao left in the call.
        if (!tarifada_) {
            tarifada_ = true;
            TarifaLigacao(c_, *ListaTarifas);
        }
        return c_.Custo;
    }
    qint32 departamento()
    {
        if (!temDepartamento_) {
            departamento_ = PegaDepartamentoRamal(c_.Ramal);
            temDepartamento_ = true;
        }
        return departamento_;
    }

private:
    TChamada& c_;
    bool tarifada_ = false;
    bool temDepartamento_ = false;
    qint32 departamento_ = 0;
};

// Qt numbers weekdays from 1 (Monday) to 7 (Sunday), and every day from Monday to Friday falls
// under SEG_SEXTA.
bool DiaDoControle(const TControle& r, const QDate& data)
{
    switch (data.dayOfWeek()) {
    case Qt::Sunday:
        return r.DOMINGO;
    case Qt::Saturday:
        return r.SABADO;
    default:
        return r.SEG_SEXTA;
    }
}

bool Aplica(const TControle& r, const TChamada& c, DadosControle& dados, bool& liberada)
{
    if (r.DESATIVADO)
        return false;
    if (!r.TODOS) {
        if ((r.RAMAL != 65535 && r.RAMAL != c.Ramal) || (r.TRONCO != 255 && r.TRONCO != c.Tronco)
            || (r.SENHA != 65535 && r.SENHA != c.Senha))
            return false;
        if (r.DEPARTAMENTO != -1 && r.DEPARTAMENTO != dados.departamento())
            return false;
    }
    if (r.LIBERAR) {
        liberada = true;
        return true;
    }
    switch (c.Tipo) {
    case TipoInterna:
    case TipoConsulta:
        if (!r.INTERNAS)
            return false;
        break;
    case TipoRecebida:
        if (!r.RECEBIDAS)
            return false;
        break;
    case TipoEfetuada:
        if (!r.TODAS) {
            // The call is priced before its category, operator, DDD and number are compared with
            // the rule's; NUMERO matches when it appears anywhere in the dialled number.
            dados.custo();
            if (r.CATEGORIA == -1 || r.CATEGORIA != c.Categoria || (r.OPERADORA != 0 && r.OPERADORA != c.Operadora)
                || (r.DDD != 0 && r.DDD != c.DDD) || (!r.NUMERO.isEmpty() && !c.Numero.contains(r.NUMERO)))
                return false;
        }
        break;
    default:
        break;
    }
    if (!DiaDoControle(r, c.Data))
        return false;
    // Date and hour bounds are inclusive. A null date, or a null or midnight hour, leaves that
    // side open, so 00:00:00 never acts as a bound.
    if ((r.DATA_INI.isValid() && c.Data < r.DATA_INI) || (r.DATA_FIM.isValid() && c.Data > r.DATA_FIM))
        return false;
    if ((TControle::HoraDefinida(r.HORA_INI) && c.Hora < r.HORA_INI)
        || (TControle::HoraDefinida(r.HORA_FIM) && c.Hora > r.HORA_FIM))
        return false;
    return true;
}

// Tests the limits in this order and stops at the first broken one, so the period queries run only
// while the earlier limits hold; BLOQUEAR counts as broken at once.
bool LimiteExcedido(const TControle& r, const TChamada& c, DadosControle& dados)
{
    if (r.BLOQUEAR)
        return true;
    // From the full start date-time: a call across midnight keeps its length.
    const qint64 decorrido = qMax<qint64>(0, c.Inicio().secsTo(Clock::now()));
    // Example: a DUR_LIGACAO of 00:05:00 gives 300 s, so the limit is broken at 301 s elapsed. The
    // period limit adds this call's elapsed time to the stored calls' sum.
    if (const qint64 limite = TControle::Segundos(r.DUR_LIGACAO); limite && decorrido > limite)
        return true;
    if (const qint64 limite = TControle::Segundos(r.DUR_MENSAL);
        limite && decorrido + DuracaoPeriodoControle(r) > limite)
        return true;
    if (r.CUSTO_LIGACAO != 0 && dados.custo() > r.CUSTO_LIGACAO)
        return true;
    if (r.CUSTO_MENSAL != 0 && CustoPeriodoControle(r) + dados.custo() > r.CUSTO_MENSAL)
        return true;
    // Uses >=, so with a QUANTIDADE of 3 the limit is broken as soon as the period query counts
    // three calls.
    return r.QUANTIDADE != 0 && QuantidadePeriodoControle(r) >= r.QUANTIDADE;
}

QString Marcador(QVariantMap& valores, const QVariant& v)
{
    // Names follow the map's size, so each call yields the next number: the first placeholder is
    // :fct0 and the second :fct1.
    const QString nome = QStringLiteral(":fct%1").arg(valores.size());
    valores.insert(nome, v);
    return nome;
}

TXQuery& ConsultaPeriodo(TXQuery& q, const TControle& r, const QString& inicio)
{
    QString filtro;
    QVariantMap valores;
    MontaFiltroControle(r, Clock::today(), filtro, valores);
    q.setSQL(inicio + filtro);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    return q;
}

} // namespace

int ControlaChamada(TChamada& c, const TListaControles& controles)
{
    // A call already cut, or whose cut still waits for the PBX, is skipped so that no second cut
    // frame goes out for it.
    if (c.Cortada || CortesChamadas().Aguardando(c))
        return -1;
    if (ServicosChamada().AtualizaDadosChamada)
        ServicosChamada().AtualizaDadosChamada(c);
    try {
        DadosControle dados(c);
        for (int i = 0; i < controles.Count(); ++i) {
            const TControle& r = *controles.PegaControle(i);
            bool liberada = false;
            // The first rule that applies ends the search whether or not its limit is broken, so
            // later rules are never tried.
            if (!Aplica(r, c, dados, liberada))
                continue;
            if (liberada)
                return -1;
            if (LimiteExcedido(r, c, dados)) {
                qCInfo(lcControles, "Chamada do ramal %d excede o controle %d: corte pedido", int(c.Ramal), r.CODIGO);
                // Corta only traces a cut the link refuses. The call is then not pending, so the
                // next pass tries the cut again.
                CortesChamadas().Corta(c);
            }
            return i;
        }
    } catch (const std::exception& e) {
        qCWarning(lcControles, "Falha ao controlar a chamada do ramal %d: %s", int(c.Ramal), e.what());
    }
    return -1;
}

void ControlaChamadaViva(TChamada& c)
{
    if (!ListaControles || ListaControles->Count() == 0)
        return;
    try {
        ControlaChamada(c, *ListaControles);
    } catch (const std::exception& e) {
        qCWarning(lcControles, "Falha ao atualizar a chamada do ramal %d: %s", int(c.Ramal), e.what());
    }
}

void ControlaChamadas()
{
    if (!ListaControles || ListaControles->Count() == 0 || !ListaChamadas)
        return;
    for (int i = 0; i < ListaChamadas->Count(); ++i)
        ControlaChamadaViva(*ListaChamadas->PegaChamada(i));
}

void MontaFiltroControle(const TControle& r, const QDate& hoje, QString& texto, QVariantMap& valores)
{
    valores.clear();
    QString t = QStringLiteral(" (1=1)");
    if (!r.TODOS) {
        if (r.RAMAL != 65535)
            t += QStringLiteral(" AND RAMAL = ") + Marcador(valores, int(r.RAMAL));
        if (r.TRONCO != 255)
            t += QStringLiteral(" AND TRONCO = ") + Marcador(valores, int(r.TRONCO));
        if (r.SENHA != 65535)
            t += QStringLiteral(" AND SENHA = ") + Marcador(valores, int(r.SENHA));
        if (r.DEPARTAMENTO != -1) {
            QString depto;
            QVariantMap v;
            MontaFiltroDepartamento(QString(), r.DEPARTAMENTO, depto, v);
            t += QStringLiteral(" AND (") + depto + QStringLiteral(")");
            valores.insert(v);
        }
    }
    // Category, operator, DDD and number restrict only the TIPO = 1 group; TIPO 2 and 0 are ORed
    // in whole when RECEBIDAS or INTERNAS is set. Example: RECEBIDAS with DDD 11 gives AND ((TIPO
    // = 1 AND DDD = :fct0) OR TIPO = 2), where :fct0 holds 11 when no earlier placeholder was
    // made.
    QString tipo = QStringLiteral("(TIPO = 1");
    if (!r.TODAS) {
        if (r.CATEGORIA != -1)
            tipo += QStringLiteral(" AND CATEGORIA = ") + Marcador(valores, r.CATEGORIA);
        if (r.OPERADORA != 0)
            tipo += QStringLiteral(" AND OPERADORA = ") + Marcador(valores, int(r.OPERADORA));
        if (r.DDD != 0)
            tipo += QStringLiteral(" AND DDD = ") + Marcador(valores, int(r.DDD));
        if (!r.NUMERO.isEmpty())
            tipo += QStringLiteral(" AND NUMERO LIKE ")
                    + Marcador(valores, QStringLiteral("%") + EscapaLike(r.NUMERO) + QStringLiteral("%"))
                    + QLatin1String(LikeEscape);
    }
    tipo += QStringLiteral(")");
    if (!r.RECEBIDAS && !r.INTERNAS) {
        t += QStringLiteral(" AND ") + tipo;
    } else {
        t += QStringLiteral(" AND (") + tipo;
        if (r.RECEBIDAS)
            t += QStringLiteral(" OR TIPO = 2");
        if (r.INTERNAS)
            t += QStringLiteral(" OR TIPO = 0");
        t += QStringLiteral(")");
    }
    auto entre = [&](const QDate& de, const QDate& ate) {
        t += QStringLiteral(" AND DATA >= ") + Marcador(valores, de);
        t += QStringLiteral(" AND DATA <= ") + Marcador(valores, ate);
    };
    if (r.DIARIO)
        t += QStringLiteral(" AND DATA = ") + Marcador(valores, hoje);
    if (r.SEMANAL) {
        // Steps back to Monday: a Wednesday (day 3) takes addDays(-2) and a Sunday (day 7) takes
        // addDays(-6), so the week runs from Monday to Sunday.
        const QDate segunda = hoje.addDays(1 - hoje.dayOfWeek());
        entre(segunda, segunda.addDays(6));
    }
    if (r.MENSAL)
        entre(QDate(hoje.year(), hoje.month(), 1), QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    if (r.DATA_INI.isValid())
        t += QStringLiteral(" AND DATA >= ") + Marcador(valores, r.DATA_INI);
    if (r.DATA_FIM.isValid())
        t += QStringLiteral(" AND DATA <= ") + Marcador(valores, r.DATA_FIM);
    if (TControle::HoraDefinida(r.HORA_INI))
        t += QStringLiteral(" AND HORA >= ") + Marcador(valores, r.HORA_INI);
    if (TControle::HoraDefinida(r.HORA_FIM))
        t += QStringLiteral(" AND HORA <= ") + Marcador(valores, r.HORA_FIM);
    texto = t;
}

qint64 DuracaoPeriodoControle(const TControle& r)
{
    TXQuery q;
    ConsultaPeriodo(q, r, QStringLiteral("SELECT SUM(DURACAO) FROM CHAMADAS WHERE "));
    // SUM over no rows is NULL, which is read as 0.
    return q.eof() || q.field(0).isNull() ? 0 : q.field(0).asLargeInt();
}

double CustoPeriodoControle(const TControle& r)
{
    TXQuery q;
    ConsultaPeriodo(q, r, QStringLiteral("SELECT SUM(CUSTO) FROM CHAMADAS WHERE "));
    return q.eof() || q.field(0).isNull() ? 0 : q.field(0).asFloat();
}

qint32 QuantidadePeriodoControle(const TControle& r)
{
    TXQuery q;
    ConsultaPeriodo(q, r, QStringLiteral("SELECT COUNT(*) FROM CHAMADAS WHERE "));
    return q.eof() ? 0 : q.field(0).asInteger();
}
