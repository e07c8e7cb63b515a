/*
 * Decides and performs what the main window brings forward when the terminal reports a call or an
 * access event. DecideScreenPop reads the settings of the global Vek: it blocks everything while a
 * modal window is open, or while another program window is active and NaoSobrepor is set;
 * otherwise it picks one setting by the call's state and maps its code to an action.
 * MostraScreenPop fetches the number and call state from the terminal services, applies the
 * decision and calls the matching service, skipping any service left empty. MostraContatoAcesso
 * applies the same blocking and restoring to access events.
 */
#include "ScreenPop.h"

#include "core/app/Servicos.h"
#include "core/state/Vek.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"

AcaoScreenPop AcaoDoCodigo(quint8 Codigo)
{
    // Only the low seven bits count: 129 (0x81) gives Terminal, as 1 does, and 255, no selection,
    // becomes 127, which gives Nenhuma.
    switch (Codigo & 0x7F) {
    case 0: return AcaoScreenPop::PopUp;
    case 1: return AcaoScreenPop::Terminal;
    case 2: return AcaoScreenPop::Contato;
    case 3: return AcaoScreenPop::UltimoAtendimento;
    case 4: return AcaoScreenPop::Agenda;
    case 5: return AcaoScreenPop::TecladoVirtual;
    default: return AcaoScreenPop::Nenhuma;
    }
}

TDecisaoScreenPop DecideScreenPop(const TEstadoChamadaTerminal& Chamada, bool JanelaModal, bool OutraJanelaAtiva)
{
    TDecisaoScreenPop d;
    // A blocked decision keeps Restaura false and Acao Nenhuma.
    if (JanelaModal || (Vek->NaoSobrepor && OutraJanelaAtiva)) {
        d.Bloqueado = true;
        return d;
    }
    d.Restaura = Vek->AtivarVEK == 1;
    quint8 codigo;
    // SubEstado is tested before Estado, so a call with SubEstado 0 or 252 uses MostrarNaExterna
    // even when Estado is 3; otherwise Estado 3 uses MostrarNoGancho and anything else
    // MostrarNaInterna.
    if (Chamada.SubEstado == 0 || Chamada.SubEstado == 252)
        codigo = Vek->MostrarNaExterna;
    else if (Chamada.Estado == 3)
        codigo = Vek->MostrarNoGancho;
    else
        codigo = Vek->MostrarNaInterna;
    d.Acao = AcaoDoCodigo(codigo);
    return d;
}

QString TextoChamador(const QString& Numero)
{
    return Numero.isEmpty() ? QStringLiteral("de um número desconhecido") : QStringLiteral("do número ") + Numero;
}

QString PerguntaNovoContato(const QString& Chamador)
{
    return QStringLiteral("Você está recebendo uma chamada %1.\r\nNão existe nenhum contato cadastrado relacionado com o "
                          "número da chamada.\r\nVocê deseja criar um novo contato?")
        .arg(Chamador);
}

namespace {

// An empty function counts as false instead of throwing std::bad_function_call.
bool chama(const std::function<bool()>& f)
{
    return f && f();
}

void perguntaNovoContato(const QString& chamador)
{
    const TServicos& s = Servicos();
    // Yes hands the number to the terminal's registration, No opens the contact window with -2 and
    // false, and Cancel or closing the box does nothing.
    switch (Mensagens().ask(PerguntaNovoContato(chamador), MsgKind::Confirmation,
                            MsgButton::Yes | MsgButton::No | MsgButton::Cancel)) {
    case MsgButton::Yes:
        if (s.Terminal.CadastraNumeroTerminal)
            s.Terminal.CadastraNumeroTerminal();
        break;
    case MsgButton::No:
        if (s.Registros.MostraContato)
            s.Registros.MostraContato(-2, false);
        break;
    default:
        break;
    }
}

void executa(const std::function<void()>& f)
{
    if (f)
        f();
}

} // namespace

void MostraScreenPop(const TAmbienteScreenPop& Ambiente)
{
    const TServicos& s = Servicos();
    // When a terminal service is missing, the caller is shown as unknown and the call takes a
    // default-constructed state.
    const QString chamador = TextoChamador(s.Terminal.PegaNumeroExterno ? s.Terminal.PegaNumeroExterno() : QString());
    const TEstadoChamadaTerminal chamada = s.Terminal.EstadoChamada ? s.Terminal.EstadoChamada() : TEstadoChamadaTerminal{};
    // Both window tests run here before the decision, unlike in MostraContatoAcesso, where
    // OutraJanelaAtiva is only asked when NaoSobrepor is set.
    const TDecisaoScreenPop d = DecideScreenPop(chamada, chama(Ambiente.JanelaModal), chama(Ambiente.OutraJanelaAtiva));
    if (d.Bloqueado)
        return;
    if (d.Restaura && Ambiente.RestauraJanela)
        Ambiente.RestauraJanela();
    const QString falhaContato = QStringLiteral("Erro ao mostrar contato terminal 1.\r\nErro: ");
    switch (d.Acao) {
    case AcaoScreenPop::PopUp:
        executa(s.Terminal.AbreJanelaScreenPop);
        break;
    case AcaoScreenPop::Terminal:
        executa(s.Terminal.MostraTelaTerminal);
        break;
    case AcaoScreenPop::Contato:
        // The creation question is asked only when the contact service exists and returns false;
        // without the service nothing is shown.
        guard(falhaContato, [&] {
            if (s.Terminal.MostraContatoTerminal && !s.Terminal.MostraContatoTerminal())
                perguntaNovoContato(chamador);
        });
        break;
    case AcaoScreenPop::UltimoAtendimento:
        guard(falhaContato, [&] {
            const std::optional<int> contato =
                s.Terminal.LocalizaContatoTerminal ? s.Terminal.LocalizaContatoTerminal() : std::nullopt;
            // When no contact is found, the question is asked only for Linha up to 15; for higher
            // lines nothing happens.
            if (contato) {
                if (s.Registros.MostraContato)
                    s.Registros.MostraContato(*contato, true);
            } else if (chamada.Linha <= 15) {
                perguntaNovoContato(chamador);
            }
        });
        break;
    case AcaoScreenPop::Agenda:
        executa(s.Registros.MostraAgenda);
        break;
    case AcaoScreenPop::TecladoVirtual:
        executa(s.Terminal.MostraTelaTecladoVirtual);
        break;
    case AcaoScreenPop::Nenhuma:
        break;
    }
}

void MostraContatoAcesso(const TAmbienteScreenPop& Ambiente, const QString& Numero)
{
    // The restore below comes before the MostrarNoAcesso test, so the window is brought forward
    // even when no contact will be shown.
    if (chama(Ambiente.JanelaModal) || (Vek->NaoSobrepor && chama(Ambiente.OutraJanelaAtiva)))
        return;
    if (Vek->AtivarVEK == 1 && Ambiente.RestauraJanela)
        Ambiente.RestauraJanela();
    // Only code 2 goes on to look up and show the contact.
    if (Vek->MostrarNoAcesso != 2)
        return;
    const TServicosRegistros& r = Servicos().Registros;
    if (!r.LocalizaContatoAcesso)
        return;
    if (const std::optional<int> contato = r.LocalizaContatoAcesso(Numero); contato && r.MostraContato)
        r.MostraContato(*contato, false);
}
