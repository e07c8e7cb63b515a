/*
 * Turns the mirror Qor and the programming in Vek into the operator terminal's indicators. These
 * are the trunk and extension icon codes, which function buttons are enabled, active and how they
 * are labelled, the camera LEDs, and the hover texts of extension and trunk buttons.
 * HabilitaFuncoesTerminal first updates the recall and mute flags kept in Qor and then fills the
 * enabled array. FuncaoAtivaTerminal and TextoFuncaoTerminal read those same flags, so their
 * answers follow the last refresh. GanchosIndicadores holds the recorder and camera hooks; an
 * unset hook counts as not recording or no cameras.
 */
#include "terminal/live/IndicadoresTerminal.h"
#include "core/state/Vek.h"
#include "programming/NumeracaoPabx.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/ChamadaEstacao.h"
#include "terminal/live/ChamadaEspera.h"
#include "terminal/live/Qor.h"
#include "terminal/live/TextosTerminal.h"

#include <algorithm>

namespace {

bool estadoEm(quint8 e, std::initializer_list<int> lista)
{
    // The state is widened to int so a quint8 can be matched against a plain list of literals.
    return std::find(lista.begin(), lista.end(), int(e)) != lista.end();
}

// Returns icon 0 to 4. For example, state 0 with inexistente set gives 4, state 10 gives 1 and
// state 6 gives 3, while state 20 matches no case and keeps the icon already shown.
quint8 iconeTronco(quint8 estado, quint8 atual, bool inexistente)
{
    if (estado == 0)
        return inexistente ? 4 : 0;
    if (estadoEm(estado, {1, 2, 3}) || (estado >= 9 && estado <= 13))
        return 1;
    if (estadoEm(estado, {4, 5, 7}))
        return 2;
    if (estado == 6 || estado == 8)
        return 3;
    return atual;
}

// Sensor extensions show 9, or 10 in state 28, whatever else holds. States above 23 keep the
// current icon. Porter extensions use 5 to 8 where others use 0 to 3: state 10 gives 3, or 8 for a
// porter. A free non-porter extension with fbNaoPerturbe gives 4.
quint8 iconeRamal(const TRRamal& p, quint8 estado, quint8 atual)
{
    if (p.fbSensorNF || p.fbSensorNA)
        return estado == 28 ? 10 : 9;
    if (estado > 23)
        return atual;
    const bool porteiro = p.fbPorteiro || p.fbPorteiroII;
    if (estado == 0 || estado == 8)
        return porteiro ? 6 : (p.fbNaoPerturbe ? 4 : 0);
    if (estadoEm(estado, {9, 22, 23}))
        return porteiro ? 7 : 2;
    if (estado == 10)
        return porteiro ? 8 : 3;
    return porteiro ? 5 : 1;
}

// State 9 on any of the NumRamais extensions lets capture be offered even with no waiting call.
bool algumRamalTocando()
{
    for (int r = 0; r < Qor->NumRamais; ++r)
        if (Qor->EstadoRamal(size_t(r)) == 9)
            return true;
    return false;
}

bool retencaoOcupada()
{
    return std::any_of(Qor->Retencoes.begin(), Qor->Retencoes.end(), [](const QString& t) { return !t.isEmpty(); });
}

bool troncoRetido(const QString& texto)
{
    return std::find(Qor->Retencoes.begin(), Qor->Retencoes.end(), texto) != Qor->Retencoes.end();
}

// What the own state does to the recall and mute flags.
void atualizaFlagsFuncoes()
{
    const quint8 e = Qor->Estado;
    // Recall turns on in state 4 substate 13 and remembers RamalA. It turns off only in state 22
    // substate 33; every other state leaves it as it was.
    if (e == 4 && Qor->SubEstado == 13) {
        Qor->Rechamada = true;
        Qor->RamalRechamada = Qor->RamalA;
    } else if (e == 22 && Qor->SubEstado == 33) {
        Qor->Rechamada = false;
    }
    // Mute follows Modo 34 while talking (states 6 and 7) and is cleared in states 0 and 3; other
    // states keep it.
    if (e == 6 || e == 7)
        Qor->Mudo = Qor->Modo == 34;
    else if (e == 0 || e == 3)
        Qor->Mudo = false;
}

} // namespace

QString NomeFuncaoTerminal(int Funcao)
{
    static const QStringList nomes = {
        QStringLiteral("Flash"),    QStringLiteral("Captura"),   QStringLiteral("Conferência"),
        QStringLiteral("Retenção"), QStringLiteral("Rechamada"), QStringLiteral("Mute"),
        QStringLiteral("Gravar"),   QStringLiteral("Ligações"),  QStringLiteral("Chamadas"),
        QStringLiteral("Agenda"),   QStringLiteral("Mensagens"), QStringLiteral("Contatos"),
        QStringLiteral("Prog. Ramal"), QStringLiteral("Gancho")};
    // Indices outside 0 to 13 give an empty string.
    return Funcao >= 0 && Funcao < nomes.size() ? nomes[Funcao] : QString();
}

TGanchosIndicadores& GanchosIndicadores()
{
    // A single instance is made on first use; other code sets its hooks.
    static TGanchosIndicadores g;
    return g;
}

namespace {

void atualizaIconesTroncos()
{
    const TRProgramacoes& p = Vek->Pabx.Programacoes;
    // Both bounds are checked, so a NumTroncos larger than Pabx::Troncos cannot index past the
    // arrays.
    for (int t = 0; t < Qor->NumTroncos && t < Pabx::Troncos; ++t)
        Qor->IconesTroncos[size_t(t)] =
            iconeTronco(Qor->EstadoTroncos[size_t(t)], Qor->IconesTroncos[size_t(t)], p.Troncos[size_t(t)].fbBloqueado);
}

void atualizaIconeRamal(int r)
{
    // An index at or past either bound is skipped, which also covers the entries of the listed
    // overload.
    if (r < Qor->NumRamais && r < Pabx::Ramais)
        Qor->IconesRamais[size_t(r)] =
            iconeRamal(Vek->Pabx.Programacoes.Ramais[size_t(r)], Qor->EstadoRamal(size_t(r)), Qor->IconesRamais[size_t(r)]);
}

} // namespace

void AtualizaIconesTerminal()
{
    if (!Qor || !Vek)
        return;
    atualizaIconesTroncos();
    for (int r = 0; r < Qor->NumRamais && r < Pabx::Ramais; ++r)
        atualizaIconeRamal(r);
}

// Every trunk is refreshed, but only the listed extensions.
void AtualizaIconesTerminal(const std::vector<quint16>& Ramais)
{
    if (!Qor || !Vek)
        return;
    atualizaIconesTroncos();
    for (const quint16 r : Ramais)
        atualizaIconeRamal(r);
}

void HabilitaFuncoesTerminal()
{
    if (!Qor)
        return;
    atualizaFlagsFuncoes();
    // The body runs under ProtegeTerminal, which receives this message prefix.
    ProtegeTerminal(QStringLiteral("Erro ao atualizar os botões(habilita/desabilita) das funções definidas do terminal.\r\nErro: "),
                    [] {
        auto& f = Qor->FuncoesHabilitadas;
        const quint8 e = Qor->Estado;
        const quint8 s = Qor->SubEstado;
        f[FuncaoFlash] = !estadoEm(e, {0, 3, 5, 9, 11, 23});
        const bool espera = Qor->ChamadaEspera && Qor->ChamadaEspera->Tipo != TChamadaEspera::Nenhuma;
        f[FuncaoCaptura] = estadoEm(e, {3, 6, 7, 11}) && (espera || algumRamalTocando());
        f[FuncaoConferencia] = e == 13 || e == 16;
        // State 3 offers retention only when a slot holds text, state 7 always offers it, and
        // state 11 leaves the button as it was. Any other state disables it and clears each slot
        // whose text equals a trunk's number (first 20 characters) while that trunk is not in
        // TroncoRetido.
        if (e == 3) {
            f[FuncaoRetencao] = retencaoOcupada();
        } else if (e == 7) {
            f[FuncaoRetencao] = true;
        } else if (e != 11) {
            f[FuncaoRetencao] = false;
            const int troncos = Vek ? std::min<int>(Vek->Pabx.Programacoes.fbNumTroncos, Pabx::Troncos) : 0;
            for (QString& r : Qor->Retencoes)
                for (int t = 0; t < troncos && !r.isEmpty(); ++t)
                    if (Qor->EstadoTroncos[size_t(t)] != TroncoRetido && r == MostraNumeroExterno(quint8(t), true).left(20))
                        r.clear();
        }
        f[FuncaoRechamada] = (e == 4 || e == 17) && (s == 0 || s == 33);
        f[FuncaoMute] = e == 6 || e == 7;
        f[FuncaoGravar] = estadoEm(e, {3, 6, 7, 13, 14});
        // The listing and programming buttons from FuncaoLigacoes to FuncaoProgRamal are enabled
        // in every state.
        for (int i = FuncaoLigacoes; i <= FuncaoProgRamal; ++i)
            f[size_t(i)] = true;
        f[FuncaoGancho] = false;
        f[FuncaoBotaoGancho] = true;
    });
}

bool ChamadaSendoGravada(const TChamada* Chamada)
{
    const auto& gravador = GanchosIndicadores().GravadorGravando;
    // A call counts as recorded only when it is flagged Gravando and the recorder hook exists and
    // reports that it is recording.
    return Chamada && Chamada->Gravando && gravador && gravador();
}

bool GravandoChamadaTerminal()
{
    return ChamadaSendoGravada(ChamadaDaEstacao(TBuscaEstacao::RamalAPrimeiro));
}

bool FuncaoAtivaTerminal(int Funcao)
{
    if (!Qor)
        return false;
    const quint8 e = Qor->Estado;
    switch (Funcao) {
    case FuncaoConferencia: return e == 16;
    case FuncaoRetencao: return e == 3;
    // In state 4 substate 13 alone decides. States 17 and 22 never show recall active, and any
    // other state shows the remembered flag.
    case FuncaoRechamada:
        if (e == 4)
            return Qor->SubEstado == 13;
        if (e == 17 || e == 22)
            return false;
        return Qor->Rechamada;
    case FuncaoMute: return Qor->Mudo;
    case FuncaoGravar: return GravandoChamadaTerminal();
    case FuncaoBotaoGancho: return !estadoEm(e, {0, 9, 22});
    default: return false;
    }
}

QString TextoFuncaoTerminal(int Funcao)
{
    if (!Qor)
        return {};
    const quint8 e = Qor->Estado;
    switch (Funcao) {
    case FuncaoConferencia: return e == 16 ? QStringLiteral("Ret&orna") : QStringLiteral("C&onfer.");
    case FuncaoRetencao: return e == 3 ? QStringLiteral("Cap. Re&t.") : QStringLiteral("Re&tenção");
    case FuncaoRechamada:
        if (e == 4)
            return Qor->SubEstado == 13 ? QStringLiteral("&Rech Ativ.") : QStringLiteral("&Recham.");
        if (e == 17 || e == 22)
            return QStringLiteral("&Recham.");
        return Qor->Rechamada ? QStringLiteral("&Rech Ativ.") : QStringLiteral("&Recham.");
    case FuncaoMute: return Qor->Mudo ? QStringLiteral("Fala&r") : QStringLiteral("&Mudo");
    case FuncaoBotaoGancho: return estadoEm(e, {0, 9, 22}) ? QStringLiteral("&Gancho") : QStringLiteral("&Gan Ocup.");
    default: return {};
    }
}

void AtualizaLedsCameras()
{
    if (!Qor)
        return;
    ProtegeTerminal(QStringLiteral("Erro ao atualizar os leds das cameras.\r\nErro: "), [] {
        auto& leds = Qor->LedsCameras;
        int quantidade = 0, atual = 0;
        // A hook that answers true decides alone: the first min(quantidade, NumLedsCameras) LEDs
        // get 3 and the current camera gets 4.
        if (GanchosIndicadores().CamerasCFTV && GanchosIndicadores().CamerasCFTV(quantidade, atual)) {
            for (int i = 0; i < std::min(quantidade, NumLedsCameras); ++i)
                leds[size_t(i)] = 3;
            if (atual >= 0 && atual < NumLedsCameras)
                leds[size_t(atual)] = 4;
            return;
        }
        // No groups, or fewer cameras than groups: nothing to show.
        if (Qor->GruposCameras == 0 || Qor->NumCameras < Qor->GruposCameras)
            return;
        // For example, 16 cameras in 4 groups give groups of 4. CameraAtual 6 falls in group 1, so
        // LEDs 4 to 7 get 3 and LED 6 then gets 4.
        const int tamanho = Qor->NumCameras / Qor->GruposCameras;
        const int grupo = Qor->CameraAtual / tamanho;
        for (int i = grupo * tamanho; i < (grupo + 1) * tamanho && i < NumLedsCameras; ++i)
            leds[size_t(i)] = 3;
        if (Qor->CameraAtual < NumLedsCameras)
            leds[Qor->CameraAtual] = 4;
    });
}

QString MostraHintRamal(quint16 Ramal)
{
    if (!Qor || !Vek || Ramal >= Pabx::Ramais)
        return {};
    const QString n = RamalFlexivel(Ramal);
    const QString simples = QStringLiteral("Ramal ") + n;
    // Without an installed terminal no action is offered, only the extension's name.
    if (!Vek->Pabx.EstadoTerminal.Instalado)
        return simples;
    const quint8 r = Qor->EstadoRamal(Ramal);
    const quint8 e = Qor->Estado;
    QString t = simples;
    // The first clause that matches wins, so a free extension in state 3 is offered a call, never
    // a transfer.
    if ((r == 0 || r == 8) && (e == 3 || e == 11))
        t = QStringLiteral("Clique para Chamar o Ramal ") + n;
    else if ((r == 0 || r == 8) && estadoEm(e, {6, 7, 12}))
        t = QStringLiteral("Clique para Transferir ou Consultar o Ramal ") + n;
    else if (estadoEm(r, {9, 22, 23}) && estadoEm(e, {3, 6, 7, 11}))
        t = QStringLiteral("Clique para Capturar o Ramal ") + n;
    else if (r == 10 && estadoEm(e, {11, 12, 13}) && Ramal == Qor->RamalB)
        t = QStringLiteral("Clique para Retornar ao Ramal ") + n;
    else if (r <= 23 && Ramal == Qor->RamalProprio && estadoEm(e, {12, 13, 16})) {
        // On its own extension during a consult or conference, the hint offers to return to
        // RamalB. When RamalB is 255 it offers trunk Linha + 1 instead, and when that is also 255
        // the plain text stays.
        if (Qor->RamalB != 255)
            t = QStringLiteral("Clique para Retornar ao Ramal ") + RamalFlexivel(Qor->RamalB);
        else if (Qor->Linha != 255)
            t = QStringLiteral("Clique para Retornar ao Tronco ") + QString::number(Qor->Linha + 1);
    }
    // Hints are cut to 50 characters.
    return t.left(50);
}

QString MostraHintTronco(quint8 Tronco)
{
    if (!Qor || !Vek || Tronco >= Pabx::Troncos)
        return {};
    const QString n = QString::number(Tronco + 1);
    const quint8 s = Qor->EstadoTroncos[Tronco];
    const quint8 e = Qor->Estado;
    // The plain name pads to two digits, as in "Tronco 03", and is what states above 13 show. The
    // last fallback below uses no padding.
    const QString simples = QStringLiteral("Tronco %1").arg(Tronco + 1, 2, 10, QLatin1Char('0'));
    if (!Vek->Pabx.EstadoTerminal.Instalado || s > 13)
        return simples;
    if (s == 0 && e == 3)
        return QStringLiteral("Clique para Chamar o Tronco ") + n;
    if (estadoEm(s, {4, 5, 7}) && estadoEm(e, {3, 6, 7, 11, 12}))
        return QStringLiteral("Clique para Capturar o Tronco ") + n;
    if (s == 6 && estadoEm(e, {3, 11, 12, 13}) && Tronco == Qor->Linha)
        return QStringLiteral("Clique para Retornar ao Tronco ") + n;
    // A trunk in state 8 is offered for capture only when its number (first 20 characters) is in
    // no retention slot.
    if (s == 8 && estadoEm(e, {3, 6, 7, 11}) && !troncoRetido(MostraNumeroExterno(Tronco, true).left(20)))
        return QStringLiteral("Clique para Capturar o Tronco ") + n;
    return QStringLiteral("Tronco ") + n;
}
