// The web login's brake on password guessing, on a clock of the test's own.
#include "web/FreioLogin.h"

#include <gtest/gtest.h>

namespace {

class FreioLoginTest : public ::testing::Test {
protected:
    // One wrong guess as a guesser makes it: told to wait, it waits, then
    // tries. Answers the wait it was told (0: none).
    qint64 erra(const QString& endereco, const QString& login)
    {
        const qint64 espera = freio.Tentativa(endereco, login);
        if (espera == 0)
            return 0;
        agora += espera;
        EXPECT_EQ(freio.Tentativa(endereco, login), 0) << "free once the wait is over";
        return espera;
    }

    qint64 agora = 5'000'000;
    TFreioLogin freio{[this] { return agora; }};
};

constexpr qint64 S = TFreioLogin::EsperaInicial;

TEST_F(FreioLoginTest, AdivinhacoesSeguidasEsperamCadaVezMaisAteOLimite)
{
    std::vector<qint64> esperas;
    for (int i = 0; i < 14; ++i)
        esperas.push_back(erra(QStringLiteral("10.0.0.1"), QStringLiteral("admin")));
    const std::vector<qint64> esperado = {0,      0,      0,       S,       2 * S,   4 * S,   8 * S,
                                          16 * S, 32 * S, 64 * S,  128 * S, 256 * S, 300 * S, 300 * S};
    EXPECT_EQ(esperas, esperado);
    // Telling the wait counts nothing.
    const qint64 resta = freio.Tentativa(QStringLiteral("10.0.0.1"), QStringLiteral("admin"));
    EXPECT_EQ(resta, TFreioLogin::EsperaMaxima);
    EXPECT_EQ(freio.Tentativa(QStringLiteral("10.0.0.1"), QStringLiteral("admin")), resta);
}

TEST_F(FreioLoginTest, FalhasSomemComOTempo)
{
    const QString a = QStringLiteral("10.0.0.1");
    const QString l = QStringLiteral("ana");
    constexpr qint64 E = TFreioLogin::Esquecimento;
    struct Caso {
        qint64 quieto;     // since the sixth failure
        qint64 proxima;    // the wait that the seventh then brings
    };
    // Each quiet period forgets one failure.
    for (const Caso& c : {Caso{10 * S, 16 * S}, Caso{E - 1, 16 * S}, Caso{E, 8 * S}, Caso{3 * E, 2 * S}, Caso{10 * E, 0}}) {
        TFreioLogin f{[this] { return agora; }};
        for (int i = 0; i < 6; ++i) {
            agora += f.Espera(a, l);
            ASSERT_EQ(f.Tentativa(a, l), 0);
        }
        agora += c.quieto;
        EXPECT_EQ(f.Tentativa(a, l), 0) << c.quieto;
        EXPECT_EQ(f.Espera(a, l), c.proxima) << c.quieto;
    }
}

// A guesser at one address waits; the user logs on from another address at
// once, and that clears the name, not the guesser's address.
TEST_F(FreioLoginTest, AUsuariaEntraDeOutroEnderecoEnquantoOAdivinhadorEspera)
{
    for (int i = 0; i < 5; ++i)
        erra(QStringLiteral("10.0.0.1"), QStringLiteral("ana"));
    const qint64 espera = freio.Espera(QStringLiteral("10.0.0.1"), QStringLiteral("ana"));
    ASSERT_GT(espera, 0);
    EXPECT_EQ(freio.Tentativa(QStringLiteral("10.0.0.9"), QStringLiteral("ANA")), 0);
    freio.Acertou(QStringLiteral("10.0.0.9"), QStringLiteral("ANA"));
    EXPECT_EQ(freio.Espera(QStringLiteral("10.0.0.9"), QStringLiteral("ana")), 0);
    EXPECT_EQ(freio.Espera(QStringLiteral("10.0.0.1"), QStringLiteral("ana")), espera);
    EXPECT_EQ(freio.Espera(QStringLiteral("10.0.0.1"), QStringLiteral("outro")), espera) << "the address waits for any name";
}

// Guesses at one name spread over addresses: each address stays below its
// free failures, the name does not. Every address that failed waits for the
// name; one that never failed does not.
TEST_F(FreioLoginTest, NomeFreiaTodoEnderecoQueFalhou)
{
    for (int i = 1; i <= TFreioLogin::FalhasLivres; ++i)
        EXPECT_EQ(freio.Tentativa(QStringLiteral("10.0.1.%1").arg(i), QStringLiteral("Admin")), 0);
    EXPECT_EQ(freio.Espera(QStringLiteral("10.0.1.1"), QStringLiteral("admin")), S) << "the name regardless of case";
    EXPECT_EQ(freio.Espera(QStringLiteral("10.0.1.2"), QStringLiteral("ana")), 0) << "another name";
    EXPECT_EQ(freio.Espera(QStringLiteral("10.0.2.1"), QStringLiteral("admin")), 0) << "an address that never failed";
    // Each further failure on the name doubles its wait.
    agora += S;
    EXPECT_EQ(freio.Tentativa(QStringLiteral("10.0.2.1"), QStringLiteral("admin")), 0);
    EXPECT_EQ(freio.Espera(QStringLiteral("10.0.1.3"), QStringLiteral("admin")), 2 * S);
    // An address whose failures have faded is let past again, while the name
    // still holds back the others.
    agora += TFreioLogin::Esquecimento;
    ASSERT_EQ(freio.Tentativa(QStringLiteral("10.0.3.1"), QStringLiteral("admin")), 0);
    EXPECT_GT(freio.Espera(QStringLiteral("10.0.3.1"), QStringLiteral("admin")), 0);
    EXPECT_EQ(freio.Espera(QStringLiteral("10.0.1.1"), QStringLiteral("admin")), 0);
}

// Guesses sent side by side, before any is answered, gain nothing; a check
// the server could not take is given back.
TEST_F(FreioLoginTest, TentativasEmParaleloContamAntesDaResposta)
{
    const QString a = QStringLiteral("10.0.0.1");
    for (int i = 0; i < TFreioLogin::FalhasLivres; ++i)
        EXPECT_EQ(freio.Tentativa(a, QStringLiteral("admin")), 0);
    EXPECT_EQ(freio.Tentativa(a, QStringLiteral("admin")), S);
    for (int i = 0; i < TFreioLogin::FalhasLivres; ++i)
        freio.Desistiu(a, QStringLiteral("admin"));
    EXPECT_EQ(freio.Espera(a, QStringLiteral("admin")), 0);
    // Given back, the name is no longer counted either.
    for (int i = 1; i < TFreioLogin::FalhasLivres; ++i)
        EXPECT_EQ(freio.Tentativa(QStringLiteral("10.0.0.%1").arg(i + 1), QStringLiteral("admin")), 0);
    EXPECT_EQ(freio.Espera(QStringLiteral("10.0.0.2"), QStringLiteral("admin")), 0);
}

// Logging on with one's own account between guesses at another clears
// nothing: the logons count while they are checked, so the guesses wait
// longer still.
TEST_F(FreioLoginTest, EntrarComAPropriaContaNaoLimpaOEndereco)
{
    const QString a = QStringLiteral("10.0.0.1");
    std::vector<qint64> esperas;
    for (int i = 0; i < 6; ++i) {
        esperas.push_back(erra(a, QStringLiteral("admin")));
        agora += freio.Espera(a, QStringLiteral("eu"));
        ASSERT_EQ(freio.Tentativa(a, QStringLiteral("eu")), 0);
        freio.Acertou(a, QStringLiteral("eu"));
    }
    EXPECT_EQ(esperas, (std::vector<qint64>{0, 0, 0, 2 * S, 4 * S, 8 * S}));
    // The right password from an address within its free failures leaves no wait.
    const QString b = QStringLiteral("10.0.0.2");
    erra(b, QStringLiteral("eu"));
    erra(b, QStringLiteral("eu"));
    ASSERT_EQ(freio.Tentativa(b, QStringLiteral("eu")), 0);
    freio.Acertou(b, QStringLiteral("eu"));
    EXPECT_EQ(freio.Espera(b, QStringLiteral("eu")), 0);
}

// A guesser who takes another address for every try. Answers the wait it
// was told before its guess went through (0: none).
qint64 chutaDeOutroEndereco(TFreioLogin& f, qint64& agora, int& n, const QString& login = QStringLiteral("ana"))
{
    const auto novo = [&n] { ++n; return QStringLiteral("10.2.%1.%2").arg(n / 250).arg(n % 250); };
    const qint64 espera = f.Tentativa(novo(), login);
    if (espera == 0)
        return 0;
    // Telling the wait counted nothing: the next address is told the same.
    EXPECT_EQ(f.Espera(novo(), login), espera);
    agora += espera;
    EXPECT_EQ(f.Tentativa(novo(), login), 0) << "free once the wait is over";
    return espera;
}

// Past the name's ceiling every address waits for the name, growing as an
// address's wait does; the user's own desk is held back by its own count
// alone, a name without failures not at all.
TEST_F(FreioLoginTest, TetoDoNomeFreiaQuemMudaDeEnderecoACadaTentativa)
{
    const QString mesa = QStringLiteral("10.1.0.1");
    ASSERT_EQ(freio.Tentativa(mesa, QStringLiteral("ana")), 0);
    freio.Acertou(mesa, QStringLiteral("ana"));
    int n = 0;
    std::vector<qint64> esperas;
    for (int i = 0; i < TFreioLogin::TetoLogin + 4; ++i)
        esperas.push_back(chutaDeOutroEndereco(freio, agora, n));
    std::vector<qint64> esperado(TFreioLogin::TetoLogin, 0);
    esperado.insert(esperado.end(), {128 * S, 256 * S, 300 * S, 300 * S});
    EXPECT_EQ(esperas, esperado);
    ASSERT_GT(freio.Espera(QStringLiteral("10.3.0.1"), QStringLiteral("ANA")), 0) << "the name regardless of case";
    EXPECT_EQ(freio.Espera(QStringLiteral("10.3.0.1"), QStringLiteral("outra")), 0);
    // The desk: a typing slip there counts on the desk alone.
    EXPECT_EQ(freio.Tentativa(mesa, QStringLiteral("ana")), 0);
    EXPECT_EQ(freio.Tentativa(mesa, QStringLiteral("ana")), 0);
    freio.Acertou(mesa, QStringLiteral("ana"));
    // Logging on forgets the name's failures: the others go free again.
    EXPECT_EQ(freio.Espera(QStringLiteral("10.3.0.1"), QStringLiteral("ana")), 0);
}

// The name's failures fade as an address's do: after each quiet period one
// more guess from a new address passes before the ceiling holds again.
TEST_F(FreioLoginTest, TetoDoNomeSomeComOTempo)
{
    constexpr qint64 E = TFreioLogin::Esquecimento;
    struct Caso {
        qint64 quieto;   // since the last guess of the spray
        int passam;      // guesses from new addresses that then pass at once
    };
    for (const Caso& c : {Caso{300 * S, 1}, Caso{E, 1}, Caso{5 * E, 1}, Caso{6 * E, 2}, Caso{14 * E, TFreioLogin::TetoLogin}}) {
        TFreioLogin f{[this] { return agora; }};
        int n = 0;
        for (int i = 0; i < TFreioLogin::TetoLogin + 4; ++i)
            chutaDeOutroEndereco(f, agora, n);
        agora += c.quieto;
        int passam = 0;
        while (passam <= TFreioLogin::TetoLogin && f.Tentativa(QStringLiteral("10.4.0.%1").arg(passam), QStringLiteral("ana")) == 0)
            ++passam;
        EXPECT_EQ(passam, c.passam) << c.quieto;
    }
}

// An address is the user's own for a while after she logged on there.
TEST_F(FreioLoginTest, MesaAntigaNaoEMaisDaUsuaria)
{
    const QString mesa = QStringLiteral("10.1.0.1");
    freio.Tentativa(mesa, QStringLiteral("ana"));
    freio.Acertou(mesa, QStringLiteral("ana"));
    agora += TFreioLogin::EntradaRecente;
    int n = 0;
    for (int i = 0; i < TFreioLogin::TetoLogin; ++i)
        ASSERT_EQ(chutaDeOutroEndereco(freio, agora, n), 0);
    EXPECT_EQ(freio.Espera(mesa, QStringLiteral("ana")), 128 * S);
}

// A spray of addresses keeps the table bounded without letting a waiting
// address go.
TEST_F(FreioLoginTest, EnxurradaDeEnderecosNaoSoltaQuemEspera)
{
    for (int i = 0; i < 4; ++i)
        erra(QStringLiteral("10.9.9.9"), QString());
    const qint64 espera = freio.Espera(QStringLiteral("10.9.9.9"), QString());
    ASSERT_GT(espera, 0);
    for (int i = 0; i < TFreioLogin::Maximo + 10; ++i)
        freio.Tentativa(QStringLiteral("10.%1.%2.%3").arg(i >> 16).arg((i >> 8) & 255).arg(i & 255), QString());
    EXPECT_EQ(freio.Espera(QStringLiteral("10.9.9.9"), QString()), espera);
}

// A name held at its ceiling stays in the table while failures at many other
// names fill it, also once its wait is over: the guesser gets one more check
// at it, not its ten free ones again.
TEST_F(FreioLoginTest, NomeNoTetoFicaQuandoMuitosOutrosNomesFalham)
{
    int n = 0;
    for (int i = 0; i < TFreioLogin::TetoLogin; ++i)
        ASSERT_EQ(chutaDeOutroEndereco(freio, agora, n), 0);
    agora += freio.Espera(QStringLiteral("10.5.0.1"), QStringLiteral("ana"));
    for (int i = 0; i < TFreioLogin::Maximo; ++i)
        freio.Tentativa(QStringLiteral("10.6.%1.%2").arg(i / 250).arg(i % 250), QStringLiteral("nome%1").arg(i));
    int passam = 0;
    while (passam <= TFreioLogin::TetoLogin && freio.Tentativa(QStringLiteral("10.7.0.%1").arg(passam), QStringLiteral("ana")) == 0)
        ++passam;
    EXPECT_EQ(passam, 1);
    EXPECT_EQ(freio.Espera(QStringLiteral("10.7.1.1"), QStringLiteral("ana")), 256 * S);
}

} // namespace
