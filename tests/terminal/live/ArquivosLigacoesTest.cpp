#include "TerminalAoVivoTeste.h"
#include "LimiteDeArquivo.h"
#include "terminal/live/ChamadasPendentes.h"
#include "calls/ListaChamadas.h"
#include "terminal/live/ArquivosLigacoes.h"
#include "terminal/live/Ligacoes.h"
#include "terminal/live/TextosTerminal.h"

#include <QCoreApplication>
#include <QFile>
#include <functional>

namespace {

using ArquivosLigacoes = TerminalAoVivoParam;

// Changes after the first of a turn are written when the turn is over.
QByteArray le(const QString& arquivo)
{
    QCoreApplication::processEvents();
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_P(ArquivosLigacoes, LigacoesEmAndamentoComUmFimDeLinhaSo)
{
    estado(10, 5, 0, 255, 11);
    estado(11, 6, 0, 255, 10);
    const QByteArray texto = le(ArquivoLigacoes());
    const QList<QByteArray> linhas = texto.split('\n');
    ASSERT_EQ(linhas.size(), 3) << texto.toStdString();   // header, one call, the last line end
    EXPECT_FALSE(texto.contains("\r\r\n"));
    EXPECT_TRUE(linhas[0].startsWith("Descri\xE7\xE3o "));
    // Type 9, extension 6, trunk 2 (blank for none), number 19, date 12, start 10.
    EXPECT_EQ(linhas[1].left(9), "Interna  ");
    EXPECT_EQ(linhas[1].mid(10, 6).trimmed(), "211");
    EXPECT_EQ(linhas[1].mid(17, 2), "  ");
    EXPECT_EQ(linhas[1].mid(20, 19).trimmed(), "210");
    EXPECT_EQ(linhas[1].mid(40, 12).trimmed(), "31/03/2024");
    EXPECT_EQ(linhas[1].mid(53, 8), "10:00:00");

    estado(11, 0, 255);
    EXPECT_TRUE(le(ArquivoLigacoes()).isEmpty());
    const QList<QByteArray> log = le(ArquivoLigacoesCompleta()).split('\n');
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[0].contains("Dura\xE7\xE3o"));
}

// A call that ends while the disk is full waits to be stored (SQLite: the
// database is on that disk), and so does its line in the running log; a line
// the file could not take goes with the next (PostgreSQL stores the call at
// once). Either way, once there is room each call has its line once, in order.
TEST_P(ArquivosLigacoes, RegistroGanhaAsLigacoesQueEsperaramODisco)
{
    const auto linhasDoLog = [] {
        QList<QByteArray> l = le(ArquivoLigacoesCompleta()).split('\n');
        l.removeAll(QByteArray());
        return l;
    };
    {
        LimiteDeArquivo cheio(0);
        ASSERT_TRUE(cheio.Ativo());
        estado(10, 5, 0, 255, 11);
        estado(11, 6, 0, 255, 10);
        estado(11, 0, 255);
        le(ArquivoLigacoesCompleta());
        EXPECT_EQ(ChamadasPendentes().Quantidade(), motor() == MotorBanco::SQLite ? 1 : 0);
    }
    EXPECT_TRUE(linhasDoLog().isEmpty());
    ChamadasPendentes().TentaNovamente();
    ASSERT_EQ(ChamadasPendentes().Quantidade(), 0);

    // The next call.
    avanca(60);
    estado(10, 5, 0, 255, 12);
    estado(10, 0, 255);
    const QList<QByteArray> log = linhasDoLog();
    ASSERT_EQ(log.size(), 3);   // the header and the two calls
    EXPECT_TRUE(log[1].startsWith("Interna  "));
    EXPECT_TRUE(log[2].startsWith("N\xE3o Atend "));
}

TEST_P(ArquivosLigacoes, RegistroPassaDe5000LinhasVoltaA4700ComOCabecalho)
{
    QFile f(ArquivoLigacoesCompleta());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CABECALHO\r\n");
    for (int i = 1; i < MaximoLinhasLog + 1; ++i)
        f.write(QStringLiteral("linha %1\r\n").arg(i).toLatin1());
    f.close();
    estado(10, 5, 0, 255, 11);
    estado(10, 0, 255);
    const QList<QByteArray> linhas = le(ArquivoLigacoesCompleta()).split('\n');
    ASSERT_EQ(linhas.size(), LinhasAposCorte + 1);
    EXPECT_EQ(linhas[0], "CABECALHO\r");
    EXPECT_TRUE(linhas[LinhasAposCorte - 1].startsWith("N\xE3o Atend "));
    EXPECT_EQ(linhas[1], QStringLiteral("linha %1\r").arg(MaximoLinhasLog + 3 - LinhasAposCorte).toLatin1());
}

TEST_P(ArquivosLigacoes, TextosDosRamaisETelaDeLigacoes)
{
    Vek->Pabx.Programacoes.Ramais[5].fsNomeUsuario = QStringLiteral("Portaria");
    Vek->Pabx.fbNumMaxGrupos = 8;
    EXPECT_EQ(RamalFlexivelSemAster(5), QStringLiteral("205"));
    EXPECT_EQ(RamalFlexivelSemAster(4096), QStringLiteral("61"));
    EXPECT_EQ(RamalFlexivelSemAster(4103), QStringLiteral("68"));
    EXPECT_EQ(RamalFlexivelSemAster(50), QStringLiteral("250"));
    EXPECT_EQ(RamalFlexivelSemAster(300), QStringLiteral("Inválido"));   // equal to the count
    const struct {
        quint16 indice;
        const char* texto;
    } internos[] = {
        {5, " Portaria"},
        {6, " N: 206"},
        {4096, " N: 61"},   // a group
        {744, " N: "},
    };
    for (const auto& k : internos)
        EXPECT_EQ(MostraNumeroInterno(k.indice), QString::fromUtf8(k.texto)) << k.indice;
    EXPECT_EQ(MostraNumeroExterno(1, false), QStringLiteral(" Linha: 02"));
    EXPECT_EQ(MostraNumeroExterno(9, false), QStringLiteral(" N: "));
    bina(1, QStringLiteral("33445566"));
    EXPECT_EQ(MostraNumeroExterno(1, false), QStringLiteral(" N: 33445566"));

    // The window's rows: a call started before midnight still counts on.
    agora = QDateTime(QDate(2024, 3, 31), QTime(23, 59, 50));
    estado(5, 3, 252, 1);
    const auto linhas = LinhasLigacoes(*ListaChamadas, QDateTime(QDate(2024, 4, 1), QTime(0, 0, 10)));
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].mid(5, 2), QStringList({QStringLiteral("23:59:50"), QStringLiteral("00:00:20")}));
    estado(5, 0, 255);
}

// Each row of "Ligações em Andamento" names the extension and the other party
// as the display does; a trunk still ringing is no call yet, and without a
// call the grid keeps one empty row under its header.
TEST_P(ArquivosLigacoes, TelaDeLigacoesNomeiaAsPartesComoODisplay)
{
    Vek->Pabx.Programacoes.Ramais[5].fsNomeUsuario = QStringLiteral("Portaria");
    bina(1, QStringLiteral("33445566"));
    const QStringList vazia(ColunasLigacoes, QString());
    const auto linha = [](const char* tipo, const char* ramal, const char* tronco, const char* parte) {
        return QList<QStringList>{{QString::fromUtf8(tipo), QString::fromUtf8(ramal), QString::fromUtf8(tronco),
                                   QString::fromUtf8(parte), QString(), QStringLiteral("10:00:00"),
                                   QStringLiteral("00:00:00"), QString()}};
    };
    const struct Caso {
        const char* nome;
        std::function<void()> chamada;
        std::function<void()> fim;
        QList<QStringList> linhas;
    } casos[] = {
        {"interna", [this] { estado(10, 6, 0, 255, 6); }, [this] { estado(10, 0, 255); },
         linha("Interna", " N: 210", "", " N: 206")},
        {"ramal com nome", [this] { estado(10, 6, 0, 255, 5); }, [this] { estado(10, 0, 255); },
         linha("Interna", " N: 210", "", " Portaria")},
        {"tronco com número", [this] { estado(5, 3, 252, 1); }, [this] { estado(5, 0, 255); },
         linha("Recebida", " Portaria", " 02", " N: 33445566")},
        {"tronco sem número", [this] { estado(6, 3, 0, 2); }, [this] { estado(6, 0, 255); },
         linha("Efetuada", " N: 206", " 03", " Linha: 03")},
        {"tronco tocando", [this] { troncos({0, 0, 0, 7}); estado(7, 9, 0, 3); },
         [this] { troncos({0, 0, 0, 0}); estado(7, 0, 255); }, {vazia}},
        {"nenhuma", [] {}, [] {}, {vazia}},
    };
    for (const Caso& c : casos) {
        c.chamada();
        EXPECT_EQ(LinhasLigacoes(*ListaChamadas, agora), c.linhas) << c.nome;
        c.fim();
        EXPECT_EQ(LinhasLigacoes(*ListaChamadas, agora), QList<QStringList>{vazia}) << c.nome;
    }
}

VEK_NOS_DOIS_MOTORES(ArquivosLigacoes);

} // namespace
