#include "terminal/live/DisplayTerminal.h"
#include "calls/TextosChamada.h"
#include "core/state/Vek.h"
#include "platform/Clock.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/ChamadaEstacao.h"
#include "terminal/live/ChamadaEspera.h"
#include "terminal/live/Qor.h"
#include "terminal/live/RecebeTerminal.h"
#include "terminal/live/TextosTerminal.h"

#include <QLocale>

namespace {

constexpr int LarguraDisplay = 45;
constexpr int LarguraLateral = 50;
const QString NumeroPontos = QStringLiteral(" N: ...");
const QString TresBrancos = QStringLiteral("   ");

using Linhas = std::pair<QString, QString>;

// Shows an extension number through MostraNumeroInterno.
QString I(quint16 ramal)
{
    return MostraNumeroInterno(ramal);
}

QString E()
{
    // Shows the external number of the current trunk Qor->Linha.
    return MostraNumeroExterno(Qor->Linha, true);
}

QString L()
{
    // Adds one to Linha and pads it to two digits: Linha 0 shows "Linha:01" and Linha 11 shows
    // "Linha:12".
    return QStringLiteral("Linha:%1").arg(Qor->Linha + 1, 2, 10, QLatin1Char('0'));
}

// Party B of extension A when A is on no trunk, else A's trunk.
QString transferindo()
{
    const quint16 a = Qor->RamalA;
    if (a >= Pabx::Ramais || !Vek)
        return QStringLiteral("  Transferindo ") + I(0xFFFF);
    const TREstadoRamal& e = Vek->Pabx.EstadoTerminal.Ramais[a];
    return QStringLiteral("  Transferindo ")
        + (e.Linha == 255 ? I(e.RamalB) : MostraNumeroExterno(e.Linha, true));
}

bool ehPorteiro(quint16 ramal)
{
    if (!Vek || ramal >= Pabx::Ramais)
        return false;
    const TRRamal& r = Vek->Pabx.Programacoes.Ramais[ramal];
    // Any of the four porteiro flags in the extension's programming is enough.
    return r.fbPorteiro || r.fbPorteiroII || r.fbPorteiroN || r.fbPorteiroIIN;
}

Linhas estado3(quint8 s)
{
    switch (s) {
    case 0: return {QStringLiteral("  Externa >> ") + L(), NumeroPontos};
    case 31:
    case 255: return {QStringLiteral("  "), NumeroPontos};
    case 32: return {QStringLiteral("  Captura"), QStringLiteral(" Posição: ...")};
    // An unlisted substate gives an empty pair, which blanks both lines.
    default: return {};
    }
}

Linhas estado4(quint8 s)
{
    const quint16 a = Qor->RamalA;
    if (s == 0) {
        // Checked first: TroncoValido(0xF0) being false wins over a busy trunk (Linha 255) and
        // over an invalid call.
        if (!TroncoValido(0xF0))
            return {QStringLiteral("  Troncos Bloqueados"), NumeroPontos};
        if (Qor->Linha == 255)
            return {QStringLiteral("  Tronco Ocupado"), NumeroPontos};
        return {QStringLiteral("  Ligação Inválida"), NumeroPontos};
    }
    if (s >= 1 && s <= 3)
        return a == 255 ? Linhas{QStringLiteral("  Ramal Incorreto"), TresBrancos}
                        : Linhas{QStringLiteral("  Ramal Desligou"), I(a)};
    if (s == 4)
        return Qor->Modo == 4 ? Linhas{QStringLiteral("  Flash"), QStringLiteral(" N: ... ")}
                              : Linhas{QStringLiteral("  Discagem Incorreta"), TresBrancos};
    if (s >= 5 && s <= 11)
        return a == 255 ? Linhas{QStringLiteral("  Transferência Inválida"), TresBrancos}
                        : Linhas{QStringLiteral("  Ramal Ocupado"), I(a)};
    QString l1;
    QString l2 = TresBrancos;
    if (s == 13) {
        l1 = QStringLiteral("  Rechamada Ativada");
        l2 = QStringLiteral("  ");
    } else if ((s >= 14 && s <= 19) || s == 32) {
        l1 = QStringLiteral("  Captura Inválida");
    } else if (s == 20 || s == 37) {
        l1 = QStringLiteral("  Rota Inválida");
    } else if (s == 21) {
        l1 = QStringLiteral("  Atendedor Ocupado");
    } else if (s == 22) {
        l1 = QStringLiteral("  Chefe/Secretária Ocupado");
    } else if (s == 48) {
        l1 = QStringLiteral("  Alerta Geral");
        l2 = QStringLiteral(" ");
    } else if (s == 49) {
        l1 = QStringLiteral("  Monitorando Ambiente...");
    } else if (s == 52) {
        l1 = QStringLiteral("  Programação de Ramal");
    } else if (s == 55) {
        l1 = QStringLiteral("  Programação de Flash Automática");
    } else if (s == 68) {
        l1 = QStringLiteral("  Alarme Silencioso Ativado");
    } else {
        l1 = QStringLiteral("  Discagem Incorreta");
    }
    return {l1, l2};
}

Linhas estado5(quint8 s)
{
    QString l1;
    // Modo decides the label first; SubEstado is consulted only for the other modes.
    switch (Qor->Modo) {
    case 1:
    case 2:
    case 3: l1 = QStringLiteral("  Chamando Ramal"); break;
    case 21: l1 = QStringLiteral("  Chamando Atendedor"); break;
    case 22: l1 = QStringLiteral("  Chefe Secretária"); break;
    case 23: l1 = QStringLiteral("  Pega Trote"); break;
    // The group is shown as Grupo plus 61: Grupo 0 shows "Chamando Grupo:61".
    case 24: l1 = QStringLiteral("  Chamando Grupo:") + QString::number(Qor->Grupo + 61); break;
    case 33: l1 = QStringLiteral("  Rechamando Ramal"); break;
    case 48: l1 = QStringLiteral("  Alerta Geral"); break;
    default:
        if (s == 1)
            l1 = QStringLiteral("  Chamando Ramal");
        else if (s == 33)
            l1 = QStringLiteral("  Rechamando Ramal");
        else
            return {};
    }
    return {l1, I(Qor->RamalA)};
}

Linhas estado9(quint8 s)
{
    const quint16 a = Qor->RamalA;
    switch (s) {
    case 0: return {QStringLiteral("  Externa >> ") + L(), E()};
    case 1:
    case 2:
    case 3:
    case 21:
    case 23:
    case 24: return {QStringLiteral("  Chamada Interna"), I(a)};
    case 5: return {QStringLiteral("  Consulta Ramal ") + I(a), transferindo()};
    case 22: return {QStringLiteral("  Chefe Secretária"), I(a)};
    case 33: return {QStringLiteral("  Rechamada Ramal"), I(a)};
    case 48: return {QStringLiteral("  Alerta Geral"), I(a)};
    case 56: return {QStringLiteral("  Despertador"), QStringLiteral(" ")};
    case 68: return {QStringLiteral("   Alarme Linha: ") + L(), E()};
    case 132: return {QStringLiteral("  Difusão de Mensagens"), QStringLiteral(" ")};
    case 252: return {QStringLiteral("  Externa << ") + L(), E()};
    case 255:
        // Linha 255 means no trunk: an internal call, labelled a doorman call when ehPorteiro
        // holds.
        if (Qor->Linha == 255)
            return {ehPorteiro(a) ? QStringLiteral("  Chamada Porteiro") : QStringLiteral("  Chamada Interna"), I(a)};
        return {QStringLiteral("  Chamada Externa Func. Nenhuma"),
                QStringLiteral(" Linha: %1").arg(Qor->Linha + 1, 2, 10, QLatin1Char('0'))};
    default: return {};
    }
}

Linhas estado17(quint8 s)
{
    const quint16 a = Qor->RamalA;
    if (s == 0)
        return {QStringLiteral("  Tronco Ocupado"), NumeroPontos};
    if ((s >= 1 && s <= 3) || s == 5)
        return a == 255 ? Linhas{QStringLiteral("  Ramal Incorreto"), TresBrancos}
                        : Linhas{QStringLiteral("  Ramal Ocupado"), I(a)};
    if (s == 4)
        return Qor->Modo == 5 ? Linhas{QStringLiteral("  Ramal Ocupado"), I(a)}
                              : Linhas{QStringLiteral("  Flash"), QStringLiteral(" N: ... ")};
    if (s >= 6 && s <= 11)
        return a == 255 ? Linhas{QStringLiteral("  Transferência Inválida"), TresBrancos}
                        : Linhas{QStringLiteral("  Ramal Inválido"), I(a)};
    if ((s >= 12 && s <= 19) || s == 32)
        return {QStringLiteral("  Captura Inválida"), TresBrancos};
    // Substates 20 to 31 show an error label with a blank second line.
    if (s >= 20 && s <= 31)
        return {QStringLiteral(" Error "), QStringLiteral(" ")};
    if (s == 33)
        return {QStringLiteral("  Ramal Ocupado"), TresBrancos};
    // Substates 252 to 255 also land here. Substates not matched, such as 50 or 140, give an empty
    // pair.
    if ((s >= 34 && s <= 47) || s == 49 || s == 53 || (s >= 128 && s <= 131) || s >= 252)
        return {QStringLiteral("  Discagem Incorreta"), TresBrancos};
    return {};
}

// The states that show the waiting call first.
bool mostraEspera(quint8 estado)
{
    // Only in these states can a waiting call take over the display; MostraDisplayTerminal also
    // requires ChamadaEspera to exist and to ask for it.
    return estado == 6 || estado == 7 || estado == 13 || estado == 14 || estado == 16 || estado == 18;
}

Linhas linhasEspera()
{
    // Callers check that ChamadaEspera is non-null before this is called.
    const TChamadaEspera& c = *Qor->ChamadaEspera;
    if (c.Tipo == TChamadaEspera::Interna)
        return {QStringLiteral(" Chamada em Espera Interna"), I(c.Ramal)};
    if (c.Tipo == TChamadaEspera::Externa)
        return {QStringLiteral(" Chamada em Espera Externa"), MostraNumeroExterno(c.Tronco, true)};
    // Any other Tipo shows the current trunk's number.
    return {QStringLiteral(" Chamada em Espera"), E()};
}

// Written again when the second changes only: every frame asks for it.
QString dataHora()
{
    static QDate dia;
    static int segundo = -1;
    static QString texto;
    const QDateTime agora = Clock::now();
    const QDate d = agora.date();
    const QTime t = agora.time();
    // Whole seconds since midnight. An invalid time gives -1, which rebuilds the text on every
    // call.
    const int s = t.isValid() ? t.msecsSinceStartOfDay() / 1000 : -1;
    // Calls at 10:00:00.100 and 10:00:00.900 both give second 36000, so the second one returns the
    // cached text.
    if (d != dia || s != segundo || s < 0) {
        const QLocale local(QLocale::Portuguese, QLocale::Brazil);
        texto = local.toString(d, QLocale::ShortFormat) + QStringLiteral("       ") + t.toString(QStringLiteral("HH:mm:ss"));
        dia = d;
        segundo = s;
    }
    return texto;
}

} // namespace

QString MostraDifusao()
{
    // TotalDifusao 0 returns early, which also keeps the division below from dividing by zero.
    if (!Qor || Qor->Voz.TotalDifusao == 0)
        return {};
    // Integer percentage: 3 of 8 done gives 300 / 8 = 37, shown as "Difusão 3 de 8(37%)".
    const int p = Qor->Voz.DifusaoConcluida * 100 / Qor->Voz.TotalDifusao;
    switch (Qor->Voz.EstadoDifusao) {
    case 1: return QStringLiteral("Difusão %1 de %2(%3%)").arg(Qor->Voz.DifusaoConcluida).arg(Qor->Voz.TotalDifusao).arg(p);
    case 2: return QStringLiteral("Difusão Pausada(%1%)").arg(p);
    default: return {};
    }
}

std::pair<QString, QString> LinhasDisplay()
{
    const quint8 s = Qor->SubEstado;
    const quint16 a = Qor->RamalA;
    // Unlisted states return an empty pair, so both lines go blank.
    switch (Qor->Estado) {
    case 0:
    case 8: return {QStringLiteral("           NORLIT "), QString()};
    case 1:
        if (Qor->Modo == 49 && s == 255)
            return {QStringLiteral(" Monitorando Ambiente..."), QStringLiteral("  ")};
        return {};
    case 2: return {QStringLiteral(" RML_ATIVO"), I(a)};
    case 3: return estado3(s);
    case 4: return estado4(s);
    case 5: return estado5(s);
    case 6:
        if (s == 48)
            return {QStringLiteral("  Alerta Geral"), I(a)};
        // Substate 134 or voice-mail phase 2 shows voice mail; substate 48 is checked first.
        if (s == 134 || Qor->FaseVoiceMail == 2)
            return {QStringLiteral("  Voice Mail"), I(a)};
        return {QStringLiteral("  Interna"), I(a)};
    case 7:
        if (s == 0)
            return {QStringLiteral("  Externa >> ") + L(), E()};
        if (s == 134 || Qor->FaseVoiceMail == 2)
            return {QStringLiteral("  Voice Mail - ") + L(), E()};
        if (s == 48)
            return {QStringLiteral("  Alerta Geral "), QString()};
        return {QStringLiteral("  Externa << ") + L(), E()};
    case 9: return estado9(s);
    case 10: return {QStringLiteral("  Ramal Retido"), I(a)};
    case 11:
        if (s == 4)
            return {QStringLiteral("  Flash"), NumeroPontos};
        if (s == 31)
            return {QStringLiteral("  Reter na Posição"), NumeroPontos};
        return {};
    case 12:
        if (s == 4)
            return {QStringLiteral("  Flash"), NumeroPontos};
        if (s == 5)
            return {QStringLiteral("  Transferindo"), I(a)};
        return {};
    case 13:
        if (s == 4)
            return {QStringLiteral("  Flash"), NumeroPontos};
        if (s == 5)
            return {QStringLiteral("  Consultando"), I(a)};
        return {};
    case 14: return {QStringLiteral("  Consultado por ") + I(a), transferindo()};
    case 15:
        switch (s) {
        case 1: return {QStringLiteral("  Rechamando Ramal"), I(a)};
        case 21: return {QStringLiteral("  Chamando Atendedor"), I(a)};
        case 24: return {QStringLiteral("  Chamando Grupo"), I(a)};
        case 48: return {QStringLiteral("  Alerta Geral"), I(a)};
        default: return {};
        }
    case 16:
        if (s == 13)
            return {QStringLiteral("  Conferência"), I(a)};
        return {};
    case 17: return estado17(s);
    case 18:
        if (s == 1)
            return {QStringLiteral("  Intercalação"), I(a)};
        return {};
    case 19: {
        QString l1;
        switch (s) {
        case 40: l1 = QStringLiteral("  Programando Ramal"); break;
        case 41: l1 = QStringLiteral("  Programando Pabx"); break;
        case 42: l1 = QStringLiteral("  Programando Terceiros"); break;
        case 43: l1 = QStringLiteral("  Programando Dispositivo"); break;
        case 44: l1 = QStringLiteral("  Programando Agenda"); break;
        case 52: l1 = QStringLiteral("  Programação Abreviada"); break;
        default: l1 = QStringLiteral("  Programando"); break;
        }
        return {l1, QStringLiteral(" ")};
    }
    case 20:
        // Substate 0 shows an outgoing arrow; every other substate shows an incoming one.
        return {(s == 0 ? QStringLiteral("  Externa >> ") : QStringLiteral("  Externa << ")) + L(), E()};
    case 21:
        if (s == 47)
            return {QStringLiteral("  Mensagem de Voz"), TresBrancos};
        if (s == 132)
            return {QStringLiteral("  Difusão de Mensagens"), QStringLiteral(" ")};
        return {QStringLiteral("  Voz"), TresBrancos};
    case 22:
        // An extension of 255 means the recall is for the trunk, shown by its number.
        if (a == 255)
            return {QStringLiteral("  Rechamada Tronco"), E()};
        return {QStringLiteral("  Rechamada Ramal"), I(a)};
    case 23:
        if (a == 255)
            return {QStringLiteral("  Rechamando Tronco"), E()};
        return {QStringLiteral("  Rechamando Ramal"), I(a)};
    case 26:
        switch (s) {
        case 73: return {QStringLiteral("  Áudio"), QStringLiteral(" Música")};
        case 74: return {QStringLiteral("  Áudio"), QStringLiteral(" Alta Voz")};
        case 76: return {QStringLiteral("  Áudio"), QStringLiteral(" Bate Papo")};
        default: return {QStringLiteral("  NORLIT"), QStringLiteral(" Modo Áudio")};
        }
    default: return {};
    }
}

void AtualizaRelogioTerminal()
{
    if (!Qor)
        return;
    ProtegeTerminal(QStringLiteral("Erro ao atualizar relogio qor.\r\nErro: "), [] {
        if (GanchosEspelho().StatusPrincipal)
            Qor->Status = GanchosEspelho().StatusPrincipal();
        auto& l = Qor->LinhasLaterais;
        const TVozTerminal& v = Qor->Voz;
        const QString difusao = MostraDifusao();
        if (v.Mensagens && v.TotalDifusao && ContadorChamadas) {
            // With messages, a broadcast and a call counter all present, the first line shows the
            // broadcast when the second's last digit is 4 to 8 and the broadcast is running or
            // paused, and the date and time otherwise.
            const int segundo = Clock::now().time().second() % 10;
            l[0] = (segundo >= 4 && segundo <= 8 && (v.EstadoDifusao == 1 || v.EstadoDifusao == 2)) ? difusao : dataHora();
        } else {
            l[0] = dataHora();
        }
        // Messages take the second line first; a broadcast shows there only when there are no
        // messages.
        l[1] = v.Mensagens ? QStringLiteral("Mensagens: %1").arg(v.Mensagens) : v.TotalDifusao ? difusao : QString();
        // The call count takes the third line. The broadcast shows there only when there is no
        // count and there are both messages and a broadcast, since the second line then holds the
        // messages.
        l[2] = ContadorChamadas ? QStringLiteral("Chamadas: %1").arg(ContadorChamadas)
                                : (v.TotalDifusao && v.Mensagens) ? difusao : QString();
        l[3].clear();
        l[4].clear();
        l[5].clear();
        if (const TChamada* c = ChamadaDaEstacao(TBuscaEstacao::RamalPrimeiro)) {
            // A finished call shows its stored duration; a running one shows the time since its
            // start.
            l[3] = TextoTempo(c->Finalizada ? c->Duracao : TempoDecorrido(c->Inicio(), Clock::now()));
            if (c->Custo != 0)
                l[5] = QLocale(QLocale::Portuguese, QLocale::Brazil).toCurrencyString(c->Custo, QStringLiteral("R$"), 2);
        }
        for (QString& t : l)
            t.truncate(LarguraLateral);
    });
}

void MostraDisplayTerminal()
{
    if (!Qor)
        return;
    // The side lines are refreshed on every display update, so the clock keeps pace with the
    // frames.
    AtualizaRelogioTerminal();
    ProtegeTerminal(QStringLiteral("Erro ao atualizar display terminal.\r\nErro: "), [] {
        // Both lines are cleared before the new pair is built, then each is cut to 45 characters.
        Qor->Display[0].clear();
        Qor->Display[1].clear();
        Linhas l;
        if (mostraEspera(Qor->Estado) && Qor->ChamadaEspera && Qor->ChamadaEspera->MostraChamadaEspera())
            l = linhasEspera();
        else
            l = LinhasDisplay();
        Qor->Display[0] = l.first.left(LarguraDisplay);
        Qor->Display[1] = l.second.left(LarguraDisplay);
    });
}
