#include "records/contacts/Lembretes.h"

#include "core/db/XQuery.h"

bool LembreteDoLeitor(const TRecado& r, const TLeitorRecados& leitor)
{
    if (r.TODOS)
        return true;
    if (!leitor.Usuario)
        return false;
    return r.PARA == *leitor.Usuario || (!r.PARA && r.DE == *leitor.Usuario);
}

QList<qint32> TVerificaLembretes::Verifica(TListaRecados& lista, const TLeitorRecados& leitor)
{
    const QDateTime agora = Agora();
    const QDateTime ate(agora.date(), QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    // The first check, and a clock put back, look at the current second only;
    // nothing before today is due.
    QDateTime desde = ultima_.isValid() && ultima_ < ate ? ultima_ : ate.addSecs(-1);
    const QDateTime inicioDia(ate.date(), QTime(0, 0));
    if (desde < inicioDia)
        desde = inicioDia.addMSecs(-1);
    ultima_ = ate;

    struct Devido {
        TRecado* recado;
        qint64 quando;
    };
    QList<Devido> devidos;
    for (int i = 0; i < lista.Count(); ++i) {
        TRecado* r = lista.PegaRecado(i);
        if (r->LIDO || !r->LEMBRETE || r->TIPO != 1 || !r->DATA.isValid() || !r->HORA.isValid())
            continue;
        const QTime hora(r->HORA.hour(), r->HORA.minute(), r->HORA.second());
        const QDateTime quando(r->DATA, hora);
        if (quando <= desde || quando > ate || !LembreteDoLeitor(*r, leitor))
            continue;
        if (r->TODOS && abertos_.contains({r->CODIGO, quando.toSecsSinceEpoch()}))
            continue;
        devidos.append({r, quando.toSecsSinceEpoch()});
    }
    QList<qint32> codigos;
    for (const Devido& d : devidos) {
        if (d.recado->TODOS) {
            abertos_.insert({d.recado->CODIGO, d.quando});
        } else {
            TXQuery q(QStringLiteral("UPDATE RECADOS SET LEMBRETE = FALSE WHERE CODIGO = :codigo"));
            q.bind(QStringLiteral("codigo"), d.recado->CODIGO);
            q.exec();
            d.recado->LEMBRETE = false;
        }
        codigos.append(d.recado->CODIGO);
    }
    return codigos;
}
