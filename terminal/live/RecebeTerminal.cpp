/*
 * Decodes the PBX's terminal frames into the PBX record (Vek->Pabx.EstadoTerminal) and the mirror
 * Qor, then runs the refresh chain or calls the hooks of GanchosEspelho. Each receiver checks the
 * frame length with Exige before reading and does its work inside ProtegeTerminal, so an error is
 * reported instead of escaping. Extension states go through guardaEstadoRamal, which drops an
 * extension, line or party outside the PBX's counts. Only a frame whose opcode equals Vek->Codigo
 * also fills the mirror's own call fields. Empty hooks are skipped.
 */
#include "terminal/live/RecebeTerminal.h"
#include "core/link/Buffer.h"
#include "core/state/Vek.h"
#include "core/util/Util.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/ChamadaEspera.h"
#include "terminal/live/Qor.h"

#include <QTime>
#include <algorithm>

// One static table, so every setter and caller shares the same hooks.
TGanchosEspelho& GanchosEspelho()
{
    static TGanchosEspelho g;
    return g;
}

namespace {

// Bytes 3-17 of an extension state frame.
constexpr int TamanhoEstadoRamal = 15;

// Stores one extension's state; false for an index outside the table.
bool guardaEstadoRamal(const TBuffer& b, quint16& Indice)
{
    b.Exige(3, TamanhoEstadoRamal);
    // Read before the null checks, so the caller gets the index even when nothing is stored.
    Indice = b.LeWord(12);
    if (!Vek || !Qor)
        return false;
    const quint8 estado = b.LeByte(4);
    const quint16 parte = b.LeWord(6);
    const quint8 linha = b.LeByte(8);
    // Internal calls name the other party.
    const bool comParte = estado == 5 || estado == 6 || estado == 13 || estado == 15;
    // The warning prints the opcode as two hex digits, with the values that failed the checks.
    if (!RamalExiste(Indice) || !LinhaExiste(linha) || (comParte && !ParteExiste(parte))) {
        qCWarning(lcTerminal).noquote()
            << QStringLiteral("Estado de ramal descartado (quadro %1): ramal %2, estado %3, linha %4, ramal A %5 fora do PABX.")
                   .arg(b.Opcode, 2, 16, QLatin1Char('0'))
                   .arg(Indice)
                   .arg(estado)
                   .arg(linha)
                   .arg(parte);
        return false;
    }
    TREstadoTerminal& et = Vek->Pabx.EstadoTerminal;
    et.UltimoRamal = Indice;
    TREstadoRamal& e = et.Ramais[Indice];
    e.Estado = b.LeByte(4);
    e.Atividade = b.LeByte(5);
    e.RamalA = b.LeWord(6);
    e.Linha = b.LeByte(8);
    e.RamalB = b.LeWord(9);
    e.Auxiliar1 = b.LeByte(11);
    e.Indice = Indice;
    e.Auxiliar2 = b.LeWord(14);
    e.SubEstado = b.LeByte(16);
    e.CodigoPessoal = b.LeByte(17);
    // Tells the windows the PBX has reported this extension since the mirror began.
    Qor->RamaisInformados[Indice] = true;
    return true;
}

template <class F>
void chama(const F& f)
{
    if (f)
        f();
}

} // namespace

void RecebeEstadoTerminal(const TBuffer& b)
{
    quint16 indice = 0;
    b.Exige(3, TamanhoEstadoRamal);
    ProtegeTerminal(QStringLiteral("Erro ao receber estado terminal.\r\nErro: "), [&] {
        if (!guardaEstadoRamal(b, indice))
            return;
        // A frame with another opcode updates only the table and refreshes for that extension.
        if (b.Opcode != Vek->Codigo) {
            AtualizaTerminalRamal(indice);
            return;
        }
        const TREstadoRamal& e = Vek->Pabx.EstadoTerminal.Ramais[indice];
        Qor->Modo = b.LeByte(3);
        Qor->SubEstado = e.SubEstado;
        Qor->Estado = e.Estado;
        Qor->RamalA = e.RamalA;
        Qor->RamalB = e.RamalB;
        Qor->Linha = e.Linha;
        // A call to a group names the group as its party, by its index from 4096.
        if (e.RamalA >= Pabx::BaseGrupo && e.RamalA - Pabx::BaseGrupo <= 0xFF)
            Qor->Grupo = quint8(e.RamalA - Pabx::BaseGrupo);
        Qor->RamalProprio = indice;
        // State 0 ends the call; states 3 with a substate, 9 and 22 raise the screen pop.
        if (e.Estado == 0) {
            // Digits kept for the call that ended are not the next call's.
            Qor->Teclado.clear();
            chama(GanchosEspelho().FechaJanelasChamada);
        } else if ((e.Estado == 3 && e.SubEstado != 0) || e.Estado == 9 || e.Estado == 22)
            chama(GanchosEspelho().MostraScreenPop);
        AtualizaTerminalRamal(indice);
    });
}

void RecebeEstadoRamais(const TBuffer& b)
{
    b.Exige(3, TamanhoEstadoRamal);
    ProtegeTerminal(QStringLiteral("Erro ao receber estado ramais.\r\nErro: "), [&] {
        quint16 indice = 0;
        if (guardaEstadoRamal(b, indice))
            AtualizaTerminalRamal(indice);
    });
}

void RecebeBinaTroncos(const TBuffer& b)
{
    b.Exige(3, 1);
    ProtegeTerminal(QStringLiteral("Erro ao receber bina troncos.\r\nErro: "), [&] {
        const quint8 tronco = b.LeByte(3);
        if (!Qor)
            return;
        if (!TroncoExiste(tronco)) {
            qCWarning(lcTerminal).noquote()
                << QStringLiteral("Número do tronco %1 descartado: tronco fora do PABX.").arg(tronco);
            return;
        }
        // The digits end at the checksum at the latest.
        int n = 0;
        // Counts the bytes present from offset 4 onwards; those are the BCD digits.
        while (b.TemDados(4, n + 1))
            ++n;
        const QString numero = LimpaNumero(BcdParaTexto(b.Bytes.data() + 4, n)).left(20);
        // The mirror is updated and refreshed before the hook, so the hook sees the new number.
        Qor->BinaTroncos[tronco] = numero;
        AtualizaTerminalQuadro();
        if (GanchosEspelho().NumeroTronco)
            GanchosEspelho().NumeroTronco(tronco, numero);
    });
}

void RecebeEstadoTroncos(const TBuffer& b)
{
    if (!Qor)
        return;
    // Used only for the length check: with no programming, no state byte is required.
    const int programados = (Vek && Vek->Pabx.Programacoes.fbNumTroncos > 0)
                                ? std::min<int>(Vek->Pabx.Programacoes.fbNumTroncos, Pabx::Troncos)
                                : 0;
    b.Exige(3, programados);
    ProtegeTerminal(QStringLiteral("Erro ao receber estado troncos.\r\nErro: "), [&] {
        // One state byte per trunk the PBX has; what the frame carries beyond
        // them is no trunk (its length is not the PBX's word on its trunks).
        const int troncos = TroncosDoPabx();
        int n = 0;
        // Reads at most the trunk count (the whole table when unknown), stopping where data ends:
        // 8 trunks and 12 bytes read 8.
        while (n < (troncos < 0 ? int(Pabx::Troncos) : troncos) && b.TemDados(3 + n, 1))
            ++n;
        for (int t = 0; t < n; ++t) {
            const quint8 estado = b.LeByte(3 + t);
            // A trunk that goes free has ended its call: its number is not
            // the next caller's.
            if (estado == TroncoLivre && Qor->EstadoTroncos[size_t(t)] != TroncoLivre)
                Qor->BinaTroncos[size_t(t)].clear();
            Qor->EstadoTroncos[size_t(t)] = estado;
        }
        Qor->TroncosInformados = true;
        AtualizaTerminalQuadro();
    });
}

void RecebeChamadaEspera(const TBuffer& b)
{
    b.Exige(3, 3);
    ProtegeTerminal(QStringLiteral("Erro ao receber chamada em espera.\r\nErro: "), [&] {
        // Only frames whose byte 3 is this console's code are taken.
        if (!Vek || !Qor || !Qor->ChamadaEspera || b.LeByte(3) != Vek->Codigo)
            return;
        TChamadaEspera& c = *Qor->ChamadaEspera;
        const quint8 tipo = b.LeByte(4);
        // The upper nibble is the type. Below 16 the low nibble and byte 5 form the extension:
        // 0x02 and 0x10 give 2*256+16 = 528. Types from 0xF0 end the waiting call.
        c.Tipo = tipo & 0xF0;
        if (tipo < 0xF0) {
            if (tipo < 16)
                c.Ramal = quint16((tipo & 0x0F) * 256 + b.LeByte(5));
            else if (c.Tipo == TChamadaEspera::Externa)
                c.Tronco = b.LeByte(5);
            c.Ativa = true;
            AtualizaTerminalQuadro();
        } else {
            ProtegeTerminal(QStringLiteral("Erro ao incerrar chamada em espera.\r\nErro: "), [&] { c.Encerra(); });
        }
    });
}

void RecebeVoxTerminal(const TBuffer& b)
{
    b.Exige(3, 1);
    const quint8 sub = b.LeByte(3);
    if (sub == 136)
        b.Exige(4, 1);
    else if (sub == 139)
        b.Exige(4, 7);
    ProtegeTerminal(QStringLiteral("Erro ao receber informação da vox qor.\r\nErro: "), [&] {
        if (!Vek)
            return;
        TREstadoTerminal& e = Vek->Pabx.EstadoTerminal;
        // Subcode 136 carries the message count; 139 carries broadcast state, total, done and
        // extension.
        if (sub == 136) {
            e.MensagensVoz = b.LeByte(4);
        } else if (sub == 139) {
            e.EstadoDifusao = b.LeByte(4);
            e.TotalDifusao = b.LeWord(5);
            e.DifusaoConcluida = b.LeWord(7);
            e.RamalDifusao = b.LeWord(9);
            QList<quint16> alcancados;
            if (e.EstadoDifusao == 1) {
                // While broadcasting, the reached extensions come as a bitmap from byte 11, most
                // significant bit first, up to the extension count and 296: byte 11 = 0xA0 marks 0
                // and 2. Otherwise the hook gets an empty list.
                const int limite = std::min<int>(std::min<int>(Vek->Pabx.Programacoes.fwNumRamais, Pabx::Ramais), 296);
                for (int i = 0; i < limite; ++i)
                    if (b.TemDados(11 + i / 8, 1) && (b.LeByte(11 + i / 8) & (0x80 >> (i % 8))))
                        alcancados.append(quint16(i));
            }
            if (GanchosEspelho().RegistraDifusao)
                GanchosEspelho().RegistraDifusao(e.EstadoDifusao, alcancados);
        }
        AtualizaTerminalQuadro();
    });
}

void RecebeTeste(const TBuffer& b)
{
    b.Exige(3, 1);
    // Only subcode 131 is a link test.
    if (b.LeByte(3) != 131)
        return;
    b.Exige(4, 2);
    ProtegeTerminal(QStringLiteral("Erro ao receber informação de Teste.\r\nErro: "), [&] {
        // Without a hook, the line is not built.
        if (!GanchosEspelho().RegistraTesteEnlaces)
            return;
        QString linha = QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" -> ");
        const quint8 a = b.LeByte(4), c = b.LeByte(5);
        // Both texts may be appended to one line.
        if (a == 255)
            linha += QStringLiteral("Enlaces Verificados!");
        if (a != c)
            linha += QStringLiteral("Cruzamento de enlaces nas vias: %1x%2").arg(a).arg(c);
        GanchosEspelho().RegistraTesteEnlaces(linha);
    });
}

void RecebeCamera(const TBuffer& b)
{
    b.Exige(3, 3);
    ProtegeTerminal(QStringLiteral("Erro ao receber informação camera.\r\nErro: "), [&] {
        if (!Qor)
            return;
        Qor->CameraAtual = b.LeByte(3);
        Qor->NumCameras = b.LeByte(4);
        Qor->GruposCameras = b.LeByte(5);
        // Only the hook runs; no refresh is asked for here.
        chama(GanchosEspelho().AtualizaLedsCameras);
    });
}

void RecebeEnlaces(const TBuffer& b)
{
    b.Exige(3, 1);
    // At most 32 links; the bitmap needs (n + 7) / 8 bytes, so 10 links need 2.
    const int quantidade = std::min<int>(b.LeByte(3), 32);
    b.Exige(4, (quantidade + 7) / 8);
    ProtegeTerminal(QStringLiteral("Erro ao receber informação de Enlaces.\r\nErro: "), [&] {
        if (!Vek)
            return;
        auto& enlaces = Vek->Pabx.EstadoTerminal.Enlaces;
        // Links within the count become 1 or 0 by their bit, most significant first; the rest are
        // set to 2.
        for (int i = 0; i < 32; ++i) {
            if (i >= quantidade)
                enlaces[size_t(i)] = 2;
            else
                enlaces[size_t(i)] = (b.LeByte(4 + i / 8) & (0x80 >> (i % 8))) ? 1 : 0;
        }
        chama(GanchosEspelho().AtualizaEnlaces);
    });
}
