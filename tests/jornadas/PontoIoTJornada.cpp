// The time-clock feed of the IoT service as an administrator meets it: the
// punches made while the program was off are stored at the next start, each
// once, in the event log and the time clock, whoever punched; "Busca Manual"
// recovers the punches a gap in the service hid; a new channel is read from its
// newest entries.
#include "Jornada.h"

#include "ServidorIoT.h"
#include "UsuarioComTurno.h"
#include "core/app/ui/FrmConfCom.h"
#include "core/db/XQuery.h"
#include "core/users/TabelaUsuarios.h"
#include "records/events/ui/FrmEventos.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QMap>
#include <QPushButton>
#include <QTableView>
#include <QTimeZone>
#include <QUrlQuery>

namespace {

using PontoIoT = Jornada;

// The channels of the service: their entries, newest last, handed out as the
// service does ("results" newest ones); none at all while it is down.
struct CanaisPonto {
    struct Entrada {
        QDateTime criada;
        bool entrada;
        int usuario;
        QTime hora;
    };
    QMap<QString, QList<Entrada>> canais;
    bool fora = false;

    void Adiciona(const QString& Canal, const QDate& Dia, bool Entra, int Usuario, const QTime& Hora)
    {
        canais[Canal] << Entrada{QDateTime(Dia, Hora), Entra, Usuario, Hora};
    }
    std::optional<QByteArray> Responde(const QString& Alvo) const
    {
        const QString caminho = Alvo.section(u'?', 0, 0);
        const QString canal = caminho.section(u'/', 2, 2);
        if (fora || !canais.contains(canal) || caminho != QStringLiteral("/channels/%1/feed.csv").arg(canal))
            return std::nullopt;
        const QList<Entrada>& e = canais[canal];
        const int pedidas = QUrlQuery(Alvo.section(u'?', 1)).queryItemValue(QStringLiteral("results")).toInt();
        QByteArray csv = "created_at,entry_id,field1,field2,field3\n";
        for (int i = std::max(0, int(e.size()) - pedidas); i < e.size(); ++i)
            csv += QStringLiteral("%1,%2,%3,%4,%5\n")
                       .arg(e[i].criada.toUTC().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral(" UTC"))
                       .arg(i + 1)
                       .arg(e[i].entrada ? QStringLiteral("ENTRADA") : QStringLiteral("SAIDA"))
                       .arg(e[i].usuario)
                       .arg(e[i].hora.toString(QStringLiteral("hh:mm:ss")))
                       .toUtf8();
        return csv;
    }
};

int eventos()
{
    return NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS"));
}

// Punches stored more than once (the same user, kind and time).
int repetidos()
{
    return NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM (SELECT USUARIO, TIPO, DATA, HORA FROM EVENTOS "
                                           "GROUP BY USUARIO, TIPO, DATA, HORA HAVING COUNT(*) > 1) AS R"));
}

// The four first punch slots of a user's day in the time clock ("-" empty).
QString diaNoPonto(int Usuario, const QDate& Dia)
{
    TXQuery q(QStringLiteral("SELECT ENTRADA1, SAIDA1, ENTRADA2, SAIDA2 FROM PONTOS WHERE COD_USUARIO = :u AND DATA = :d"));
    q.bind(QStringLiteral("u"), Usuario).bind(QStringLiteral("d"), Dia);
    q.open();
    if (q.eof())
        return QStringLiteral("nenhum");
    QStringList r;
    for (int i = 0; i < 4; ++i) {
        const QTime t = q.field(i).asTime();
        r << (t.isValid() && t != QTime(0, 0) ? t.toString(QStringLiteral("hh:mm")) : QStringLiteral("-"));
    }
    return r.join(u' ');
}

TEST_F(PontoIoT, PontosComOProgramaDesligadoBuscaManualENovoCanal)
{
    // Joana punches on a shift; the others have no user record.
    ASSERT_NO_FATAL_FAILURE(PreparaBanco([] {
        AtualizaTabelaUsuarios(QStringLiteral("9.9.9"));
        CriaUsuarioComTurno(12, QStringLiteral("Joana Ponto"), 2, 2);
    }));
    // Tomorrow 07:00, far from midnight and before the hourly check could
    // write the day as an absence.
    const QDateTime agora = QDateTime::currentDateTime();
    AvancaRelogio(int(agora.secsTo(QDateTime(agora.date().addDays(1), QTime(7, 0)))));
    const QDate dia = agora.date().addDays(1);

    ServidorIoT servico;
    ASSERT_TRUE(servico.servidor.isListening());
    const QSslConfiguration tlsAnterior = QSslConfiguration::defaultConfiguration();
    servico.Confia();
    CanaisPonto feed;
    servico.Responde = [&feed](const QString& Alvo) { return feed.Responde(Alvo); };
    const auto pedidos = [&] { return int(servico.pedidos.size()); };
    const auto ultimoPedido = [&] { return servico.pedidos.isEmpty() ? QString() : servico.pedidos.last(); };
    // Some polls after this one, answered or not.
    const auto maisBuscas = [&](int n) {
        const int antes = pedidos();
        ESPERA_QUE(pedidos() >= antes + n, 15000);
    };

    Ajusta(QStringLiteral("IoT\\Ativo"), QStringLiteral("dword:1"));
    Ajusta(QStringLiteral("IoT\\MonitorarPonto"), QStringLiteral("dword:1"));
    Ajusta(QStringLiteral("IoT\\CanalPonto"), QStringLiteral("4242"));
    Ajusta(QStringLiteral("IoT\\IntervaloTempo"), QStringLiteral("dword:1000"));
    Ajusta(QStringLiteral("Parametros\\IoTServidor"), servico.url());
    feed.Adiciona(QStringLiteral("4242"), dia, true, 13, QTime(6, 0));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ESPERA_IGUAL(eventos(), 1, 15000);
    EXPECT_EQ(ultimoPedido(), QStringLiteral("/channels/4242/feed.csv?results=30"));
    maisBuscas(1);
    EXPECT_EQ(ultimoPedido(), QStringLiteral("/channels/4242/feed.csv?results=3"));

    // Eight punches while the program is off: Joana's day, a night shift's
    // end, and a temporary worker without a user record.
    ASSERT_NO_FATAL_FAILURE(Encerra());
    const struct {
        bool entra;
        int usuario;
        QTime hora;
    } dia1[] = {{false, 13, QTime(6, 30)},  {true, 12, QTime(8, 0)},   {true, 99, QTime(8, 5)},
                {false, 12, QTime(12, 0)},  {true, 12, QTime(13, 0)},  {false, 12, QTime(17, 0)},
                {false, 99, QTime(17, 5)},  {true, 13, QTime(22, 0)}};
    for (const auto& p : dia1)
        feed.Adiciona(QStringLiteral("4242"), dia, p.entra, p.usuario, p.hora);
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ESPERA_IGUAL(eventos(), 9, 15000);
    maisBuscas(2);
    EXPECT_EQ(eventos(), 9);
    EXPECT_EQ(repetidos(), 0);
    EXPECT_EQ(diaNoPonto(12, dia), QStringLiteral("08:00 12:00 13:00 17:00"));
    EXPECT_EQ(diaNoPonto(99, dia), QStringLiteral("08:05 17:05 - -"));

    // Started again with nothing new: nothing twice, the day as it was.
    ASSERT_NO_FATAL_FAILURE(Encerra());
    ASSERT_NO_FATAL_FAILURE(Inicia());
    maisBuscas(3);
    EXPECT_EQ(eventos(), 9);
    EXPECT_EQ(repetidos(), 0);
    EXPECT_EQ(diaNoPonto(12, dia), QStringLiteral("08:00 12:00 13:00 17:00"));

    // The service away for a while: five punches meanwhile, and the polls
    // after it comes back ask for the newest three.
    feed.fora = true;
    maisBuscas(1);
    for (const QTime& h : {QTime(18, 0), QTime(18, 10), QTime(18, 20), QTime(18, 30), QTime(18, 40)})
        feed.Adiciona(QStringLiteral("4242"), dia, h.minute() % 20 == 0, 14, h);
    feed.fora = false;
    ESPERA_IGUAL(eventos(), 12, 15000);
    maisBuscas(2);
    EXPECT_EQ(eventos(), 12);
    // Configuração › Comunicação › IoT › "Busca Manual" reads them all again.
    NaJanela<TfrmConfCom>([&] { Menu(QStringLiteral("menuComunicacao")); },
                          [&](TfrmConfCom& j) {
                              j.btnPontoIoT->click();
                              ESPERA_IGUAL(eventos(), 14, 15000);
                              j.bbtnFechar->click();
                          });
    EXPECT_TRUE(servico.pedidos.contains(QStringLiteral("/channels/4242/feed.csv?results=30")));
    EXPECT_EQ(repetidos(), 0);

    // Another channel, whose entry ids start again from 1.
    feed.Adiciona(QStringLiteral("5151"), dia, true, 15, QTime(21, 0));
    feed.Adiciona(QStringLiteral("5151"), dia, false, 15, QTime(23, 0));
    const int antes = pedidos();
    NaJanela<TfrmConfCom>([&] { Menu(QStringLiteral("menuComunicacao")); },
                          [&](TfrmConfCom& j) {
                              j.eCanalPonto->setText(QStringLiteral("5151"));
                              j.bbtnOK->click();
                          });
    ESPERA_IGUAL(eventos(), 16, 15000);
    EXPECT_TRUE(servico.pedidos.mid(antes).contains(QStringLiteral("/channels/5151/feed.csv?results=30")));
    EXPECT_EQ(repetidos(), 0);
    EXPECT_EQ(diaNoPonto(15, dia), QStringLiteral("21:00 23:00 - -"));

    // The events window lists every punch of the day.
    NaJanela<TfrmEventos>([&] { Menu(QStringLiteral("menuEventos")); },
                          [&](TfrmEventos& j) {
                              const QAbstractItemModel* m = j.dbgEventos->model();
                              ESPERA_IGUAL(m->rowCount(), 16, 5000);
                              int entradas = 0;
                              for (int r = 0; r < m->rowCount(); ++r)
                                  entradas += m->index(r, 0).data().toString() == QStringLiteral("Ponto(Entrada)");
                              EXPECT_EQ(entradas, 9);
                              j.close();
                          });
    ASSERT_NO_FATAL_FAILURE(Encerra());
    QSslConfiguration::setDefaultConfiguration(tlsAnterior);
}

} // namespace
