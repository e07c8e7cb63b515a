/*
 * Tests the dump decoder, TDecodificadorDump. It is fed frames through RecebeProgramacoes and
 * writes each block into both the working copy and the live record of a TRPabx, and it advances a
 * TProgressoRecebimento. Each fixture test starts from model 0x23 under a fixed clock. It builds a
 * fresh decoder per frame, with hooks that collect errors, traces, slave-numbering redraws and
 * clock updates. Then it checks decoded fields, which record changed and the step reached. A
 * parameterised test decodes the simulator's full dump for every model, and a last test checks
 * NumeroBcd against the older BCD-text cleaning.
 */
#include "tests/programming/AuxiliaresProgramacao.h"

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "pbx/DataHora.h"
#include "pbx/DecodificadorDump.h"
#include "pbx/ModeloPabx.h"
#include "tools/pbxsim/modelo/ProgramacaoSimulada.h"

#include "core/util/Util.h"
#include "pbx/Codificacao.h"

#include <gtest/gtest.h>
#include <random>
#include <memory>

namespace {

using Teste::Quadro;
using Teste::QuadroCurto;

class DumpTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock block's difference and the round trip's clock fields depend on "now", so it is
        // pinned here and reset in TearDown so no other test inherits it.
        Clock::setSource([] { return QDateTime(QDate(2024, 3, 15), QTime(12, 0)); });
        pabx = std::make_unique<TRPabx>();
        IniciaProgramacao(*pabx, 0x23);
        // The working copy is taken after initialisation, so both records start equal; most tests
        // rely on that to see which of the two a block touched.
        edicao = std::make_unique<TRProgramacoes>(pabx->Programacoes);
    }
    void TearDown() override { Clock::setSource({}); }

    // Each call gives a new decoder over the same pabx, edicao and progresso, so only those three
    // carry state from one frame to the next.
    TDecodificadorDump decodificador()
    {
        TDecodificadorDump::Ganchos ganchos;
        ganchos.erro = [this](int codigo, const QString& detalhe) { erros << QStringLiteral("%1 %2").arg(codigo).arg(detalhe); };
        ganchos.rastro = [this](const QString& motivo) { rastros << motivo; };
        ganchos.numeracaoEscravos = [this] { ++redesenhos; };
        ganchos.relogio = [this] { ++relogios; };
        return TDecodificadorDump(*pabx, *edicao, progresso, ganchos);
    }
    void recebe(const QByteArray& quadro) { decodificador().RecebeProgramacoes(quadro); }
    // A block 48 of extension 3 with the given bytes (frame positions).
    QByteArray bloco48(std::initializer_list<std::pair<int, int>> bytes)
    {
        // Payload index is frame position minus 3, so frame positions 3 to 47 fit in these 45
        // bytes; positions 4 and 5 hold the extension index high and low.
        QByteArray payload(45, '\0');
        payload[0] = 48;
        payload[2] = 3;     // extension index 3
        for (auto [k, v] : bytes)
            payload[k - 3] = static_cast<char>(v);
        return QuadroCurto(0x91, payload);
    }

    std::unique_ptr<TRPabx> pabx;
    std::unique_ptr<TRProgramacoes> edicao;
    TProgressoRecebimento progresso;
    QStringList erros;
    QStringList rastros;
    int redesenhos = 0;
    int relogios = 0;   // the live record's clock set
};

TEST_F(DumpTeste, Bloco1ModeloEFirmware)
{
    QByteArray payload(22, '\0');
    payload[0] = 1;
    payload[1] = 0x21;
    payload[2] = 2;
    payload[3] = 3;
    payload[4] = 9;
    payload[5] = 7;
    payload[19] = 11;
    payload[21] = 13;
    recebe(QuadroCurto(0x91, payload));
    // Bytes 3 and 4 form the version with the minor part in two digits: 3 and 9 give "V3.09".
    EXPECT_EQ(pabx->fsVersaoSoftware.texto(), QStringLiteral("V3.09"));
    EXPECT_EQ(pabx->Programacoes.fbTipo, 0x21);
    EXPECT_EQ(edicao->fbTipo, 0x21);
    EXPECT_EQ(edicao->fbPerfil, 2);
    EXPECT_EQ(pabx->fiVersaoProgramacoes, 7);
    // All other payload bytes are zero, so the maximum of 72 extensions and the eight-digit flag
    // follow from model 0x21 and the firmware version.
    EXPECT_EQ(pabx->fwNumMaxRamais, 72);
    EXPECT_EQ(pabx->foCom8Digitos, 0);
    EXPECT_EQ(pabx->fbVidaUtilE2prom, 11);
    EXPECT_EQ(pabx->fbUtilMemCompartilhada, 13);
    EXPECT_EQ(progresso.PassoAtualRecebimento, 1);

    // Firmware 3.90 opens the eight-digit numbers on this model.
    payload[3] = 3;
    payload[4] = 90;
    recebe(QuadroCurto(0x91, payload));
    EXPECT_EQ(pabx->fsVersaoSoftware.texto(), QStringLiteral("V3.90"));
    EXPECT_EQ(pabx->foCom8Digitos, 1);
}

TEST_F(DumpTeste, Bloco48NumeroDoRamal)
{
    // Bytes 6 to 9 are 01 2C 00 01. Without eight digits only the word 0x012C is used, giving
    // "300". With eight digits, 0x0001 at bytes 8 and 9 is the high word: 0x0001012C = 65836.
    recebe(bloco48({{6, 0x01}, {7, 0x2C}, {8, 0x00}, {9, 0x01}}));
    EXPECT_EQ(edicao->fsNumeracao[3].texto(), QStringLiteral("300"));
    EXPECT_EQ(pabx->Programacoes.fsNumeracao[3].texto(), QStringLiteral("300"));
    pabx->foCom8Digitos = 1;
    recebe(bloco48({{6, 0x01}, {7, 0x2C}, {8, 0x00}, {9, 0x01}}));
    EXPECT_EQ(edicao->fsNumeracao[3].texto(), QStringLiteral("65836"));
    // Extension blocks start at step 23, plus the extension index 3.
    EXPECT_EQ(progresso.PassoAtualRecebimento, 23 + 3);
}

TEST_F(DumpTeste, Bloco48TempoDeFlashESensor)
{
    // With 0x20 in byte 47, the flash byte is stored as it is and the sensor is NF; with 0x30 it
    // is NA instead.
    recebe(bloco48({{47, 0x20}, {24, 50}}));
    EXPECT_EQ(edicao->Ramais[3].fwTempoFlash, 50);
    EXPECT_EQ(edicao->Ramais[3].fbSensorNF, 1);
    EXPECT_EQ(edicao->Ramais[3].fbSensorNA, 0);
    recebe(bloco48({{47, 0x30}, {24, 50}}));
    EXPECT_EQ(edicao->Ramais[3].fbSensorNA, 1);
    EXPECT_EQ(edicao->Ramais[3].fbSensorNF, 0);
    // Without those flags the byte is converted. The expected values fit (b − 2) × 10 floored at
    // zero: 50 gives 480, while 1 and 0 give 0.
    recebe(bloco48({{24, 50}}));
    EXPECT_EQ(edicao->Ramais[3].fwTempoFlash, 480);
    EXPECT_EQ(edicao->Ramais[3].fbSensorNA, 0);
    // A small byte never gives a time below zero.
    recebe(bloco48({{24, 1}}));
    EXPECT_EQ(edicao->Ramais[3].fwTempoFlash, 0);
    recebe(bloco48({{24, 0}}));
    EXPECT_EQ(edicao->Ramais[3].fwTempoFlash, 0);
}

TEST_F(DumpTeste, Bloco48HotLine)
{
    struct Caso {
        int b22, b23, tipo, destino;
    };
    // The raw word b22 << 8 | b23 is always kept in fwHotLine; the kind and destination are
    // decoded from it per case.
    for (const Caso& c : {Caso{0x20, 2, 3, 63}, Caso{0xF0, 0x12, 0, 0xFFFF}, Caso{0x01, 0x05, 2, 0x105},
                          Caso{0x13, 0, 1, 0x300}, Caso{0x40, 7, 5, 8}, Caso{0x80, 1, 9, 1}}) {
        recebe(bloco48({{22, c.b22}, {23, c.b23}}));
        const TRRamal& r = edicao->Ramais[3];
        EXPECT_EQ(r.fbTipoHotLine, c.tipo) << c.b22;
        EXPECT_EQ(r.fwDestinoHotLine, c.destino) << c.b22;
        EXPECT_EQ(r.fwHotLine, c.b22 << 8 | c.b23);
    }
    // 0x90-0xE0 keep the kind.
    recebe(bloco48({{22, 0x20}, {23, 0}}));
    // 0xA0 is in the 0x90–0xE0 range, so the kind 3 set by the frame before stays.
    recebe(bloco48({{22, 0xA0}, {23, 0}}));
    EXPECT_EQ(edicao->Ramais[3].fbTipoHotLine, 3);
}

TEST_F(DumpTeste, Bloco48CamposEOsDoisRegistros)
{
    // The description is set only in the working copy; the check at the end shows the live record
    // receives the whole record, this field included.
    edicao->Ramais[3].fsDescricao = QStringLiteral("Recepção");
    recebe(bloco48({{10, 0x31}, {11, 0x22}, {12, 0xC0}, {13, 0x01}, {14, 0x80}, {15, 0x20}, {16, 0x04},
                    {17, 0xA0}, {18, 0x01}, {19, 0x81}, {25, 0x12}, {26, 0x34}, {29, 3}, {33, 0x08}, {34, 0x00},
                    {35, 0x12}, {36, 0x3F}, {43, 0x12}, {44, 0x34}, {45, 0x99}, {46, 0x01}, {47, 0x40}}));
    const TRRamal& r = edicao->Ramais[3];
    // Byte 10 (0x31) splits in two: the high nibble gives the forward kind 0x30, and the low
    // nibble with byte 11 (0x22) gives extension 0x122.
    EXPECT_EQ(r.fbTipoDesvio, 0x30);
    EXPECT_EQ(r.fwRamal, 0x122);
    EXPECT_EQ(r.fbBloqueado, 1);
    EXPECT_EQ(r.fbPorteiro, 1);
    EXPECT_EQ(r.fbInterna, 0);
    EXPECT_EQ(r.fbDdiN, 1);
    EXPECT_EQ(r.fbCobrar, 1);
    EXPECT_EQ(r.fbCelular, 0);
    EXPECT_EQ(r.fbCadeado, 1);
    EXPECT_EQ(r.foRecebeDifusao, 1);
    EXPECT_EQ(r.fbTroncos[0], 1);
    EXPECT_EQ(r.fbTroncos[2], 1);
    EXPECT_EQ(r.fbTroncos[15], 1);
    EXPECT_EQ(r.fbTroncos[1], 0);
    EXPECT_EQ(r.fbGrupos[0], 1);
    EXPECT_EQ(r.fbGrupos[7], 1);
    // The password at bytes 25 and 26 stays the raw word 0x1234. The lock passwords read as
    // decimal digits: 0x12 0x34 gives 1234, and 0x99 0x01 gives 9901.
    EXPECT_EQ(r.fwSenha, 0x1234);
    EXPECT_EQ(r.fbTipoToque, 4);
    // A programmed number keeps its leading 0: it is sent back as it came.
    EXPECT_EQ(r.fsDesvioExterno.texto(), QStringLiteral("0800123"));
    EXPECT_EQ(r.fwSenhaFech1, 1234);
    EXPECT_EQ(r.fwSenhaFech2, 9901);
    EXPECT_EQ(r.fbBloqueioFechaduras, 1);
    // The door phone of the second kind goes only without hot line (0x00 is kind 2).
    EXPECT_EQ(r.fbPorteiroII, 0);
    // Record copied: the local description comes along into the live record.
    EXPECT_TRUE(pabx->Programacoes.Ramais[3] == r);
    EXPECT_EQ(pabx->Programacoes.Ramais[3].fsDescricao.texto(), QStringLiteral("Recepção"));
}

TEST_F(DumpTeste, Bloco32FilaETipoDeToque)
{
    // Block 0x20 is trunk 5: flags C000, time 0x0BB8 = 3000, then the queue words. F0FF ends the
    // queue, so the words after it are not taken.
    recebe(Quadro(0x91, "20" "05" "C000" "0BB8" "0001" "0002" "F0FF" "0003" "0004" "0005" "0006" "0007" "FE"));
    const TRTronco& t = edicao->Troncos[5];
    EXPECT_EQ(t.fbBloqueado, 1);
    EXPECT_EQ(t.fbSainte, 1);
    EXPECT_EQ(t.fbEntrante, 0);
    EXPECT_EQ(t.fwTempoTronco, 3000);
    EXPECT_EQ(t.fbTempoTronco, 6);
    EXPECT_EQ(t.fwFila[0], 1);
    EXPECT_EQ(t.fwFila[1], 2);
    for (int l = 2; l < 8; ++l)
        EXPECT_EQ(t.fwFila[l], Pabx::FimFila) << l;
    EXPECT_EQ(t.fbTipoToque, 0);
    EXPECT_TRUE(pabx->Programacoes.Troncos[5] == t);
    // Trunk 5 lands on step 11 of the progress.
    EXPECT_EQ(progresso.PassoAtualRecebimento, 11);
}

TEST_F(DumpTeste, Bloco81Grupo)
{
    // Type FF clears group 2: its type becomes 0 and every member becomes 0xFFFF, even though
    // member words follow in the frame.
    recebe(Quadro(0x91, "51" "02" "FF" "05" "00" "0001000200030004000500060007000800090010001100FF"));
    EXPECT_EQ(edicao->Grupos[2].fbTipo, 0);
    for (quint16 m : edicao->Grupos[2].fwRamal)
        EXPECT_EQ(m, 0xFFFF);
    // Type byte 0x01 is stored as 2. Only the two listed members are set, and the slots after them
    // read 0xFFFF.
    recebe(Quadro(0x91, "51" "02" "01" "02" "07" "00050006"));
    EXPECT_EQ(edicao->Grupos[2].fbTipo, 2);
    EXPECT_EQ(edicao->Grupos[2].fbTamanho, 2);
    EXPECT_EQ(edicao->Grupos[2].fbContador, 7);
    EXPECT_EQ(edicao->Grupos[2].fwRamal[1], 6);
    EXPECT_EQ(edicao->Grupos[2].fwRamal[2], 0xFFFF);
    EXPECT_TRUE(pabx->Programacoes.Grupos[2] == edicao->Grupos[2]);
}

TEST_F(DumpTeste, Bloco2MapaDePlacas)
{
    pabx->Programacoes.fbTipo = 0x21;
    QByteArray payload(60, '\0');
    payload[0] = 2;
    payload[2] = 4;      // trunks
    payload[4] = 40;     // extensions
    // Frame positions are payload index + 3, so payload 43 is frame byte 46.
    payload[43] = 0x14;  // board map from byte 46
    payload[44] = static_cast<char>(0xF0);
    recebe(QuadroCurto(0x91, payload));
    EXPECT_EQ(edicao->fbNumPlacaTcoNormal, 1);
    EXPECT_EQ(edicao->fwNumPlacaRal08, 1);
    EXPECT_EQ(edicao->fbNumPlacaServicos, 0);
    EXPECT_EQ(pabx->Programacoes.fwNumPlacaRal08, 1);
    EXPECT_EQ(edicao->fwNumRamais, 40);
    EXPECT_EQ(edicao->fbNumTroncos, 4);

    // No 8-extension board: the working copy keeps one and eight extensions.
    payload[43] = 0x15;
    recebe(QuadroCurto(0x91, payload));
    EXPECT_EQ(edicao->fwNumPlacaRal08, 1);
    EXPECT_EQ(edicao->fwNumRamais, 8);
    EXPECT_EQ(pabx->Programacoes.fwNumPlacaRal08, 0);
    EXPECT_EQ(pabx->Programacoes.fwNumRamais, 40);

    // Models without boards keep their counts.
    pabx->Programacoes.fbTipo = 0x10;
    edicao->fbNumPlacaTcoNormal = 7;
    recebe(QuadroCurto(0x91, payload));
    EXPECT_EQ(edicao->fbNumPlacaTcoNormal, 7);
}

TEST_F(DumpTeste, Bloco2ContagensDeForaSaoLimitadas)
{
    QByteArray payload(41, '\0');
    payload[0] = 2;
    // On model 0x16, 99 trunks are capped at 16 and 0xFFFF extensions at 744.
    payload[2] = 99;
    payload[3] = static_cast<char>(0xFF);
    payload[4] = static_cast<char>(0xFF);
    pabx->Programacoes.fbTipo = 0x16;
    recebe(QuadroCurto(0x91, payload));
    EXPECT_EQ(pabx->Programacoes.fbNumTroncos, 16);
    EXPECT_EQ(pabx->Programacoes.fwNumRamais, 744);
    EXPECT_EQ(progresso.PassoAtualRecebimento, 2);
}

TEST_F(DumpTeste, TabelasENumerosComZeroInicial)
{
    // F ends a number but a leading 0 stays: "0900FF" reads "0900".
    recebe(Quadro(0x91, "70" "05" "0900FF"));
    EXPECT_EQ(edicao->fsPrefixos[5].texto(), QStringLiteral("0900"));
    recebe(Quadro(0x91, "72" "07" "190F"));
    EXPECT_EQ(pabx->Programacoes.fsNumerosEspeciais[7].texto(), QStringLiteral("190"));
    // Nibble B reads as '*' and C as '#', so 011BC2 gives "011*#2".
    recebe(Quadro(0x91, "74" "02" "0105" "011BC2FF"));
    EXPECT_EQ(edicao->fwEncARamal[2], 0x105);
    EXPECT_EQ(edicao->fsEncANumero[2].texto(), QStringLiteral("011*#2"));
    recebe(Quadro(0x91, "75" "03" "01" "21" "0123FF"));
    EXPECT_EQ(edicao->fbCallTipo[3], 1);
    EXPECT_EQ(edicao->fbCallOperadora[3], 0x21);
    EXPECT_EQ(edicao->fsCallNumero[3].texto(), QStringLiteral("0123"));
    recebe(Quadro(0x91, "76" "13" "02081E05"));
    EXPECT_EQ(pabx->Programacoes.Acionamentos[19].fbHora, 8);
    EXPECT_EQ(pabx->Programacoes.Acionamentos[19].fbTempo, 5);
    const int E = pabx->Programacoes.fwNumRamais;
    // Actuation 19 (0x13) sits after the extensions, 8 steps and 73 more steps: E + 8 + 73 + 19.
    EXPECT_EQ(progresso.PassoAtualRecebimento, E + 8 + 73 + 19);
}

TEST_F(DumpTeste, Bloco113LeAteOFimDoQuadro)
{
    // The 249 bytes after the block code fill entries 0 to 248.
    QByteArray payload(250, '\x21');
    payload[0] = 113;
    recebe(QuadroCurto(0x91, payload));
    EXPECT_EQ(edicao->fbOperadoraBloqueada[0], 0x21);
    EXPECT_EQ(edicao->fbOperadoraBloqueada[248], 0x21);
    // The largest frame has no room for the last entry: it ends the list.
    EXPECT_EQ(edicao->fbOperadoraBloqueada[249], 255);
    EXPECT_EQ(pabx->Programacoes.fbOperadoraBloqueada[248], 0x21);
}

TEST_F(DumpTeste, Bloco115CodigosParticularesPelaVersao)
{
    pabx->fsVersaoSoftware = QStringLiteral("V1.99");
    // Block 0x73 is user code 90 (0x5A). Before V2.00 the password word is taken as sent; from
    // V2.00 its bytes are swapped, so 1234 becomes 0x3412.
    recebe(Quadro(0x91, "73" "5A" "1234" "0000000000000000000000000000000000000000"));
    EXPECT_EQ(edicao->Usuarios[90].fwSenha, 0x1234);
    EXPECT_EQ(edicao->Usuarios[90].fbCodigo, 90);
    pabx->fsVersaoSoftware = QStringLiteral("V2.00");
    recebe(Quadro(0x91, "73" "5A" "1234" "0000000000000000000000000000000000000000"));
    EXPECT_EQ(pabx->Programacoes.Usuarios[90].fwSenha, 0x3412);
    // No step of its own.
    EXPECT_EQ(progresso.PassoAtualRecebimento, 0);
}

TEST_F(DumpTeste, BlocoCurtoOuIndiceForaDaTabelaNaoEscreveNada)
{
    // Full copies of both records before the frames, so that any write by any malformed frame
    // shows up in the equality checks.
    const auto antes = std::make_unique<TRPabx>(*pabx);
    const auto edicaoAntes = std::make_unique<TRProgramacoes>(*edicao);
    const QByteArray malformados[] = {
        Quadro(0x91, "30" "00"),                               // extension block cut short
        Quadro(0x91, "20" "10" "0000000000000000000000000000000000000000"),   // trunk 16
        bloco48({{4, 0x02}, {5, 0xE8}}),                       // extension 744
        Quadro(0x91, "44" "29" "0000000000000000"),            // door phone 41
        Quadro(0x91, "51" "09" "0000000000000000"),            // group 9
        Quadro(0x91, "51" "01" "00" "0C" "00" "0001"),         // members missing
        Quadro(0x91, "70" "FA" "12FF"),                        // prefix 250
        Quadro(0x91, "73" "F6" "0000000000000000000000000000000000000000"),   // codes 246-255
        Quadro(0x91, "75" "FA" "01" "21" "0123FF"),           // call back 250
        Quadro(0x91, "76" "14" "02081E05"),                   // actuation 20
        Quadro(0x91, "4F" "0708" "0001" "00" "01"),            // slave 1800+ / short
        Quadro(0x91, "07" "1F" "02" "18" "00" "0A"),           // clock short
        Quadro(0x91, "07" "1F" "02" "18" "00" "0A" "00" "00"), // 31 February
        QByteArray::fromHex("FA0391"),                         // no block code
    };
    for (const QByteArray& q : malformados)
        recebe(q);
    EXPECT_TRUE(*edicao == *edicaoAntes);
    EXPECT_TRUE(*pabx == *antes);
    // At least 12 of the 14 frames must leave a trace. None may reach the error hook or advance
    // the step.
    EXPECT_GE(rastros.size(), 12);
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_EQ(progresso.PassoAtualRecebimento, 0);
}

TEST_F(DumpTeste, QuadroDeclaradoMaiorQueORecebidoNaoLeAlem)
{
    // The length byte claims 200 bytes but 10 arrived.
    QByteArray q = QByteArray::fromHex("FAC8913005000000000000");
    recebe(q);
    // The 200 bytes claimed by the length byte are not read: nothing is decoded and a trace is
    // left.
    EXPECT_EQ(progresso.PassoAtualRecebimento, 0);
    EXPECT_FALSE(rastros.isEmpty());
}

TEST_F(DumpTeste, OutrosOpcodesECodigosSemDecodificador)
{
    const auto antes = std::make_unique<TRPabx>(*pabx);
    // Opcode 0x92 and block 0x63, which has no decoder, are both passed over without a trace.
    recebe(Quadro(0x92, "0130"));
    recebe(Quadro(0x91, "63" "00"));
    EXPECT_TRUE(*pabx == *antes);
    EXPECT_TRUE(rastros.isEmpty());
    // The step total is still set, as extensions + 8 + 98.
    EXPECT_EQ(progresso.PassosRecebimento, pabx->Programacoes.fwNumRamais + 8 + 98);
}

TEST_F(DumpTeste, PassosSemLinhaNaTabelaNaoAvancam)
{
    // Blocks 147 and 152 are decoded, as the fields show, but have no row in the step table, so
    // the step set here stays.
    progresso.PassoAtualRecebimento = 40;
    recebe(Quadro(0x91, "93" "0105000501" "01" "FFFF"));   // 147
    recebe(Quadro(0x91, "98" "0102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E"));   // 152
    EXPECT_EQ(edicao->fwProgsEspeciais98[29], 0x1E);
    EXPECT_EQ(edicao->Troncos[15].foSecretariaElet, 1);
    EXPECT_EQ(edicao->fbNumToquesSecretaria, 5);
    EXPECT_EQ(progresso.PassoAtualRecebimento, 40);
}

TEST_F(DumpTeste, FimDoDump)
{
    progresso.AguardandoInstalacao = true;
    progresso.Codigo = 7;
    // With Codigo 7 the end block clears AguardandoInstalacao; with Codigo 255 it stays set.
    recebe(Quadro(0x91, "FE"));
    EXPECT_TRUE(progresso.ProgramacaoRecebida);
    EXPECT_FALSE(progresso.AguardandoInstalacao);
    EXPECT_EQ(progresso.PassoAtualRecebimento, progresso.PassosRecebimento);
    // Model 0x23 counts eight extensions here, so the total is 8 + 8 + 98.
    EXPECT_EQ(progresso.PassosRecebimento, 8 + 8 + 98);

    progresso.AguardandoInstalacao = true;
    progresso.Codigo = 255;
    recebe(Quadro(0x91, "FE"));
    EXPECT_TRUE(progresso.AguardandoInstalacao);
}

TEST_F(DumpTeste, BlocosSemPassoERedesenhoDaNumeracaoEscrava)
{
    // Block 0x4F: slave index 2, count 3, then the number word 0x00012345 = 74565, shown as
    // "2-74565". This block takes no step and calls the redraw hook once.
    recebe(Quadro(0x91, "4F" "0002" "0003" "01" "00012345"));
    EXPECT_EQ(edicao->fsNumeracaoEscravos[2].texto(), QStringLiteral("2-74565"));
    EXPECT_EQ(pabx->Programacoes.fsNumeracaoEscravos[2].texto(), QStringLiteral("2-74565"));
    EXPECT_EQ(pabx->Programacoes.fwNumRamaisEscravos, 3);
    EXPECT_EQ(redesenhos, 1);
    EXPECT_EQ(progresso.PassoAtualRecebimento, 0);
}

TEST_F(DumpTeste, RelogioVaiSoParaACopiaDeTrabalho)
{
    // The fields are binary, not BCD: 0x0F = 15, 0x18 = 24 for 2024, 0x0B = 11 o'clock.
    recebe(Quadro(0x91, "07" "0F" "03" "18" "00" "0B" "00" "00"));   // 15/03/2024 11:00:00
    EXPECT_EQ(edicao->fdDataPabx, DataHora::DeData(QDate(2024, 3, 15)));
    // The pinned clock is 12:00 and the PBX said 11:00. The difference is now minus the PBX time:
    // date + 12/24 − 11/24 = date + 1/24.
    EXPECT_DOUBLE_EQ(edicao->fdDiferencaRelogio, DataHora::DeData(QDate(2024, 3, 15)) + 1.0 / 24);
    EXPECT_EQ(pabx->Programacoes.fdDataPabx, edicao->fdDataPabx);
    EXPECT_EQ(progresso.PassoAtualRecebimento, 3);
    EXPECT_EQ(relogios, 1);

    auto anterior = pabx->Programacoes.fdDataPabx;
    // A separate clock read with opcode 0x82 changes only the working copy and does not call the
    // clock hook.
    decodificador().RecebeRelogio(Quadro(0x82, "01" "02" "19" "00" "0C" "00" "00"));
    EXPECT_EQ(edicao->fdDataPabx, DataHora::DeData(QDate(2025, 2, 1)));
    EXPECT_EQ(pabx->Programacoes.fdDataPabx, anterior);
    EXPECT_EQ(relogios, 1);
}

TEST_F(DumpTeste, ErroDoDecodificadorMostraOCodigoDoBloco)
{
    ScriptedMessages mensagens;
    TDecodificadorDump::Ganchos ganchos;
    ganchos.rastro = [](const QString&) {};
    // A throwing hook must be caught by the decoder and turned into one message, not passed out to
    // the caller.
    ganchos.numeracaoEscravos = [] { throw std::runtime_error("editor"); };
    TDecodificadorDump(*pabx, *edicao, progresso, ganchos).RecebeProgramacoes(Quadro(0x91, "4F" "0002" "0000" "00FF"));
    ASSERT_EQ(mensagens.shown().size(), 1u);
    EXPECT_TRUE(mensagens.last().startsWith(QStringLiteral("Erro: 1104 - Erro ao receber programação de ramal do Pabx.")));
}

TEST(Dump, SensibilidadeEPassos)
{
    // The values fit 10 × 2^(index − 1): 80 = 10 × 2³ gives 4 and 2560 gives 9. 30 is not on that
    // scale and gives 0.
    EXPECT_EQ(SensibilidadeParaIndice(10), 1);
    EXPECT_EQ(SensibilidadeParaIndice(80), 4);
    EXPECT_EQ(SensibilidadeParaIndice(2560), 9);
    EXPECT_EQ(SensibilidadeParaIndice(30), 0);
    EXPECT_EQ(TempoFlashDeByte(50), 480);
    EXPECT_EQ(TempoFlashDeByte(2), 0);
    EXPECT_EQ(TempoFlashDeByte(0), 0);
    auto pabx = std::make_unique<TRPabx>();
    IniciaProgramacao(*pabx, 0x16);
    pabx->Programacoes.fwNumRamais = 100;
    // With 100 extensions, the end block 254 gives the total 100 + 8 + 98 = 206, and actuation 2
    // of block 118 gives 100 + 8 + 73 + 2 = 183.
    EXPECT_EQ(CalculaPassoRecebimento(*pabx, 254, 0), 206);
    EXPECT_EQ(CalculaPassoRecebimento(*pabx, 68, 4), 129);
    EXPECT_EQ(CalculaPassoRecebimento(*pabx, 118, 2), 183);
    // Block 147 has no row, so the given step 55 comes back unchanged.
    EXPECT_EQ(CalculaPassoRecebimento(*pabx, 147, 0, 55), 55);
}

// Every model: the simulator's whole dump, decoded into a fresh record of the
// model, gives the simulator's record.
class DumpIdaEVolta : public ::testing::TestWithParam<int> {};

TEST_P(DumpIdaEVolta, DumpDoSimuladorDaORegistroDoSimulador)
{
    const quint8 modelo = static_cast<quint8>(GetParam());
    const QDateTime agora(QDate(2024, 5, 20), QTime(9, 15, 30));
    // The clock returns 2 s after the dump's time, so the expected difference below is computed
    // from that later moment.
    Clock::setSource([agora] { return agora.addSecs(2); });
    // The seed is the model, so each model gets its own reproducible random field values.
    std::mt19937 aleatorio(modelo);
    for (const char* versao : {"V4.08", "V1.00", "V3.90"}) {
        TProgramacaoSimulada pbx(modelo, QString::fromLatin1(versao));
        Teste::AlteraCamposDoDump(pbx.Pabx, aleatorio);

        auto pabx = std::make_unique<TRPabx>();
        IniciaProgramacao(*pabx, modelo);
        auto edicao = std::make_unique<TRProgramacoes>(pabx->Programacoes);
        TProgressoRecebimento progresso;
        const QList<QByteArray> blocos = pbx.BlocosDump(agora);
        // The largest frame is 250 bytes, as the block 113 test uses.
        for (const QByteArray& bloco : blocos)
            ASSERT_LE(bloco.size(), 250);
        const QStringList problemas = Teste::RecebeDump(blocos, *pabx, *edicao, progresso);
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(progresso.ProgramacaoRecebida);
        EXPECT_EQ(progresso.PassoAtualRecebimento, progresso.PassosRecebimento);

        // The clock reading belongs to the desktop, and the extensions beyond
        // the count are not in the dump: the desktop keeps its own.
        auto reiniciado = std::make_unique<TRPabx>();
        IniciaProgramacao(*reiniciado, modelo);
        TRPabx esperado = pbx.Pabx;
        for (int x = pbx.Pabx.Programacoes.fwNumRamais; x < Pabx::Ramais; ++x)
            esperado.Programacoes.Ramais[x] = reiniciado->Programacoes.Ramais[x];
        esperado.Programacoes.fdDataPabx = DataHora::DeData(agora.date());
        esperado.Programacoes.fdDiferencaRelogio
            = DataHora::DeDataHora(agora.addSecs(2)) - DataHora::DeHora(agora.time());
        esperado.Programacoes.fdMomentoRelogio = DataHora::DeDataHora(agora.addSecs(2));
        // The fdDatas value is taken from the decoded record, so it is left out of the comparison.
        esperado.fdDatas = pabx->fdDatas;
        EXPECT_TRUE(pabx->Programacoes == esperado.Programacoes) << versao;
        EXPECT_TRUE(*pabx == esperado) << versao;
        EXPECT_TRUE(*edicao == esperado.Programacoes) << versao;
    }
    Clock::setSource({});
}

INSTANTIATE_TEST_SUITE_P(Modelos, DumpIdaEVolta,
                         ::testing::Values(0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x20, 0x21, 0x22, 0x23, 0x24,
                                           0x25, 0x26));


// The dump's numbers are read in one pass; they must read as the BCD text
// cleaned of its marks always read: every pair of bytes, and longer runs
// with every nibble, '=' (which drops the digit after it) included.
TEST(NumeroDoDump, ComoOTextoBcdLimpo)
{
    const auto esperado = [](const quint8* d, qsizetype n) {
        // The '1' is put in front before cleaning and cut off afterwards. A null result must stay
        // null, which the second assertion checks.
        return LimpaNumero(QStringLiteral("1") + BcdParaTexto(d, n)).mid(1);
    };
    const auto confere = [&](const quint8* d, qsizetype n) {
        const QString lido = NumeroBcd(d, n);
        const QString antes = esperado(d, n);
        ASSERT_EQ(lido, antes) << QByteArray(reinterpret_cast<const char*>(d), n).toHex().constData();
        ASSERT_EQ(lido.isNull(), antes.isNull());
    };
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const quint8 d[] = {quint8(a), quint8(b)};
            confere(d, 1);
            confere(d, 2);
        }
    std::mt19937 sorteio(48);
    for (int i = 0; i < 20000; ++i) {
        quint8 d[50];
        for (quint8& b : d)
            b = quint8(sorteio() % 5 == 0 ? sorteio() : (sorteio() % 10) << 4 | sorteio() % 14);
        // The length runs from 0 to 49, so empty input is covered too.
        confere(d, qsizetype(sorteio() % 50));
    }
}

}
