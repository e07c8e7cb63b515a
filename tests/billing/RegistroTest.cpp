#include "AmbienteTarifacao.h"
#include "billing/ArquivoTexto.h"
#include "billing/ConfiguracaoTarifacao.h"
#include "billing/Tarifador.h"
#include "platform/VekError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

void Grava(const QString& arquivo, const QByteArray& conteudo)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

QByteArray Le(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct LocalidadeEsperada {
    int codigo;
    int ddd;
    char letra;
    const char* nome;
    const char* estado;
};

// What the fixture's "cnlloc.txt" holds once read: header, trailer, a second
// line of a code, a letter that is not a step letter and a line without area
// code are gone; names title-cased from Windows-1252, states upper-cased.
const LocalidadeEsperada Localidades[] = {
    {11001, 11, 'A', "São Paulo", "SP"},
    {11002, 11, 'A', "Guarulhos", "SP"},
    {12001, 12, ' ', "São José Dos Campos", "SP"},
    {21001, 21, ' ', "Rio De Janeiro", "RJ"},
    {31001, 31, 'B', "Belo Horizonte", "MG"},
    {41000, 41, ' ', "Região De Curitiba", "PR"},
    {41001, 41, ' ', "Curitiba", "PR"},
};

// And "cnlpref.txt": the first line of the repeated prefix 113333 wins and a
// line with a locality code that is not a number is skipped.
const TPrefixo Prefixos[] = {
    {11444, 11002}, {12399, 12001}, {19999, 19999}, {21222, 21001},
    {31333, 31001}, {113333, 11001}, {199991, 11001}, {413333, 41001},
};

void ConfereRegistro(const TTarifador& t)
{
    ASSERT_EQ(t.ListaLocalidades.Quantidade(), std::size(Localidades));
    for (size_t i = 0; i < std::size(Localidades); ++i) {
        const TLocalidade& l = t.ListaLocalidades.Item(i);
        const LocalidadeEsperada& e = Localidades[i];
        EXPECT_EQ(l.Codigo, e.codigo);
        EXPECT_EQ(l.DDD, e.ddd) << e.codigo;
        EXPECT_EQ(l.Letra, QLatin1Char(e.letra)) << e.codigo;
        EXPECT_EQ(l.Nome, QString::fromUtf8(e.nome)) << e.codigo;
        EXPECT_EQ(l.Estado, QString::fromUtf8(e.estado)) << e.codigo;
    }
    ASSERT_EQ(t.ListaPrefixos.Quantidade(), std::size(Prefixos));
    for (size_t i = 0; i < std::size(Prefixos); ++i) {
        EXPECT_EQ(t.ListaPrefixos.Item(i).Prefixo, Prefixos[i].Prefixo);
        EXPECT_EQ(t.ListaPrefixos.Item(i).Localidade, Prefixos[i].Localidade) << Prefixos[i].Prefixo;
    }
}

} // namespace

class RegistroTest : public ::testing::Test {
protected:
    AmbienteTarifacao ambiente;
    QString pasta = ambiente.pasta();
};

TEST_F(RegistroTest, ImportacaoLeColunasFixasEGravaArquivosCompactos)
{
    ImportaCnl(pasta);
    ASSERT_TRUE(Tarifador);
    EXPECT_EQ(Tarifador->Modo, 0);
    ConfereRegistro(*Tarifador);
    EXPECT_EQ(Tarifador->ListaPaises.Quantidade(), 0) << "the import does not load countries";

    EXPECT_EQ(Le(pasta + "/cnlpref.dat"),
              QByteArray("11444=11002\r\n12399=12001\r\n19999=19999\r\n21222=21001\r\n31333=31001\r\n"
                         "113333=11001\r\n199991=11001\r\n413333=41001\r\n"));
    // A blank letter is written as one blank; the names in Windows-1252.
    const QByteArray loc = Le(pasta + "/cnlloc.dat");
    EXPECT_TRUE(loc.startsWith("11001=11;A;S\xe3o Paulo;SP\r\n11002=11;A;Guarulhos;SP\r\n"
                               "12001=12; ;S\xe3o Jos\xe9 Dos Campos;SP\r\n"))
        << loc.toStdString();

    // The next start reads the compact files and gets the same register.
    CarregaTarifador(pasta);
    EXPECT_EQ(Tarifador->Modo, 1);
    ConfereRegistro(*Tarifador);
    EXPECT_EQ(Tarifador->ListaPaises.Quantidade(), 5);
}

TEST_F(RegistroTest, ImportacaoSemArquivosTextoNaoApagaORegistro)
{
    ImportaCnl(pasta);
    const QByteArray prefixos = Le(pasta + "/cnlpref.dat");
    ASSERT_FALSE(prefixos.isEmpty());
    TTarifador* antes = Tarifador.get();

    QFile::remove(pasta + "/cnlloc.txt");
    EXPECT_THROW(ImportaCnl(pasta), VekError);
    EXPECT_EQ(Tarifador.get(), antes) << "the engine in use stays";
    EXPECT_EQ(Le(pasta + "/cnlpref.dat"), prefixos);
    EXPECT_TRUE(QFileInfo::exists(pasta + "/cnlloc.dat"));
}

TEST_F(RegistroTest, LocalidadeDoNumeroTentaCincoEDepoisSeisDigitos)
{
    ImportaCnl(pasta);
    const struct {
        const char* numero;
        int codigo;   // -1: no locality
    } casos[] = {
        {"1144445555", 11002},   // 5-digit prefix
        {"1133334444", 11001},   // 6-digit prefix
        {"4133331234", 41001},
        {"2122212345", 21001},
        {"1999912345", -1},      // 5-digit prefix found, its locality missing: 199991 not tried
        {"5599998888", -1},
        {"", -1},
        {"1144", -1},            // shorter than a prefix: looked up as it is
    };
    for (const auto& c : casos) {
        const auto l = Tarifador->LocalidadeDoNumero(QString::fromLatin1(c.numero));
        EXPECT_EQ(l ? l->Codigo : -1, c.codigo) << c.numero;
    }
    EXPECT_THROW(Tarifador->LocalidadeDoNumero("11A335555"), VekError);
    EXPECT_THROW(Tarifador->LocalidadeDoNumero("11333-4444"), VekError) << "5 digits unknown, 6th not a digit";
}

TEST_F(RegistroTest, LocalidadeSobreviveAReconstrucaoDoMotor)
{
    ImportaCnl(pasta);
    const auto sp = Tarifador->LocalidadeDoNumero("1133334444");
    ASSERT_TRUE(sp);
    CarregaTarifador(pasta);   // frees the engine the locality came from
    CarregaTarifador(pasta);
    EXPECT_EQ(sp->Nome, QString::fromUtf8("São Paulo"));
    EXPECT_EQ(sp->Estado, "SP");
}

TEST_F(RegistroTest, ArquivoCompactoForaDeOrdemERecusado)
{
    QDir(pasta).mkdir("ordem");
    const QString dir = pasta + "/ordem";
    // Equal neighbours are reduced to the first; a descent is refused.
    Grava(dir + "/cnlpref.dat", "11444=11002\r\n11444=99999\r\nlinha sem igual\r\n21222=21001\r\n"
                                "31333=31001\r\n21223=21001\r\n");
    Grava(dir + "/cnlloc.dat", "11002=11;A;Guarulhos;SP\r\n");
    try {
        CarregaTarifador(dir);
        FAIL() << "no error";
    } catch (const VekError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Erro de Ordenação"));
    }
    // What was read stays in the list.
    ASSERT_EQ(Tarifador->ListaPrefixos.Quantidade(), 4u);
    EXPECT_EQ(Tarifador->ListaPrefixos.Item(0).Localidade, 11002);
    EXPECT_EQ(Tarifador->ListaPrefixos.Item(3).Prefixo, 21223);

    Grava(dir + "/cnlpref.dat", "11444=11002\r\n11444=99999\r\n21222=21001\r\n");
    CarregaTarifador(dir);
    ASSERT_EQ(Tarifador->ListaPrefixos.Quantidade(), 2u);
    EXPECT_EQ(Tarifador->ListaPrefixos.LocalidadeDoPrefixo(11444), 11002);

    // A missing compact file is an error in compact mode.
    QFile::remove(dir + "/cnlloc.dat");
    EXPECT_THROW(CarregaTarifador(dir), VekError);
}

TEST_F(RegistroTest, LinhaCompactaDeLocalidade)
{
    const struct {
        const char* linha;
        bool aceita;
        int ddd;
        char letra;
        const char* nome;
        const char* estado;
    } casos[] = {
        {"11001=11; ;Sao Paulo;SP", true, 11, ' ', "Sao Paulo", "SP"},
        {"11001=11;A;Sao Paulo;SP", true, 11, 'A', "Sao Paulo", "SP"},
        {"12001 = 12;;Sao  Jose   dos Campos ; SP ", true, 12, ' ', "Sao Jose dos Campos", "SP"},
        {"41001=41;B;;PR", true, 41, 'B', "", "PR"},
        {"41001=41;B;Vila;;Nova;;PR", true, 41, 'B', "Vila Nova", "PR"},   // empty items add no blanks
        {"41001=41;x;Curitiba;PR", false, 0, ' ', "", ""},    // not a step letter
        {"41001=41;/;Curitiba;PR", false, 0, ' ', "", ""},
        {"41001=4a;A;Curitiba;PR", false, 0, ' ', "", ""},
        {"41001;41;A;Curitiba;PR", false, 0, ' ', "", ""},    // no '='
        {"41001=41;A", false, 0, ' ', "", ""},
    };
    for (const auto& c : casos) {
        TLocalidade l;
        const bool aceita = TListaLocalidades::LeLinhaCompacta(QString::fromLatin1(c.linha), l);
        ASSERT_EQ(aceita, c.aceita) << c.linha;
        if (!aceita)
            continue;
        EXPECT_EQ(l.DDD, c.ddd) << c.linha;
        EXPECT_EQ(l.Letra, QLatin1Char(c.letra)) << c.linha;
        EXPECT_EQ(l.Nome, QString::fromLatin1(c.nome)) << c.linha;
        EXPECT_EQ(l.Estado, QString::fromLatin1(c.estado)) << c.linha;
        // What the writer makes of it reads back the same.
        TLocalidade volta;
        ASSERT_TRUE(TListaLocalidades::LeLinhaCompacta(TListaLocalidades::LinhaCompacta(l), volta));
        EXPECT_EQ(volta, l) << c.linha;
    }
}

TEST_F(RegistroTest, PaisesDoArquivoDDI)
{
    TListaPaises paises;
    paises.CarregaPaises(pasta);
    EXPECT_EQ(paises.PaisDoNumero("03511234567"), "PORTUGAL") << "4 characters first, then 3";
    EXPECT_EQ(paises.PaisDoNumero("0351"), "PORTUGAL");
    EXPECT_EQ(paises.PaisDoNumero("0541234"), "ARGENTINA");
    EXPECT_EQ(paises.PaisDoNumero("012125550000"), "ESTADOS UNIDOS");
    EXPECT_EQ(paises.PaisDoNumero("0999999"), "");
    EXPECT_EQ(paises.PaisDoNumero(""), "");

    TListaPaises vazia;
    vazia.CarregaPaises(pasta + "/nenhuma");
    EXPECT_EQ(vazia.Quantidade(), 0);
}

namespace {
// The engine of the fixture's register, switched on for own number 11 3333-4444
// (Sao Paulo, origin 011A).
void AtivaSaoPaulo(const QString& pasta)
{
    CarregaTarifador(pasta);
    Tarifador->DDD = "11";
    Tarifador->Numero = "33334444";
    Tarifador->AtivaTarifador(true);
}
}

TEST_F(RegistroTest, MatrizDaOrigemVemDoArquivoNacionalEFicaEmCache)
{
    ImportaCnl(pasta);
    AtivaSaoPaulo(pasta);
    ASSERT_TRUE(Tarifador->Localidade);
    EXPECT_EQ(Tarifador->Localidade->Codigo, 11001);
    const TListaDegrais& m = Tarifador->ListaDegrais;
    EXPECT_EQ(m.Origem, 11);
    EXPECT_EQ(m.LetraOrigem, QLatin1Char('A'));

    const auto conferir = [](const TListaDegrais& m) {
        EXPECT_EQ(m.DegrauDoDestino(21, ' '), DegrauD2);
        EXPECT_EQ(m.DegrauDoDestino(41, ' '), DegrauD3);
        EXPECT_EQ(m.DegrauDoDestino(31, 'B'), DegrauD4);
        EXPECT_EQ(m.DegrauDoDestino(11, 'A'), DegrauD1);
        EXPECT_EQ(m.DegrauDoDestino(12, ' '), DegrauGratis) << "DC is not derived";
        EXPECT_EQ(m.DegrauDoDestino(31, ' '), DegrauGratis) << "no entry";
        EXPECT_EQ(m.DegrauDoDestino(99, ' '), DegrauGratis) << "the scan ends at the first row of another origin";
    };
    conferir(m);
    EXPECT_EQ(Le(pasta + "/mtx011A.dat"), QByteArray("021=D2\r\n041=D3\r\n031B=D4\r\n012=DC\r\n011A=D1\r\n"));

    // The cache is read from then on, even without the national file.
    QFile::remove(pasta + "/mtx.dat");
    AtivaSaoPaulo(pasta);
    conferir(Tarifador->ListaDegrais);
}

TEST_F(RegistroTest, OrigemSemLetraNaoTomaAsLinhasDeOutraOrigem)
{
    TListaDegrais m;
    m.Origem = 11;
    m.CarregaDegraus(pasta);
    EXPECT_EQ(m.DegrauDoDestino(21, ' '), DegrauD4) << "row 011;021, not 011A;021";
    EXPECT_EQ(m.DegrauDoDestino(41, ' '), DegrauD4);
    EXPECT_EQ(m.Quantidade(), 2);
    EXPECT_EQ(Le(pasta + "/mtx011.dat"), QByteArray("021=D4\r\n041=D4\r\n"));
}

TEST_F(RegistroTest, OrigemAusenteDaMatrizGravaCacheVazio)
{
    TListaDegrais m;
    m.Origem = 55;
    m.CarregaDegraus(pasta);
    EXPECT_EQ(m.Quantidade(), 0);
    ASSERT_TRUE(QFileInfo::exists(pasta + "/mtx055.dat"));
    EXPECT_EQ(QFileInfo(pasta + "/mtx055.dat").size(), 0);

    // The empty cache wins over rows added to the national file later.
    Grava(pasta + "/mtx.dat", "055;021;D1\r\n");
    m.CarregaDegraus(pasta);
    EXPECT_EQ(m.DegrauDoDestino(21, ' '), DegrauGratis);

    // No origin, or no file at all: the matrix stays as it is.
    TListaDegrais semOrigem;
    semOrigem.Adiciona("021", "D3");
    semOrigem.CarregaDegraus(pasta);
    EXPECT_EQ(semOrigem.DegrauDoDestino(21, ' '), DegrauD3);
    QFile::remove(pasta + "/mtx.dat");
    TListaDegrais semArquivo;
    semArquivo.Origem = 77;
    semArquivo.Adiciona("021", "D3");
    semArquivo.CarregaDegraus(pasta);
    EXPECT_EQ(semArquivo.DegrauDoDestino(21, ' '), DegrauD3);
    EXPECT_FALSE(QFileInfo::exists(pasta + "/mtx077.dat"));
}

TEST_F(RegistroTest, NomeDoArquivoDaMatrizSoAceitaLetrasDoRegistro)
{
    EXPECT_EQ(TListaDegrais::ArquivoOrigem(pasta, 11, 'A'), pasta + "/mtx011A.dat");
    EXPECT_EQ(TListaDegrais::ArquivoOrigem(pasta, 11, ' '), pasta + "/mtx011.dat");
    for (QChar letra : {QChar('/'), QChar('.'), QChar('a'), QChar('\\'), QChar(0)}) {
        TListaDegrais m;
        m.Origem = 11;
        m.LetraOrigem = letra;
        EXPECT_THROW(m.CarregaDegraus(pasta), VekError) << int(letra.unicode());
    }
    EXPECT_EQ(QDir(pasta).entryList({"mtx0*"}, QDir::Files), QStringList());
}

TEST_F(RegistroTest, ClasseCelularPeloDDD)
{
    TListaDegrais m;
    m.DDDProprio = "11";
    EXPECT_EQ(m.ClasseCelular("11"), DegrauVC1);
    EXPECT_EQ(m.ClasseCelular("12"), DegrauVC2);
    EXPECT_EQ(m.ClasseCelular("19"), DegrauVC2);
    EXPECT_EQ(m.ClasseCelular("21"), DegrauVC3);
    EXPECT_EQ(m.ClasseCelular(""), DegrauVC1);
    m.DDDProprio.clear();
    EXPECT_EQ(m.ClasseCelular("21"), DegrauVC1) << "no own area code: always VC1";
}

TEST_F(RegistroTest, DesligadoNaoCarregaMatrizNemLocalidadePropria)
{
    ImportaCnl(pasta);
    CarregaTarifador(pasta);
    Tarifador->DDD = "11";
    Tarifador->Numero = "33334444";
    Tarifador->AtivaTarifador(false);
    EXPECT_FALSE(Tarifador->Ativo);
    EXPECT_FALSE(Tarifador->Localidade);
    EXPECT_EQ(Tarifador->ListaDegrais.Quantidade(), 0);
    EXPECT_FALSE(QFileInfo::exists(pasta + "/mtx011A.dat"));
    // Destinations are still named while billing is off.
    EXPECT_TRUE(Tarifador->LocalidadeDoNumero("2122212345"));
}

// The sample register the simulator runs on names its numbers and rates their steps.
TEST_F(RegistroTest, CadastroDeExemploDoSimulador)
{
    const QDir exemplo(QStringLiteral(VEK_TEST_DATA "/../../tools/pbxsim/cadastro-exemplo"));
    // Only the sample's files: the fixture's register and matrix caches go.
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    for (const QString& nome : {"cnlpref.dat", "cnlloc.dat", "cnlddi.dat", "mtx.dat"}) {
        ASSERT_TRUE(QFile::copy(exemplo.filePath(nome), pasta + QLatin1Char('/') + nome)) << nome.toStdString();
    }
    CarregaTarifador(pasta);
    Tarifador->DDD = QStringLiteral("11");
    Tarifador->Numero = QStringLiteral("33334444");
    Tarifador->AtivaTarifador(true);
    ASSERT_TRUE(Tarifador->Localidade);
    EXPECT_EQ(Tarifador->Localidade->Nome, "Vila Norlit");
    const struct {
        const char* numero;
        const char* nome;
        quint8 degrau;
    } casos[] = {
        {"2122212345", "Porto Simulado", 6},   // the README's "toca 3 1 2122212345"
        {"1940001234", nullptr, 0},
        {"1932001234", "Campo Exemplo", 4},
        {"1199991234", "Vila Norlit", 1},
        {"6130001234", "Planalto Fictício", 7},
    };
    for (const auto& c : casos) {
        const auto l = Tarifador->LocalidadeDoNumero(QString::fromLatin1(c.numero));
        if (!c.nome) {
            EXPECT_FALSE(l) << c.numero;
            continue;
        }
        ASSERT_TRUE(l) << c.numero;
        EXPECT_EQ(l->Nome, QString::fromUtf8(c.nome));
        if (l->DDD != 11)
            EXPECT_EQ(Tarifador->ListaDegrais.DegrauDaLocalidade(*l), c.degrau) << c.numero;
    }
    EXPECT_EQ(Tarifador->ListaPaises.PaisDoNumero(QStringLiteral("0351")), "Portugal");
}

// A register copied into the data folder while the program runs (as the
// start-up message tells) is read when the own number is looked up, so that
// the settings can be confirmed without a restart.
TEST_F(RegistroTest, CadastroCopiadoComOProgramaRodandoValeSemReiniciar)
{
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    // The start without a register: said at start-up, the engine left empty.
    EXPECT_THROW(CarregaTarifador(pasta), VekError);
    ASSERT_TRUE(Tarifador);
    TConfiguracaoTarifacao c;
    c.ATIVADA = true;
    c.OPERADORA = 1;
    c.DDD = QStringLiteral("11");
    c.NUMERO = QStringLiteral("33334444");
    AtualizaLocal(c);
    EXPECT_TRUE(c.CIDADE.isEmpty());
    EXPECT_FALSE(Tarifador->RecarregaRegistroSeMudou());

    const QDir exemplo(QStringLiteral(VEK_TEST_DATA "/../../tools/pbxsim/cadastro-exemplo"));
    for (const QString& nome : {"cnlpref.dat", "cnlloc.dat", "cnlddi.dat"})
        ASSERT_TRUE(QFile::copy(exemplo.filePath(nome), pasta + QLatin1Char('/') + nome)) << nome.toStdString();
    AtualizaLocal(c);
    EXPECT_EQ(c.CIDADE, "Vila Norlit");
    EXPECT_TRUE(RecusaAtivacao(c, pasta).isEmpty());
    EXPECT_EQ(Tarifador->ListaPaises.PaisDoNumero(QStringLiteral("0351")), "Portugal");
    // Read once: the next look-up does not read the files again.
    EXPECT_FALSE(Tarifador->RecarregaRegistroSeMudou());
}

// Prefix and locality look-ups read a direct index once the order is checked,
// and bisect when the keys span too wide a range or an entry came in after the
// check: every way answers the same.
TEST(RegistroBusca, PrefixosELocalidadesAchadosDeTodoJeito)
{
    for (const int ultimo : {199999, 9999999}) {   // within the index's reach, and beyond it
        TListaPrefixos prefixos;
        for (const int p : {11333, 11334, 21222, 113350, ultimo})
            prefixos.Adiciona({p, p % 1000});
        prefixos.Adiciona({ultimo, 7});   // repeated: the first stays
        prefixos.VerificaOrdem();
        TListaLocalidades localidades;
        for (const int c : {11000, 11001, 21001, ultimo}) {
            TLocalidade l;
            l.Codigo = c;
            localidades.Adiciona(l);
        }
        localidades.VerificaOrdem();

        EXPECT_EQ(prefixos.LocalidadeDoPrefixo(11333), 333) << ultimo;
        EXPECT_EQ(prefixos.LocalidadeDoPrefixo(113350), 350) << ultimo;
        EXPECT_EQ(prefixos.LocalidadeDoPrefixo(ultimo), ultimo % 1000) << ultimo;
        for (const int ausente : {0, 11332, 11335, 113351, ultimo - 1, ultimo + 1, -5})
            EXPECT_EQ(prefixos.LocalidadeDoPrefixo(ausente), -1) << ausente << " " << ultimo;
        for (const int c : {11000, 11001, 21001, ultimo}) {
            const auto l = localidades.LocalizaLocalidade(c);
            ASSERT_TRUE(l) << c;
            EXPECT_EQ(l->Codigo, c);
        }
        for (const int ausente : {0, 10999, 11002, 21000, ultimo + 1, -5})
            EXPECT_FALSE(localidades.LocalizaLocalidade(ausente)) << ausente << " " << ultimo;

        // Entries added after the check: found by bisection.
        prefixos.Adiciona({ultimo + 5, 42});
        EXPECT_EQ(prefixos.LocalidadeDoPrefixo(ultimo + 5), 42);
        EXPECT_EQ(prefixos.LocalidadeDoPrefixo(21222), 222);
        TLocalidade nova;
        nova.Codigo = ultimo + 9;
        localidades.Adiciona(nova);
        ASSERT_TRUE(localidades.LocalizaLocalidade(ultimo + 9));
        EXPECT_TRUE(localidades.LocalizaLocalidade(21001));
    }
}

// A locality a call holds stays as it was while the list grows, is put in
// order or is emptied and loaded again.
TEST(RegistroBusca, LocalidadeGuardadaNaoMudaComALista)
{
    TListaLocalidades localidades;
    for (const int c : {11000, 11000, 21001}) {
        TLocalidade l;
        l.Codigo = c;
        l.Nome = QStringLiteral("Local %1").arg(c);
        l.Estado = QStringLiteral("SP");
        localidades.Adiciona(l);
    }
    const auto guardada = localidades.LocalizaLocalidade(21001);   // bisection: not yet in order
    ASSERT_TRUE(guardada);
    localidades.VerificaOrdem();   // dropping the repeated 11000 would move it
    for (int c = 30000; c < 31000; ++c) {   // growing the list moves its entries
        TLocalidade l;
        l.Codigo = c;
        localidades.Adiciona(l);
    }
    localidades.VerificaOrdem();
    const auto nova = localidades.LocalizaLocalidade(21001);
    localidades.Limpa();
    EXPECT_EQ(guardada->Codigo, 21001);
    EXPECT_EQ(guardada->Destino, QStringLiteral("Local 21001 - SP"));
    ASSERT_TRUE(nova);
    EXPECT_EQ(nova->Destino, QStringLiteral("Local 21001 - SP"));
    EXPECT_FALSE(localidades.LocalizaLocalidade(21001));
}
