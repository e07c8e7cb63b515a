/*
 * Checks whether one more board fits the rack and turns refusal codes into messages. It also
 * queues the model/profile packet (code 1) and the rack packet (code 2). MotivoCapacidade holds
 * the rule, and ValidaCapacidade wraps it with the message and guard. ProgramaCapacidade corrects
 * the working copy's board counts before EfeProgGeralCapacidade queues the rack text. TrocaModelo
 * stores the new model, may reinitialise the live programming, and then queues code 1.
 */
#include "programming/commands/Capacidade.h"

#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "pbx/ModeloPabx.h"

#include <algorithm>

using namespace Comandos;

namespace {
bool ModeloAntigo(quint8 Modelo)
{
    return Modelo >= 0x10 && Modelo <= 0x17;
}
}

// Totals the boards and ports of the working copy, then picks the refusal for Tipo. Example: model
// 0x21 with five 8-extension boards gives placas 5 ≥ 5, so adding one more of type 4 gives 3. With
// four boards it gives 0, because 32 ports are under 72.
int MotivoCapacidade(const TRProgramacoes& e, quint8 Tipo)
{
    if (ModeloPlugAndPlay(e.fbTipo))
        return -1;
    // A model outside these three cases keeps both limits at 0. Unless it is one of the older
    // models, every request is then refused: cheio is always true, and portas ≥ 0 turns any 0 into
    // 2.
    int maxPlacas = 0, maxPortas = 0;
    switch (e.fbTipo) {
    case 0x21: maxPlacas = 5; maxPortas = 72; break;
    case 0x22: maxPlacas = 10; maxPortas = 152; break;
    case 0x23: maxPlacas = 20; maxPortas = 744; break;
    default: break;
    }
    // The older models have no rack limits; only the order and single-board
    // rules apply to them.
    const bool semLimite = ModeloAntigo(e.fbTipo);
    const int t1 = e.fbNumPlacaTcoNormal, t2 = e.fbNumPlacaTcoIdent, t3 = e.fbNumPlacaServicos;
    // Only the low byte of each word-sized count is used.
    const int t4 = e.fwNumPlacaRal08 & 0xFF, t5 = e.fwNumPlacaRal16 & 0xFF, t6 = e.fwNumPlacaInterfone & 0xFF;
    // The voice board takes a slot only in state 2. State 1 (the PBX's own SD card or chip) counts
    // as no board.
    const int inv = e.fbNumPlacaInversao, voz = e.fbNumPlacaVoz == 2 ? 1 : 0, vid = e.fbNumPlacas,
              enl = e.fbNumPlacaExtEnlaces;
    const int placas = t1 + t2 + t3 + t4 + t5 + t6 + inv + voz + vid + enl;
    // Each trunk, services or 8-extension board gives 8 ports, and each 16-extension or door-phone
    // board gives 16. For example, t1=1, t4=2 and t5=1 give 8*3+16 = 40.
    const int portas = 8 * (t1 + t2 + t3 + t4) + 16 * (t5 + t6);
    const bool cheio = !semLimite && placas >= maxPlacas;
    // Trunk load is full with two normal trunk boards, four identified ones, or one normal plus
    // two identified.
    const bool troncos = t1 >= 2 || t2 >= 4 || (t1 == 1 && t2 >= 2);
    int motivo = 0;
    // For types 1-6, code 1 means a board of a later type in the order is already present. Type 1
    // refuses when any of types 2-6 is present, type 2 when any of 3-6 is, type 4 when 5 or 6 is,
    // and type 5 when 6 is.
    switch (Tipo) {
    case 1: motivo = (t4 || t5 || t6) ? 1 : (t2 || t3) ? 1 : t1 >= 2 ? 5 : 0; break;
    case 2: motivo = (t4 || t5 || t6) ? 1 : t3 ? 1 : troncos ? 5 : 0; break;
    // A second services board is refused as over capacity (2), not as wrong order.
    case 3: motivo = (t4 || t5 || t6) ? 1 : t3 ? 2 : troncos ? 5 : 0; break;
    case 4: motivo = (t5 || t6) ? 1 : cheio ? 3 : 0; break;
    case 5: motivo = t6 ? 1 : cheio ? 3 : 0; break;
    case 6: motivo = cheio ? 3 : 0; break;
    // Inversion, voice and link-extender boards are single: one already present gives 2.
    case 7: motivo = inv > 0 ? 2 : cheio ? 3 : 0; break;
    case 8: motivo = voz > 0 ? 2 : cheio ? 3 : 0; break;
    // The video count already includes the new board, so its cap is more than 10, and the rack
    // test uses > where the other types use ≥.
    case 9: motivo = vid > 10 ? 2 : (!semLimite && placas > maxPlacas) ? 3 : 0; break;
    case 14: motivo = enl > 0 ? 2 : cheio ? 3 : 0; break;
    default: motivo = 4; break;
    }
    // The port limit is tested last, and only when no other rule refused. On model 0x21 at 72
    // ports, even an inversion board gets 2.
    if (motivo == 0 && !semLimite && portas >= maxPortas)
        motivo = 2;
    return motivo;
}

// Any other number, including 0 and -1, gives an empty text.
QString MensagemCapacidade(int Motivo)
{
    switch (Motivo) {
    case 1:
        return QStringLiteral("A placa não pode ser instalada, ordem incorreta.\r\nSiga a ordem em sequência das placas.");
    case 2:
        return QStringLiteral("A placa não pode ser instalada, capacidade excedida\r\nTente outro modelo de placa.");
    case 3:
        return QStringLiteral(
            "A placa não pode ser instalada, capacidade excedida\r\nAtingido número máximo de placas da central.");
    case 4:
        return QStringLiteral(
            "A placa não pode ser instalada, erro na instalação\r\nClique em limpar e tenta novamente.");
    case 5:
        return QStringLiteral("A central permite no máximo 16 troncos,sendo recomendado o uso de no máximo 10 "
                              "linhas.\r\nTente outro modelo de placa.");
    default:
        return {};
    }
}

bool ValidaCapacidade(const TRProgramacoes& Edicao, quint8 Tipo)
{
    bool cabe = false;
    // If the check throws, cabe keeps its false start, so the board is refused.
    guard(QStringLiteral("Erro ao validar capacidade da central.\r\nErro: "), [&] {
        const int motivo = MotivoCapacidade(Edicao, Tipo);
        // -1 refuses silently; only positive codes show a message.
        if (motivo > 0)
            Mensagens().error(MensagemCapacidade(motivo));
        cabe = motivo == 0;
    });
    return cabe;
}

namespace {
QString DigitoModelo(quint8 Modelo)
{
    // Models 0x20-0x26 give digits 1-7; others give an empty digit.
    return Modelo >= 0x20 && Modelo <= 0x26 ? QString::number(Modelo - 0x20 + 1) : QString();
}

QString NomePerfil(quint8 Perfil)
{
    switch (Perfil) {
    // Each name starts with a space because it is appended right after the model name.
    case 0: return QStringLiteral(" Condomínio");
    case 1: return QStringLiteral(" Hotel");
    case 2: return QStringLiteral(" Comercial");
    case 3: return QStringLiteral(" Residencial");
    default: return {};
    }
}
}

// The packet text is the model digit followed by profile+1. For example, model 0x22 with profile 1
// (Hotel) gives "32".
void EfeProgGeralPerfilCentral(TContextoComandos& C, quint8 Web)
{
    Efetua(QStringLiteral("Erro ao efetuar programação geral perfil central.\r\nErro: "), [&] {
        const TRProgramacoes& e = C.Edicao;
        // Copied once queued only: a refused change stays out of the live record.
        C.Armazena(1, DigitoModelo(e.fbTipo) + QString::number(e.fbPerfil + 1),
                   QStringLiteral("Tipo/Perfil central foi alterado para: ") + NomeModelo(e.fbTipo) +
                       NomePerfil(e.fbPerfil),
                   Web);
        if (Web) {
            C.Vivo().fbTipo = e.fbTipo;
            C.Vivo().fbPerfil = e.fbPerfil;
        }
    });
}

// Identified trunk boards add at most two '2's, whatever their count. Example: one normal board,
// two identified boards and three 8-extension boards give "122", then "4*" and D2 of 3.
QString TextoCapacidade(const TRProgramacoes& e)
{
    QString t;
    if (e.fbNumPlacaTcoNormal > 0)
        t += QLatin1Char('1');
    if (e.fbNumPlacaTcoIdent > 0)
        t += QLatin1Char('2');
    if (e.fbNumPlacaTcoIdent > 1)
        t += QLatin1Char('2');
    if (e.fbNumPlacaServicos > 0)
        t += QLatin1Char('3');
    if (e.fwNumPlacaRal08)
        t += QStringLiteral("4*") + D2(e.fwNumPlacaRal08);
    if (e.fwNumPlacaRal16)
        t += QStringLiteral("5*") + D2(e.fwNumPlacaRal16);
    if (e.fwNumPlacaInterfone)
        t += QStringLiteral("6*") + D2(e.fwNumPlacaInterfone);
    return t;
}

void EfeProgGeralCapacidade(TContextoComandos& C, const QString& TextoRack)
{
    Efetua(QStringLiteral("Erro ao efetuar programação geral capacidade central.\r\nErro: "), [&] {
        // An empty rack text falls back to the text built from the counts. Web 0 keeps this packet
        // on the desktop list.
        const QString t = TextoRack.isEmpty() ? TextoCapacidade(C.Edicao) : TextoRack;
        C.Armazena(2, t, QStringLiteral("Configuração foi alterado para: ") + t, 0);
    });
}

void ProgramaCapacidade(TContextoComandos& C, const QString& TextoRack)
{
    TRProgramacoes& e = C.Edicao;
    QString texto = TextoRack;
    // A rack needs an 8-extension or services board. One 8-extension board is added, and if there
    // is a 16-extension board (else a door-phone board) one of those is removed. The total of
    // extension boards is then unchanged, unless neither was present.
    if (e.fwNumPlacaRal08 == 0 && e.fbNumPlacaServicos == 0) {
        e.fwNumPlacaRal08 = 1;
        Mensagens().inform(QStringLiteral("A central deve possuir ao menos uma placa de 8 ramais ou uma placa de "
                                          "serviços.\r\nA configuração será realiza automaticamente"));
        if (e.fwNumPlacaRal16 != 0) {
            --e.fwNumPlacaRal16;
            Mensagens().inform(QStringLiteral("Uma placa ramal (16) foi substituida por uma placa ramal (08) automaticamente"));
        } else if (e.fwNumPlacaInterfone != 0) {
            --e.fwNumPlacaInterfone;
            Mensagens().inform(
                QStringLiteral("Uma placa interfone foi substituida por uma placa ramal (08) automaticamente"));
        } else {
            Mensagens().inform(QStringLiteral("Placa ramal (08) configurada automaticamente"));
        }
        // The typed rack no longer matches the boards: send the corrected layout.
        texto.clear();
    }
    // Trunks are 8 per normal board, 4 per identified board and 2 per services board. For example,
    // one normal plus one identified board gives 12, which is above 11, so the warning is shown.
    const int troncos = 8 * e.fbNumPlacaTcoNormal + 4 * e.fbNumPlacaTcoIdent + 2 * e.fbNumPlacaServicos;
    if (troncos > 11)
        Mensagens().inform(QStringLiteral("A Central possui ") + QString::number(troncos) +
                           QStringLiteral(" troncos programadas.A NORLIT recomenda a instalação de 10 linhas no "
                                          "máximo,\r\npara evitar problemas de congestionamento de tráfego na "
                                          "Central (falta de enlaces)."));
    // Pending code 2 packets are dropped before the new one is queued, so only the latest rack
    // text stays on the desktop list.
    C.Fila.RemoveCodigoDesktop(2);
    // Counts are derived using the live record's model, not fbTipo of the working copy.
    ContagensPorPlacas(C.Pabx.Programacoes.fbTipo, e);
    EfeProgGeralCapacidade(C, texto);
}

// Compact models (0x10 or Plug & Play) reset without asking when moving to any item except 0.
// Other models reset without asking only when item 0 is chosen. For example, 0x22 to item 2 asks
// first.
bool ReiniciaSemPergunta(quint8 Atual, int Item)
{
    const bool compacto = Atual == 0x10 || ModeloPlugAndPlay(Atual);
    return compacto ? Item != 0 : Item == 0;
}

bool TrocaModelo(TContextoComandos& C, int Item)
{
    const quint8 atual = C.Edicao.fbTipo;
    bool reinicia = ReiniciaSemPergunta(atual, Item);
    if (!reinicia)
        reinicia = Mensagens().askDefault(QStringLiteral("Deseja reiniciar todas as programações?"), MsgKind::Confirmation,
                                          MsgButton::Yes | MsgButton::No, MsgButton::No) == MsgButton::Yes;
    // Item i becomes model 0x20+i, so item 2 gives 0x22. It is stored before any reset, so
    // IniciaProgramacao builds the new model.
    const quint8 novo = static_cast<quint8>(0x20 + Item);
    C.Edicao.fbTipo = novo;
    if (reinicia) {
        IniciaProgramacao(C.Pabx, novo);
        // After a reset, the working copy is replaced by the reinitialised live programming, so
        // the earlier edits are discarded.
        C.Edicao = C.Pabx.Programacoes;
    }
    EfeProgGeralPerfilCentral(C, 0);
    ContagensPorPlacas(C.Pabx.Programacoes.fbTipo, C.Edicao);
    return reinicia;
}
