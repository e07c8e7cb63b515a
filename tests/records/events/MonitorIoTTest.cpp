// The IoT feeds against a local HTTPS server: lock entries (fresh, stale,
// replayed, first after a start), CSV punches (quotes, blanks, local midnight,
// users without a user record), the time-clock feed's position.
#include "Espera.h"
#include "ServidorIoT.h"
#include "core/state/Vek.h"
#include "records/events/MonitorIoT.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUrlQuery>

class IoT : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(servidor.servidor.isListening());
        monitor.ArquivoLog = dir.filePath(QStringLiteral("LogIoT.Txt"));
        monitor.Conf.Servidor = servidor.url();
        monitor.Conf.CanalFechadura = QStringLiteral("99");
        monitor.Conf.ChaveFechadura = QStringLiteral("LEITURA");
        monitor.Conf.MonitorarFechadura = true;
        monitor.Ssl.setCaCertificates({servidor.certificado});
        monitor.Agora = [this] { return agora; };
        monitor.AbreFechadura = [this] { ++aberturas; };
        monitor.SalvaPonto = [this](TEvento& e) {
            pontos.push_back(e);
            return !falharPonto;
        };
    }
    void busca()
    {
        QSignalSpy fim(&monitor, &TMonitorIoT::BuscaConcluida);
        monitor.BuscaInformacoes();
        ESPERA_QUE(fim.size() == 1, 15000);
    }
    void ultimaEntrada(int id, const QDateTime& criada)
    {
        servidor.corpos[QStringLiteral("/channels/99/feed/last.json")] =
            QStringLiteral("{\"created_at\":\"%1\",\"entry_id\":%2,\"field1\":\"1\"}")
                .arg(criada.toUTC().toString(Qt::ISODate))
                .arg(id)
                .toUtf8();
    }

    QTemporaryDir dir;
    ServidorIoT servidor;
    TMonitorIoT monitor;
    QDateTime agora = QDateTime(QDate(2024, 5, 10), QTime(12, 0), QTimeZone::utc());
    int aberturas = 0;
    std::vector<TEvento> pontos;
    bool falharPonto = false;
};

TEST_F(IoT, FechaduraSoComEntradaNovaERecente)
{
    ultimaEntrada(41, agora.addSecs(-5));
    busca();   // the first poll only takes the newest id
    EXPECT_EQ(aberturas, 0);
    EXPECT_EQ(monitor.Conf.UltimaFechadura, 41);
    EXPECT_TRUE(servidor.pedidos.last().contains(QStringLiteral("api_key=LEITURA")));
    busca();   // replayed
    EXPECT_EQ(aberturas, 0);
    ultimaEntrada(42, agora.addSecs(-10));
    busca();
    EXPECT_EQ(aberturas, 1);
    ultimaEntrada(43, agora.addSecs(-600));   // stale
    busca();
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(monitor.Conf.UltimaFechadura, 43);
    EXPECT_TRUE(monitor.Log().last().contains(QStringLiteral("recusada")));
    // Off: nothing is asked for.
    monitor.Conf.MonitorarFechadura = false;
    const int pedidos = int(servidor.pedidos.size());
    busca();
    EXPECT_EQ(servidor.pedidos.size(), pedidos);
}

TEST_F(IoT, FalhaDeRedeNaoAbre)
{
    monitor.Conf.FechaduraIniciada = true;
    busca();   // 404
    EXPECT_EQ(aberturas, 0);
    EXPECT_TRUE(monitor.Log().last().startsWith(QStringLiteral("Erro ao processar informações IoT . Erro: ")));
    // A server whose certificate is not trusted is refused.
    TMonitorIoT outro;
    outro.ArquivoLog.clear();
    outro.Conf = monitor.Conf;
    outro.Agora = monitor.Agora;
    outro.AbreFechadura = [this] { ++aberturas; };
    ultimaEntrada(50, agora);
    QSignalSpy fim(&outro, &TMonitorIoT::BuscaConcluida);
    outro.BuscaInformacoes();
    ESPERA_QUE(fim.size() == 1, 15000);
    EXPECT_EQ(aberturas, 0);
    EXPECT_EQ(outro.Conf.UltimaFechadura, 0);
}

TEST(LeCsv, AspasEBrancos)
{
    const auto r = LeCsv(QStringLiteral("a,b,c\r\n\"Silva, Ana\",\" dois  \",\"diz \"\"oi\"\"\"\n1,,3\n"));
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[1], (QStringList{QStringLiteral("Silva, Ana"), QStringLiteral(" dois  "), QStringLiteral("diz \"oi\"")}));
    EXPECT_EQ(r[2], (QStringList{QStringLiteral("1"), QString(), QStringLiteral("3")}));
}

TEST(LePontoIoT, DataLocal)
{
    // 01:30 UTC is still the day before in São Paulo.
    QString falha;
    const auto p = LePontoIoT({QStringLiteral("2024-05-11 01:30:00 UTC"), QStringLiteral("17"), QStringLiteral("ENTRADA"),
                               QStringLiteral("12"), QStringLiteral("22:30:00")},
                              falha);
    ASSERT_TRUE(p) << falha.toStdString();
    EXPECT_EQ(p->Data, QDate(2024, 5, 10));
    EXPECT_EQ(p->Hora, QTime(22, 30));
    EXPECT_TRUE(p->Entrada);
    EXPECT_FALSE(LePontoIoT({QStringLiteral("x"), QStringLiteral("17"), QStringLiteral("SAIDA"), QStringLiteral("12"),
                             QStringLiteral("22:30:00")},
                            falha));
}

TEST_F(IoT, PontosDoCanal)
{
    monitor.Conf.MonitorarFechadura = false;
    const QByteArray csv =
        "created_at,entry_id,field1,field2,field3\n"
        "2024-05-10 11:01:02 UTC,17,ENTRADA,12,08:01:00\n"
        "2024-05-10 11:01:09 UTC,18,\"SAIDA, almoço\",13,08:01:05\n"
        "2024-05-10 11:02:00 UTC,19,ENTRADA,99,08:02:00\n"
        "2024-05-11 02:59:00 UTC,20,SAIDA,12,23:59:00\n";
    monitor.ProcessaPontos(QString::fromUtf8(csv));
    ASSERT_EQ(pontos.size(), 4u);
    EXPECT_EQ(pontos[0].TIPO, 0);
    EXPECT_EQ(pontos[0].USUARIO, 12);
    EXPECT_EQ(pontos[1].TIPO, 1);
    EXPECT_EQ(pontos[1].USUARIO, 13);
    // A user code without a user who punches is kept as it came.
    EXPECT_EQ(pontos[2].USUARIO, 99);
    EXPECT_EQ(pontos[2].TIPO, 0);
    EXPECT_EQ(pontos[3].DATA, QDate(2024, 5, 10));
    EXPECT_EQ(pontos[3].HORA, QTime(23, 59));
    EXPECT_EQ(monitor.UltimoPonto, 20);
    // Already seen.
    monitor.ProcessaPontos(QString::fromUtf8(csv));
    EXPECT_EQ(pontos.size(), 4u);
    // A punch that cannot be stored is taken again next time.
    falharPonto = true;
    monitor.ProcessaPontos(QStringLiteral("h\n2024-05-11 12:00:00 UTC,21,ENTRADA,12,09:00:00\n"));
    EXPECT_EQ(monitor.UltimoPonto, 20);
    falharPonto = false;
    monitor.ProcessaPontos(QStringLiteral("h\n2024-05-11 12:00:00 UTC,21,ENTRADA,12,09:00:00\n"));
    EXPECT_EQ(monitor.UltimoPonto, 21);
    // A file of another channel: each of its lines is read, the feed's position stays.
    QFile arquivo(dir.filePath(QStringLiteral("pontos.csv")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("h\n2024-05-11 12:00:00 UTC,900,ENTRADA,12,10:00:00\n2024-05-11 12:00:00 UTC,3,SAIDA,12,11:00:00\n");
    arquivo.close();
    monitor.ImportaPontos(arquivo.fileName());
    EXPECT_EQ(pontos.size(), 7u);
    EXPECT_EQ(monitor.UltimoPonto, 21);
}

// The time-clock feed's position is the run's own: the first poll of a run,
// "Busca Manual" and a new channel ask for the newest 30 entries and read
// each of them; the polls between ask for 3. A position an older version
// left in the settings is no position.
TEST_F(IoT, PosicaoDoCanalDePonto)
{
    QTemporaryDir config;
    VekScope vek(config.filePath(QStringLiteral("Vek.ini")));
    vek->IoT.MonitorarPonto = true;
    vek->IoT.CanalPonto = QStringLiteral("4242");
    vek->SalvaParametroTexto(QStringLiteral("IoTUltimoPonto"), QStringLiteral("21"));
    vek->SalvaParametroTexto(QStringLiteral("IoTServidor"), servidor.url());
    monitor.Conf.Carrega();
    monitor.Conf.MonitorarFechadura = false;
    const QByteArray cabecalho = "created_at,entry_id,field1,field2,field3\n";
    servidor.corpos[QStringLiteral("/channels/4242/feed.csv")] =
        cabecalho + "2024-05-10 11:00:00 UTC,20,ENTRADA,12,08:00:00\n2024-05-10 20:00:00 UTC,21,SAIDA,12,17:00:00\n";
    servidor.corpos[QStringLiteral("/channels/5151/feed.csv")] = cabecalho + "2024-05-10 11:00:00 UTC,3,ENTRADA,13,08:00:00\n";
    const auto pedido = [&] {
        const QString p = servidor.pedidos.last();
        return p.section(u'?', 0, 0) + u' ' + QUrlQuery(p.section(u'?', 1)).queryItemValue(QStringLiteral("results"));
    };
    const auto espera = [&](const std::function<void()>& Faz, int Buscas) {
        QSignalSpy fim(&monitor, &TMonitorIoT::BuscaConcluida);
        Faz();
        ESPERA_QUE(fim.size() == Buscas, 15000);
    };

    busca();
    EXPECT_EQ(pedido(), QStringLiteral("/channels/4242/feed.csv 30"));
    EXPECT_EQ(pontos.size(), 2u);
    busca();
    EXPECT_EQ(pedido(), QStringLiteral("/channels/4242/feed.csv 3"));
    EXPECT_EQ(pontos.size(), 2u);
    espera([&] { monitor.BuscaManual(); }, 1);
    EXPECT_EQ(pedido(), QStringLiteral("/channels/4242/feed.csv 30"));
    EXPECT_EQ(pontos.size(), 4u) << "both read again; the event log keeps each once";
    // Entry 3 of another channel lies below the last id of the first.
    vek->IoT.CanalPonto = QStringLiteral("5151");
    busca();
    EXPECT_EQ(pedido(), QStringLiteral("/channels/5151/feed.csv 30"));
    ASSERT_EQ(pontos.size(), 5u);
    EXPECT_EQ(pontos.back().USUARIO, 13);
    // Asked for during a poll: the manual one follows it.
    espera(
        [&] {
            monitor.BuscaInformacoes();
            monitor.BuscaManual();
        },
        2);
    EXPECT_EQ(pedido(), QStringLiteral("/channels/5151/feed.csv 30"));
    EXPECT_EQ(pontos.size(), 6u);
}

TEST_F(IoT, LogLimitado)
{
    for (int i = 0; i < 3001; ++i)
        monitor.AdicionaLog(QStringLiteral("linha"));
    EXPECT_EQ(monitor.Log().size(), 3001);
    monitor.AdicionaLog(QStringLiteral("nova"));
    EXPECT_EQ(monitor.Log(), QStringList{QStringLiteral("nova")});
    QFile f(monitor.ArquivoLog);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("nova\r\n"));
}
