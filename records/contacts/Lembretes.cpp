#include "records/contacts/Lembretes.h"

#include "core/db/XQuery.h"
#include "platform/ErrorGuard.h"

bool LembreteDoLeitor(const TRecado& r, const TLeitorRecados& leitor)
{
    if (r.TODOS)
        return true;
    if (!leitor.Usuario)
        return false;
    return r.PARA == *leitor.Usuario || (!r.PARA && r.DE == *leitor.Usuario);
}

namespace {

QDateTime SemMilissegundos(const QDateTime& t)
{
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

} // namespace

void TVerificaLembretes::Inicia()
{
    // The current second is still to come.
    inicio_ = SemMilissegundos(Agora()).addSecs(-1);
}

std::optional<qint32> TVerificaLembretes::Verifica(TListaRecados& lista, const TLeitorRecados& leitor)
{
    if (!inicio_.isValid())
        Inicia();
    const QDateTime ate = SemMilissegundos(Agora());
    for (int i = 0; i < lista.Count(); ++i) {
        TRecado* r = lista.PegaRecado(i);
        if (r->LIDO || !r->LEMBRETE || r->TIPO != 1 || !r->DATA.isValid() || !r->HORA.isValid())
            continue;
        const QDateTime quando = SemMilissegundos(QDateTime(r->DATA, r->HORA));
        // Due since the check started and not yet opened in this run (the
        // clock put back over it does not open it again).
        if (quando <= inicio_ || quando > ate || !LembreteDoLeitor(*r, leitor)
            || abertos_.contains({r->CODIGO, quando.toSecsSinceEpoch()}))
            continue;
        if (!r->TODOS) {
            TXQuery q(QStringLiteral("UPDATE RECADOS SET LEMBRETE = FALSE WHERE CODIGO = :codigo"));
            q.bind(QStringLiteral("codigo"), r->CODIGO);
            q.exec();
            r->LEMBRETE = false;
        }
        abertos_.insert({r->CODIGO, quando.toSecsSinceEpoch()});
        return r->CODIGO;
    }
    return std::nullopt;
}

std::optional<qint32> TVerificaLembretes::VerificaAvisando(TListaRecados& lista, const TLeitorRecados& leitor)
{
    try {
        const std::optional<qint32> devido = Verifica(lista, leitor);
        falhando_ = false;
        return devido;
    } catch (...) {
        // The timer ticks every second: the same failure is told once.
        if (!falhando_) {
            falhando_ = true;
            Mensagens().error(failureMessage(QStringLiteral("Erro ao verificar recados.\r\nErro: "), std::current_exception()));
        }
        return std::nullopt;
    }
}
