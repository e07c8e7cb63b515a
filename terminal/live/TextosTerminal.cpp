/*
 * Builds the texts the terminal shows for extensions, trunks and caller numbers, and the rows of
 * the calls-in-progress window. Extension names come from the PBX numbering, and contact names
 * from the contact list, looked up for the current user. Trunk texts start from the caller id held
 * in Qor->BinaTroncos, and can add the live call's destination. LinhasLigacoes puts each row
 * together from these helpers, the call's own fields, and the time elapsed up to the Agora it is
 * given.
 */
#include "terminal/live/TextosTerminal.h"
#include "billing/classify/ClassificaChamada.h"
#include "calls/ListaChamadas.h"
#include "calls/TextosChamada.h"
#include "contactlist/ListaContatos.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "programming/NumeracaoPabx.h"
#include "terminal/live/Qor.h"

#include <QLocale>

namespace {

QString nomeContato(const QString& numero, qint32 usuario)
{
    // An empty number is never looked up, so it can never match a contact.
    if (numero.isEmpty())
        return {};
    const TContato* c = ListaContatos().LocalizaTelefone(numero, false, usuario);
    return c ? c->NOME : QString();
}

const QString PrefixoNumero = QStringLiteral(" N: ");

QString nomeInterno(quint16 ramal)
{
    // An index at or past Pabx::Ramais gets an empty name, so MostraNumeroInterno falls back to
    // the number.
    return ramal < Pabx::Ramais ? NomeRamal(ramal) : QString();
}

// The trunk's caller id followed by its contact's name or, with
// ComLocalidade, the live call's destination; empty without a caller id.
QString binaDescrita(quint8 tronco, bool comLocalidade)
{
    // Guards the index into BinaTroncos.
    if (!TroncoIndexavel(tronco))
        return {};
    const QString bina = Qor->BinaTroncos[tronco];
    if (bina.isEmpty())
        return {};
    QString texto = bina;
    // -1 is passed as the user when nobody is logged in.
    const QString nome = nomeContato(bina, UsuarioAtual ? UsuarioAtual->Codigo : -1);
    if (!nome.isEmpty()) {
        texto += QStringLiteral(" ") + nome;
    } else if (comLocalidade && ListaChamadas) {
        if (TChamada* c = ListaChamadas->LocalizaTronco(tronco); c && !c->Numero.isEmpty()) {
            // DefineDestino is given the live call itself, so whatever it sets in c stays in the
            // call list.
            DefineDestino(*c);
            if (!c->Destino.isEmpty())
                texto += QStringLiteral("     ") + c->Destino;
        }
    }
    return texto;
}

} // namespace

QString MostraNumeroInterno(quint16 Ramal)
{
    const QString nome = nomeInterno(Ramal);
    // Example: an extension with no name gives " N: " followed by its flexible number; one named
    // Maria gives " Maria".
    return nome.isEmpty() ? PrefixoNumero + RamalFlexivel(Ramal) : QStringLiteral(" ") + nome;
}

QString MostraNumeroExterno(quint8 Tronco, bool ComLocalidade)
{
    if (!TroncoIndexavel(Tronco))
        return PrefixoNumero;
    const QString texto = binaDescrita(Tronco, ComLocalidade);
    // Example: trunk index 4 with no caller id gives " Linha: 05", because the shown line is the
    // index plus one, padded to two digits.
    if (texto.isEmpty())
        return QStringLiteral(" Linha: %1").arg(Tronco + 1, 2, 10, QLatin1Char('0'));
    return PrefixoNumero + texto;
}

QString PegaNumeroExterno()
{
    // Qor is checked here before its line is used as an index.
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
    // A start later than Agora gives 0, never a negative time.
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
        // Tronco 255 marks a call with no trunk: the line column stays blank, and the number is
        // shown as an extension.
        if (c.Tronco == 255) {
            l << QString() << MostraNumeroInterno(RamalFisico(c.Numero));
        } else {
            // Example: trunk index 0 is shown as " 01".
            l << QStringLiteral(" %1").arg(c.Tronco + 1, 2, 10, QLatin1Char('0')) << MostraNumeroExterno(c.Tronco, false);
        }
        // A finished call shows its stored duration; a live one shows the time since its start. A
        // cost of zero leaves the value column blank.
        l << c.Destino << c.Hora.toString(QStringLiteral("HH:mm:ss"))
          << TextoTempo(c.Finalizada ? c.Duracao : TempoDecorrido(c.Inicio(), Agora))
          << (c.Custo != 0 ? local.toCurrencyString(c.Custo, QStringLiteral("R$"), 2) : QString());
        linhas.append(l);
    }
    // With no calls, one row of ColunasLigacoes empty strings is returned, so the window still
    // gets one row.
    if (linhas.isEmpty())
        linhas.append(QStringList(ColunasLigacoes, QString()));
    return linhas;
}
