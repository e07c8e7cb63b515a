#include "terminal/live/TextosTerminal.h"
#include "billing/classify/ClassificaChamada.h"
#include "calls/ListaChamadas.h"
#include "calls/TextosChamada.h"
#include "contactlist/ListaContatos.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "programming/NumeracaoPabx.h"
#include "terminal/live/Ligacoes.h"
#include "terminal/live/Qor.h"

#include <QLocale>

namespace {

QString nomeContato(const QString& numero, qint32 usuario)
{
    if (numero.isEmpty())
        return {};
    const TContato* c = ListaContatos().LocalizaTelefone(numero, false, usuario);
    return c ? c->NOME : QString();
}

} // namespace

QString MostraNumeroInterno(quint16 Ramal)
{
    if (Ramal >= Pabx::Ramais)
        return QStringLiteral(" N: ");
    const QString nome = NomeRamal(Ramal);
    return nome.isEmpty() ? QStringLiteral(" N: ") + RamalFlexivel(Ramal) : QStringLiteral(" ") + nome;
}

QString MostraNumeroExterno(quint8 Tronco, bool ComLocalidade)
{
    if (!TroncoIndexavel(Tronco))
        return QStringLiteral(" N: ");
    const QString bina = Qor->BinaTroncos[Tronco];
    if (bina.isEmpty())
        return QStringLiteral(" Linha: %1").arg(Tronco + 1, 2, 10, QLatin1Char('0'));
    QString texto = QStringLiteral(" N: ") + bina;
    const QString nome = nomeContato(bina, UsuarioAtual ? UsuarioAtual->Codigo : -1);
    if (!nome.isEmpty()) {
        texto += QStringLiteral(" ") + nome;
    } else if (ComLocalidade && ListaChamadas) {
        if (TChamada* c = ListaChamadas->LocalizaTronco(Tronco); c && !c->Numero.isEmpty()) {
            DefineDestino(*c);
            if (!c->Destino.isEmpty())
                texto += QStringLiteral("     ") + c->Destino;
        }
    }
    return texto;
}

QString PegaNumeroExterno()
{
    if (!Qor || !TroncoIndexavel(Qor->Linha))
        return {};
    return Qor->BinaTroncos[Qor->Linha].trimmed();
}

QString MostraNomeOuNumero(const QString& Numero)
{
    const QString nome = nomeContato(Numero, -1);
    return nome.isEmpty() ? Numero : nome;
}

qint64 TempoDecorrido(const QDateTime& Inicio, const QDateTime& Agora)
{
    const qint64 s = Inicio.secsTo(Agora);
    return s < 0 ? 0 : s;
}

QList<QStringList> LinhasLigacoes(const TListaChamadas& Lista, const QDateTime& Agora)
{
    QList<QStringList> linhas;
    const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    for (int i = 0; i < Lista.Count(); ++i) {
        const TChamada& c = *Lista.PegaChamada(i);
        QStringList l;
        l << NomeTipoChamada(c) << MostraNumeroInterno(c.Ramal);
        if (c.Tronco == 255) {
            l << QString() << MostraNumeroInterno(RamalFisico(c.Numero));
        } else {
            l << QStringLiteral(" %1").arg(c.Tronco + 1, 2, 10, QLatin1Char('0')) << MostraNumeroExterno(c.Tronco, false);
        }
        l << c.Destino << c.Hora.toString(QStringLiteral("HH:mm:ss"))
          << TextoTempo(c.Finalizada ? c.Duracao : TempoDecorrido(c.Inicio(), Agora))
          << (c.Custo != 0 ? local.toCurrencyString(c.Custo, QStringLiteral("R$"), 2) : QString());
        linhas.append(l);
    }
    // The calls still ringing: they are in progress too.
    for (const TToqueTronco& t : ToquesTroncos())
        linhas.append({QStringLiteral("Tocando"), MostraNumeroInterno(t.Ramal),
                       QStringLiteral(" %1").arg(t.Tronco + 1, 2, 10, QLatin1Char('0')),
                       MostraNumeroExterno(t.Tronco, false), QString(), t.Desde.toString(QStringLiteral("HH:mm:ss")),
                       TextoTempo(TempoDecorrido(t.Desde, Agora)), QString()});
    return linhas;
}
