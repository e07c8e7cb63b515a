/*
 * Turns the programming frames a PBX dumps into two records: the edit copy (edicao_) and the
 * received one (pabx_.Programacoes). RecebeProgramacoes checks a frame, wraps it in a Leitor and
 * passes the block code to decodifica. That method picks the block's reader, turns a thrown
 * exception into an error report through the hooks, and moves the progress step forward. Block 1
 * stores the firmware version and configures the model's capacities, and later blocks read both.
 * Block 254 marks the programming as received. RecebeRelogio handles the separate clock answer and
 * updates only the edit copy.
 */
#include "pbx/DecodificadorDump.h"

#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"
#include "pbx/Codificacao.h"
#include "pbx/DataHora.h"
#include "pbx/Erros.h"
#include "pbx/ModeloPabx.h"

#include <QDebug>
#include <algorithm>
#include <exception>

// Bounded view of one received frame. Positions count from the frame's first
// byte; the data end before the two checksum bytes (and never beyond the
// length the frame declares).
class TDecodificadorDump::Leitor {
public:
    // The frame's second byte is its declared length, and the two checksum bytes are dropped from
    // whichever is shorter. Example: 30 bytes received, byte 1 = 28, so fim_ = 26 and positions
    // 0-25 are data. A frame of fewer than two bytes has no data.
    explicit Leitor(const QByteArray& quadro)
        : d_(reinterpret_cast<const quint8*>(quadro.constData()))
    {
        int total = static_cast<int>(quadro.size());
        if (total >= 2)
            total = std::min(total, static_cast<int>(d_[1]));
        fim_ = std::max(0, total - 2);
    }

    // Positions below fim() hold data.
    int fim() const { return fim_; }
    // Every position up to and including ultima arrived.
    bool cobre(int ultima) const { return ultima < fim_; }
    // Positions outside the data read as 0, so a short frame gives zeros rather than reading past
    // its end; EXIGE is what decides whether that is acceptable.
    quint8 b(int k) const { return k >= 0 && k < fim_ ? d_[k] : 0; }
    // Big-endian: the byte at k is the high one.
    quint16 w(int k) const { return static_cast<quint16>(b(k) << 8 | b(k + 1)); }
    quint8 flag(int k) const { return b(k) > 0 ? 1 : 0; }
    // Bit n of the run that starts at k, most significant bit first.
    quint8 bit(int k, int n) const
    {
        const quint8 bit = static_cast<quint8>(n);
        // The bit's byte must lie below fim_. Example: bit(16, 3) tests 0x10 of byte 16, and
        // bit(12, 38) reads byte 16.
        if (k >= fim_ || bit / 8 >= fim_ - k)
            return 0;
        return (d_[k + bit / 8] & (0x80 >> (bit % 8))) ? 1 : 0;
    }
    // A programmed number packed from k, no further than before `ate`. The
    // PBX gives back the number it was sent, so a leading 0 stays.
    QString numero(int k, int ate = 1 << 30) const
    {
        // NumeroBcd itself stops after 41 bytes, whatever the limit here.
        const int limite = std::min(ate, fim_);
        if (k >= limite)
            return {};
        return NumeroBcd(d_ + k, limite - k);
    }
    // Text from k ending at a zero byte, at most `maximo` characters.
    QString texto(int k, int maximo) const
    {
        int n = 0;
        // Stops at the first zero byte, at maximo characters or at the end of the data, whichever
        // comes first.
        while (n < maximo && k + n < fim_ && d_[k + n] != 0)
            ++n;
        return n > 0 ? DeWindows1252(reinterpret_cast<const char*>(d_ + k), n) : QString();
    }

private:
    const quint8* d_;
    int fim_ = 0;
};

namespace {

// Shifts the PBX's ring code up by one so that 0 can mean none. Example: 0 becomes 1 and 253
// becomes 254, while 254 and 255 become 0.
quint8 tipoToque(quint8 valor)
{
    return valor < 254 ? static_cast<quint8>(valor + 1) : 0;
}

}

quint16 TempoFlashDeByte(quint8 Valor)
{
    // Tens of milliseconds, less 20. Example: byte 10 gives 80; bytes 0-2 give 0 instead of a
    // negative time.
    const int tempo = Valor * 10 - 20;
    return static_cast<quint16>(std::max(0, tempo));
}

// Position, counted from 1, of the value among the nine doubling steps. Example: 10 gives 1 and
// 2560 gives 9; any other value gives 0.
quint8 SensibilidadeParaIndice(int Valor)
{
    static constexpr int passos[] = {10, 20, 40, 80, 160, 320, 640, 1280, 2560};
    for (int i = 0; i < 9; ++i)
        if (passos[i] == Valor)
            return static_cast<quint8>(i + 1);
    return 0;
}

// Maps a block and its table index to a step in a fixed ordering, with E extensions and G groups.
// Example: E = 16, G = 8: trunk 3 is step 9, and block 97 is 16+8+66 = 90. Block 254 gives the
// total, E+G+98. An unknown code keeps PassoAtual.
int CalculaPassoRecebimento(const TRPabx& Pabx, quint8 Codigo, int Indice, int PassoAtual)
{
    // Capped at the table size, so a larger count received from the PBX cannot push later steps
    // further along.
    const int E = std::min<int>(Pabx.Programacoes.fwNumRamais, Pabx::Ramais);
    const int G = Pabx.fbNumMaxGrupos;
    switch (Codigo) {
    case 1: return 1;
    case 2: return 2;
    case 7: return 3;
    case 17: return 4;
    case 25: return 5;
    case 32: return 6 + Indice;
    case 48: return 23 + Indice;
    case 68: return E + 25 + Indice;
    case 81: return E + 65 + Indice;
    case 97: return E + G + 66;
    case 112: return E + G + 67;
    case 113: return E + G + 68;
    case 114: return E + G + 69;
    case 116: return E + G + 71;
    case 117: return E + G + 72;
    case 118: return E + G + 73 + Indice;
    case 128: return E + G + 94;
    case 144: return E + G + 95;
    case 146: return E + G + 96;
    case 153: return E + G + 97;
    case 254: return E + G + 98;
    default: return PassoAtual;
    }
}

// Example: 0x20 gives "tronco (bloco 0x20)", and 0x05, with no subject, gives "bloco 0x05".
// Several blocks share a subject, for example 48, 68 and 79.
QString NomeBlocoDump(quint8 Bloco)
{
    // The subjects of the receive error texts (codes 1100-1112).
    const char* assunto = nullptr;
    switch (Bloco) {
    case 1: assunto = "perfil"; break;
    case 2: assunto = "configuração"; break;
    case 17: assunto = "siga-me"; break;
    case 32: assunto = "tronco"; break;
    case 48: case 68: case 79: assunto = "ramal"; break;
    case 81: assunto = "grupo"; break;
    case 97: assunto = "transbordo"; break;
    case 112: assunto = "prefixos"; break;
    case 113: assunto = "operadoras"; break;
    case 114: assunto = "números especiais"; break;
    case 115: case 118: assunto = "acessórios"; break;
    case 116: assunto = "encaminhamento automático"; break;
    case 117: assunto = "call back automático"; break;
    case Dump::BlocoFim: assunto = "final"; break;
    default: break;
    }
    const QString codigo = QStringLiteral("bloco 0x") + QString::asprintf("%02X", Bloco);
    // The subjects hold accented text and are read as UTF-8.
    return assunto ? QString::fromUtf8(assunto) + QStringLiteral(" (") + codigo + QLatin1Char(')') : codigo;
}

TDecodificadorDump::TDecodificadorDump(TRPabx& Pabx, TRProgramacoes& Edicao, TProgressoRecebimento& Progresso,
                                       Ganchos ganchos)
    : pabx_(Pabx), edicao_(Edicao), progresso_(Progresso), ganchos_(std::move(ganchos))
{
    // Without an error hook, errors go to MostraErro; decodifica calls ganchos_.erro without
    // checking it.
    if (!ganchos_.erro)
        ganchos_.erro = [](int codigo, const QString& detalhe) { MostraErro(codigo, detalhe); };
}

// Entry l of a queue list from `inicio`; from the first entry whose first
// byte is 0xF0 on, every entry is the end-of-list value.
void TDecodificadorDump::leFila(const Leitor& q, std::array<quint16, Pabx::Transbordos>& fila, int inicio,
                                int quantos)
{
    // Once set, fim stays set. Example: entries 0012, F0 05, 0034 give 0x0012, FimFila, FimFila.
    // Entries from quantos on are left as they were.
    bool fim = false;
    for (int l = 0; l < quantos && l < Pabx::Transbordos; ++l) {
        fim = fim || q.b(inicio + 2 * l) == 0xF0;
        fila[l] = fim ? Pabx::FimFila : q.w(inicio + 2 * l);
    }
}

void TDecodificadorDump::rastro(const QString& motivo) const
{
    if (ganchos_.rastro)
        ganchos_.rastro(motivo);
    else
        qWarning().noquote() << "dump:" << motivo;
}

void TDecodificadorDump::RecebeProgramacoes(const QByteArray& Quadro)
{
    // Frames of another opcode, or too short to hold one, are ignored without a trace.
    if (Quadro.size() < 3 || static_cast<quint8>(Quadro[2]) != Dump::OpcodeBloco)
        return;
    const Leitor q(Quadro);
    // A programming frame must start with 0xFA and hold the block byte at position 3.
    if (static_cast<quint8>(Quadro[0]) != 0xFA || !q.cobre(3)) {
        rastro(QStringLiteral("quadro de programação sem bloco (%1 bytes)").arg(Quadro.size()));
        return;
    }
    // The total is recomputed on each frame because block 2 changes the extension count and block
    // 1 the group count, and both move the final step.
    progresso_.PassosRecebimento = CalculaPassoRecebimento(pabx_, Dump::BlocoFim, 0);
    decodifica(q.b(3), q);
}

bool TDecodificadorDump::decodifica(quint8 bloco, const Leitor& q)
{
    int indice = 0;
    // Blocks 10, 11, 79 and 148 are decoded without moving the progress step.
    bool passo = true;   // the block advances the progress step
    int codigoErro = 0;
    // Errors of block 25 are not reported. Block 17 reports its code without the exception's
    // message.
    bool silencioso = false;
    bool detalhe = true;
    // Each case's lambda captures by reference, so a block reader can fill indice for the progress
    // step taken after it returns.
    std::function<bool()> decodificador;

    switch (bloco) {
    case 1: codigoErro = 1100; decodificador = [&] { return bloco1(q); }; break;
    case 2: codigoErro = 1101; decodificador = [&] { return bloco2(q); }; break;
    case 7: decodificador = [&] { return bloco7(q); }; break;
    case 10: passo = false; decodificador = [&] { return bloco10(q); }; break;
    case 11: passo = false; decodificador = [&] { return bloco11(q); }; break;
    case 17: codigoErro = 1102; detalhe = false; decodificador = [&] { return bloco17(q); }; break;
    case 25: silencioso = true; decodificador = [&] { return bloco25(q); }; break;
    case 32: codigoErro = 1103; decodificador = [&] { return bloco32(q, indice); }; break;
    case 48: codigoErro = 1104; decodificador = [&] { return bloco48(q, indice); }; break;
    case 68: codigoErro = 1104; decodificador = [&] { return bloco68(q, indice); }; break;
    case 79: codigoErro = 1104; passo = false; decodificador = [&] { return bloco79(q); }; break;
    case 81: codigoErro = 1105; decodificador = [&] { return bloco81(q, indice); }; break;
    case 97: codigoErro = 1106; decodificador = [&] { return bloco97(q); }; break;
    case 112: codigoErro = 1107; decodificador = [&] { return bloco112(q); }; break;
    case 113: codigoErro = 1108; decodificador = [&] { return bloco113(q); }; break;
    case 114: codigoErro = 1109; decodificador = [&] { return bloco114(q); }; break;
    case 115: codigoErro = 1112; decodificador = [&] { return bloco115(q); }; break;
    case 116: codigoErro = 1110; decodificador = [&] { return bloco116(q); }; break;
    case 117: codigoErro = 1111; decodificador = [&] { return bloco117(q); }; break;
    case 118: codigoErro = 1112; decodificador = [&] { return bloco118(q, indice); }; break;
    case 128: codigoErro = 1113; decodificador = [&] { return bloco128(q); }; break;
    case 144: codigoErro = 1114; decodificador = [&] { return bloco144(q); }; break;
    case 146: codigoErro = 1115; decodificador = [&] { return bloco146(q); }; break;
    case 147: codigoErro = 1116; decodificador = [&] { return bloco147(q); }; break;
    case 148: codigoErro = 1117; passo = false; decodificador = [&] { return bloco148(q); }; break;
    case 152: codigoErro = 1118; decodificador = [&] { return bloco152(q); }; break;
    case 153: codigoErro = 1118; decodificador = [&] { return bloco153(q); }; break;
    case Dump::BlocoFim: decodificador = [&] { bloco254(); return true; }; break;
    default:
        return false;   // blocks without a decoder are ignored
    }

    bool decodificado = false;
    try {
        decodificado = decodificador();
    } catch (...) {
        if (!silencioso) {
            const QString mensagem = exceptionMessage(std::current_exception());
            ganchos_.erro(codigoErro, detalhe ? mensagem : QString());
        }
        return false;
    }
    // A reader returns false after tracing a short frame or a bad index. That is not reported
    // through the error hook, and the step stays where it was.
    if (!decodificado)
        return false;
    if (passo)
        progresso_.PassoAtualRecebimento
            = CalculaPassoRecebimento(pabx_, bloco, indice, progresso_.PassoAtualRecebimento);
    return true;
}

// ---------------------------------------------------------------- blocks

#define EXIGE(ultima)                                                                              \
    do {                                                                                           \
        if (!q.cobre(ultima)) {                                                                    \
            rastro(QStringLiteral("bloco %1 curto: %2 bytes de dados, precisa de %3")              \
                       .arg(q.b(3))                                                                \
                       .arg(q.fim())                                                               \
                       .arg((ultima) + 1));                                                        \
            return false;                                                                          \
        }                                                                                          \
    } while (0)

// Like EXIGE, expects a Leitor named q and a rastro in scope. It returns false from the enclosing
// reader when the index from the frame falls outside its table.
#define INDICE_VALIDO(valor, tamanho)                                                              \
    do {                                                                                           \
        if ((valor) < 0 || (valor) >= (tamanho)) {                                                 \
            rastro(QStringLiteral("bloco %1: índice %2 fora da tabela de %3")                      \
                       .arg(q.b(3))                                                                \
                       .arg(valor)                                                                 \
                       .arg(tamanho));                                                             \
            return false;                                                                          \
        }                                                                                          \
    } while (0)

// Must be decoded before the blocks that read the model's capacities or the firmware version from
// pabx_, namely 32, 48, 81, 97, 115 and 128.
bool TDecodificadorDump::bloco1(const Leitor& q)
{
    EXIGE(24);
    edicao_.fbTipo = pabx_.Programacoes.fbTipo = q.b(4);
    edicao_.fbPerfil = pabx_.Programacoes.fbPerfil = q.b(5);
    // Example: bytes 2 and 5 give "V2.05"; the minor number is padded to two digits.
    pabx_.fsVersaoSoftware
        = QStringLiteral("V%1.%2").arg(q.b(6)).arg(q.b(7), 2, 10, QLatin1Char('0'));
    pabx_.fiVersaoProgramacoes = q.b(8);
    // The capacities of the model, with the eight-digit gate seeing the
    // firmware just stored.
    ConfiguraModelo(pabx_.Programacoes.fbTipo, pabx_);
    pabx_.fbVidaUtilE2prom = q.b(22);
    pabx_.fbUtilProgEspeciais = q.b(23);
    pabx_.fbUtilMemCompartilhada = q.b(24);
    return true;
}

// Both records receive the same values, with the trunk and extension counts clamped to the table
// sizes. Some times are rescaled: the remote call time is divided by 100 and the interface time
// multiplied by 10.
bool TDecodificadorDump::bloco2(const Leitor& q)
{
    EXIGE(43);
    for (TRProgramacoes* p : {&edicao_, &pabx_.Programacoes}) {
        p->fbNumTroncos = std::min<quint8>(q.b(5), Pabx::Troncos);
        p->fwNumRamais = std::min<quint16>(q.w(6), Pabx::Ramais);
        p->fwSenha = q.w(8);
        p->fwAtendedor = q.w(10);
        p->fwAtendedorNoturno = q.w(12);
        p->fwProgramador = q.w(14);
        p->foEfetuadas = q.bit(16, 0);
        p->foRecebidas = q.bit(16, 1);
        p->foInternas = q.bit(16, 2);
        p->foEspeciais = q.bit(16, 3);
        p->fbMusica = q.b(17);
        p->fwTempoLoop = q.w(18);
        p->fwSenhaTco = q.w(20);
        p->fwTempoLigacaoRemota = q.w(22) / 100;
        p->fbTipoTransbordo = q.b(24);
        p->fwTempoInterface = static_cast<quint16>(q.w(25) * 10);
        p->fwRamalSindico = q.w(28);
        p->fbHoraInicial = q.b(32);
        p->fbMinInicial = q.b(33);
        p->fbHoraFinal = q.b(34);
        p->fbMinFinal = q.b(35);
        p->fwFlashExterno = q.w(41);
        p->fbEnlacesExterno = q.b(43);
    }

    // Board map, on the models built from boards.
    const quint8 modelo = pabx_.Programacoes.fbTipo;
    // The model codes listed here skip the board map.
    const bool semPlacas = (modelo >= 0x10 && modelo <= 0x17) || modelo == 0x20 || modelo == 0x24
        || modelo == 0x25 || modelo == 0x26;
    if (!semPlacas) {
        TRProgramacoes& e = edicao_;
        e.fbNumPlacaTcoNormal = e.fbNumPlacaTcoIdent = e.fbNumPlacaServicos = 0;
        e.fwNumPlacaRal08 = e.fwNumPlacaRal16 = e.fwNumPlacaInterfone = 0;
        bool fim = false;
        // Each nibble of bytes 46-62 names one board kind, and an F nibble ends the map. Example:
        // 14 4F counts one normal trunk board and two 8-extension boards. Bytes past the frame's
        // data are not read, since EXIGE covers only up to 43.
        for (int k = 46; k <= 62 && k < q.fim() && !fim; ++k) {
            for (int nibble : {q.b(k) >> 4, q.b(k) & 0x0F}) {
                switch (nibble) {
                case 1: ++e.fbNumPlacaTcoNormal; break;
                case 2: ++e.fbNumPlacaTcoIdent; break;
                case 3: ++e.fbNumPlacaServicos; break;
                case 4: ++e.fwNumPlacaRal08; break;
                case 5: ++e.fwNumPlacaRal16; break;
                case 6: ++e.fwNumPlacaInterfone; break;
                case 0xF: fim = true; break;
                default: break;
                }
                if (fim)
                    break;
            }
        }
        TRProgramacoes& v = pabx_.Programacoes;
        v.fbNumPlacaTcoNormal = e.fbNumPlacaTcoNormal;
        v.fbNumPlacaTcoIdent = e.fbNumPlacaTcoIdent;
        v.fbNumPlacaServicos = e.fbNumPlacaServicos;
        v.fwNumPlacaRal08 = e.fwNumPlacaRal08;
        v.fwNumPlacaRal16 = e.fwNumPlacaRal16;
        v.fwNumPlacaInterfone = e.fwNumPlacaInterfone;
        // Only the edit copy gets a default of one 8-extension board with 8 extensions when no
        // such board was counted; the received record keeps zero.
        if (e.fwNumPlacaRal08 == 0) {
            e.fwNumPlacaRal08 = 1;
            e.fwNumRamais = 8;
        }
    }
    return true;
}

bool TDecodificadorDump::bloco7(const Leitor& q)
{
    EXIGE(10);
    // Bytes 4-6 are day, month and year since 2000; bytes 8-10 are hour, minute and second.
    const QDate data(2000 + q.b(6), q.b(5), q.b(4));
    const QTime hora(q.b(8), q.b(9), q.b(10));
    if (!data.isValid() || !hora.isValid()) {
        rastro(QStringLiteral("bloco 7: data ou hora inválida"));
        return false;
    }
    const double agora = DataHora::DeDataHora(Clock::now());
    for (TRProgramacoes* p : {&edicao_, &pabx_.Programacoes}) {
        p->fdDataPabx = DataHora::DeData(data);
        // The PBX's time of day is subtracted as a fraction of a day from the computer's current
        // day count.
        p->fdDiferencaRelogio = agora - DataHora::DeHora(hora);
        p->fdMomentoRelogio = agora;
    }
    if (ganchos_.relogio)
        ganchos_.relogio();
    return true;
}

bool TDecodificadorDump::bloco10(const Leitor& q)
{
    EXIGE(24);
    for (TRProgramacoes* p : {&edicao_, &pabx_.Programacoes}) {
        // Sixteen characters at most from byte 4; bytes 23 and 24 are read separately.
        p->Rede.ChaveIoTAPI = q.texto(4, 16);
        p->Rede.ContaIoTPaga = q.flag(23);
        p->Rede.fiErrosIoT = q.b(24);
    }
    return true;
}

bool TDecodificadorDump::bloco11(const Leitor& q)
{
    EXIGE(122);
    for (TRProgramacoes* p : {&edicao_, &pabx_.Programacoes}) {
        p->Rede.TokenSituator = q.texto(4, 80);
        p->Rede.ContaSituator = q.texto(84, 16);
        p->Rede.ZonaSituator = q.texto(100, 16);
        for (int i = 0; i < 4; ++i)
            p->Rede.fbIPSituator[i] = q.b(117 + i);
        p->Rede.fwPortaSituator = q.w(121);
    }
    return true;
}

bool TDecodificadorDump::bloco17(const Leitor& q)
{
    EXIGE(4);
    // The number runs from byte 4 to the end of the data.
    const QString numero = q.numero(4);
    edicao_.fsSigameExterno = numero;
    pabx_.Programacoes.fsSigameExterno = numero;
    return true;
}

bool TDecodificadorDump::bloco25(const Leitor& q)
{
    EXIGE(28);
    for (TRProgramacoes* p : {&edicao_, &pabx_.Programacoes}) {
        TRAlarme& a = p->Alarme;
        a.foAtiva = q.flag(4);
        a.fwSenha = q.w(6);
        // The delay is stored in tenths of what the frame gives. The alarm number occupies bytes
        // 10-19, and the sensitivity word becomes an index 1-9, or 0 when it is not one of the
        // steps.
        a.fwTempoRetardo = q.w(8) / 10;
        a.fsNumero = q.numero(10, 20);
        a.foSilencioso = q.flag(20);
        a.foGeral = q.flag(21);
        a.foExterno = q.flag(22);
        a.foAtendedor = q.flag(23);
        a.foAltaVoz = q.flag(24);
        a.fwTempoDisparo = q.b(25);
        a.foSensorNivelAlto = q.flag(26);
        a.fbSensibilidade = SensibilidadeParaIndice(q.w(27));
    }
    return true;
}

bool TDecodificadorDump::bloco32(const Leitor& q, int& indice)
{
    EXIGE(25);
    // The index is checked before it is stored in indice, so a rejected frame leaves the progress
    // index at 0.
    const int t = q.b(4);
    INDICE_VALIDO(t, Pabx::Troncos);
    indice = t;
    TRTronco& tr = edicao_.Troncos[t];
    quint8* bits[] = {&tr.fbBloqueado, &tr.fbSainte, &tr.fbEntrante, &tr.fbMultifrequencial,
                      &tr.fbBloqueioCobrar, &tr.fbRotaExecutiva, &tr.fbIdentificadorChamada,
                      &tr.fbAtendimentoAutomatico, &tr.fbSensorInversao, &tr.foIdentificadorFSK,
                      &tr.foEmergia, &tr.foLocal, &tr.foVC1, &tr.foVC23, &tr.foDDD, &tr.foDDI};
    // Sixteen flags taken from bytes 5-6, most significant bit first, in the order of the array.
    for (int n = 0; n < 16; ++n)
        *bits[n] = q.bit(5, n);
    tr.fwTempoTronco = q.w(7);
    // Example: 2500 gives 5.
    tr.fbTempoTronco = static_cast<quint8>(tr.fwTempoTronco / 500);
    // The overflow queue starts at byte 9, two bytes an entry, up to the model's count.
    leFila(q, tr.fwFila, 9, std::min<int>(pabx_.fbNumMaxTransbordos, Pabx::Transbordos));
    tr.fbTipoToque = tipoToque(q.b(25));
    // The trunk is decoded in the edit copy and then copied whole into the received record.
    pabx_.Programacoes.Troncos[t] = tr;
    return true;
}

bool TDecodificadorDump::bloco48(const Leitor& q, int& indice)
{
    EXIGE(47);
    const int x = q.w(4);
    INDICE_VALIDO(x, Pabx::Ramais);
    indice = x;
    TRRamal& r = edicao_.Ramais[x];

    // 1. The extension's number; 32 bits when the PBX has eight-digit numbers.
    quint32 numero = q.w(6);
    // With eight digits, bytes 8-9 are the high word and 6-7 the low one. Example: 30 39 00 01
    // gives 0x00013039 = 77881; with four digits, 0x3039 gives 12345.
    if (pabx_.foCom8Digitos)
        numero = static_cast<quint32>(q.b(8)) << 24 | static_cast<quint32>(q.b(9)) << 16
            | static_cast<quint32>(q.b(6)) << 8 | q.b(7);
    const QString texto = QString::number(numero);
    edicao_.fsNumeracao[x] = texto;
    pabx_.Programacoes.fsNumeracao[x] = texto;

    // 2. Forwarding.
    r.fbTipoDesvio = q.b(10) & 0xF0;
    r.fwRamal = static_cast<quint16>((q.b(10) & 0x0F) << 8 | q.b(11));

    // 3. Categories and features.
    quint8* bits[] = {
        &r.fbBloqueado, &r.fbPorteiro, &r.fbInterna, &r.fbRecebeExterna, &r.fbEmergencia, &r.fbLocal,
        &r.fbDdd, &r.fbDdi,
        &r.fbBloqueadoN, &r.fbPorteiroN, &r.fbInternaN, &r.fbRecebeExternaN, &r.fbEmergenciaN,
        &r.fbLocalN, &r.fbDddN, &r.fbDdiN,
        &r.fbCobrar, &r.fbCelular, &r.fbRotaExecutiva, &r.fbBloqueioPrefixoPadrao,
        &r.fbBloqueioPrefixoProg, &r.fbFax, &r.fbModem, &r.fbProtecaoDados,
        &r.fbNoturno, &r.fbNaoPerturbe, &r.fbCadeado, &r.foAlarme, &r.fbInternet, &r.fbBina,
        &r.fbBinaZumo, nullptr,
        &r.foCaptura, &r.foVideo, &r.foDifusao, &r.foVoiceMail, &r.foIntercalacao, &r.foRecebeDifusao,
        &r.foCaixaPostal};
    // 39 flags from bits of bytes 12-16; the null slot 31 is skipped, so that bit is ignored.
    for (int n = 0; n < static_cast<int>(std::size(bits)); ++n)
        if (bits[n])
            *bits[n] = q.bit(12, n);

    // 4. Door lock and door sensor.
    const quint8 b47 = q.b(47);
    r.fbBloqueioFechaduras = (b47 & 0x40) ? 1 : 0;
    // Bit 0x20 says a sensor is present, and bit 0x10 then selects normally open; without 0x20,
    // neither kind is set.
    if (b47 & 0x20) {
        r.fbSensorNA = (b47 & 0x10) ? 1 : 0;
        r.fbSensorNF = (b47 & 0x10) ? 0 : 1;
    } else {
        r.fbSensorNA = r.fbSensorNF = 0;
    }

    // 5. Trunks and groups within the model's capacities.
    const int troncos = std::min<int>(pabx_.fbNumMaxTroncos, Pabx::Troncos);
    // Trunk bits start at byte 17 and group bits at byte 19; slots past the model's counts are
    // left as they were.
    for (int n = 0; n < troncos; ++n)
        r.fbTroncos[n] = q.bit(17, n);
    const int grupos = std::min<int>(pabx_.fbNumMaxGrupos, Pabx::GruposUsados);
    for (int n = 0; n < grupos; ++n)
        r.fbGrupos[n] = q.bit(19, n);

    // 6, 7. Boss/secretary and hot line.
    r.fwChefeSecretaria = q.w(20);
    // The whole word is kept as read. The destination below is its low 12 bits, and the high
    // nibble of byte 22 selects the kind.
    r.fwHotLine = q.w(22);
    r.fwDestinoHotLine = static_cast<quint16>((q.b(22) & 0x0F) << 8 | q.b(23));
    switch (q.b(22) & 0xF0) {
    case 0x00: r.fbTipoHotLine = 2; break;
    case 0x10: r.fbTipoHotLine = 1; break;
    // Example: kind 0x20 with byte 23 = 4 gives destination 65.
    case 0x20: r.fbTipoHotLine = 3; r.fwDestinoHotLine = static_cast<quint16>(q.b(23) + 61); break;
    case 0x30: r.fbTipoHotLine = 4; break;
    case 0x40: r.fbTipoHotLine = 5; r.fwDestinoHotLine = static_cast<quint16>(r.fwDestinoHotLine + 1); break;
    case 0x50: r.fbTipoHotLine = 6; break;
    case 0x60: r.fbTipoHotLine = 7; break;
    case 0x70: r.fbTipoHotLine = 8; break;
    case 0x80: r.fbTipoHotLine = 9; break;
    case 0xF0: r.fbTipoHotLine = 0; r.fwDestinoHotLine = Pabx::Nenhum; break;
    default: break;   // 0x90-0xE0 keep the kind
    }

    // 8. The second door-phone kind goes with a door phone without hot line.
    r.fbPorteiroII = (r.fbPorteiro && r.fbTipoHotLine == 0) ? 1 : 0;
    r.fbPorteiroIIN = (r.fbPorteiroN && r.fbTipoHotLine == 0) ? 1 : 0;

    // 9. Flash time, or the delay of a door sensor.
    r.fwTempoFlash = (r.fbSensorNF || r.fbSensorNA) ? q.b(24) : TempoFlashDeByte(q.b(24));

    // 10, 11. Password, user, camera, ring, alarm clock.
    r.fwSenha = q.w(25);
    r.fbCodUsuario = q.b(27);
    r.fbCamera = q.b(28);
    r.fbTipoToque = tipoToque(q.b(29));
    r.fbTipoDespertador = q.b(30);
    r.fbHora = q.b(31);
    r.fbMin = q.b(32);

    // 12. External forwarding number.
    r.fsDesvioExterno = q.numero(33, 43);

    // 13. Lock passwords, four BCD digits each.
    r.fwSenhaFech1 = static_cast<quint16>(BcdParaInt(q.b(43)) * 100 + BcdParaInt(q.b(44)));
    r.fwSenhaFech2 = static_cast<quint16>(BcdParaInt(q.b(45)) * 100 + BcdParaInt(q.b(46)));

    pabx_.Programacoes.Ramais[x] = r;
    return true;
}

bool TDecodificadorDump::bloco68(const Leitor& q, int& indice)
{
    EXIGE(12);
    const int d = q.b(4);
    INDICE_VALIDO(d, Pabx::Porteiros);
    indice = d;
    TRPorteiro& p = edicao_.Porteiros[d];
    p.fwRamal = q.w(5);
    p.fbFech1 = q.b(7);
    p.fbFech2 = q.b(8);
    // Lock times are stored in hundreds of the byte's value.
    p.fwTempoFech1 = static_cast<quint16>(q.b(9) * 100);
    p.fwTempoFech2 = static_cast<quint16>(q.b(10) * 100);
    p.fbBotoeira = q.b(11);
    p.fbBloco = q.b(12);
    pabx_.Programacoes.Porteiros[d] = p;
    return true;
}

bool TDecodificadorDump::bloco79(const Leitor& q)
{
    EXIGE(7);
    const int x = q.w(4);
    // The slave number from bytes 4-5 is checked against the table, but it is not kept as the
    // progress index.
    INDICE_VALIDO(x, Pabx::NumeracaoEscravos);
    const quint16 quantos = std::min<quint16>(q.w(6), Pabx::NumeracaoEscravos);
    // Bytes 8-12 are needed only when there is at least one slave extension, and 10-12 only when
    // byte 9 is not 0xFF.
    if (quantos > 0) {
        EXIGE(9);
        if (q.b(9) != 0xFF) {
            EXIGE(12);
            const quint32 numero = static_cast<quint32>(q.b(9)) << 24 | static_cast<quint32>(q.b(10)) << 16
                | static_cast<quint32>(q.b(11)) << 8 | q.b(12);
            edicao_.fsNumeracaoEscravos[x]
                = QString::number((q.b(8) + 1) % 256) + QLatin1Char('-') + QString::number(numero);
        }
    }
    edicao_.fwNumRamaisEscravos = pabx_.Programacoes.fwNumRamaisEscravos = quantos;
    // When no number was decoded, the received record takes whatever the edit copy held for that
    // slot.
    pabx_.Programacoes.fsNumeracaoEscravos[x] = edicao_.fsNumeracaoEscravos[x];
    if (ganchos_.numeracaoEscravos)
        ganchos_.numeracaoEscravos();
    return true;
}

bool TDecodificadorDump::bloco81(const Leitor& q, int& indice)
{
    EXIGE(7);
    const int g = q.b(4);
    INDICE_VALIDO(g, Pabx::Grupos);
    indice = g;
    // A kind byte of 255 means the group is unused. A used group stores its kind plus 1, and an
    // unused one stores 0.
    const bool emUso = q.b(5) != 255;
    const quint8 tamanho = std::min<quint8>(q.b(6), Pabx::MembrosGrupo);
    const int membros = std::min<int>(pabx_.fbNumMaxRamaisGrupos, Pabx::MembrosGrupo);
    // The frame must hold every member that will be read, two bytes each from byte 8, up to the
    // smaller of the group's size and the model's limit.
    if (emUso && tamanho > 0)
        EXIGE(8 + 2 * std::min<int>(tamanho, membros) - 1);
    TRGrupo& grupo = edicao_.Grupos[g];
    grupo.fbTipo = emUso ? static_cast<quint8>(q.b(5) + 1) : 0;
    grupo.fbTamanho = tamanho;
    grupo.fbContador = q.b(7);
    for (int l = 0; l < membros; ++l)
        grupo.fwRamal[l] = (emUso && l < tamanho) ? q.w(8 + 2 * l) : Pabx::Nenhum;
    pabx_.Programacoes.Grupos[g] = grupo;
    return true;
}

bool TDecodificadorDump::bloco97(const Leitor& q)
{
    const int fila = std::min<int>(pabx_.fbNumMaxTransbordos, Pabx::Transbordos);
    // With no overflow entries, only the time word at 4-5 is required.
    EXIGE(std::max(5, 6 + 2 * fila - 1));
    TRProgramacoes& e = edicao_;
    e.fwTempo = q.w(4);
    // Example: 2500 gives 5.
    e.fbToques = static_cast<quint8>(e.fwTempo / 500);
    leFila(q, e.fwFila, 6, fila);
    CopiaTransbordoGeral(pabx_.Programacoes, e);
    return true;
}

bool TDecodificadorDump::bloco112(const Leitor& q)
{
    EXIGE(4);
    const int p = q.b(4);
    INDICE_VALIDO(p, Pabx::Tabela);
    // The number runs from byte 5 to the end of the data. Blocks 114, 116 and 117 store their
    // numbers the same way, after their fixed bytes.
    edicao_.fsPrefixos[p] = pabx_.Programacoes.fsPrefixos[p] = q.numero(5);
    return true;
}

bool TDecodificadorDump::bloco113(const Leitor& q)
{
    EXIGE(4);
    // A frame of the largest length carries 249 entries; a missing last entry
    // ends the list.
    for (int i = 0; i < Pabx::Tabela; ++i) {
        // Entries the frame does not hold become 255.
        const quint8 valor = q.cobre(4 + i) ? q.b(4 + i) : 255;
        edicao_.fbOperadoraBloqueada[i] = pabx_.Programacoes.fbOperadoraBloqueada[i] = valor;
    }
    return true;
}

bool TDecodificadorDump::bloco114(const Leitor& q)
{
    EXIGE(4);
    const int n = q.b(4);
    INDICE_VALIDO(n, Pabx::Tabela);
    edicao_.fsNumerosEspeciais[n] = pabx_.Programacoes.fsNumerosEspeciais[n] = q.numero(5);
    return true;
}

bool TDecodificadorDump::bloco115(const Leitor& q)
{
    EXIGE(24);
    const int f = q.b(4);
    INDICE_VALIDO(f, Pabx::Usuarios);
    // From firmware version 200 on, each password has its low byte first. Example: 34 12 gives
    // 0x1234 there and 0x3412 before.
    const bool baixoPrimeiro = VersaoParaInteiro(pabx_.fsVersaoSoftware) >= 200;
    // Ten passwords from user f, cut short at the end of the table.
    for (int j = 0; j < 10 && f + j < Pabx::Usuarios; ++j) {
        const quint8 b1 = q.b(5 + 2 * j);
        const quint8 b2 = q.b(6 + 2 * j);
        const quint16 senha = baixoPrimeiro ? static_cast<quint16>(b2 << 8 | b1) : static_cast<quint16>(b1 << 8 | b2);
        for (TRProgramacoes* p : {&edicao_, &pabx_.Programacoes}) {
            p->Usuarios[f + j].fbCodigo = static_cast<quint8>(f + j);
            p->Usuarios[f + j].fwSenha = senha;
        }
    }
    return true;
}

bool TDecodificadorDump::bloco116(const Leitor& q)
{
    EXIGE(6);
    const int e = q.b(4);
    INDICE_VALIDO(e, Pabx::Tabela);
    edicao_.fwEncARamal[e] = pabx_.Programacoes.fwEncARamal[e] = q.w(5);
    edicao_.fsEncANumero[e] = pabx_.Programacoes.fsEncANumero[e] = q.numero(7);
    return true;
}

bool TDecodificadorDump::bloco117(const Leitor& q)
{
    EXIGE(6);
    const int c = q.b(4);
    INDICE_VALIDO(c, Pabx::Tabela);
    edicao_.fbCallTipo[c] = pabx_.Programacoes.fbCallTipo[c] = q.b(5);
    edicao_.fbCallOperadora[c] = pabx_.Programacoes.fbCallOperadora[c] = q.b(6);
    edicao_.fsCallNumero[c] = pabx_.Programacoes.fsCallNumero[c] = q.numero(7);
    return true;
}

bool TDecodificadorDump::bloco118(const Leitor& q, int& indice)
{
    EXIGE(8);
    const int a = q.b(4);
    INDICE_VALIDO(a, Pabx::Acionamentos);
    indice = a;
    for (TRProgramacoes* p : {&edicao_, &pabx_.Programacoes}) {
        TRAcionamento& ac = p->Acionamentos[a];
        ac.fbTipo = q.b(5);
        ac.fbHora = q.b(6);
        ac.fbMinuto = q.b(7);
        ac.fbTempo = q.b(8);
    }
    return true;
}

bool TDecodificadorDump::bloco128(const Leitor& q)
{
    EXIGE(24);
    // Camera bits start one byte later on version 100.
    const int inicioCameras = VersaoParaInteiro(pabx_.fsVersaoSoftware) == 100 ? 19 : 18;
    for (TRProgramacoes* p : {&edicao_, &pabx_.Programacoes}) {
        p->fbNumPlacaVoz = q.b(4);
        p->fbNumPlacaInversao = q.b(9);
        p->fbNumPlacas = q.b(10);
        p->fbNumSaidas = q.b(11);
        // Four cameras a board, limited to the cameras in use.
        p->fbNumCameras = static_cast<quint8>(std::min(4 * p->fbNumPlacas, Pabx::CamerasUsadas));
        p->fbTempoChaveamento = q.w(12) / 100;
        p->fbTempoAmostragem = q.w(14) / 100;
        p->fbTempoMinimo = q.w(16) / 100;
        // 21 camera flags, bits 0-20.
        for (int c = 0; c <= 20; ++c)
            p->foCameraAtiva[c] = q.bit(inicioCameras, c);
        p->fbNumPlacaExtEnlaces = q.b(24);
    }
    return true;
}

bool TDecodificadorDump::bloco144(const Leitor& q)
{
    EXIGE(10);
    for (TRProgramacoes* p : {&edicao_, &pabx_.Programacoes}) {
        p->fbOpPadrao = q.b(4);
        p->fbOpDDD = q.b(5);
        p->fbOpDDDReduzido = q.b(6);
        p->fbOpVC23 = q.b(7);
        p->fbOpDDI = q.b(8);
        p->fbCdDDD = q.b(10);
    }
    return true;
}

bool TDecodificadorDump::bloco146(const Leitor& q)
{
    EXIGE(24);
    for (TRProgramacoes* p : {&edicao_, &pabx_.Programacoes}) {
        p->fbVolumeToque = q.b(4);
        p->fbAcionamento = q.b(5);
        for (int h = 0; h < Pabx::Horarios; ++h) {
            // Five bytes a schedule from byte 10: kind, start hour and minute, end hour and
            // minute. Positions past the data read as 0.
            const int k = 10 + 5 * h;
            TRHorario& horario = p->Horarios[h];
            horario.fbTipo = q.b(k);
            horario.fbInicialHora = q.b(k + 1);
            horario.fbInicialMin = q.b(k + 2);
            horario.fbFinalHora = q.b(k + 3);
            horario.fbFinalMin = q.b(k + 4);
        }
    }
    return true;
}

bool TDecodificadorDump::bloco147(const Leitor& q)
{
    EXIGE(11);
    for (TRProgramacoes* p : {&edicao_, &pabx_.Programacoes}) {
        p->fbSecretariaEletronica = q.b(4);
        p->fbNumToquesSecretaria = q.b(5);
        p->fbCaixaPostal = q.b(6);
        p->fbNumToquesCaixaPostal = q.b(7);
        p->foUnificarSecretariaCaixa = q.flag(8);
        p->foAltaVozSecretaria = q.flag(9);
        // One answering-machine flag for each trunk, taken from the bits starting at byte 10.
        for (int t = 0; t < Pabx::Troncos; ++t)
            p->Troncos[t].foSecretariaElet = q.bit(10, t);
    }
    return true;
}

bool TDecodificadorDump::bloco148(const Leitor& q)
{
    EXIGE(37);
    // Decoded in the edit copy and copied whole into the received record. The block does not move
    // the progress step.
    TRRede& r = edicao_.Rede;
    r.fbRedeAtiva = q.b(4);
    r.fbRedeDHCP = q.b(5);
    r.fwPortaUDP = q.w(6);
    r.fwPortaTCP = q.w(8);
    r.fwPortaHTTP = q.w(10);
    for (int i = 0; i < 4; ++i) {
        r.fbIPRede[i] = q.b(12 + i);
        r.fbNetMask[i] = q.b(16 + i);
        r.fbGateWay[i] = q.b(20 + i);
        r.fbIPDHCP[i] = q.b(24 + i);
        r.fbLogServer[i] = q.b(28 + i);
    }
    for (int i = 0; i < 6; ++i)
        r.fbMACAddress[i] = q.b(32 + i);
    pabx_.Programacoes.Rede = r;
    return true;
}

bool TDecodificadorDump::bloco152(const Leitor& q)
{
    EXIGE(33);
    // One byte an entry from byte 4.
    for (int i = 0; i < Pabx::ProgsEspeciais98; ++i)
        edicao_.fwProgsEspeciais98[i] = pabx_.Programacoes.fwProgsEspeciais98[i] = q.b(4 + i);
    return true;
}

bool TDecodificadorDump::bloco153(const Leitor& q)
{
    EXIGE(16);
    for (TRProgramacoes* p : {&edicao_, &pabx_.Programacoes}) {
        // Flags from the bits starting at byte 4; bit 30 is the general on/off.
        for (int i = 0; i < Pabx::ProgsEspeciais; ++i)
            p->foProgsEspeciais[i] = q.bit(4, i);
        p->foAtiva = q.bit(4, 30);
    }
    return true;
}

void TDecodificadorDump::bloco254()
{
    progresso_.ProgramacaoRecebida = true;
    // Clears the wait for installation unless Codigo is 255.
    if (progresso_.AguardandoInstalacao && progresso_.Codigo != 255)
        progresso_.AguardandoInstalacao = false;
}

void TDecodificadorDump::RecebeRelogio(const QByteArray& Quadro)
{
    if (Quadro.size() < 3 || static_cast<quint8>(Quadro[2]) != Dump::OpcodeRelogio)
        return;
    const Leitor q(Quadro);
    if (!q.cobre(9)) {
        rastro(QStringLiteral("resposta de relógio curta (%1 bytes)").arg(Quadro.size()));
        return;
    }
    // Unlike block 7, this answer has no block byte: the date is at 3-5 and the time at 7-9. Only
    // the edit copy is updated, and the relogio hook is not called.
    const QDate data(2000 + q.b(5), q.b(4), q.b(3));
    const QTime hora(q.b(7), q.b(8), q.b(9));
    if (!data.isValid() || !hora.isValid()) {
        rastro(QStringLiteral("resposta de relógio com data ou hora inválida"));
        return;
    }
    const double agora = DataHora::DeDataHora(Clock::now());
    edicao_.fdDataPabx = DataHora::DeData(data);
    edicao_.fdDiferencaRelogio = agora - DataHora::DeHora(hora);
    edicao_.fdMomentoRelogio = agora;
}

