/*
 * Tests the model tables and the record helpers in ModeloPabx. These cover the capacities
 * ConfiguraModelo writes per model code, how firmware version and model together decide
 * eight-digit numbering, version parsing, number formatting and the check digit. IniciaProgramacao
 * is checked as a full reset with model defaults, under a pinned Clock so the dates it stamps are
 * known. The rest covers record copies, length-capped text fields, clamping of outside counts and
 * the day-number date conversion.
 */
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "pbx/DataHora.h"
#include "pbx/ModeloPabx.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// One expected row per model code: name, trunk and extension maxima, first number, digit count and
// highest number.
struct Capacidade {
    quint8 modelo;
    const char* nome;
    int troncos, ramais, inicio, digitos, maximo;
};

class ModeloPabxTabela : public ::testing::TestWithParam<Capacidade> {};

// A description is set beforehand to show that ConfiguraModelo writes only capacity fields. The
// group, overflow, hold and special-number limits are the same in every row.
TEST_P(ModeloPabxTabela, ConfiguraModeloEscreveALinhaDoModelo)
{
    const Capacidade c = GetParam();
    auto pabx = std::make_unique<TRPabx>();
    pabx->fsDescricao = QStringLiteral("intocada");
    ConfiguraModelo(c.modelo, *pabx);
    EXPECT_EQ(NomeModelo(c.modelo), QString::fromUtf8(c.nome));
    EXPECT_EQ(pabx->fbNumMaxTroncos, c.troncos);
    EXPECT_EQ(pabx->fwNumMaxRamais, c.ramais);
    EXPECT_EQ(pabx->fwNumeracaoIni, c.inicio);
    EXPECT_EQ(pabx->fbNumMaxDigitos, c.digitos);
    EXPECT_EQ(pabx->fiNumeracaoMax, c.maximo);
    EXPECT_EQ(pabx->fbNumMaxGrupos, 8);
    EXPECT_EQ(pabx->fbNumMaxRamaisGrupos, 12);
    EXPECT_EQ(pabx->fbNumMaxTransbordos, 8);
    EXPECT_EQ(pabx->fbNumMaxRetencoes, 8);
    EXPECT_EQ(pabx->fbNumMaxNumEsp, 250);
    EXPECT_EQ(pabx->foCom8Digitos, 0);
    EXPECT_EQ(pabx->fsDescricao.texto(), QStringLiteral("intocada"));
}

// Codes 0x17 and 0x30 get an empty name but the same capacities as the 0x16 row.
INSTANTIATE_TEST_SUITE_P(
    Modelos, ModeloPabxTabela,
    ::testing::Values(Capacidade{0x10, "Norlit Brota", 4, 13, 20, 5, 9999},
                      Capacidade{0x11, "Norlit Rio", 16, 80, 200, 5, 65530},
                      Capacidade{0x12, "Norlit Mata", 16, 128, 200, 5, 65530},
                      Capacidade{0x13, "Norlit Praia", 16, 256, 200, 5, 65530},
                      Capacidade{0x14, "Norlit Duna", 16, 364, 200, 5, 65530},
                      Capacidade{0x15, "Norlit Baia", 16, 496, 200, 5, 65530},
                      Capacidade{0x16, "Norlit Monte", 16, 744, 200, 5, 65530},
                      Capacidade{0x20, "Tavoro Uno", 4, 13, 20, 5, 9999},
                      Capacidade{0x21, "Norlit Serra", 16, 72, 200, 5, 65530},
                      Capacidade{0x22, "Norlit Vale", 16, 152, 200, 5, 65530},
                      Capacidade{0x23, "Norlit Cume", 16, 312, 200, 5, 65530},
                      Capacidade{0x24, "Norlit Ponte", 0, 33, 200, 5, 65530},
                      Capacidade{0x25, "Tavoro Duo", 2, 9, 20, 5, 9999},
                      Capacidade{0x26, "Norlit Lago", 0, 48, 200, 8, 99999999},
                      Capacidade{0x17, "", 16, 744, 200, 5, 65530},
                      Capacidade{0x30, "", 16, 744, 200, 5, 65530}));

// Eight-digit numbering depends on both the firmware version and the model. With "V3.90", 0x21
// gets the flag, 8 digits and 99999999, but 0x25 keeps 5 digits and 9999. With "V3.89", 0x21 stays
// at 5 digits, so the change lies between 389 and 390 as VersaoParaInteiro reads them.
TEST(ModeloPabx, PortaoDeOitoDigitosSegueFirmwareEModelo)
{
    auto pabx = std::make_unique<TRPabx>();
    pabx->fsVersaoSoftware = QStringLiteral("V3.90");
    ConfiguraModelo(0x21, *pabx);
    EXPECT_EQ(pabx->foCom8Digitos, 1);
    EXPECT_EQ(pabx->fbNumMaxDigitos, 8);
    EXPECT_EQ(pabx->fiNumeracaoMax, 99999999);

    // Reconfiguring the same record recomputes the flag, so an earlier eight-digit setting does
    // not carry over to a model that lacks it.
    ConfiguraModelo(0x25, *pabx);
    EXPECT_EQ(pabx->foCom8Digitos, 0);
    EXPECT_EQ(pabx->fbNumMaxDigitos, 5);
    EXPECT_EQ(pabx->fiNumeracaoMax, 9999);

    pabx->fsVersaoSoftware = QStringLiteral("V3.89");
    ConfiguraModelo(0x21, *pabx);
    EXPECT_EQ(pabx->foCom8Digitos, 0);
    EXPECT_EQ(pabx->fbNumMaxDigitos, 5);

    // The Lago keeps its eight digits with the flag cleared.
    pabx->fsVersaoSoftware = QString();
    // Model 0x26 has eight digits in its own table row, so an empty version clears the flag
    // without shortening its numbering.
    ConfiguraModelo(0x26, *pabx);
    EXPECT_EQ(pabx->foCom8Digitos, 0);
    EXPECT_EQ(pabx->fbNumMaxDigitos, 8);
    EXPECT_EQ(pabx->fiNumeracaoMax, 99999999);
}

// VersaoParaInteiro joins the digits of the text in order and skips every other character. "V3.90"
// gives 390, "4.3.1-Beta" gives 431, and text without digits gives 0.
TEST(ModeloPabx, VersaoParaInteiro)
{
    EXPECT_EQ(VersaoParaInteiro(QStringLiteral("V3.90")), 390);
    EXPECT_EQ(VersaoParaInteiro(QStringLiteral("4.3.1-Beta")), 431);
    EXPECT_EQ(VersaoParaInteiro(QStringLiteral("Beta")), 0);
    EXPECT_EQ(VersaoParaInteiro(QString()), 0);
    // Only the first ten digits count.
    EXPECT_EQ(VersaoParaInteiro(QStringLiteral("1.2.3.4.5.6.7.8.9.0.9.9")), 1234567890);

    ScriptedMessages mensagens;
    // The first ten nines make a number too large for the result. In that case one error message
    // is shown and the answer is 65535. ScriptedMessages records what is shown instead of
    // displaying it.
    EXPECT_EQ(VersaoParaInteiro(QStringLiteral("99999999999")), 65535);
    ASSERT_EQ(mensagens.shown().size(), 1u);
    EXPECT_TRUE(mensagens.last().startsWith(QStringLiteral("Erro na função converte versão em integer .\r\nErro: ")));
}

// Values below 100 get two digits and keep their sign, so 5 gives "05" and -5 gives "-05". A zero
// is blank unless the zero flag is set. With the flag set, 240, 254, 255 and 0xFFFF give blank
// text.
TEST(ModeloPabx, FormataNenhum)
{
    struct Caso {
        int valor;
        bool zero;
        const char* texto;
    };
    for (const Caso& c : {Caso{5, false, "05"}, Caso{0, false, ""}, Caso{0, true, "00"}, Caso{120, false, "120"},
                          Caso{255, true, ""}, Caso{254, true, ""}, Caso{240, true, ""}, Caso{0xFFFF, true, ""},
                          Caso{99, false, "99"}, Caso{100, false, "100"}, Caso{-5, false, "-05"}})
        EXPECT_EQ(FormataNenhum(c.valor, c.zero), QString::fromUtf8(c.texto)) << c.valor;
}

// Digits add their value and '#' counts as 2, so "123" gives 6. An empty text gives 0.
TEST(ModeloPabx, DigitoVerificador)
{
    EXPECT_EQ(DigitoVerificador(QStringLiteral("123")), 6);
    EXPECT_EQ(DigitoVerificador(QStringLiteral("#")), 2);
    EXPECT_EQ(DigitoVerificador(QString()), 0);
    // Other characters count with their code ('x' is 120), the sum in one byte.
    EXPECT_EQ(DigitoVerificador(QStringLiteral("x")), 0);
    // "xxx" sums to 360, which is 104 in one byte, so the check digit is 4.
    EXPECT_EQ(DigitoVerificador(QStringLiteral("xxx")), (360 % 256) % 10);
}

// Pins Clock to one fixed day and time so the dates IniciaProgramacao writes can be compared.
// TearDown sets an empty source so the pinned time does not leak into other tests.
class IniciaProgramacaoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::setSource([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 30)); });
    }
    void TearDown() override { Clock::setSource({}); }
};

// IniciaProgramacao replaces the whole record, including texts set earlier such as descriptions
// and the network token. Numbering runs 200 plus the index over the full table: index 743 is "943"
// even though model 0x22 starts with 8 extensions. fdDatas[1] and [3] get the pinned day, and [0]
// stays 0.
TEST_F(IniciaProgramacaoTeste, ReiniciaORegistroInteiroParaOModelo)
{
    auto pabx = std::make_unique<TRPabx>();
    pabx->fsDescricao = QStringLiteral("antiga");
    pabx->Programacoes.Ramais[700].fsDescricao = QStringLiteral("antiga");
    pabx->Programacoes.Rede.TokenSituator = QStringLiteral("token");
    IniciaProgramacao(*pabx, 0x22);
    const TRProgramacoes& p = pabx->Programacoes;

    EXPECT_TRUE(pabx->fsDescricao.isEmpty());
    EXPECT_TRUE(p.Ramais[700].fsDescricao.isEmpty());
    EXPECT_TRUE(p.Rede.TokenSituator.isEmpty());
    EXPECT_EQ(p.fbTipo, 0x22);
    EXPECT_EQ(p.fbPerfil, 0);
    EXPECT_EQ(p.fwNumRamais, 8);
    EXPECT_EQ(p.fwNumPlacaRal08, 1);
    EXPECT_EQ(p.fsNumeracao[0].texto(), QStringLiteral("200"));
    EXPECT_EQ(p.fsNumeracao[743].texto(), QStringLiteral("943"));
    EXPECT_EQ(pabx->fdDatas[0], 0.0);
    EXPECT_EQ(pabx->fdDatas[1], DataHora::DeData(QDate(2024, 3, 15)));
    EXPECT_EQ(pabx->fdDatas[3], pabx->fdDatas[1]);
    EXPECT_EQ(pabx->foCom8Digitos, 0);
    EXPECT_EQ(pabx->EstadoTerminal.Enlaces[31], 2);
    EXPECT_EQ(pabx->EstadoTerminal.RamalDifusao, 0xFFFF);

    EXPECT_EQ(p.fwSenha, 9587);
    EXPECT_EQ(p.fwSenhaTco, 0xFFFF);
    EXPECT_EQ(p.fbMusica, 10);
    EXPECT_EQ(p.fwTempoLoop, 800);
    EXPECT_EQ(p.fbHoraInicial, 18);
    EXPECT_EQ(p.fbHoraFinal, 8);
    EXPECT_EQ(p.fwFila[7], Pabx::FimFila);
    EXPECT_EQ(p.fbTipoTransbordo, 255);
    EXPECT_EQ(p.fbOperadoraBloqueada[249], 255);
    EXPECT_EQ(p.fwEncARamal[0], 0xFF00);
    EXPECT_EQ(p.fbCallTipo[10], 255);
    // Only the first eight groups get size 12, with their member slots set to 0xFFFF. Index 8
    // stays 0, in line with fbNumMaxGrupos 8 and fbNumMaxRamaisGrupos 12.
    EXPECT_EQ(p.Grupos[7].fbTamanho, 12);
    EXPECT_EQ(p.Grupos[7].fwRamal[11], 0xFFFF);
    EXPECT_EQ(p.Grupos[8].fbTamanho, 0);
    EXPECT_EQ(p.Acionamentos[19].fbTipo, 255);
    EXPECT_EQ(p.Acionamentos[19].fbReservado, 0);
    EXPECT_EQ(p.Alarme.fbSensibilidade, 4);

    // The last trunk (15) and the last extension (743) are checked to show that defaults reach the
    // ends of each table, not only the configured count.
    const TRTronco& t = p.Troncos[15];
    EXPECT_EQ(t.fbSainte, 1);
    EXPECT_EQ(t.foSecretariaElet, 1);
    EXPECT_EQ(t.fwTempoTronco, 1500);
    EXPECT_EQ(t.fbTempoTronco, 3);
    EXPECT_EQ(t.fwReservado[0], 0xFFFF);
    EXPECT_EQ(t.fwFila[0], Pabx::FimFila);

    const TRRamal& r = p.Ramais[743];
    EXPECT_EQ(r.fbDdi, 1);
    EXPECT_EQ(r.fbDdiN, 1);
    EXPECT_EQ(r.fbBloqueado, 0);
    EXPECT_EQ(r.fbTipoDesvio, 0xF0);
    EXPECT_EQ(r.fwRamal, 0xFFFF);
    EXPECT_EQ(r.fbTipoDespertador, 255);
    EXPECT_EQ(r.fwSenha, 9587);
    EXPECT_EQ(r.fwHotLine, 0xF0FF);
    EXPECT_EQ(r.fwTempoFlash, 330);
    EXPECT_EQ(r.fbCodUsuario, 255);
    EXPECT_EQ(r.fbCamera, 255);
    EXPECT_EQ(r.foCaptura, 1);
    EXPECT_EQ(r.foCaixaPostal, 1);
    EXPECT_EQ(r.fbTroncos[15], 1);
    // Each sub-route entry holds its index plus one: 1 at index 0 and 16 at index 15.
    EXPECT_EQ(r.fbSubRotas[0], 1);
    EXPECT_EQ(r.fbSubRotas[15], 16);

    // Some defaults stop at fixed counts. User 99 gets code 99 but user 100 stays 0. Doorman 39
    // and camera 39 are filled, while doorman 40 and camera 40 stay zero.
    EXPECT_EQ(p.Usuarios[99].fwSenha, 0xFFFF);
    EXPECT_EQ(p.Usuarios[99].fbCodigo, 99);
    EXPECT_EQ(p.Usuarios[100].fbCodigo, 0);
    EXPECT_EQ(p.Porteiros[39].fwRamal, 0xFFFF);
    EXPECT_EQ(p.Porteiros[39].fbBotoeira, 3);
    EXPECT_EQ(p.Porteiros[39].fwTempoFech2, 2500);
    EXPECT_EQ(p.Porteiros[40].fwRamal, 0);
    EXPECT_EQ(p.Horarios[2].fbTipo, 1);
    EXPECT_EQ(p.fwQor[99], 0xFFFF);
    EXPECT_EQ(p.fbTempoChaveamento, 4);
    EXPECT_EQ(p.foCameraAtiva[39], 1);
    EXPECT_EQ(p.foCameraAtiva[40], 0);
    EXPECT_EQ(p.fbNumToquesCaixaPostal, 5);
}

// The same record is reused for every case, so each call must reset what the previous model set.
// Models 0x10, 0x20 and 0x25 number from "20" and the rest from "200". Only 0x20 and 0x25 get
// profile 3.
TEST_F(IniciaProgramacaoTeste, ContagemDeRamaisEPerfilPorModelo)
{
    auto pabx = std::make_unique<TRPabx>();
    struct Caso {
        quint8 modelo;
        int ramais;
        int perfil;
        const char* primeiro;
    };
    for (const Caso& c : {Caso{0x26, 48, 0, "200"}, Caso{0x10, 13, 0, "20"}, Caso{0x20, 13, 3, "20"},
                          Caso{0x25, 9, 3, "20"}, Caso{0x24, 33, 0, "200"}, Caso{0x16, 8, 0, "200"},
                          Caso{0x30, 8, 0, "200"}}) {
        IniciaProgramacao(*pabx, c.modelo);
        EXPECT_EQ(pabx->Programacoes.fwNumRamais, c.ramais) << int(c.modelo);
        EXPECT_EQ(pabx->Programacoes.fbPerfil, c.perfil) << int(c.modelo);
        EXPECT_EQ(pabx->Programacoes.fsNumeracao[0].texto(), QString::fromUtf8(c.primeiro)) << int(c.modelo);
    }
}

// Only the low seven bits are read: 0x83 gives client type 3 and 0x84 gives vendor type 4. A plain
// 5 still gives client type 0.
TEST(Registros, TipoDeClienteEVendedorUsamOsSeteBitsBaixos)
{
    EXPECT_EQ(InteiroParaTipoCliente(0x83), 3);
    EXPECT_EQ(InteiroParaTipoCliente(5), 0);
    EXPECT_EQ(InteiroParaTipoCliente(0), 0);
    EXPECT_EQ(InteiroParaTipoVendedor(0x84), 4);
    EXPECT_EQ(InteiroParaTipoVendedor(0x80), 0);
}

// The copy owns its texts, including those in nested arrays. Changing them leaves the original as
// it was, and operator== sees the difference.
TEST(Registros, CopiaLevaOsTextos)
{
    auto original = std::make_unique<TRProgramacoes>();
    original->Alarme.fsNumero = QStringLiteral("0800123");
    original->Porteiros[3].Display.fsDisplayNomes[19] = QStringLiteral("Portaria");
    original->Rede.ZonaSituator = QStringLiteral("zona");
    auto copia = std::make_unique<TRProgramacoes>(*original);
    EXPECT_TRUE(*copia == *original);
    copia->Alarme.fsNumero = QStringLiteral("190");
    copia->Porteiros[3].Display.fsDisplayNomes[19] = QStringLiteral("Outro");
    EXPECT_EQ(original->Alarme.fsNumero, QStringLiteral("0800123"));
    EXPECT_EQ(original->Porteiros[3].Display.fsDisplayNomes[19], QStringLiteral("Portaria"));
    EXPECT_FALSE(*copia == *original);
}

// Short text fields cut on assignment to their capacity: a description keeps 32 of 40 characters
// and a numbering entry keeps 8 of 9.
TEST(Registros, TextoCurtoCortaNaSuaSala)
{
    TRRamal r;
    r.fsDescricao = QString(40, QLatin1Char('x'));
    EXPECT_EQ(r.fsDescricao.size(), 32);
    auto pabx = std::make_unique<TRPabx>();
    pabx->Programacoes.fsNumeracao[0] = QStringLiteral("123456789");
    EXPECT_EQ(pabx->Programacoes.fsNumeracao[0].texto(), QStringLiteral("12345678"));
}

// LimitaContagens pulls every count back inside its table: 744 extensions, 8 groups, 16 trunks, 12
// members per group and 1801 slave extensions.
TEST(Registros, ContagensDeForaFicamDentroDasTabelas)
{
    auto pabx = std::make_unique<TRPabx>();
    pabx->fwNumMaxRamais = 9000;
    pabx->fbNumMaxGrupos = 200;
    pabx->Programacoes.fwNumRamais = 60000;
    pabx->Programacoes.fbNumTroncos = 99;
    pabx->Programacoes.Grupos[2].fbTamanho = 200;
    pabx->Programacoes.fwNumRamaisEscravos = 5000;
    pabx->LimitaContagens();
    EXPECT_EQ(pabx->fwNumMaxRamais, 744);
    EXPECT_EQ(pabx->fbNumMaxGrupos, 8);
    EXPECT_EQ(pabx->Programacoes.fwNumRamais, 744);
    EXPECT_EQ(pabx->Programacoes.fbNumTroncos, 16);
    EXPECT_EQ(pabx->Programacoes.Grupos[2].fbTamanho, 12);
    EXPECT_EQ(pabx->Programacoes.fwNumRamaisEscravos, 1801);
}

TEST(DataHora, DiasDesde1899)
{
    EXPECT_EQ(DataHora::DeData(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(DataHora::DeData(QDate(1900, 1, 1)), 2.0);
    // The whole part counts days and the fraction is the time of day, so 18:00 is 18/24 = 0.75
    // after the day part.
    const double d = DataHora::DeDataHora(QDate(2024, 3, 15), QTime(18, 0));
    EXPECT_DOUBLE_EQ(d - static_cast<int>(d), 0.75);
    EXPECT_EQ(DataHora::Data(d), QDate(2024, 3, 15));
    EXPECT_EQ(DataHora::Hora(d), QTime(18, 0));
    // Before the epoch the fraction counts forward from midnight.
    EXPECT_EQ(DataHora::Hora(-1.25), QTime(6, 0));
    EXPECT_EQ(DataHora::Data(-1.25), QDate(1899, 12, 29));
    // A day count far out of range gives an invalid QDate rather than a wrapped date.
    EXPECT_FALSE(DataHora::Data(1e300).isValid());
}

}
