/*
 * Turns operator actions on the live terminal into dial-text commands or raw frames for the PBX:
 * trunk and extension icon clicks, function keys, hold positions, keypad digits, dialing, camera
 * selection and door actuation. Each action reads the shared Qor and Vek state and picks a text
 * from the own state and the target's state. It sends that text through EnviaComandoTerminal or
 * EnviaPabx, then refreshes the terminal. Exceptions inside icon, key and hold actions are caught
 * by acao and shown with a numbered error. Window, recording, timer and event-storage effects go
 * through the GanchosAcoes hooks, and each hook is checked for emptiness before use.
 */
#include "terminal/live/AcoesTerminal.h"
#include "core/link/Buffer.h"
#include "core/link/ComandosLink.h"
#include "core/link/FormComunicacao.h"
#include "core/link/PedidosPabx.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "programming/extcommands/ComandoTerminal.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/ChamadaEstacao.h"
#include "terminal/live/IndicadoresTerminal.h"
#include "terminal/live/Qor.h"
#include "terminal/live/TerminalAoVivo.h"
#include "terminal/live/TextosTerminal.h"
#include "programming/NumeracaoPabx.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <map>
#include <optional>

namespace {

// Keys are appended only while fewer than 26 are kept; further keys before the send are dropped.
constexpr int MaximoTeclado = 26;
// DiscaNumero keeps only the first 22 characters of the number for OcupaTronco.
constexpr int MaximoNumeroDiscar = 22;

// The PBX confirmed the door's opening: its access event is stored.
void ArmazenaAcesso(TAcessoPorta acesso)
{
    // The time stamped is that of the PBX's confirmation, since this runs from the reply callback,
    // not from the request.
    acesso.Quando = Clock::now();
    qCInfo(lcTerminal, "Acesso: porteiro %d saida %d usuario %d", acesso.Porteiro, acesso.Saida, acesso.Usuario);
    // Without a storage hook the event is only logged; the hook runs under ProtegeTerminal with
    // the given error prefix.
    if (GanchosAcoes().SalvaEventoAcesso)
        ProtegeTerminal(QStringLiteral("Erro ao salvar o evento de acesso.\r\nErro: "),
                        [&] { GanchosAcoes().SalvaEventoAcesso(acesso); });
}

bool linkConectado()
{
    const TfrmComunicacao* c = ComunicacaoTerminal();
    // A missing communication object and link state 0 both count as not connected.
    return c && c->EstadoLink() != 0;
}

bool modoEscuta()
{
    const TfrmComunicacao* c = ComunicacaoTerminal();
    return c && c->ModoEscuta();
}

enum class Aviso { Caixa, Rastro };

// Caixa shows a message box, error or information by the flag; Rastro sends the text to
// AvisaTerminal whatever the flag.
void avisa(Aviso modo, const QString& texto, bool erro)
{
    if (modo == Aviso::Rastro)
        AvisaTerminal(texto);
    else if (erro)
        Mensagens().error(texto);
    else
        Mensagens().inform(texto);
}

// Snapshot of the operator's situation for EnviaComandoOperador, which decides whether to send and
// reports through avisa in the chosen mode. A missing Vek gives code 255 and not installed. A
// missing Qor gives on hook and extension 0, so nothing is dereferenced through a null pointer.
bool enviaComando(quint8 acao, const QString& texto, Aviso modo)
{
    TSituacaoOperador s;
    s.Instalado = Vek && Vek->Pabx.EstadoTerminal.Instalado;
    s.Codigo = Vek ? Vek->Codigo : 255;
    s.ForaDoGancho = Qor && Qor->Estado != 0;
    s.Ramal = Qor ? Qor->RamalProprio : 0;
    s.LinkConectado = linkConectado();
    s.ModoEscuta = modoEscuta();
    return EnviaComandoOperador(
        s, acao, texto, [](std::unique_ptr<TBuffer> b) { return EnviaPabx(std::move(b)); },
        [modo](const QString& texto, bool erro) { avisa(modo, texto, erro); });
}

// The byte is widened to int so it compares with the int list of state codes.
bool em(quint8 e, std::initializer_list<int> lista)
{
    return std::find(lista.begin(), lista.end(), int(e)) != lista.end();
}

// The first extension ringing on a trunk line, in index order.
std::optional<quint16> ramalTocandoTronco()
{
    if (!Vek)
        return std::nullopt;
    for (int r = 0; r < Pabx::Ramais; ++r) {
        const TREstadoRamal& e = Vek->Pabx.EstadoTerminal.Ramais[size_t(r)];
        // State 9 with a line other than 255; the scan returns the lowest index.
        if (e.Estado == 9 && e.Linha != 255)
            return quint16(r);
    }
    return std::nullopt;
}

// Pickup text for a ringing trunk. Qor must be non-null, and callers check it first. Example:
// extension index 4 rings, PrimeiroRamal 200, so the text is prefix + "*5204". When the own
// extension rings, or nobody rings and semNinguem is set, the text ends in *55. Nobody ringing
// without semNinguem gives an empty text, so nothing is sent.
QString textoCaptura(const QString& prefixo, bool semNinguem)
{
    const std::optional<quint16> r = ramalTocandoTronco();
    if (!r)
        return semNinguem ? prefixo + QStringLiteral("*55") : QString();
    if (*r == Qor->RamalProprio)
        return prefixo + QStringLiteral("*55");
    return prefixo + QStringLiteral("*5") + QString::number(*r + Qor->PrimeiroRamal);
}

bool retidoNaPosicao(quint8 tronco)
{
    // Uses the same 20-character display text that RetemNaPosicao stores, so only an exact match
    // counts as held.
    const QString texto = MostraNumeroExterno(tronco, true).left(20);
    return std::find(Qor->Retencoes.begin(), Qor->Retencoes.end(), texto) != Qor->Retencoes.end();
}

void falhaAcao(int codigo, const QString& texto)
{
    const QString textos[] = {QStringLiteral("Erro ao enviar função ao tronco."),
                              QStringLiteral("Erro ao enviar função ao ramal."),
                              QStringLiteral("Erro ao enviar função ao pabx."),
                              QStringLiteral("Erro ao enviar função retenção ao pabx.")};
    // Codes 1200 to 1203 pick the text by offset; e.g. 1201 gives "Erro: 1201 - " plus the
    // extension message. Any other code gets the VEK text.
    const QString nome = codigo >= 1200 && codigo <= 1203 ? textos[codigo - 1200] : QStringLiteral("Erro no VEK.");
    Mensagens().error(QStringLiteral("Erro: %1 - ").arg(codigo, 4, 10, QLatin1Char('0')) + nome
                      + QStringLiteral("\r\nErro: ") + texto);
}

template <class F>
void acao(int codigo, F&& f)
{
    // Any exception, of any type, becomes a message box with the action's code and does not leave
    // the action.
    try {
        f();
    } catch (...) {
        falhaAcao(codigo, exceptionMessage(std::current_exception()));
    }
}

void enviaVoiceMail(bool atende)
{
    // The hook, when set, replaces the direct AtendeVoiceMail call.
    if (GanchosAcoes().EnviaVoiceMail)
        GanchosAcoes().EnviaVoiceMail(atende);
    else
        AtendeVoiceMail(atende);
}

void liberaVoiceMail()
{
    enviaVoiceMail(false);
}

} // namespace

// Decision table for a trunk icon click, from the trunk state t and the own state e; the first
// matching rule wins. Example: idle trunk index 2 in own state 3 gives action 0 with "*83", and
// indexes above 8 never get this direct seize. An out-of-range trunk, a missing Qor or no matching
// rule gives an empty text, which callers do not send.
TComandoTerminal DecideAcionaTronco(quint8 Tronco)
{
    if (!Qor || Tronco >= Pabx::Troncos)
        return {};
    const quint8 t = Qor->EstadoTroncos[Tronco];
    const quint8 e = Qor->Estado;
    if (t == 0 && (e == 3 || e == 11) && Tronco <= 8)
        return {0, QStringLiteral("*8") + QString::number(Tronco + 1)};
    if (em(t, {4, 5, 7}) && (e == 3 || e == 11))
        return {0, textoCaptura(QString(), false)};
    if (em(t, {4, 5, 7}) && (e == 6 || e == 7))
        return {0, textoCaptura(QStringLiteral("/"), true)};
    if (t == 6 && (e == 3 || e == 11) && Tronco == Qor->Linha)
        return {4, QStringLiteral("0")};
    if (t == 6 && em(e, {6, 7, 12, 13}) && Tronco == Qor->Linha)
        return {4, QStringLiteral("/0")};
    // State 8 is taken only when the trunk's number is not already in a hold position.
    if (t == 8 && !retidoNaPosicao(Tronco) && (e == 3 || e == 11 || e == 6 || e == 7))
        return {4, (e == 3 || e == 11) ? QStringLiteral("*55") : QStringLiteral("/*55")};
    if ((em(t, {1, 2, 3}) || t > 8) && (e == 3 || e == 11))
        return {0, QStringLiteral("0")};
    return {};
}

void AcionaTronco(quint8 Tronco)
{
    acao(1200, [&] {
        const TComandoTerminal c = DecideAcionaTronco(Tronco);
        if (!c.Texto.isEmpty())
            EnviaComandoTerminal(c.Acao, c.Texto);
        AtualizaTerminal();
    });
}

// The own extension in state 11 gives "0", and in states 12, 13 or 16 gives "/0". Otherwise the
// target's state r picks the text: its number n (first 6 characters), "/" + n, "5" + n or "/5" +
// n, depending on the own state. Action 1 is returned even when the text stays empty.
TComandoTerminal DecideAcionaRamal(quint16 Ramal)
{
    if (!Qor || !Vek || Ramal >= Pabx::Ramais)
        return {};
    const quint8 e = Qor->Estado;
    const quint8 r = Vek->Pabx.EstadoTerminal.Ramais[Ramal].Estado;
    const QString n = RamalFlexivel(Ramal).left(6);
    QString texto;
    if (Ramal == Qor->RamalProprio && e == 11)
        texto = QStringLiteral("0");
    else if (Ramal == Qor->RamalProprio && em(e, {12, 13, 16}))
        texto = QStringLiteral("/0");
    else if (r == 0 && (e == 3 || e == 11))
        texto = n;
    else if (r == 0 && em(e, {6, 7, 12}))
        texto = QStringLiteral("/") + n;
    else if (r == 9 && (e == 3 || e == 11))
        texto = QStringLiteral("5") + n;
    else if (r == 9 && (e == 6 || e == 7))
        texto = QStringLiteral("/5") + n;
    else if (r == 10 && Ramal == Qor->RamalB)
        texto = QStringLiteral("/0");
    else if (e == 3 || e == 11)
        texto = n;
    return {1, texto};
}

void AcionaRamal(quint16 Ramal)
{
    acao(1201, [&] {
        const TComandoTerminal c = DecideAcionaRamal(Ramal);
        if (!c.Texto.isEmpty())
            EnviaComandoTerminal(c.Acao, c.Texto);
        AtualizaTerminal();
    });
}

// Keys 0, 1, 2, 4 and 5 derive a text from the own state and send it with action 1, then refresh.
// Key 6 toggles recording of the station's call without any command. Keys 7 to 12 go to the window
// hook, and key 3 and other values do nothing.
void ExecutaFuncaoTerminal(int Funcao)
{
    if (!Qor)
        return;
    acao(1202, [&] {
        const quint8 e = Qor->Estado;
        QString texto;
        switch (Funcao) {
        case 0:
            if (e != 0)
                texto = QStringLiteral("/");
            break;
        case 1:
            if (e == 3)
                texto = QStringLiteral("*55");
            else if (e != 0)
                texto = QStringLiteral("/*55");
            break;
        case 2:
            if (e == 16) {
                texto = QStringLiteral("/0");
                Qor->Conferencia = false;
            } else if (e == 13) {
                texto = QStringLiteral("/*7");
                Qor->Conferencia = true;
            }
            break;
        case 4:
            if (e == 4 || e == 17) {
                texto = QStringLiteral("/*7");
                Qor->Rechamada = true;
                // RamalA is kept as the recall target at the moment the recall is sent.
                Qor->RamalRechamada = Qor->RamalA;
            }
            break;
        case 5:
            if (e != 0) {
                texto = QStringLiteral("/*50");
                Qor->Mudo = !Qor->Mudo;
            }
            break;
        case 6: {
            TChamada* c = ChamadaDaEstacao(TBuscaEstacao::RamalPrimeiro);
            const TGanchosAcoes& g = GanchosAcoes();
            if (!c) {
                Mensagens().inform(QStringLiteral("Não existe nenhuma chamada em andamento para a gravação."));
            } else if (ChamadaSendoGravada(c)) {
                if (g.ParaGravacaoChamada)
                    g.ParaGravacaoChamada(*c);
            } else {
                // A recording the limit ended is closed first: the call takes a new one.
                if (c->Gravando && g.ParaGravacaoChamada)
                    g.ParaGravacaoChamada(*c);
                if (g.IniciaGravacaoChamada)
                    g.IniciaGravacaoChamada(*c, 0, true);
            }
            // Returns before the send and refresh, since recording sends nothing to the PBX.
            return;
        }
        default:
            if (Funcao >= 7 && Funcao <= 12 && GanchosAcoes().AbreJanelaFuncao)
                GanchosAcoes().AbreJanelaFuncao(Funcao);
            return;
        }
        EnviaComandoTerminal(1, texto);
        AtualizaTerminal();
    });
}

bool RetemNaPosicao(int Posicao)
{
    if (!Qor || Posicao < 1 || Posicao > NumRetencoes)
        return false;
    bool feito = false;
    acao(1203, [&] {
        QString& p = Qor->Retencoes[size_t(Posicao - 1)];
        if (Qor->Estado == 3 && !p.isEmpty()) {
            EnviaComandoTerminal(1, QStringLiteral("*57") + QString::number(Posicao));
            p.clear();
            feito = true;
        } else if (Qor->Estado == 7 && p.isEmpty()) {
            EnviaComandoTerminal(1, QStringLiteral("/*57") + QString::number(Posicao));
            p = MostraNumeroExterno(Qor->Linha, true).left(20);
            feito = true;
        }
    });
    return feito;
}

// Voice-mail automaton on FaseVoiceMail. States 0 and 4 reset it to 0 and stop the timer. State 9
// sets the ring deadline (phase 1), then diverts (phase 2), then releases 20 s later if still
// ringing. In states 6, 7, 13 and 14, sub-state 134 starts the message recording (phase 3).
void ProcessaVoiceMail()
{
    if (!Qor || !Vek || !Vek->ConfVoz.VoiceMail)
        return;
    ProtegeTerminal(QStringLiteral("Erro ao processar voice mail.\r\nErro: "), [] {
        const quint8 e = Qor->Estado;
        quint8& fase = Qor->FaseVoiceMail;
        qint64& prazo = Qor->PrazoVoiceMail;
        const qint64 agora = Clock::monotonicMs();
        const auto timer = [](bool ligado) {
            if (GanchosAcoes().TimerVoiceMail)
                GanchosAcoes().TimerVoiceMail(ligado);
        };
        if (e == 0 || e == 4) {
            fase = 0;
            timer(false);
        } else if (e == 9 && fase == 0) {
            fase = 1;
            // Deadlines on the monotonic clock: midnight changes nothing.
            prazo = agora + qint64(Vek->ConfVoz.Toques * 5 - 2) * 1000;
            timer(true);
        } else if (e == 9 && fase == 1) {
            if (agora > prazo) {
                enviaVoiceMail(true);
                fase = 2;
                prazo = agora + 20000;
            }
        } else if (e == 9 && fase == 2) {
            if (agora > prazo)
                liberaVoiceMail();
        } else if (em(e, {6, 7, 13, 14}) && (fase == 1 || fase == 2)) {
            if (agora > prazo) {
                liberaVoiceMail();
                // While the deadline keeps passing, the release is repeated at most every 5 s.
                prazo = agora + 5000;
            }
            if (Qor->SubEstado == 134) {
                if (TChamada* c = ChamadaDaEstacao(TBuscaEstacao::RamalAPrimeiro)) {
                    if (c->Gravando && GanchosAcoes().ParaGravacaoChamada)
                        GanchosAcoes().ParaGravacaoChamada(*c);
                    // The call is typed 5 before its recording starts, limited to DuracaoVM
                    // seconds and not forced.
                    c->DefineTipo(5);
                    if (GanchosAcoes().IniciaGravacaoChamada)
                        GanchosAcoes().IniciaGravacaoChamada(*c, Vek->ConfVoz.DuracaoVM, false);
                }
                fase = 3;
            }
        } else if (em(e, {6, 7, 13, 14}) && fase == 3) {
            // The limit ends the recording without clearing the call's mark.
            if (!GravandoChamadaTerminal())
                liberaVoiceMail();
        }
    });
}

TGanchosAcoes& GanchosAcoes()
{
    // A function-local static, so every caller shares one hook set, built on first use.
    static TGanchosAcoes g;
    return g;
}

bool EnviaComandoTerminal(quint8 Acao, const QString& Texto)
{
    return enviaComando(Acao, Texto, Aviso::Caixa);
}

// With Enviar false, the key is only buffered and its time noted for EnviaTecladoOcioso. With
// Enviar true, the whole buffer goes as one action-255 command and is cleared before the send,
// whatever its result. An absent Qor, state 0 or an empty buffer sends nothing.
void EnviaTeclaTerminal(QChar Tecla, bool Enviar)
{
    if (!Qor || Qor->Estado == 0)
        return;
    if (!Enviar) {
        if (Qor->Teclado.size() < MaximoTeclado)
            Qor->Teclado += Tecla;
        Qor->UltimaTecla = Clock::monotonicMs();
        return;
    }
    if (Qor->Teclado.isEmpty())
        return;
    const QString teclas = Qor->Teclado;
    Qor->Teclado.clear();
    enviaComando(255, teclas, Aviso::Rastro);
}

void EnviaTecladoOcioso()
{
    // Example: last key at 10000 ms and now 12000 ms gives 2000 >= PausaTeclado, so the kept
    // digits go.
    if (Qor && !Qor->Teclado.isEmpty() && Clock::monotonicMs() - Qor->UltimaTecla >= PausaTeclado)
        EnviaTeclaTerminal(QChar(), true);
}

void DiscaNumero(const QString& Numero)
{
    if (!Qor)
        return;
    // Seizes with "0" first; the stored number goes later through OcupaTronco when the hook's
    // timer fires.
    EnviaComandoTerminal(0, QStringLiteral("0"));
    Qor->NumeroDiscar = Numero.left(MaximoNumeroDiscar);
    if (GanchosAcoes().IniciaOcupaTronco)
        GanchosAcoes().IniciaOcupaTronco();
}

void OcupaTronco()
{
    // Sent with Rastro notices, so refusals do not open a message box from a timer.
    if (Qor)
        enviaComando(0, Qor->NumeroDiscar, Aviso::Rastro);
}

bool SelecionaCamera(quint8 Camera)
{
    // Refused in listen-only mode; the frame carries the camera byte and expects reply 0x83.
    if (modoEscuta())
        return false;
    auto b = std::make_unique<TBuffer>(false, 0xA7);
    b->AdicionaByte(Camera);
    b->Resposta = 0x83;
    b->Finaliza();
    return EnviaPabx(std::move(b));
}

// Returns the first door phone among PorteirosUsados whose extension is set, nonzero and below the
// programmed extension count, which is capped at Pabx::Ramais.
quint8 PorteiroPadrao()
{
    if (!Vek)
        return 255;
    const TRProgramacoes& p = Vek->Pabx.Programacoes;
    const int ramais = std::min<int>(p.fwNumRamais, Pabx::Ramais);
    for (int i = 0; i < Pabx::PorteirosUsados; ++i) {
        const quint16 r = p.Porteiros[size_t(i)].fwRamal;
        if (r != Pabx::Nenhum && r < ramais && r != 0)
            return quint8(i);
    }
    return 255;
}

// Checks link, door phone and Vek, then refuses in listen-only mode with a notice. The stored user
// code is -1 for automatic origin or when there is no user.
bool AcionaSaida(quint8 Saida, quint8 Porteiro, TOrigemAcionamento Origem, const TUsuario* Usuario)
{
    if (!linkConectado() || Porteiro == 255 || Porteiro >= Pabx::PorteirosUsados || !Vek)
        return false;
    const TUsuario* quem = Usuario ? Usuario : UsuarioAtual;
    if (modoEscuta()) {
        AvisaTerminal(QStringLiteral("Fechadura não acionada: o VEK está em modo escuta."));
        return false;
    }
    auto b = std::make_unique<TBuffer>(false, 0xA9);
    b->AdicionaByte(Porteiro);
    b->AdicionaByte(Saida);
    b->Resposta = 0x83;
    b->Finaliza();
    TAcessoPorta acesso;
    acesso.Porteiro = Porteiro;
    acesso.Saida = Saida;
    acesso.RamalEstacao = quint16(Vek->Ramal);
    acesso.Usuario = (Origem == TOrigemAcionamento::Usuario && quem) ? quem->Codigo : -1;
    // Sent numbered so PedidosPabx runs the storing callback only on the PBX's reply. No number
    // means nothing is stored and false is returned.
    const std::optional<quint64> numero = EnviaPabxNumerado(std::move(b));
    if (!numero)
        return false;
    PedidosPabx().Acompanha(*numero, {[acesso](const TBuffer&) { ArmazenaAcesso(acesso); }, {}});
    return true;
}
