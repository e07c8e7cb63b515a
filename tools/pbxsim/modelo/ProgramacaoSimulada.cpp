/*
 * Simulates the PBX end of the programming link: it holds one PBX programming record, writes it
 * out as the dump the PBX sends, and changes it from the programming packets it receives. Atende
 * is the entry point. A dump request gets one 0x91 reply for each block BlocosDump builds. Each
 * programming packet goes through AplicaPacote, which tries the raw-byte forms in aplicaBruto
 * first, then unpacks the digit string and hands it to aplica. aplica dispatches by code to the
 * alarm, trunk, extension, door-phone, group and per-extension parsers, or to AplicaPacoteTabelas.
 * Dump blocks are written by frame position through Bloco, and every parser that names an
 * extension by its fixed number depends on fwNumeracaoIni.
 */
#include "tools/pbxsim/modelo/ProgramacaoSimulada.h"

#include "core/util/Util.h"
#include "pbx/Codificacao.h"
#include "pbx/ModeloPabx.h"
#include "pbx/Numeracao.h"
#include "pbx/Pacote.h"
#include "tools/pbxsim/modelo/AplicaTabelas.h"
#include "programming/commands/Integracao.h"

#include <algorithm>
#include <array>

namespace {

// One block being written at frame positions (the payload starts at frame
// byte 3 with the block code).
class Bloco {
public:
    // Room for every position up to and including `ultima`.
    Bloco(quint8 codigo, int ultima) : dados_(ultima - 2, '\0') { dados_[0] = static_cast<char>(codigo); }

    // Position k lands at index k - 3 because index 0 is frame byte 3, the block code. Only the
    // low byte of valor is kept, so b(k, 300) writes 44.
    void b(int k, int valor) { dados_[k - 3] = static_cast<char>(valor & 0xFF); }
    // Big-endian: w(6, 0x1234) puts 0x12 at position 6 and 0x34 at position 7.
    void w(int k, int valor)
    {
        b(k, valor >> 8);
        b(k + 1, valor);
    }
    // Bit n of the run from k, most significant bit first.
    void bit(int k, int n, bool ligado)
    {
        // Bits are only ever set, never cleared, so unset flags stay 0 only because a new Bloco
        // starts all zeros. For example, bit(12, 9, true) ORs 0x40 into position 13.
        if (ligado)
            dados_[k - 3 + n / 8] = static_cast<char>(static_cast<quint8>(dados_[k - 3 + n / 8]) | (0x80 >> (n % 8)));
    }
    // Packed digits from k, never beyond `ate` (exclusive).
    void digitos(int k, const QString& texto, int ate)
    {
        // The text is packed by CompactaDigitos and copied byte by byte. Bytes that would reach
        // `ate` are dropped, so a long number is cut short instead of running into the next field.
        const QByteArray d = CompactaDigitos(texto);
        for (int i = 0; i < d.size() && k + i < ate; ++i)
            b(k + i, static_cast<quint8>(d[i]));
    }
    // Text with a zero after it when there is room.
    void texto(int k, const QString& t, int maximo)
    {
        // At most `maximo` characters are converted and nothing is written after them. The zero
        // that follows comes from the block's initial fill.
        const QByteArray bytes = ParaWindows1252(t.left(maximo));
        for (int i = 0; i < bytes.size(); ++i)
            b(k + i, static_cast<quint8>(bytes[i]));
    }
    QByteArray dados() const { return dados_; }

private:
    // Holds frame positions 3 through `ultima`, so Bloco(1, 24) has 22 bytes.
    QByteArray dados_;
};

// A block with its code alone.
QByteArray bloco(quint8 codigo) { return QByteArray(1, static_cast<char>(codigo)); }

// Writes every overflow-queue slot as a big-endian word, slot l at inicio + 2l. The queue always
// fills the same span, whatever its contents.
void fila(Bloco& bl, int inicio, const std::array<quint16, Pabx::Transbordos>& valores)
{
    for (int l = 0; l < Pabx::Transbordos; ++l)
        bl.w(inicio + 2 * l, valores[l]);
}

// Ring type as the PBX stores it: 0 becomes 255 and any other type drops by one, so type 3 is sent
// as 2.
quint8 byteToque(quint8 tipo)
{
    return tipo == 0 ? 255 : static_cast<quint8>(tipo - 1);
}

// Major version: the first character is skipped and the text up to the first dot is read, so
// "X2.05" gives 2. Text that does not read gives 0.
int versaoMaior(const QString& versao)
{
    const QString t = versao.mid(1);
    return t.section(QLatin1Char('.'), 0, 0).toInt();
}

// Minor version: the text between the first and second dots, so "05" in "X2.05" is read as 5.
int versaoMenor(const QString& versao)
{
    return versao.section(QLatin1Char('.'), 1, 1).toInt();
}

}

// Starts from the record IniciaProgramacao builds for the model. It then stores the firmware text
// that BlocosDump later splits into major and minor numbers, and applies ConfiguraModelo.
TProgramacaoSimulada::TProgramacaoSimulada(quint8 Modelo, const QString& Versao)
{
    IniciaProgramacao(Pabx, Modelo);
    Pabx.fsVersaoSoftware = Versao;
    ConfiguraModelo(Modelo, Pabx);
    // The PBX keeps 12 bits of the forwarding target.
    for (TRRamal& r : Pabx.Programacoes.Ramais)
        r.fwRamal &= 0x0FFF;
}

bool TProgramacaoSimulada::DefineTroncos(int Quantos)
{
    TRProgramacoes& p = Pabx.Programacoes;
    // Negative counts and counts above Pabx::Troncos are refused and change nothing.
    if (Quantos < 0 || Quantos > Pabx::Troncos)
        return false;
    const quint8 modelo = p.fbTipo;
    // Models 0x10 to 0x17 and Plug & Play models keep a plain trunk count with no board map.
    if ((modelo >= 0x10 && modelo <= 0x17) || ModeloPlugAndPlay(modelo)) {
        p.fbNumTroncos = static_cast<quint8>(Quantos);
        return true;
    }
    // A rack: 8-trunk boards first, then 4-trunk boards, then the services
    // board's two trunks; the board map and the counts say the same.
    const int normais = Quantos / 8;
    const int identificadas = Quantos % 8 / 4;
    const int servicos = Quantos % 4 / 2;
    // An odd count cannot be built from these boards. It is refused before any field changes.
    if (Quantos % 2 != 0)
        return false;
    p.fbNumPlacaTcoNormal = static_cast<quint8>(normais);
    p.fbNumPlacaTcoIdent = static_cast<quint8>(identificadas);
    p.fbNumPlacaServicos = static_cast<quint8>(servicos);
    ContagensPorPlacas(modelo, p);
    return true;
}

QByteArray TProgramacaoSimulada::RespostaRelogio(const QDateTime& Agora)
{
    // Payload from frame byte 3: day, month, year - 2000, unused, h, m, s.
    QByteArray d(7, '\0');
    const QDate data = Agora.date();
    const QTime hora = Agora.time();
    d[0] = static_cast<char>(data.day());
    d[1] = static_cast<char>(data.month());
    d[2] = static_cast<char>(data.year() - 2000);
    d[4] = static_cast<char>(hora.hour());
    d[5] = static_cast<char>(hora.minute());
    d[6] = static_cast<char>(hora.second());
    return d;
}

// Builds the dump as one payload per block, in sending order, ending with the bare block 254. Each
// payload starts with its block code, followed by the positions from frame byte 4.
QList<QByteArray> TProgramacaoSimulada::BlocosDump(const QDateTime& Agora) const
{
    const TRPabx& px = Pabx;
    const TRProgramacoes& p = px.Programacoes;
    QList<QByteArray> blocos;
    // The firmware as a number, which picks the user-password byte order and where the camera bits
    // start.
    const int versao = VersaoParaInteiro(px.fsVersaoSoftware);

    {   // Model and firmware.
        Bloco bl(1, 24);
        bl.b(4, p.fbTipo);
        bl.b(5, p.fbPerfil);
        bl.b(6, versaoMaior(px.fsVersaoSoftware));
        bl.b(7, versaoMenor(px.fsVersaoSoftware));
        bl.b(8, px.fiVersaoProgramacoes);
        bl.b(22, px.fbVidaUtilE2prom);
        bl.b(23, px.fbUtilProgEspeciais);
        bl.b(24, px.fbUtilMemCompartilhada);
        blocos << bl.dados();
    }
    {   // General settings and the board map.
        // Block 2 runs to position 62 so that the board map fits in positions 46-62.
        Bloco bl(2, 62);
        bl.b(5, p.fbNumTroncos);
        bl.w(6, p.fwNumRamais);
        bl.w(8, p.fwSenha);
        bl.w(10, p.fwAtendedor);
        bl.w(12, p.fwAtendedorNoturno);
        bl.w(14, p.fwProgramador);
        bl.bit(16, 0, p.foEfetuadas);
        bl.bit(16, 1, p.foRecebidas);
        bl.bit(16, 2, p.foInternas);
        bl.bit(16, 3, p.foEspeciais);
        bl.b(17, p.fbMusica);
        bl.w(18, p.fwTempoLoop);
        bl.w(20, p.fwSenhaTco);
        // Times are scaled on the way out. The remote-call time is sent times 100 and the
        // interface time divided by 10, so an interface time of 250 goes out as 25.
        bl.w(22, p.fwTempoLigacaoRemota * 100);
        bl.b(24, p.fbTipoTransbordo);
        bl.w(25, p.fwTempoInterface / 10);
        bl.w(28, p.fwRamalSindico);
        bl.b(32, p.fbHoraInicial);
        bl.b(33, p.fbMinInicial);
        bl.b(34, p.fbHoraFinal);
        bl.b(35, p.fbMinFinal);
        bl.w(41, p.fwFlashExterno);
        bl.b(43, p.fbEnlacesExterno);
        // Board map: one type number per installed board, in this fixed order: 1 for each
        // fbNumPlacaTcoNormal board, 2 for fbNumPlacaTcoIdent, 3 for fbNumPlacaServicos, 4 for
        // fwNumPlacaRal08, 5 for fwNumPlacaRal16 and 6 for fwNumPlacaInterfone.
        QList<int> placas;
        const int quantos[] = {p.fbNumPlacaTcoNormal, p.fbNumPlacaTcoIdent, p.fbNumPlacaServicos,
                               p.fwNumPlacaRal08, p.fwNumPlacaRal16, p.fwNumPlacaInterfone};
        for (int tipo = 0; tipo < 6; ++tipo)
            for (int i = 0; i < quantos[tipo]; ++i)
                placas << tipo + 1;
        // A 0xF marks the end, and more 0xF pad the list to 34 entries, two per byte over 17
        // bytes. With more than 33 boards, only the first 34 entries are written.
        placas << 0xF;
        while (placas.size() < 34)
            placas << 0xF;
        // Two entries go in each byte, the earlier one in the high nibble. One 8-trunk board and
        // one services board give 0x13 at position 46 and 0xFF after it.
        for (int k = 46; k <= 62; ++k)
            bl.b(k, placas[2 * (k - 46)] << 4 | placas[2 * (k - 46) + 1]);
        blocos << bl.dados();
    }
    {   // Clock.
        // The same fields as RespostaRelogio, one position later because the block code comes
        // first.
        Bloco bl(7, 10);
        bl.b(4, Agora.date().day());
        bl.b(5, Agora.date().month());
        bl.b(6, Agora.date().year() - 2000);
        bl.b(8, Agora.time().hour());
        bl.b(9, Agora.time().minute());
        bl.b(10, Agora.time().second());
        blocos << bl.dados();
    }
    {   // External follow-me.
        Bloco bl(17, 4 + 14);
        // Packed digits may fill positions 4-18.
        bl.digitos(4, p.fsSigameExterno, 19);
        blocos << bl.dados();
    }
    {   // Alarm.
        const TRAlarme& a = p.Alarme;
        Bloco bl(25, 28);
        bl.b(4, a.foAtiva);
        bl.w(6, a.fwSenha);
        // The delay goes out times ten. The trigger time at position 25 keeps only its low byte.
        bl.w(8, a.fwTempoRetardo * 10);
        bl.digitos(10, a.fsNumero, 20);
        bl.b(20, a.foSilencioso);
        bl.b(21, a.foGeral);
        bl.b(22, a.foExterno);
        bl.b(23, a.foAtendedor);
        bl.b(24, a.foAltaVoz);
        bl.b(25, a.fwTempoDisparo);
        bl.b(26, a.foSensorNivelAlto);
        // Sensitivity 1-9 becomes a threshold that doubles from 10: 1 gives 10, 3 gives 40 and 9
        // gives 2560. Any other value sends 0.
        bl.w(27, a.fbSensibilidade >= 1 && a.fbSensibilidade <= 9 ? 10 << (a.fbSensibilidade - 1) : 0);
        blocos << bl.dados();
    }
    // One block 32 goes out for every trunk slot, installed or not, numbered from 0 at position 4.
    for (int t = 0; t < Pabx::Troncos; ++t) {
        const TRTronco& tr = p.Troncos[t];
        Bloco bl(32, 25);
        bl.b(4, t);
        // The 16 flags fill positions 5 and 6 in this order, most significant bit first.
        const quint8 bits[] = {tr.fbBloqueado, tr.fbSainte, tr.fbEntrante, tr.fbMultifrequencial,
                               tr.fbBloqueioCobrar, tr.fbRotaExecutiva, tr.fbIdentificadorChamada,
                               tr.fbAtendimentoAutomatico, tr.fbSensorInversao, tr.foIdentificadorFSK,
                               tr.foEmergia, tr.foLocal, tr.foVC1, tr.foVC23, tr.foDDD, tr.foDDI};
        for (int n = 0; n < 16; ++n)
            bl.bit(5, n, bits[n]);
        bl.w(7, tr.fwTempoTronco);
        fila(bl, 9, tr.fwFila);
        bl.b(25, byteToque(tr.fbTipoToque));
        blocos << bl.dados();
    }
    // Only the programmed extensions are dumped, and never more than the record holds.
    const int ramais = std::min<int>(p.fwNumRamais, Pabx::Ramais);
    for (int x = 0; x < ramais; ++x) {
        const TRRamal& r = p.Ramais[x];
        Bloco bl(48, 47);
        bl.w(4, x);
        // The extension's number comes from the flexible numbering, with its low 16 bits at
        // position 6. The high word at 8 is written only with 8-digit numbering; otherwise
        // positions 8-9 stay zero.
        const quint32 numero = p.fsNumeracao[x].texto().toUInt();
        bl.w(6, numero & 0xFFFF);
        if (px.foCom8Digitos)
            bl.w(8, numero >> 16);
        // The forwarding target is split: its bits 8-11 share position 10 with the forwarding kind
        // in the high nibble, and its low eight bits go to 11. The constructor's 12-bit mask keeps
        // the target within these two fields.
        bl.b(10, (r.fbTipoDesvio & 0xF0) | ((r.fwRamal >> 8) & 0x0F));
        bl.b(11, r.fwRamal);
        // The 39 permission flags are packed from position 12 over five bytes, 12-16. The literal
        // 0 keeps bit 31 clear.
        const quint8 bits[] = {
            r.fbBloqueado, r.fbPorteiro, r.fbInterna, r.fbRecebeExterna, r.fbEmergencia, r.fbLocal, r.fbDdd,
            r.fbDdi, r.fbBloqueadoN, r.fbPorteiroN, r.fbInternaN, r.fbRecebeExternaN, r.fbEmergenciaN,
            r.fbLocalN, r.fbDddN, r.fbDdiN, r.fbCobrar, r.fbCelular, r.fbRotaExecutiva,
            r.fbBloqueioPrefixoPadrao, r.fbBloqueioPrefixoProg, r.fbFax, r.fbModem, r.fbProtecaoDados,
            r.fbNoturno, r.fbNaoPerturbe, r.fbCadeado, r.foAlarme, r.fbInternet, r.fbBina, r.fbBinaZumo, 0,
            r.foCaptura, r.foVideo, r.foDifusao, r.foVoiceMail, r.foIntercalacao, r.foRecebeDifusao,
            r.foCaixaPostal};
        for (int n = 0; n < static_cast<int>(std::size(bits)); ++n)
            bl.bit(12, n, bits[n]);
        // Trunk-access bits start at position 17 and group-membership bits at 19. Each is bounded
        // by both the model's maximum and the record's array size.
        for (int n = 0; n < std::min<int>(px.fbNumMaxTroncos, Pabx::Troncos); ++n)
            bl.bit(17, n, r.fbTroncos[n]);
        for (int n = 0; n < std::min<int>(px.fbNumMaxGrupos, Pabx::GruposUsados); ++n)
            bl.bit(19, n, r.fbGrupos[n]);
        bl.w(20, r.fwChefeSecretaria);
        bl.w(22, r.fwHotLine);
        const bool sensor = r.fbSensorNF || r.fbSensorNA;
        // With a door sensor, the byte carries the sensor delay as it is. Otherwise the flash time
        // is sent as (t + 20) / 10, so 100 gives 12.
        bl.b(24, sensor ? r.fwTempoFlash : (r.fwTempoFlash + 20) / 10);
        bl.w(25, r.fwSenha);
        bl.b(27, r.fbCodUsuario);
        bl.b(28, r.fbCamera);
        bl.b(29, byteToque(r.fbTipoToque));
        bl.b(30, r.fbTipoDespertador);
        bl.b(31, r.fbHora);
        bl.b(32, r.fbMin);
        bl.digitos(33, r.fsDesvioExterno, 43);
        // Each lock password goes out as two BCD bytes, so 1234 is sent as 0x12 then 0x34.
        bl.b(43, IntParaBcd(r.fwSenhaFech1 / 100 % 100));
        bl.b(44, IntParaBcd(r.fwSenhaFech1 % 100));
        bl.b(45, IntParaBcd(r.fwSenhaFech2 / 100 % 100));
        bl.b(46, IntParaBcd(r.fwSenhaFech2 % 100));
        // Flag byte: 0x40 means locks blocked, 0x20 means either door sensor and 0x10 means the
        // sensor is NA.
        bl.b(47, (r.fbBloqueioFechaduras ? 0x40 : 0) | (sensor ? 0x20 : 0) | (r.fbSensorNA ? 0x10 : 0));
        blocos << bl.dados();
    }
    {   // Slave-PBX numbering.
        const int escravos = std::min<int>(p.fwNumRamaisEscravos, Pabx::NumeracaoEscravos);
        // At least one block is always sent. With no slave numbering, a single block goes out with
        // 0xFF at position 9 as the empty mark.
        for (int x = 0; x < std::max(escravos, 1); ++x) {
            Bloco bl(79, 12);
            bl.w(4, x);
            bl.w(6, escravos);
            const QString texto = p.fsNumeracaoEscravos[x];
            const qsizetype hifen = texto.indexOf(QLatin1Char('-'));
            if (escravos == 0 || hifen < 0) {
                bl.b(9, 0xFF);
            } else {
                // The text is "prefix-number": "2-3001" gives 1 at position 8, then 3001 as a
                // 32-bit value with the high word at 9 and the low word at 11. Text without a
                // hyphen is sent as empty.
                bl.b(8, texto.left(hifen).toInt() - 1);
                const quint32 numero = texto.mid(hifen + 1).toUInt();
                bl.w(9, numero >> 16);
                bl.w(11, numero & 0xFFFF);
            }
            blocos << bl.dados();
        }
    }
    // Lock times are sent divided by 100, so a stored 500 shows as 5.
    for (int d = 0; d < Pabx::PorteirosUsados; ++d) {
        const TRPorteiro& po = p.Porteiros[d];
        Bloco bl(68, 12);
        bl.b(4, d);
        bl.w(5, po.fwRamal);
        bl.b(7, po.fbFech1);
        bl.b(8, po.fbFech2);
        bl.b(9, po.fwTempoFech1 / 100);
        bl.b(10, po.fwTempoFech2 / 100);
        bl.b(11, po.fbBotoeira);
        bl.b(12, po.fbBloco);
        blocos << bl.dados();
    }
    // One block per group the model allows. The block always has room for Pabx::MembrosGrupo words
    // from position 8, and slots beyond fbTamanho stay zero.
    for (int g = 0; g < std::min<int>(px.fbNumMaxGrupos, Pabx::GruposUsados); ++g) {
        const TRGrupo& grupo = p.Grupos[g];
        const int tamanho = std::min<int>(grupo.fbTamanho, Pabx::MembrosGrupo);
        Bloco bl(81, 8 + 2 * Pabx::MembrosGrupo - 1);
        bl.b(4, g);
        // Group type 0 is sent as 255 and any other type less one.
        bl.b(5, grupo.fbTipo == 0 ? 255 : grupo.fbTipo - 1);
        bl.b(6, tamanho);
        bl.b(7, grupo.fbContador);
        for (int l = 0; l < tamanho; ++l)
            bl.w(8 + 2 * l, grupo.fwRamal[l]);
        blocos << bl.dados();
    }
    {   // General overflow.
        Bloco bl(97, 21);
        bl.w(4, p.fwTempo);
        fila(bl, 6, p.fwFila);
        blocos << bl.dados();
    }
    // Each prefix-table entry is its own block, with the index at 4 and up to 13 packed-digit
    // bytes at 5-17.
    for (int i = 0; i < Pabx::Tabela; ++i) {
        Bloco bl(112, 4 + 13);
        bl.b(4, i);
        bl.digitos(5, p.fsPrefixos[i], 18);
        blocos << bl.dados();
    }
    {   // Blocked carriers: a frame of the largest length holds 249 of them.
        Bloco bl(113, 252);
        // Entry i goes to position 4 + i. Every Tabela entry but the last is sent.
        for (int i = 0; i < Pabx::Tabela - 1; ++i)
            bl.b(4 + i, p.fbOperadoraBloqueada[i]);
        blocos << bl.dados();
    }
    for (int i = 0; i < Pabx::Tabela; ++i) {
        Bloco bl(114, 4 + 13);
        bl.b(4, i);
        bl.digitos(5, p.fsNumerosEspeciais[i], 18);
        blocos << bl.dados();
    }
    // Passwords go ten to a block, with the first user's index at position 4.
    for (int f = 0; f < Pabx::UsuariosUsados; f += 10) {
        Bloco bl(115, 24);
        bl.b(4, f);
        for (int j = 0; j < 10; ++j) {
            const quint16 senha = p.Usuarios[f + j].fwSenha;
            // From firmware value 200 on, each password is sent low byte first, so 0x1234 becomes
            // 0x34, 0x12. Earlier firmware sends it big-endian.
            if (versao >= 200) {
                bl.b(5 + 2 * j, senha);
                bl.b(6 + 2 * j, senha >> 8);
            } else {
                bl.w(5 + 2 * j, senha);
            }
        }
        blocos << bl.dados();
    }
    for (int i = 0; i < Pabx::Tabela; ++i) {
        // Tables 116 and 117 take up to 15 packed-digit bytes at positions 7-21.
        Bloco bl(116, 7 + 14);
        bl.b(4, i);
        bl.w(5, p.fwEncARamal[i]);
        bl.digitos(7, p.fsEncANumero[i], 22);
        blocos << bl.dados();
    }
    for (int i = 0; i < Pabx::Tabela; ++i) {
        Bloco bl(117, 7 + 14);
        bl.b(4, i);
        bl.b(5, p.fbCallTipo[i]);
        bl.b(6, p.fbCallOperadora[i]);
        bl.digitos(7, p.fsCallNumero[i], 22);
        blocos << bl.dados();
    }
    for (int a = 0; a < Pabx::Acionamentos; ++a) {
        const TRAcionamento& ac = p.Acionamentos[a];
        Bloco bl(118, 8);
        bl.b(4, a);
        bl.b(5, ac.fbTipo);
        bl.b(6, ac.fbHora);
        bl.b(7, ac.fbMinuto);
        bl.b(8, ac.fbTempo);
        blocos << bl.dados();
    }
    {   // Accessory boards and video.
        Bloco bl(128, 24);
        bl.b(4, p.fbNumPlacaVoz);
        bl.b(9, p.fbNumPlacaInversao);
        bl.b(10, p.fbNumPlacas);
        bl.b(11, p.fbNumSaidas);
        // These three times go out times 100.
        bl.w(12, p.fbTempoChaveamento * 100);
        bl.w(14, p.fbTempoAmostragem * 100);
        bl.w(16, p.fbTempoMinimo * 100);
        // Firmware value 100 starts the 21 camera bits at position 19; any other value starts them
        // at 18.
        const int inicio = versao == 100 ? 19 : 18;
        for (int c = 0; c <= 20; ++c)
            bl.bit(inicio, c, p.foCameraAtiva[c]);
        bl.b(24, p.fbNumPlacaExtEnlaces);
        blocos << bl.dados();
    }
    {   // Smart routes.
        Bloco bl(144, 10);
        bl.b(4, p.fbOpPadrao);
        bl.b(5, p.fbOpDDD);
        bl.b(6, p.fbOpDDDReduzido);
        bl.b(7, p.fbOpVC23);
        bl.b(8, p.fbOpDDI);
        bl.b(10, p.fbCdDDD);
        blocos << bl.dados();
    }
    {   // Interphone.
        Bloco bl(146, 24);
        bl.b(4, p.fbVolumeToque);
        bl.b(5, p.fbAcionamento);
        // Each schedule takes five positions from 10, so schedule h starts at 10 + 5h.
        for (int h = 0; h < Pabx::Horarios; ++h) {
            const TRHorario& ho = p.Horarios[h];
            bl.b(10 + 5 * h, ho.fbTipo);
            bl.b(11 + 5 * h, ho.fbInicialHora);
            bl.b(12 + 5 * h, ho.fbInicialMin);
            bl.b(13 + 5 * h, ho.fbFinalHora);
            bl.b(14 + 5 * h, ho.fbFinalMin);
        }
        blocos << bl.dados();
    }
    {   // SD card.
        Bloco bl(147, 11);
        bl.b(4, p.fbSecretariaEletronica);
        bl.b(5, p.fbNumToquesSecretaria);
        bl.b(6, p.fbCaixaPostal);
        bl.b(7, p.fbNumToquesCaixaPostal);
        bl.b(8, p.foUnificarSecretariaCaixa);
        bl.b(9, p.foAltaVozSecretaria);
        // One answering-machine bit per trunk, from position 10.
        for (int t = 0; t < Pabx::Troncos; ++t)
            bl.bit(10, t, p.Troncos[t].foSecretariaElet);
        blocos << bl.dados();
    }
    {   // Network.
        const TRRede& r = p.Rede;
        Bloco bl(148, 37);
        bl.b(4, r.fbRedeAtiva);
        bl.b(5, r.fbRedeDHCP);
        bl.w(6, r.fwPortaUDP);
        bl.w(8, r.fwPortaTCP);
        bl.w(10, r.fwPortaHTTP);
        // The four-byte addresses go in a fixed order at 12, 16, 20, 24 and 28, then the six-byte
        // MAC at 32-37.
        for (int i = 0; i < 4; ++i) {
            bl.b(12 + i, r.fbIPRede[i]);
            bl.b(16 + i, r.fbNetMask[i]);
            bl.b(20 + i, r.fbGateWay[i]);
            bl.b(24 + i, r.fbIPDHCP[i]);
            bl.b(28 + i, r.fbLogServer[i]);
        }
        for (int i = 0; i < 6; ++i)
            bl.b(32 + i, r.fbMACAddress[i]);
        blocos << bl.dados();
    }
    {   // IoT key.
        Bloco bl(10, 24);
        // Up to 16 characters at positions 4-19; positions 20-22 stay zero.
        bl.texto(4, p.Rede.ChaveIoTAPI, 16);
        bl.b(23, p.Rede.ContaIoTPaga);
        bl.b(24, p.Rede.fiErrosIoT);
        blocos << bl.dados();
    }
    {   // Video-monitoring integration.
        Bloco bl(11, 122);
        // Token at 4-83, account at 84-99 and zone at 100-115, then the IP at 117-120 and the port
        // word at 121-122.
        bl.texto(4, p.Rede.TokenSituator, 80);
        bl.texto(84, p.Rede.ContaSituator, 16);
        bl.texto(100, p.Rede.ZonaSituator, 16);
        for (int i = 0; i < 4; ++i)
            bl.b(117 + i, p.Rede.fbIPSituator[i]);
        bl.w(121, p.Rede.fwPortaSituator);
        blocos << bl.dados();
    }
    {   // Values of special programming 98.
        Bloco bl(152, 33);
        // Each special-98 value keeps only its low byte.
        for (int i = 0; i < Pabx::ProgsEspeciais98; ++i)
            bl.b(4 + i, p.fwProgsEspeciais98[i]);
        blocos << bl.dados();
    }
    {   // Special programmings.
        Bloco bl(153, 16);
        for (int i = 0; i < Pabx::ProgsEspeciais; ++i)
            bl.bit(4, i, p.foProgsEspeciais[i]);
        blocos << bl.dados();
    }
    // The bare block 254 closes the dump.
    blocos << bloco(254);
    return blocos;
}

// ------------------------------------------------------------- packets

QList<TProgramacaoSimulada::TResposta> TProgramacaoSimulada::Atende(quint8 Opcode, const QByteArray& Dados,
                                                                   const QDateTime& Agora)
{
    QList<TResposta> respostas;
    // A dump request returns every block as a 0x91 reply. Any opcode other than these three gets
    // no reply at all.
    if (Opcode == 0x90) {
        for (const QByteArray& bloco : BlocosDump(Agora))
            respostas.append({0x91, bloco});
    } else if (Opcode == 0x92 || Opcode == 0x9C) {
        AplicaPacote(Opcode, Dados);
        // The 0x83 acknowledgement carrying 0x01 is sent whether the packet was applied or
        // ignored. The outcome shows only in the counters.
        respostas.append({0x83, QByteArray(1, '\x01')});
    }
    return respostas;
}

// Unpacks two digits per byte, high nibble first. Nibbles 0-9 are digits and 0xA-0xE are '/', '*',
// '#', 'A' and 'D'. A 0xF nibble ends the text, and a whole FimPacote byte stops before it is
// unpacked, so 0x12, 0x3F gives "123".
QString TProgramacaoSimulada::DescompactaDigitos(const QByteArray& Dados, int inicio)
{
    static const char kDigitos[] = "0123456789/*#AD";
    QString texto;
    for (int i = inicio; i < Dados.size(); ++i) {
        const quint8 byte = static_cast<quint8>(Dados[i]);
        if (byte == Pacote::FimPacote)
            break;
        for (int nibble : {byte >> 4, byte & 0x0F}) {
            if (nibble == 0xF)
                return texto;
            texto.append(QLatin1Char(kDigitos[nibble]));
        }
    }
    return texto;
}

// The digit count of a fixed extension number is the digit count of fwNumeracaoIni, so 200 gives
// 3.
int TProgramacaoSimulada::digitosFixo() const
{
    return static_cast<int>(QString::number(Pabx.fwNumeracaoIni).size());
}

// Converts a fixed number to an extension index: with fwNumeracaoIni 200, "215" gives 15. Text
// that does not read, or an index outside 0 to Pabx::Ramais - 1, gives -1.
int TProgramacaoSimulada::indiceFixo(const QString& numero) const
{
    bool ok = false;
    const int n = numero.toInt(&ok);
    const int indice = n - Pabx.fwNumeracaoIni;
    return ok && indice >= 0 && indice < Pabx::Ramais ? indice : -1;
}

// Two-digit numbers from 61 up to the model's group count name groups, returned as Pabx::BaseGrupo
// + n - 61, so 62 is the second group. The group test runs first, so a two-digit fixed number in
// that range resolves to the group.
int TProgramacaoSimulada::indiceOuGrupo(const QString& numero) const
{
    bool ok = false;
    const int n = numero.toInt(&ok);
    if (ok && numero.size() == 2 && n >= 61 && n < 61 + Pabx.fbNumMaxGrupos)
        return Pabx::BaseGrupo + n - 61;
    return indiceFixo(numero);
}

bool TProgramacaoSimulada::AplicaPacote(quint8 Opcode, const QByteArray& Dados)
{
    // An empty payload or another opcode is stored as ignored and changes nothing.
    if (Dados.isEmpty() || (Opcode != 0x92 && Opcode != 0x9C)) {
        PacotesIgnorados << Dados;
        return false;
    }
    const quint8 codigo = static_cast<quint8>(Dados[0]);
    // Only 0x92 packets are tried in raw form. A nullopt from aplicaBruto means the packet is not
    // raw, and it goes on to the digit parsing below.
    if (Opcode == 0x92) {
        if (const std::optional<bool> bruto = aplicaBruto(codigo, Dados)) {
            if (*bruto)
                ++PacotesAplicados;
            else
                PacotesIgnorados << Dados;
            return *bruto;
        }
    }
    int ramal = -1;
    QString texto;
    // Per-extension packets need opcode 0x9C, an installed PBX and an extension command. The
    // extension index is the big-endian word in bytes 1-2, and the digits start at byte 3.
    if (Opcode == 0x9C && Instalado && Pacote::ComandoRamal(codigo) && Dados.size() >= 3) {
        ramal = static_cast<quint8>(Dados[1]) << 8 | static_cast<quint8>(Dados[2]);
        texto = DescompactaDigitos(Dados, 3);
        // The digits must start with the command's code less 160, so code 163 expects a leading
        // "3". One character is then dropped before parsing.
        if (!texto.startsWith(QString::number(codigo - 160))) {
            PacotesIgnorados << Dados;
            return false;
        }
        texto.remove(0, 1);
    } else {
        texto = DescompactaDigitos(Dados, 1);
    }
    // The closing '#' is removed so the parsers see the parameter alone.
    const bool comFim = texto.endsWith(QLatin1Char('#'));
    if (comFim)
        texto.chop(1);
    // The end of a sending carries no '#'; every other packet does.
    bool aplicado = false;
    // End of programming: with '#' it asks for cancellation, and without it it marks the sending
    // as finished.
    if (codigo == Pacote::FimProgramacoes) {
        (comFim ? CancelamentoPedido : FimProgramacoes) = true;
        aplicado = true;
    } else if (comFim) {
        aplicado = aplica(codigo, ramal, texto, Dados);
    }
    if (aplicado)
        ++PacotesAplicados;
    else
        PacotesIgnorados << Dados;
    return aplicado;
}

bool TProgramacaoSimulada::aplica(quint8 codigo, int ramal, const QString& t, const QByteArray& dados)
{
    TRProgramacoes& p = Pabx.Programacoes;
    bool ok = !t.isEmpty();
    const int valor = t.toInt(&ok);
    // Number-or-nothing parameters: "0" clears the field, "1" followed by digits stores the
    // digits, and anything else is refused.
    auto numeroOuVazio = [&](auto& campo) {
        if (t == QLatin1String("0"))
            campo = QString();
        else if (t.startsWith(QLatin1Char('1')))
            campo = t.mid(1);
        else
            return false;
        return true;
    };
    // Table parameters: "2" empties every entry, and "1" with a value fills the first empty entry.
    // A full table, or "1" alone, is refused.
    auto tabela = [&](auto& entradas, auto vazia, auto valorDe) {
        if (t == QLatin1String("2")) {
            for (auto& e : entradas)
                e = vazia;
            return true;
        }
        if (!t.startsWith(QLatin1Char('1')) || t.size() < 2)
            return false;
        for (auto& e : entradas)
            if (e == vazia) {
                e = valorDe(t.mid(1));
                return true;
            }
        return false;
    };

    // Per-extension codes try the extension's own settings first. If that refuses the packet, the
    // switch below still gets it, and codes it does not list reach AplicaPacoteTabelas.
    if (Pacote::ComandoRamal(codigo) && aplicaRamal(codigo, ramal, t))
        return true;

    switch (codigo) {
    case 0:
        // Only exactly "1" requests a restart. Any other text clears the request and is refused.
        ReinicioPedido = t == QLatin1String("1");
        return ReinicioPedido;
    case 3:
        // The password is typed twice, so "12341234" sets 1234. Halves that differ are refused.
        if (t.size() != 8 || t.left(4) != t.mid(4))
            return false;
        p.fwSenha = static_cast<quint16>(t.left(4).toInt());
        return true;
    case 1: {
        // Model digit (rack and Plug & Play models only) and profile + 1.
        const int perfil = t.isEmpty() ? 0 : t.back().digitValue();
        if (t.size() > 2 || perfil < 1 || perfil > 4)
            return false;
        if (t.size() == 2) {
            const int modelo = t[0].digitValue();
            if (modelo < 1 || modelo > 7)
                return false;
            p.fbTipo = static_cast<quint8>(0x20 + modelo - 1);
        }
        p.fbPerfil = static_cast<quint8>(perfil - 1);
        return true;
    }
    case 2: {
        // The rack: a board type per position, or a type, '*' and a
        // two-digit count.
        std::array<int, 7> placas{};
        // Example: "11" counts two type-1 boards, while "1*03" sets type 1 to exactly three,
        // replacing what earlier characters counted. '*' is not a board type, so it may only
        // follow one. An empty text empties the rack.
        for (qsizetype i = 0; i < t.size();) {
            const int tipo = t[i].digitValue();
            if (tipo < 1 || tipo > 6)
                return false;
            if (i + 1 < t.size() && t[i + 1] == QLatin1Char('*')) {
                bool numero = false;
                const int quantas = t.mid(i + 2, 2).toInt(&numero);
                if (!numero || t.mid(i + 2, 2).size() != 2)
                    return false;
                placas[tipo] = quantas;
                i += 4;
            } else {
                ++placas[tipo];
                ++i;
            }
        }
        // Entries 1-6 of placas hold the six board types in the order of the dump's board map.
        p.fbNumPlacaTcoNormal = static_cast<quint8>(placas[1]);
        p.fbNumPlacaTcoIdent = static_cast<quint8>(placas[2]);
        p.fbNumPlacaServicos = static_cast<quint8>(placas[3]);
        p.fwNumPlacaRal08 = static_cast<quint16>(placas[4]);
        p.fwNumPlacaRal16 = static_cast<quint16>(placas[5]);
        p.fwNumPlacaInterfone = static_cast<quint16>(placas[6]);
        // The PBX counts its trunks and extensions from the boards it has.
        ContagensPorPlacas(p.fbTipo, p);
        return true;
    }
    case 4: {
        // Which one (0 both attendants, 1 day, 2 night, 3 building
        // manager), then its number; no number names none.
        if (t.isEmpty())
            return false;
        quint16 indice = Pabx::Nenhum;
        if (t.size() > 1) {
            // With fwNumeracaoIni 200, "1215" makes extension 15 the day attendant and "262" makes
            // the second group the night attendant. A lone "2" sets no night attendant.
            const int x = indiceOuGrupo(t.mid(1));
            if (x < 0)
                return false;
            indice = static_cast<quint16>(x);
        }
        switch (t[0].unicode()) {
        case '0': p.fwAtendedor = p.fwAtendedorNoturno = indice; return true;
        case '1': p.fwAtendedor = indice; return true;
        case '2': p.fwAtendedorNoturno = indice; return true;
        case '3': p.fwRamalSindico = indice; return true;
        default: return false;
        }
    }
    case 5: {
        const int x = indiceOuGrupo(t);
        if (x < 0)
            return false;
        p.fwProgramador = static_cast<quint16>(x);
        return true;
    }
    case 6: {
        // 3/7 outgoing, 2/6 incoming, 1/5 internal, 4/8 special: on/off.
        if (!ok || t.size() != 1 || valor < 1 || valor > 8)
            return false;
        // (valor - 1) % 4 picks the field, and valor <= 4 means on. So 7 turns outgoing calls off
        // and 1 turns internal calls on.
        quint8* const campos[] = {&p.foInternas, &p.foRecebidas, &p.foEfetuadas, &p.foEspeciais};
        *campos[(valor - 1) % 4] = valor <= 4 ? 1 : 0;
        return true;
    }
    case 8:
        if (t == QLatin1String("*")) {
            // '*' selects music source 10, which a single digit cannot give.
            p.fbMusica = 10;
            return true;
        }
        if (!ok || t.size() != 1)
            return false;
        p.fbMusica = static_cast<quint8>(valor);
        return true;
    case 9:
        if (!ok)
            return false;
        p.fwTempoLoop = static_cast<quint16>(valor);
        return true;
    case 16:
        if (t == QLatin1String("0")) {
            p.fwSenhaTco = 0;
            return true;
        }
        // Any other text must be a password typed twice, as in code 3 but of any even length.
        if (t.size() % 2 != 0 || t.left(t.size() / 2) != t.mid(t.size() / 2))
            return false;
        p.fwSenhaTco = static_cast<quint16>(t.left(t.size() / 2).toInt());
        return true;
    case 17:
        return numeroOuVazio(p.fsSigameExterno);
    case 18:
        if (!ok)
            return false;
        p.fwTempoLigacaoRemota = static_cast<quint16>(valor);
        return true;
    case 19:
        if (!ok)
            return false;
        p.fwTempoInterface = static_cast<quint16>(valor);
        return true;
    case 21:
        if (t.size() != 8)
            return false;
        // Four two-digit fields, HHMMHHMM, for start and end. The values are not range-checked.
        p.fbHoraInicial = static_cast<quint8>(t.mid(0, 2).toInt());
        p.fbMinInicial = static_cast<quint8>(t.mid(2, 2).toInt());
        p.fbHoraFinal = static_cast<quint8>(t.mid(4, 2).toInt());
        p.fbMinFinal = static_cast<quint8>(t.mid(6, 2).toInt());
        return true;
    case 22:
        if (!ok)
            return false;
        p.fbEnlacesExterno = static_cast<quint8>(valor);
        return true;
    case 23:
        if (!ok)
            return false;
        p.fwFlashExterno = static_cast<quint16>(valor);
        return true;
    case 11: {
        // Situator port ("01") and address ("02" and four 3-digit octets).
        bool numero = false;
        const int porta = t.mid(2).toInt(&numero);
        if (t.startsWith(QLatin1String("01")) && numero && porta <= 0xFFFF) {
            p.Rede.fwPortaSituator = static_cast<quint16>(porta);
            return true;
        }
        if (!t.startsWith(QLatin1String("02")) || t.size() != 14)
            return false;
        std::array<quint8, 4> ip{};
        for (int k = 0; k < 4; ++k) {
            const int octeto = t.mid(2 + 3 * k, 3).toInt(&numero);
            if (!numero || octeto > 255)
                return false;
            ip[k] = static_cast<quint8>(octeto);
        }
        p.Rede.fbIPSituator = ip;
        return true;
    }
    case 25:
        // The silent alert ("0", or "1" and the number) shares the code
        // with the alarm, whose on/off is "1" and one digit 0/1.
        if (t == QLatin1String("0") || (t.startsWith(QLatin1Char('1')) && t != QLatin1String("10") &&
                                        t != QLatin1String("11")))
            return numeroOuVazio(p.fsAlertaSilencioso);
        // Everything else, including "10" and "11", goes to the alarm parser, whose first digit
        // picks the setting.
        return aplicaAlarme(t);
    case 32: case 33: case 34: case 35: case 36: case 37: case 38: case 39: case 40: case 41:
        return aplicaTronco(codigo, t);
    case 48: case 49: case 50: case 51: case 53: case 54: case 56: case 64: case 65: case 66:
        return aplicaRamalFixo(codigo, t);
    case 68:
        return aplicaPorteiro(t);
    case 80:
    case 81:
        return aplicaGrupo(codigo, t);
    case 52: {
        // The fixed number comes first, then an option: 1/2 mobile off/on, 3/4 collect, 5/6
        // default-prefix block, 7/8 programmed-prefix block, 90/91 lock block.
        const int n = digitosFixo();
        const int x = indiceFixo(t.left(n));
        if (x < 0)
            return false;
        TRRamal& r = p.Ramais[x];
        const QString op = t.mid(n);
        if (op == QLatin1String("1") || op == QLatin1String("2"))
            r.fbCelular = op == QLatin1String("2");
        else if (op == QLatin1String("3") || op == QLatin1String("4"))
            r.fbCobrar = op == QLatin1String("4");
        else if (op == QLatin1String("5") || op == QLatin1String("6"))
            r.fbBloqueioPrefixoPadrao = op == QLatin1String("6");
        else if (op == QLatin1String("7") || op == QLatin1String("8"))
            r.fbBloqueioPrefixoProg = op == QLatin1String("8");
        else if (op == QLatin1String("91") || op == QLatin1String("90"))
            r.fbBloqueioFechaduras = op == QLatin1String("91");
        else
            return false;
        return true;
    }
    case 67:
        // The flexible numbering starts over: every extension answers on its
        // fixed number until code 55 says otherwise.
        if (!t.isEmpty())
            return false;
        // Every index from 0 to Pabx::Ramais - 1 gets fwNumeracaoIni + index, not only the
        // installed extensions.
        for (int x = 0; x < Pabx::Ramais; ++x)
            p.fsNumeracao[x] = QString::number(x + Pabx.fwNumeracaoIni);
        return true;
    case 55: {
        const int n = digitosFixo();
        // With fwNumeracaoIni 200, "2154321" makes extension 15 answer on 4321. A fixed number
        // with nothing after it is refused.
        const int x = indiceFixo(t.left(n));
        if (x < 0 || t.size() <= n)
            return false;
        p.fsNumeracao[x] = t.mid(n);
        return true;
    }
    case 57: {
        const int n = digitosFixo();
        const int x = indiceFixo(t.left(n));
        bool numero = false;
        // The rest after the fixed number is the flash time, stored as given.
        const int tempo = t.mid(n).toInt(&numero);
        if (x < 0 || !numero)
            return false;
        p.Ramais[x].fwTempoFlash = static_cast<quint16>(tempo);
        return true;
    }
    case 112:
        // Prefixes and special numbers are tables of ShortString<22>, where an empty entry marks a
        // free slot.
        return tabela(p.fsPrefixos, ShortString<22>(), [](const QString& v) { return ShortString<22>(v); });
    case 113:
        // Blocked carriers use 255 as the free mark. The value is clamped to 0-99 and stored as
        // BCD, so "115" stores 0x15.
        return tabela(p.fbOperadoraBloqueada, quint8(255),
                      [](const QString& v) { return IntParaBcd(std::clamp(v.toInt(), 0, 99)); });
    case 114:
        return tabela(p.fsNumerosEspeciais, ShortString<22>(), [](const QString& v) { return ShortString<22>(v); });
    default:
        return AplicaPacoteTabelas(Pabx, codigo, ramal, t, dados);
    }
}

namespace {

// The on/off digit of a setting.
bool umZero(const QString& t, quint8& campo)
{
    // Accepts only "0" or "1". Any other text leaves the field untouched.
    if (t != QLatin1String("0") && t != QLatin1String("1"))
        return false;
    campo = t == QLatin1String("1") ? 1 : 0;
    return true;
}

// A whole decimal number of one to five digits, at most Maximo.
bool numeroAte(const QString& t, int Maximo, int& valor)
{
    bool ok = false;
    valor = t.toInt(&ok);
    // Both the five-digit cap and the range test apply: "65535" fits a limit of 0xFFFF, but
    // "065535" is refused for its length. Empty text does not read.
    return ok && t.size() <= 5 && valor >= 0 && valor <= Maximo;
}

// Bytes from `inicio` up to the first zero, at most `tamanho` of them.
QString textoBruto(const QByteArray& dados, int inicio, int tamanho)
{
    // Without a zero, all `tamanho` bytes are taken. A shorter payload yields what it has.
    const QByteArray campo = dados.mid(inicio, tamanho);
    const qsizetype fim = campo.indexOf('\0');
    return DeWindows1252(fim < 0 ? campo : campo.left(fim));
}

// The hot line as the PBX keeps it: the kind in the high nibble, the
// destination in the low twelve bits.
quint16 palavraHotLine(quint8 tipo, quint16 destino)
{
    // The high nibble comes from this table by kind, so kind 0 gives 0xF and kind 3 gives 0x2.
    // Kinds with no destination get 0xFF in the low twelve bits.
    static const quint8 nibbles[] = {0xF, 0x1, 0x0, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7, 0x8};
    int baixo = 0xFF;
    switch (tipo) {
    // Examples: kind 2 to extension 15 gives 0x000F, kind 3 to the third group 0x2002, kind 5 with
    // 100 gives 0x4063, and kind 1 gives 0x10FF.
    case 2: case 7: case 6: baixo = destino; break;
    case 3: baixo = destino - Pabx::BaseGrupo; break;
    case 5: baixo = destino - 1; break;
    default: break;
    }
    return static_cast<quint16>(nibbles[tipo] << 12 | (baixo & 0x0FFF));
}

}

// Raw packets carry bytes, not packed digits: code 10, and code 11 with item 3 or 4. A wrong
// length or a missing end byte gives false. nullopt means the packet is not raw.
std::optional<bool> TProgramacaoSimulada::aplicaBruto(quint8 codigo, const QByteArray& dados)
{
    TRRede& r = Pabx.Programacoes.Rede;
    auto fimEm = [&](int k) { return dados.size() > k && static_cast<quint8>(dados[k]) == Pacote::FimPacote; };
    if (codigo == 10) {
        // The IoT key in bytes 1-19 (zeros after it), the paid flag, the end.
        if (!fimEm(21) || static_cast<quint8>(dados[20]) > 1)
            return false;
        r.ChaveIoTAPI = textoBruto(dados, 1, 19);
        r.ContaIoTPaga = static_cast<quint8>(dados[20]);
        return true;
    }
    if (codigo != 11 || dados.size() < 2)
        return std::nullopt;
    const quint8 item = static_cast<quint8>(dados[1]);
    if (item == 0x03) {
        // Item 3: the token fills the bytes from 2, Situator::TamanhoToken of them, with the end
        // byte right after.
        if (!fimEm(2 + Situator::TamanhoToken))
            return false;
        r.TokenSituator = textoBruto(dados, 2, Situator::TamanhoToken);
        return true;
    }
    if (item == 0x04) {
        // Item 4: account, then zone, back to back from byte 2, with the end byte after both.
        if (!fimEm(2 + Situator::TamanhoConta + Situator::TamanhoZona))
            return false;
        r.ContaSituator = textoBruto(dados, 2, Situator::TamanhoConta);
        r.ZonaSituator = textoBruto(dados, 2 + Situator::TamanhoConta, Situator::TamanhoZona);
        return true;
    }
    // The address and the port come as packed digits.
    return std::nullopt;
}

bool TProgramacaoSimulada::aplicaAlarme(const QString& t)
{
    TRAlarme& a = Pabx.Programacoes.Alarme;
    if (t.isEmpty())
        return false;
    const QString resto = t.mid(1);
    int valor = 0;
    // The first digit picks the setting and the rest is its value. For example, "21234" sets
    // password 1234, "531" turns the third reaction (foExterno) on and "83" sets sensitivity 3.
    switch (t[0].unicode()) {
    case '1':
        return umZero(resto, a.foAtiva);
    case '2':
        if (resto.size() != 4 || !numeroAte(resto, 9999, valor))
            return false;
        a.fwSenha = static_cast<quint16>(valor);
        return true;
    case '3':
        if (!numeroAte(resto, 0xFFFF, valor))
            return false;
        a.fwTempoRetardo = static_cast<quint16>(valor);
        return true;
    case '4':
        // The number is stored as given, even when empty.
        a.fsNumero = resto;
        return true;
    case '5': {
        quint8* const reacoes[] = {&a.foSilencioso, &a.foGeral, &a.foExterno, &a.foAtendedor, &a.foAltaVoz};
        const int k = resto.isEmpty() ? 0 : resto[0].digitValue();
        return k >= 1 && k <= 5 && umZero(resto.mid(1), *reacoes[k - 1]);
    }
    case '6':
        if (!numeroAte(resto, 0xFFFF, valor))
            return false;
        a.fwTempoDisparo = static_cast<quint16>(valor);
        return true;
    case '7':
        return umZero(resto, a.foSensorNivelAlto);
    case '8':
        if (resto.size() != 1 || !numeroAte(resto, 9, valor))
            return false;
        a.fbSensibilidade = static_cast<quint8>(valor);
        return true;
    default:
        return false;
    }
}

bool TProgramacaoSimulada::aplicaTronco(quint8 codigo, const QString& t)
{
    // The trunk number 01-16, then the setting.
    bool ok = false;
    // Example: "053" with code 32 makes trunk 5 (index 4) outgoing only. Trunks beyond the model's
    // maximum are refused.
    const int tronco = t.left(2).toInt(&ok) - 1;
    const QString v = t.mid(2);
    if (!ok || t.size() < 3 || tronco < 0 || tronco >= std::min<int>(Pabx.fbNumMaxTroncos, Pabx::Troncos))
        return false;
    TRTronco& tr = Pabx.Programacoes.Troncos[tronco];
    int valor = 0;
    switch (codigo) {
    case 32: {
        // Category: 0 none, 1 both ways, 2 incoming, 3 outgoing, 4 executive.
        if (!numeroAte(v, 4, valor) || v.size() != 1)
            return false;
        // Every category writes all four flags, so nothing from the previous category survives.
        tr.fbBloqueado = valor == 0 ? 1 : 0;
        tr.fbEntrante = valor == 1 || valor == 2 ? 1 : 0;
        tr.fbSainte = valor == 1 || valor == 3 ? 1 : 0;
        tr.fbRotaExecutiva = valor == 4 ? 1 : 0;
        return true;
    }
    case 33: return umZero(v, tr.fbMultifrequencial);
    case 34: return umZero(v, tr.fbBloqueioCobrar);
    case 35: return umZero(v, tr.fbAtendimentoAutomatico);
    case 36: return umZero(v, tr.fbIdentificadorChamada);
    case 37: return umZero(v, tr.fbSensorInversao);
    case 38:
        if (!numeroAte(v, 10, valor))
            return false;
        tr.fbTipoToque = static_cast<quint8>(valor);
        return true;
    case 39: return umZero(v, tr.foIdentificadorFSK);
    case 40: return umZero(v, tr.foSecretariaElet);
    case 41: {
        // Smart-route categories: 0 clears all six, 1-6 sets one.
        quint8* const rotas[] = {&tr.foEmergia, &tr.foLocal, &tr.foVC1, &tr.foVC23, &tr.foDDD, &tr.foDDI};
        if (!numeroAte(v, 6, valor) || v.size() != 1)
            return false;
        // 0 clears all six. A value of 1-6 sets one without clearing the others.
        if (valor == 0)
            for (quint8* r : rotas)
                *r = 0;
        else
            *rotas[valor - 1] = 1;
        return true;
    }
    default:
        return false;
    }
}

bool TProgramacaoSimulada::aplicaRamalFixo(quint8 codigo, const QString& t)
{
    // The extension's fixed number, then the setting.
    const int n = digitosFixo();
    const int x = indiceFixo(t.left(n));
    const QString v = t.mid(n);
    if (x < 0 || v.isEmpty())
        return false;
    TRRamal& r = Pabx.Programacoes.Ramais[x];
    int valor = 0;
    switch (codigo) {
    case 48:
    case 49:
    case 50: {
        // One category 0-8; the door phone (7) may carry its hot line:
        // "9" to the attendant, or an extension's fixed number.
        const int categoria = v[0].digitValue();
        const QString hotLine = v.mid(1);
        // Only category 7 may carry a hot-line suffix.
        if (categoria < 0 || categoria > 8 || (categoria != 7 && !hotLine.isEmpty()))
            return false;
        int destino = -1;
        if (hotLine.size() > 1 && (destino = indiceFixo(hotLine)) < 0)
            return false;
        if (hotLine.size() == 1 && hotLine != QLatin1String("9"))
            return false;
        // Category k selects entry k of each list: 7 is fbPorteiro and 8 is fbPorteiroII. Exactly
        // one flag of each written list is left on.
        quint8 TRRamal::* const dia[] = {&TRRamal::fbBloqueado, &TRRamal::fbInterna, &TRRamal::fbRecebeExterna,
                                         &TRRamal::fbEmergencia, &TRRamal::fbLocal, &TRRamal::fbDdd,
                                         &TRRamal::fbDdi, &TRRamal::fbPorteiro, &TRRamal::fbPorteiroII};
        quint8 TRRamal::* const noite[] = {&TRRamal::fbBloqueadoN, &TRRamal::fbInternaN,
                                           &TRRamal::fbRecebeExternaN, &TRRamal::fbEmergenciaN,
                                           &TRRamal::fbLocalN, &TRRamal::fbDddN, &TRRamal::fbDdiN,
                                           &TRRamal::fbPorteiroN, &TRRamal::fbPorteiroIIN};
        // Code 48 writes day and night, 49 day only and 50 night only.
        for (int k = 0; k < 9; ++k) {
            if (codigo != 50)
                r.*dia[k] = k == categoria ? 1 : 0;
            if (codigo != 49)
                r.*noite[k] = k == categoria ? 1 : 0;
        }
        // A suffix "9" sets kind 1 with no destination, and a fixed number sets kind 2 to that
        // extension. Without a suffix, the hot line keeps its previous setting.
        if (!hotLine.isEmpty()) {
            r.fbTipoHotLine = destino >= 0 ? 2 : 1;
            r.fwDestinoHotLine = destino >= 0 ? static_cast<quint16>(destino) : Pabx::Nenhum;
            r.fwHotLine = palavraHotLine(r.fbTipoHotLine, r.fwDestinoHotLine);
        }
        return true;
    }
    case 51:
        // "0" and the trunks the extension may seize, or the executive
        // route on ("1") or off ("2").
        if (v == QLatin1String("1") || v == QLatin1String("2")) {
            r.fbRotaExecutiva = v == QLatin1String("1") ? 1 : 0;
            return true;
        }
        // Example "00105" lets the extension seize trunks 1 and 5 only, while a lone "0" leaves it
        // no trunk. The set is replaced, not added to.
        if (v[0] != QLatin1Char('0') || v.size() % 2 != 1)
            return false;
        {
            std::array<quint8, Pabx::Troncos> troncos{};
            for (int k = 1; k < v.size(); k += 2) {
                if (!numeroAte(v.mid(k, 2), Pabx::Troncos, valor) || valor < 1)
                    return false;
                troncos[valor - 1] = 1;
            }
            r.fbTroncos = troncos;
        }
        return true;
    case 53:
        // "0" no partner, "1" and the partner's fixed number.
        if (v == QLatin1String("0")) {
            r.fwChefeSecretaria = Pabx::Nenhum;
            return true;
        }
        // With fwNumeracaoIni 200, "1215" pairs the extension with extension 15.
        if (v[0] != QLatin1Char('1') || (valor = indiceFixo(v.mid(1))) < 0)
            return false;
        r.fwChefeSecretaria = static_cast<quint16>(valor);
        return true;
    case 54: {
        // The kind 0-9 and, for some kinds, the destination.
        const int tipo = v[0].digitValue();
        const QString d = v.mid(1);
        int destino = Pabx::Nenhum;
        // Kinds 2 and 7 take an optional fixed number, kind 3 an optional two-digit group, and
        // kinds 5 and 6 a required number up to 0x0FFF. Kinds 0, 1, 4, 8 and 9 take none. A
        // missing optional destination stores Pabx::Nenhum.
        switch (tipo) {
        case 2:
        case 7:
            if (!d.isEmpty() && (destino = indiceFixo(d)) < 0)
                return false;
            break;
        case 3:
            if (!d.isEmpty() && ((destino = indiceOuGrupo(d)) < Pabx::BaseGrupo || d.size() != 2))
                return false;
            break;
        case 5:
        case 6:
            if (!numeroAte(d, 0x0FFF, destino))
                return false;
            break;
        case 0: case 1: case 4: case 8: case 9:
            if (!d.isEmpty())
                return false;
            break;
        default:
            return false;
        }
        r.fbTipoHotLine = static_cast<quint8>(tipo);
        r.fwDestinoHotLine = static_cast<quint16>(destino);
        r.fwHotLine = palavraHotLine(r.fbTipoHotLine, r.fwDestinoHotLine);
        return true;
    }
    case 56: {
        // Telephone type: 0 plain, 1 fax, 2 modem, 3 internet, 4 and 5
        // caller ID, 6 alarm, 80/81 door sensor (NF/NA) and its delay.
        quint8 TRRamal::* const tipos[] = {&TRRamal::fbFax,      &TRRamal::fbModem,    &TRRamal::fbInternet,
                                           &TRRamal::fbBina,     &TRRamal::fbBinaZumo, &TRRamal::foAlarme,
                                           &TRRamal::fbSensorNF, &TRRamal::fbSensorNA};
        const int tipo = v[0].digitValue();
        int indice = -1;
        // Single digits 1-6 pick one type. "80" or "81" with a delay up to 255 picks the NF or NA
        // sensor and sets fwTempoFlash. "0" leaves the index at -1, so every type flag is cleared.
        if (tipo >= 1 && tipo <= 6 && v.size() == 1) {
            indice = tipo - 1;
        } else if (v.startsWith(QLatin1String("80")) || v.startsWith(QLatin1String("81"))) {
            // A delay of 0 is kept as 330, "none".
            if (!numeroAte(v.mid(2), 255, valor))
                return false;
            indice = v[1] == QLatin1Char('0') ? 6 : 7;
            r.fwTempoFlash = static_cast<quint16>(valor == 0 ? 330 : valor);
        } else if (v != QLatin1String("0")) {
            return false;
        }
        for (int k = 0; k < 8; ++k)
            r.*tipos[k] = k == indice ? 1 : 0;
        return true;
    }
    case 64:
        // "0" no user, "2" several, "1" and the private code.
        if (v == QLatin1String("0") || v == QLatin1String("2")) {
            // 255 marks no user and 254 several users, so a private code may be at most 253.
            r.fbCodUsuario = v == QLatin1String("0") ? 255 : 254;
            return true;
        }
        if (v[0] != QLatin1Char('1') || !numeroAte(v.mid(1), 253, valor))
            return false;
        r.fbCodUsuario = static_cast<quint8>(valor);
        return true;
    case 65:
        // "0" no camera, else the camera's number from 1.
        if (v == QLatin1String("0")) {
            r.fbCamera = 255;
            return true;
        }
        if (!numeroAte(v, 255, valor) || valor < 1)
            return false;
        // Cameras are numbered from 1 in the packet and from 0 in the record, with 255 meaning
        // none.
        r.fbCamera = static_cast<quint8>(valor - 1);
        return true;
    case 66: {
        quint8 TRRamal::* const permissoes[] = {&TRRamal::foCaptura,      &TRRamal::foVideo,
                                                &TRRamal::foDifusao,      &TRRamal::foVoiceMail,
                                                &TRRamal::foIntercalacao, &TRRamal::foRecebeDifusao,
                                                &TRRamal::foCaixaPostal};
        const int k = v[0].digitValue();
        // Digit 1-7 picks the permission, followed by on/off, so "41" allows voice mail.
        return k >= 1 && k <= 7 && umZero(v.mid(1), r.*permissoes[k - 1]);
    }
    default:
        return false;
    }
}

bool TProgramacaoSimulada::aplicaPorteiro(const QString& t)
{
    // The door phone by its extension's fixed number, then the setting.
    const int n = digitosFixo();
    const int x = indiceFixo(t.left(n));
    // After the fixed number come one selector digit and the value. With fwNumeracaoIni 200,
    // "2153500" sets lock 1's time to 500 on extension 15's door phone, which the dump shows as 5.
    const QString v = t.mid(n + 1);
    if (x < 0 || t.size() <= n + 1)
        return false;
    TRPorteiro* porteiro = nullptr;
    // The door phone is the first one whose fwRamal equals the extension's index. An extension
    // without one is refused.
    for (int d = 0; d < Pabx::PorteirosUsados && !porteiro; ++d)
        if (Pabx.Programacoes.Porteiros[d].fwRamal == x)
            porteiro = &Pabx.Programacoes.Porteiros[d];
    int valor = 0;
    if (!porteiro || !numeroAte(v, 0xFFFF, valor))
        return false;
    switch (t[n].unicode()) {
    // Lock kinds and the button take 0-3 and the block 0-255. The two times are stored as given,
    // up to 65535.
    case '1': if (valor > 3) return false; porteiro->fbFech1 = static_cast<quint8>(valor); return true;
    case '2': if (valor > 3) return false; porteiro->fbFech2 = static_cast<quint8>(valor); return true;
    case '3': porteiro->fwTempoFech1 = static_cast<quint16>(valor); return true;
    case '4': porteiro->fwTempoFech2 = static_cast<quint16>(valor); return true;
    case '5': if (valor > 3) return false; porteiro->fbBotoeira = static_cast<quint8>(valor); return true;
    case '6': if (valor > 255) return false; porteiro->fbBloco = static_cast<quint8>(valor); return true;
    default: return false;
    }
}

bool TProgramacaoSimulada::aplicaGrupo(quint8 codigo, const QString& t)
{
    // The group's number 61 onwards; creating it adds the type 1-4 and the
    // members' fixed numbers, one after the other.
    bool ok = false;
    const int g = t.left(2).toInt(&ok) - 61;
    if (!ok || g < 0 || g >= std::min<int>(Pabx.fbNumMaxGrupos, Pabx::GruposUsados))
        return false;
    TRGrupo& grupo = Pabx.Programacoes.Grupos[g];
    // Code 80 with the group number alone deletes the group: its type becomes 0 and every member
    // slot Pabx::Nenhum.
    if (codigo == 80) {
        if (t.size() != 2)
            return false;
        grupo.fbTipo = 0;
        grupo.fwRamal.fill(Pabx::Nenhum);
        return true;
    }
    const int tipo = t.size() > 2 ? t[2].digitValue() : -1;
    const QString membros = t.mid(3);
    const int n = digitosFixo();
    // Members are fixed numbers of digitosFixo digits each, back to back. Their count may not
    // exceed the model's or the record's member limit.
    if (tipo < 1 || tipo > 4 || membros.isEmpty() || membros.size() % n != 0 ||
        membros.size() / n > std::min<int>(Pabx.fbNumMaxRamaisGrupos, Pabx::MembrosGrupo))
        return false;
    std::array<quint16, Pabx::MembrosGrupo> ramais;
    ramais.fill(Pabx::Nenhum);
    // With fwNumeracaoIni 200, "612201202" makes the first group type 2 with extensions 1 and 2.
    // Any unknown member refuses the whole packet and leaves the group as it was.
    for (int k = 0; k < membros.size() / n; ++k) {
        const int x = indiceFixo(membros.mid(k * n, n));
        if (x < 0)
            return false;
        ramais[k] = static_cast<quint16>(x);
    }
    grupo.fbTipo = static_cast<quint8>(tipo);
    grupo.fwRamal = ramais;
    grupo.fbTamanho = static_cast<quint8>(membros.size() / n);
    return true;
}

bool TProgramacaoSimulada::aplicaRamal(quint8 codigo, int ramal, const QString& t)
{
    // Without the installed flag the packet names no extension.
    if (ramal < 0 || ramal >= Pabx::Ramais)
        return false;
    TRRamal& r = Pabx.Programacoes.Ramais[ramal];
    bool ok = false;
    const int valor = t.toInt(&ok);
    switch (codigo) {
    case 160:
        // Ring type 0-10.
        if (!ok || valor > 10)
            return false;
        r.fbTipoToque = static_cast<quint8>(valor);
        return true;
    case 161:
        if (t.size() != 8 || t.left(4) != t.mid(4))
            return false;
        r.fwSenha = static_cast<quint16>(t.left(4).toInt());
        return true;
    case 162:
    case 163:
    case 164: {
        if (t != QLatin1String("0") && t != QLatin1String("1"))
            return false;
        // 162 sets fbCadeado, 163 fbNoturno and 164 fbNaoPerturbe, from "0" or "1" only.
        quint8& campo = codigo == 162 ? r.fbCadeado : codigo == 163 ? r.fbNoturno : r.fbNaoPerturbe;
        campo = valor;
        return true;
    }
    case 167:
        if (t == QLatin1String("0")) {
            r.fbTipoDespertador = 255;
            return true;
        }
        // "0" turns the alarm clock off (255). Otherwise the text is a type 1-4 then HHMM, with
        // the type stored less one, so "20730" sets type 1 at 07:30. The hour and minute are not
        // range-checked.
        if (t.size() != 5 || t[0] < QLatin1Char('1') || t[0] > QLatin1Char('4'))
            return false;
        r.fbTipoDespertador = static_cast<quint8>(t[0].digitValue() - 1);
        r.fbHora = static_cast<quint8>(t.mid(1, 2).toInt());
        r.fbMin = static_cast<quint8>(t.mid(3, 2).toInt());
        return true;
    // Other per-extension codes are refused here and fall back to aplica's switch.
    default:
        return false;
    }
}
