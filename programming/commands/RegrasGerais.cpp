/*
 * Parses values typed on the general page and checks them against ranges or the numbering plan.
 * Accepted changes are stored in the working copy, and the matching general builder is called with
 * web flag 0. The four numeric times share one range helper. Extensions and groups are resolved
 * through the TNumeracao that the context returns. The night service parses both time fields but
 * writes only the one that was left.
 */
#include "programming/commands/RegrasGerais.h"

#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "programming/commands/ComandosGerais.h"

namespace {
bool Faixa(TContextoComandos& C, quint16& Campo, const QString& Texto, int Minimo, int Maximo,
           void (*Construtor)(TContextoComandos&, quint8), const char* Falha)
{
    bool alterado = false;
    guard(QString::fromUtf8(Falha), [&] {
        bool ok = false;
        const int valor = Texto.trimmed().toInt(&ok);
        // With a range of 200-2000, " 500 " is stored, while "150" and "abc" are refused. A value
        // equal to the stored one returns false and queues nothing.
        if (!ok || valor < Minimo || valor > Maximo || valor == Campo)
            return;
        Campo = static_cast<quint16>(valor);
        Construtor(C, 0);
        alterado = true;
    });
    return alterado;
}
}

bool AlteraTempoLoop(TContextoComandos& C, const QString& Texto)
{
    return Faixa(C, C.Edicao.fwTempoLoop, Texto, FaixaGeral::TempoLoopMin, FaixaGeral::TempoLoopMax,
                 EfeProgGeralTempoLoop, "Erro ao programar tempo de loop.\r\nErro: ");
}

bool AlteraTempoLigacaoRemota(TContextoComandos& C, const QString& Texto)
{
    return Faixa(C, C.Edicao.fwTempoLigacaoRemota, Texto, FaixaGeral::TempoRemotaMin, FaixaGeral::TempoRemotaMax,
                 EfeProgGeralTempoLigacaoRemota, "Erro ao programar tempo de ligações remota.\r\nErro: ");
}

bool AlteraTempoInterface(TContextoComandos& C, const QString& Texto)
{
    return Faixa(C, C.Edicao.fwTempoInterface, Texto, FaixaGeral::TempoInterfaceMin, FaixaGeral::TempoInterfaceMax,
                 EfeProgGeralTempoInterface, "Erro ao programar tempo interface.\r\nErro: ");
}

bool AlteraFlashExterno(TContextoComandos& C, const QString& Texto)
{
    return Faixa(C, C.Edicao.fwFlashExterno, Texto, FaixaGeral::FlashExternoMin, FaixaGeral::FlashExternoMax,
                 EfeProgGeralFlashExterno, "Erro ao programar flash externo.\r\nErro: ");
}

bool AlteraRamalProgramador(TContextoComandos& C, const QString& Texto)
{
    bool alterado = false;
    guard(QStringLiteral("Erro ao programar ramal programador.\r\nErro: "), [&] {
        // An empty text keeps the stored programmer.
        if (Texto.isEmpty())
            return;
        const TNumeracao n = C.Numeracao();
        // The text becomes a physical index first. A group that GrupoValido accepts passes even
        // when that index is not a valid extension, and that index is what gets stored.
        const quint16 indice = n.RamalFisico(Texto);
        if (!n.RamalValido(indice) && !n.GrupoValido(Texto))
            return;
        if (indice == C.Edicao.fwProgramador)
            return;
        C.Edicao.fwProgramador = indice;
        EfeProgGeralRamalProgramador(C, 0);
        alterado = true;
    });
    return alterado;
}

QString TextoAtendedor(const TContextoComandos& C, quint8 Tipo)
{
    const TNumeracao n = C.Numeracao();
    const TRProgramacoes& e = C.Edicao;
    // Tipo 2 reads the night attendant; every other Tipo reads the day one.
    const quint16 r = Tipo == 2 ? e.fwAtendedorNoturno : e.fwAtendedor;
    if (Tipo == 0) {
        // For Tipo 0 the two attendants are compared as shown text. When they differ, the field
        // shows "Nenhum".
        const QString dia = n.RamalFlexivel(e.fwAtendedor);
        return dia == n.RamalFlexivel(e.fwAtendedorNoturno) ? dia : QStringLiteral("Nenhum");
    }
    // For Tipo 1 and 2, an index equal to Pabx::Nenhum is shown as "Nenhum" rather than looked up.
    return r == Pabx::Nenhum ? QStringLiteral("Nenhum") : n.RamalFlexivel(r);
}

bool AlteraAtendedor(TContextoComandos& C, const QString& Texto, quint8 Tipo)
{
    bool alterado = false;
    guard(QStringLiteral("Erro ao programar ramal atendedor.\r\nErro: "), [&] {
        const TNumeracao n = C.Numeracao();
        const quint16 indice = n.RamalFisico(Texto);
        const bool ramal = n.RamalValido(indice);
        // An empty text is refused, even though an index was already computed from it.
        if (Texto.isEmpty() || (!ramal && !n.GrupoValido(Texto)))
            return;
        // An extension with a hot line cannot answer for the PBX.
        if (ramal && indice < Pabx::Ramais && C.Edicao.Ramais[indice].fbTipoHotLine != 0)
            return;
        // The hot-line check above runs before any field is written, so a refused extension leaves
        // both attendants as they were.
        TRProgramacoes& e = C.Edicao;
        // Tipo 1 sets only the day attendant and Tipo 2 only the night one; any other value sets
        // both. Each case returns unchanged when its target already holds the index.
        switch (Tipo) {
        case 1:
            if (e.fwAtendedor == indice)
                return;
            e.fwAtendedor = indice;
            break;
        case 2:
            if (e.fwAtendedorNoturno == indice)
                return;
            e.fwAtendedorNoturno = indice;
            break;
        default:
            if (e.fwAtendedor == indice && e.fwAtendedorNoturno == indice)
                return;
            e.fwAtendedor = e.fwAtendedorNoturno = indice;
            break;
        }
        // A Tipo above 2 is sent as 0. For example, Tipo 5 writes both fields and queues the
        // packet as Tipo 0.
        EfeProgGeralAtendedor(C, Tipo > 2 ? 0 : Tipo, 0);
        alterado = true;
    });
    return alterado;
}

bool AlteraRamalSindico(TContextoComandos& C, const QString& Texto)
{
    bool alterado = false;
    guard(QStringLiteral("Erro ao programar ramal sindico.\r\nErro: "), [&] {
        const TNumeracao n = C.Numeracao();
        const quint16 indice = n.RamalFisico(Texto);
        // A group index is refused even if RamalValido would accept it.
        if (n.EhGrupo(indice) || !n.RamalValido(indice) || indice == C.Edicao.fwRamalSindico)
            return;
        C.Edicao.fwRamalSindico = indice;
        EfeProgGeralRamalSindico(C, 0);
        alterado = true;
    });
    return alterado;
}

bool AlteraSigameExterno(TContextoComandos& C, const QString& Texto)
{
    bool alterado = false;
    guard(QStringLiteral("Erro ao programar sigame externo.\r\nErro: "), [&] {
        const QString atual = C.Edicao.fsSigameExterno;
        // The typed text is compared before it is shortened. For example, typing "ab" over an
        // empty stored value stores empty again but still queues and returns true.
        if (Texto == atual)
            return;
        // A text of fewer than three characters is stored as empty. For example, "12" clears the
        // field.
        C.Edicao.fsSigameExterno = Texto.size() >= 3 ? Texto : QString();
        EfeProgGeralSigameExterno(C, 0);
        alterado = true;
    });
    return alterado;
}

namespace {
// "HH:MM" into hour and minute; false when a part is blank.
bool LeHora(const QString& Texto, int& Hora, int& Minuto)
{
    bool h = false, m = false;
    // Uses the same layout as the interphone fields, so a part made only of blanks fails toInt.
    Hora = Texto.mid(0, 2).trimmed().toInt(&h);
    Minuto = Texto.mid(3, 2).trimmed().toInt(&m);
    return h && m;
}
}

bool AlteraNoturno(TContextoComandos& C, bool Inicio, const QString& Inicial, const QString& Final)
{
    int hi = 0, mi = 0, hf = 0, mf = 0;
    // Both fields must parse, even though only one of them is written below.
    if (!LeHora(Inicial, hi, mi) || !LeHora(Final, hf, mf))
        return false;
    TRProgramacoes& e = C.Edicao;
    // The hour shown again is no change.
    if (Inicio ? (hi == e.fbHoraInicial && mi == e.fbMinInicial) : (hf == e.fbHoraFinal && mf == e.fbMinFinal))
        return false;
    // The new start hour is paired with the stored end hour, or the stored start hour with the new
    // end hour. Only hours are passed, so minutes play no part in the duration check.
    if (!NoturnoValido(Inicio ? hi : e.fbHoraInicial, Inicio ? e.fbHoraFinal : hf)) {
        Mensagens().inform(QStringLiteral("Noturno não pode ter menos que 1 hora de duração"));
        return false;
    }
    // Only the field that was left is written; the other keeps its stored value whatever it shows.
    if (Inicio) {
        e.fbHoraInicial = static_cast<quint8>(hi);
        e.fbMinInicial = static_cast<quint8>(mi);
    } else {
        e.fbHoraFinal = static_cast<quint8>(hf);
        e.fbMinFinal = static_cast<quint8>(mf);
    }
    EfeProgGeralNoturnoAutomatico(C, 0);
    return true;
}
