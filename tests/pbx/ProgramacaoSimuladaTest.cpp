/*
 * Tests the simulated PBX against the desktop's packet builder and dump receiver.
 * TProgramacaoSimulada holds a PBX record, applies packets by opcode through AplicaPacote, and
 * produces dump blocks through BlocosDump. The tests cover digit unpacking, dump block sizes, end,
 * cancel and restart requests, trunk counts against board counts, and capacity packets. For each
 * listed model, a change made on the desktop and sent as packets must leave the simulated record
 * equal to the desktop's.
 */
#include "tests/programming/AuxiliaresProgramacao.h"

#include "pbx/DecodificadorDump.h"
#include "pbx/ModeloPabx.h"
#include "pbx/Numeracao.h"
#include "pbx/Pacote.h"
#include "tools/pbxsim/modelo/ProgramacaoSimulada.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Shorthand for MontaProgramacao with no extension and the installed flag set by default.
QByteArray pacote(const QString& parametro, quint8 codigo, quint16 ramal = 0xFFFF, bool instalado = true)
{
    return MontaProgramacao(parametro, codigo, ramal, instalado);
}

TEST(ProgramacaoSimulada, DescompactaDigitos)
{
    // DescompactaDigitos unpacks from the given offset, so offset 1 skips the code byte. It keeps
    // the '#' and stops at the FF byte or at the end of the data: "12" without an end mark gives
    // "12".
    EXPECT_EQ(TProgramacaoSimulada::DescompactaDigitos(QByteArray::fromHex("09600CFF"), 1), QStringLiteral("600#"));
    EXPECT_EQ(TProgramacaoSimulada::DescompactaDigitos(QByteArray::fromHex("ABCDEFFF"), 0), QStringLiteral("/*#AD"));
    EXPECT_EQ(TProgramacaoSimulada::DescompactaDigitos(QByteArray::fromHex("12"), 0), QStringLiteral("12"));
    EXPECT_EQ(TProgramacaoSimulada::DescompactaDigitos(QByteArray(), 0), QString());
}

// For model 0x16 with all 744 extensions, every block fits in 250 bytes. The first block has type
// 1, the last is the single byte 254, and there is one type-48 block per extension.
TEST(ProgramacaoSimulada, BlocosCabemNumQuadroCurto)
{
    TProgramacaoSimulada pbx(0x16);
    pbx.Pabx.Programacoes.fwNumRamais = 744;
    const QList<QByteArray> blocos = pbx.BlocosDump();
    for (const QByteArray& b : blocos)
        EXPECT_LE(b.size(), 250) << int(static_cast<quint8>(b[0]));
    EXPECT_EQ(static_cast<quint8>(blocos.first()[0]), 1);
    EXPECT_EQ(blocos.last(), QByteArray(1, static_cast<char>(254)));
    int ramais = 0;
    for (const QByteArray& b : blocos)
        ramais += static_cast<quint8>(b[0]) == 48;
    EXPECT_EQ(ramais, 744);
}

TEST(ProgramacaoSimulada, PedidosDeFimCancelamentoEReinicio)
{
    TProgramacaoSimulada pbx;
    // On opcode 0x92, FE FF without a '#' asks to end, FE with '#' asks to cancel, and code 0 asks
    // for a restart.
    EXPECT_TRUE(pbx.AplicaPacote(0x92, QByteArray::fromHex("FEFF")));
    EXPECT_TRUE(pbx.FimProgramacoes);
    EXPECT_FALSE(pbx.CancelamentoPedido);
    EXPECT_TRUE(pbx.AplicaPacote(0x92, QByteArray::fromHex("FECFFF")));
    EXPECT_TRUE(pbx.CancelamentoPedido);
    EXPECT_TRUE(pbx.AplicaPacote(0x92, pacote(QStringLiteral("1"), 0)));
    EXPECT_TRUE(pbx.ReinicioPedido);
    // Code 99 and opcode 0x90 are refused, and both refusals are kept in PacotesIgnorados.
    EXPECT_FALSE(pbx.AplicaPacote(0x92, pacote(QStringLiteral("1"), 99)));
    EXPECT_FALSE(pbx.AplicaPacote(0x90, QByteArray::fromHex("00")));
    EXPECT_EQ(pbx.PacotesIgnorados.size(), 2);
}

// The simulated rack's trunk count and its trunk boards say the same, as the
// desktop counts them from the dump's board map: a simulator whose count
// contradicts its boards makes the editor show (and "OK" keep) another count.
TEST(ProgramacaoSimulada, TroncosEPlacasDizemOMesmo)
{
    struct Caso {
        int Troncos;
        int Normais, Identificadas, Servicos;
    };
    // The rows follow one rule. A normal board carries 8 trunks, an identified board 4 and a
    // service board 2. Each service board adds 4 extensions to the base 8, so 14 trunks is one of
    // each board and gives 12 extensions.
    for (const Caso& c : {Caso{0, 0, 0, 0}, Caso{2, 0, 0, 1}, Caso{4, 0, 1, 0}, Caso{6, 0, 1, 1}, Caso{8, 1, 0, 0},
                          Caso{12, 1, 1, 0}, Caso{14, 1, 1, 1}, Caso{16, 2, 0, 0}}) {
        SCOPED_TRACE(c.Troncos);
        TProgramacaoSimulada pbx(0x23);
        ASSERT_TRUE(pbx.DefineTroncos(c.Troncos));
        const TRProgramacoes& p = pbx.Pabx.Programacoes;
        EXPECT_EQ(p.fbNumTroncos, c.Troncos);
        EXPECT_EQ(p.fbNumPlacaTcoNormal, c.Normais);
        EXPECT_EQ(p.fbNumPlacaTcoIdent, c.Identificadas);
        EXPECT_EQ(p.fbNumPlacaServicos, c.Servicos);
        EXPECT_EQ(p.fwNumRamais, 8 + 4 * c.Servicos);

        // What the desktop receives and counts from the boards.
        TRPabx vivo;
        IniciaProgramacao(vivo, 0x21);
        TRProgramacoes edicao = vivo.Programacoes;
        TProgressoRecebimento progresso;
        ASSERT_TRUE(Teste::RecebeDump(pbx.BlocosDump(), vivo, edicao, progresso).isEmpty());
        TRProgramacoes contada = vivo.Programacoes;
        ContagensPorPlacas(vivo.Programacoes.fbTipo, contada);
        EXPECT_EQ(contada.fbNumTroncos, c.Troncos);
        EXPECT_EQ(contada.fwNumRamais, vivo.Programacoes.fwNumRamais);
    }
    TProgramacaoSimulada pbx(0x23);
    // Counts no board mix can make (3), counts above 16 (18) and negative counts are refused, and
    // the count stays at 0.
    for (int impossivel : {3, 18, -2}) {
        EXPECT_FALSE(pbx.DefineTroncos(impossivel)) << impossivel;
        EXPECT_EQ(pbx.Pabx.Programacoes.fbNumTroncos, 0);
    }
    // A Plug & Play model has no boards: any count up to 16.
    TProgramacaoSimulada compacto(0x25);
    EXPECT_TRUE(compacto.DefineTroncos(3));
    EXPECT_EQ(compacto.Pabx.Programacoes.fbNumTroncos, 3);
}

// A capacity packet changes the boards, and the PBX counts from them.
TEST(ProgramacaoSimulada, CapacidadeRecontaTroncosERamais)
{
    TProgramacaoSimulada pbx(0x23);
    ASSERT_TRUE(pbx.DefineTroncos(4));
    ASSERT_TRUE(pbx.AplicaPacote(0x92, pacote(QStringLiteral("14"), 2)));
    // "14" leaves 8 trunks and no extra extensions.
    EXPECT_EQ(pbx.Pabx.Programacoes.fbNumTroncos, 8);
    EXPECT_EQ(pbx.Pabx.Programacoes.fwNumRamais, 8);
    ASSERT_TRUE(pbx.AplicaPacote(0x92, pacote(QStringLiteral("234*02"), 2)));
    // 6 trunks and 20 extensions match three service boards by the rule above: 3×2 trunks and
    // 8+3×4 extensions.
    EXPECT_EQ(pbx.Pabx.Programacoes.fbNumTroncos, 6);
    EXPECT_EQ(pbx.Pabx.Programacoes.fwNumRamais, 20);
}

TEST(ProgramacaoSimulada, ComandoDeRamalSoComOIndice)
{
    TProgramacaoSimulada pbx(0x23);
    // Extension 255: its index carries a 0xFF byte.
    EXPECT_TRUE(pbx.AplicaPacote(0x9C, pacote(QStringLiteral("1"), 162, 255)));
    EXPECT_EQ(pbx.Pabx.Programacoes.Ramais[255].fbCadeado, 1);
    // Without the installed flag the packet names no extension.
    pbx.Instalado = false;
    // Without the installed flag MontaProgramacao writes no index, so the simulator refuses the
    // packet and Ramais[5] keeps its night flag at 0.
    EXPECT_FALSE(pbx.AplicaPacote(0x9C, pacote(QStringLiteral("1"), 163, 5, false)));
    EXPECT_EQ(pbx.Pabx.Programacoes.Ramais[5].fbNoturno, 0);
}

// Every model: a change made on the desktop, turned into packets and applied
// by the PBX, leaves the PBX's record changed the same way.
class AlteracaoPorPacotes : public ::testing::TestWithParam<int> {};

// The desktop copy starts equal to the simulated record. Each change is made on the copy and its
// packet is queued, then all packets are applied in order and the two records are compared.
TEST_P(AlteracaoPorPacotes, RegistroDoPabxMudaComoODoDesktop)
{
    const quint8 modelo = static_cast<quint8>(GetParam());
    TProgramacaoSimulada pbx(modelo);
    auto desktop = std::make_unique<TRPabx>(pbx.Pabx);
    TRProgramacoes& e = desktop->Programacoes;
    const TNumeracao numeracao(*desktop, e);
    // The last extension in use is the smaller of the count and the model maximum, minus one. Its
    // fixed number prefixes the parameters of codes 52, 55 and 57.
    const int ultimo = std::min<int>(e.fwNumRamais, desktop->fwNumMaxRamais) - 1;
    const QString fixo = numeracao.RamalFixo(static_cast<quint16>(ultimo));
    ASSERT_FALSE(fixo.isEmpty());

    QList<std::pair<quint8, QByteArray>> pacotes;
    // Per-extension command codes go with opcode 0x9C, and all other codes with 0x92, as
    // Pacote::ComandoRamal decides.
    auto envia = [&](const QString& parametro, quint8 codigo, quint16 ramal = 0xFFFF) {
        pacotes.append({Pacote::ComandoRamal(codigo) ? quint8(0x9C) : quint8(0x92), pacote(parametro, codigo, ramal)});
    };

    e.fwSenha = 321;
    // The password is sent twice as four zero-padded digits, so 321 becomes "03210321".
    envia(QStringLiteral("%1%1").arg(e.fwSenha, 4, 10, QLatin1Char('0')), 3);
    e.fbMusica = 10;
    envia(QStringLiteral("*"), 8);
    e.fwTempoLoop = 600;
    envia(QStringLiteral("600"), 9);
    e.fwSenhaTco = 4455;
    envia(QStringLiteral("44554455"), 16);
    e.fsSigameExterno = QStringLiteral("0119998877");
    envia(QStringLiteral("1") + e.fsSigameExterno.texto(), 17);
    e.fwTempoLigacaoRemota = 60;
    envia(QStringLiteral("60"), 18);
    e.fwTempoInterface = 2500;
    envia(QStringLiteral("2500"), 19);
    e.fbHoraInicial = 22;
    e.fbMinInicial = 15;
    e.fbHoraFinal = 6;
    e.fbMinFinal = 0;
    envia(QStringLiteral("22150600"), 21);
    e.fbEnlacesExterno = 8;
    envia(QStringLiteral("8"), 22);
    e.fwFlashExterno = 250;
    envia(QStringLiteral("250"), 23);
    e.fsAlertaSilencioso = QStringLiteral("190");
    envia(QStringLiteral("1190"), 25);
    e.fwProgramador = static_cast<quint16>(ultimo);
    envia(fixo, 5);

    TRRamal& r = e.Ramais[ultimo];
    r.fbCelular = 0;
    envia(fixo + QStringLiteral("1"), 52);
    r.fbBloqueioFechaduras = 1;
    envia(fixo + QStringLiteral("91"), 52);
    e.fsNumeracao[ultimo] = QStringLiteral("7777");
    envia(fixo + QStringLiteral("7777"), 55);
    r.fwTempoFlash = 120;
    envia(fixo + QStringLiteral("120"), 57);
    r.fbTipoToque = 9;
    envia(QStringLiteral("9"), 160, static_cast<quint16>(ultimo));
    r.fwSenha = 42;
    envia(QStringLiteral("00420042"), 161, static_cast<quint16>(ultimo));
    r.fbCadeado = 1;
    envia(QStringLiteral("1"), 162, static_cast<quint16>(ultimo));
    r.fbNoturno = 1;
    envia(QStringLiteral("1"), 163, static_cast<quint16>(ultimo));
    r.fbNaoPerturbe = 1;
    envia(QStringLiteral("1"), 164, static_cast<quint16>(ultimo));
    r.fbTipoDespertador = 0;
    r.fbHora = 7;
    r.fbMin = 5;
    envia(QStringLiteral("10705"), 167, static_cast<quint16>(ultimo));

    // Tables are sent whole: clear, then the entries in use.
    e.fbOperadoraBloqueada.fill(255);
    e.fbOperadoraBloqueada[0] = 0x21;
    e.fbOperadoraBloqueada[1] = 0x14;
    envia(QStringLiteral("2"), 113);
    envia(QStringLiteral("121"), 113);
    envia(QStringLiteral("114"), 113);
    for (auto& p : e.fsPrefixos)
        p = QString();
    e.fsPrefixos[0] = QStringLiteral("0900");
    envia(QStringLiteral("2"), 112);
    envia(QStringLiteral("10900"), 112);
    for (auto& n : e.fsNumerosEspeciais)
        n = QString();
    e.fsNumerosEspeciais[0] = QStringLiteral("190");
    e.fsNumerosEspeciais[1] = QStringLiteral("0800123");
    envia(QStringLiteral("2"), 114);
    envia(QStringLiteral("1190"), 114);
    envia(QStringLiteral("10800123"), 114);
    envia(QString(), Pacote::FimProgramacoes);
    // The end packet is replaced by FE FF without '#', the form that set FimProgramacoes in the
    // request test, not the cancel form.
    pacotes.last().second = QByteArray::fromHex("FEFF");

    for (const auto& [opcode, dados] : pacotes)
        EXPECT_TRUE(pbx.AplicaPacote(opcode, dados)) << dados.toHex().toStdString();
    EXPECT_TRUE(pbx.FimProgramacoes);
    EXPECT_TRUE(pbx.PacotesIgnorados.isEmpty());
    // The comparison covers the whole TRPabx, so a packet that changed any other field, or missed
    // one, fails here.
    EXPECT_TRUE(pbx.Pabx == *desktop);
}

// Each model code from the capacity table except the unnamed 0x17 and 0x30.
INSTANTIATE_TEST_SUITE_P(Modelos, AlteracaoPorPacotes,
                         ::testing::Values(0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x20, 0x21, 0x22, 0x23, 0x24,
                                           0x25, 0x26));

}
