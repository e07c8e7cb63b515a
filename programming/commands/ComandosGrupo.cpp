/*
 * Builds the packets that recreate a group (codes 80 and 81) and an overflow queue (codes 96 to
 * 105) from the working copy. Every group and queue builder first queues a clear packet and then,
 * only if members remain, a create packet that lists the members' fixed numbers. The change text
 * lists the numbers the user sees, each followed by a comma. When the web flag is set, the sent
 * fields are then copied into the live record.
 */
#include "programming/commands/ComandosGrupo.h"

#include <algorithm>

using namespace Comandos;

QString NomeTipoGrupo(quint8 Tipo)
{
    static const char* const Nomes[] = {"Inexistente", "Sequencial", "Distribuidor", "Aleatório", "Toque Geral"};
    // Any type above 4 falls back to index 0, "Inexistente", so the table lookup stays within the
    // five names.
    return QString::fromUtf8(Nomes[Tipo <= 4 ? Tipo : 0]);
}

void EfeProgGrupo(TContextoComandos& C, quint8 Grupo, quint8 Web, quint8 TamanhoAnterior)
{
    Efetua(QStringLiteral("Erro ao efetuar programação cria grupo.\r\nErro: "), [&] {
        TRGrupo& g = C.Edicao.Grupos.at(Grupo);
        // This returns only when the group was empty both before and after the edit. A group that
        // has just been emptied still gets its clear packet.
        if (g.fbTamanho == 0 && TamanhoAnterior == 0)
            return;
        // The number on the wire is the index plus 61, so group index 0 is sent as "61".
        const QString nn = QString::number(Grupo + 61);
        // An unknown type is treated as type 0, so that group is cleared but never created.
        const quint8 tipo = g.fbTipo <= 4 ? g.fbTipo : 0;
        const QString t = QString::number(tipo);
        const TNumeracao numeracao = C.Numeracao();
        QString fixos, flexiveis;
        const int membros = std::min<int>(g.fbTamanho, Pabx::MembrosGrupo);
        // Members are read up to the recorded size, the group capacity, or the first Nenhum mark,
        // whichever comes first.
        for (int k = 0; k < membros && g.fwRamal[k] != Pabx::Nenhum; ++k) {
            fixos += numeracao.RamalFixo(g.fwRamal[k]);
            flexiveis += numeracao.RamalFlexivel(g.fwRamal[k]) + QStringLiteral(",");
        }
        C.Armazena(80, nn, QStringLiteral("Grupo (") + nn + QStringLiteral(") foi Apagado"), Web);
        if (!fixos.isEmpty() && tipo != 0)
            C.Armazena(81, nn + t + fixos,
                       QStringLiteral("Grupo (") + nn + QStringLiteral(") foi criado: ") + NomeTipoGrupo(tipo) +
                           QStringLiteral(" - ") + flexiveis,
                       Web);
        // A type-0 group also loses its members in the working copy, through the reference g, and
        // therefore in the live copy that follows.
        if (tipo == 0)
            g.fwRamal.fill(Pabx::Nenhum);
        if (Web)
            C.Vivo().Grupos.at(Grupo) = g;
    });
}

namespace {
// Fixed numbers with no separator and the numbers the user sees, each
// followed by ",", of a queue up to its end mark.
void Membros(const TContextoComandos& C, const std::array<quint16, Pabx::Transbordos>& Fila, int Maximo,
             QString& Fixos, QString& Flexiveis)
{
    const TNumeracao numeracao = C.Numeracao();
    // The caller's limit is capped at the queue array's length, so a maximum taken from the PBX
    // can never read past the array.
    const int n = std::min<int>(Maximo, Pabx::Transbordos);
    for (int k = 0; k < n && Fila[k] != Pabx::FimFila; ++k) {
        Fixos += numeracao.RamalFixo(Fila[k]);
        Flexiveis += numeracao.RamalFlexivel(Fila[k]) + QStringLiteral(",");
    }
}

void FilaUnica(TContextoComandos& C, quint8 CodigoApaga, quint8 CodigoCria, const QString& Nome,
               const QString& Prefixo, const std::array<quint16, Pabx::Transbordos>& Fila, quint8 Web)
{
    // The cancel packet is always queued, even when the queue is empty, so that the PBX drops any
    // members it still has.
    C.Armazena(CodigoApaga, Prefixo, QStringLiteral("Transbordo ") + Nome + QStringLiteral(" foi Cancelado"), Web);
    QString fixos, flexiveis;
    // The number of members sent is limited by the PBX's own maximum, fbNumMaxTransbordos.
    Membros(C, Fila, C.Pabx.fbNumMaxTransbordos, fixos, flexiveis);
    if (!fixos.isEmpty())
        C.Armazena(CodigoCria, Prefixo + fixos,
                   QStringLiteral("Transbordo (") + QString(Nome).remove(QLatin1Char('(')).remove(QLatin1Char(')')) +
                       QStringLiteral(") foi alterado para: ") + flexiveis,
                   Web);
}
}

void EfeProgTransbordoFila(TContextoComandos& C, quint8 Fila, quint8 Tronco, quint8 Web)
{
    Efetua(QStringLiteral("Erro ao efetuar programação transbordo fila ramais.\r\nErro: "), [&] {
        TRProgramacoes& e = C.Edicao;
        // The trunk count is capped at the array size. With no trunks in use, the general queue
        // and the trunk queues send nothing.
        const int troncos = std::min<int>(e.fbNumTroncos, Pabx::Troncos);
        switch (Fila) {
        case FilaTransbordo::Geral:
            if (troncos == 0)
                return;
            FilaUnica(C, 96, 97, QStringLiteral("Fila Geral"), {}, e.fwFila, Web);
            if (Web)
                CopiaTransbordoGeral(C.Vivo(), e);
            break;
        case FilaTransbordo::Troncos:
            if (troncos == 0)
                return;
            for (int t = 0; t < troncos; ++t) {
                // Tronco 255 selects every trunk in use. An index at or beyond the trunk count
                // matches no loop pass, so nothing is queued for it.
                if (Tronco != FilaTransbordo::TodosTroncos && t != Tronco)
                    continue;
                const QString nn = D2(t + 1);
                FilaUnica(C, 99, 100, QStringLiteral("(Fila Troncos-") + nn + QStringLiteral(")"), nn,
                          e.Troncos[t].fwFila, Web);
                if (Web) {
                    TRTronco& v = C.Vivo().Troncos[t];
                    v.fwTempoTronco = e.Troncos[t].fwTempoTronco;
                    v.fwFila = e.Troncos[t].fwFila;
                    v.fbTempoTronco = e.Troncos[t].fbTempoTronco;
                }
            }
            break;
        case FilaTransbordo::PorteiroInterface:
            // The door-phone/interface queue sends the general queue's members under its own
            // codes, and it does not check the trunk count.
            FilaUnica(C, 102, 103, QStringLiteral("(Fila Porteiro/Interface)"), {}, e.fwFila, Web);
            if (Web)
                CopiaTransbordoGeral(C.Vivo(), e);
            break;
        default:
            break;
        }
    });
}

void EfeProgTransbordoToques(TContextoComandos& C, quint8 Web)
{
    // Only the first two digits are kept, so a stored value of 123 is sent as "12".
    const QString p = QString::number(C.Edicao.fbToques).left(2);
    Simples(
        C, Web, 98, "Erro ao efetuar programação transbordo número de toques.", [&] { return p; },
        [&] { return QStringLiteral("Número de Toques de Transbordo foi alterado para: ") + p; },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fbToques = e.fbToques; });
}

void EfeProgTransbordoBip(TContextoComandos& C, quint8 Web)
{
    // Only the value 1 enables the beep. Any other stored value is sent as "0".
    const bool bip = C.Edicao.fbTipoTransbordo == 1;
    Simples(
        C, Web, 105, "Erro ao efetuar programação transbordo bip.",
        [&] { return bip ? QStringLiteral("1") : QStringLiteral("0"); },
        [&] { return QStringLiteral("Bip Transbordo foi: ") + Ativado(bip); },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fbTipoTransbordo = e.fbTipoTransbordo; });
}
