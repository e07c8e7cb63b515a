// Event frames damaged on the line that still look whole name extensions no
// model has: neither the live frame nor the stored ticket is stored, and the
// events around them are. Every authoriser a small PBX names is stored and
// listed; a tag with no extension the model numbers reads "/" and the tag.
#include "Jornada.h"

#include "core/db/XQuery.h"
#include "records/events/ui/FrmEventos.h"
#include "tools/pbxsim/modelo/ProgramacaoSimulada.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QTableView>
#include <QTime>

namespace {

using Eventos = Jornada;

QList<int> ramaisGuardados()
{
    QList<int> r;
    TXQuery q(QStringLiteral("SELECT RAMAL FROM EVENTOS ORDER BY CODIGO"));
    for (q.open(); !q.eof(); q.next())
        r << q.field(0).asInteger();
    return r;
}

TEST_F(Eventos, QuadroDeRamalForaDoModeloNaoViraEvento)
{
    const QString agora = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + u' '
                          + QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    Simulador(QStringLiteral("evbilhete ronda 47899 - 05 ") + agora);
    Simulador(QStringLiteral("evbilhete ronda 4 - 05 ") + agora);
    // Event tickets are read with billing on.
    Ajusta(QStringLiteral("Chamadas\\Tarifar"), QStringLiteral("dword:1"));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ESPERA_QUE(Pabx().BilhetesGuardados.empty(), 15000);
    Simulador(QStringLiteral("ev ronda 53472 - 07"));
    Simulador(QStringLiteral("ev codigo 5 47899 1234"));
    Simulador(QStringLiteral("ev ronda 6 - 07"));
    ESPERA_QUE(ramaisGuardados().contains(6), 10000);
    EXPECT_EQ(ramaisGuardados(), (QList<int>{4, 6}));
}

// A PBX of 80 extensions (model 0x11): accesses by a password, a typed code
// and a tag authorised by 255 (the password) are stored, live and from the
// stored tickets, beside those of its last extension and of nobody; the events
// window lists each with who authorised it.
TEST_F(Eventos, AcessosAutorizadosPor255NumPabxDe80Ramais)
{
    Pabx().Identidade.Modelo = 0x11;
    ProgramacaoPabx() = TProgramacaoSimulada(0x11);
    ProgramacaoPabx().DefineTroncos(4);
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    Simulador(QStringLiteral("evbilhete senha 5 255 0 %1 08:00:00").arg(hoje));
    Simulador(QStringLiteral("evbilhete codigo 5 255 34 %1 08:00:20").arg(hoje));
    Simulador(QStringLiteral("evbilhete tag 5 255 5512 %1 08:00:40").arg(hoje));
    Ajusta(QStringLiteral("Chamadas\\Tarifar"), QStringLiteral("dword:1"));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ESPERA_QUE(Pabx().BilhetesGuardados.empty(), 15000);
    ASSERT_NO_FATAL_FAILURE(RecebeProgramacoes());
    for (const char* ev : {"ev senha 5 255", "ev codigo 5 255 34", "ev tag 5 255 5512", "ev senha 5 79",
                           "ev tag 5 - 5512"})
        Simulador(QString::fromLatin1(ev));
    ESPERA_IGUAL(NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS")), 8, 10000);
    EXPECT_EQ(NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM EVENTOS WHERE RAMALA = 255")), 6);

    // Tipo, Local/Ramal, Autorizado por, Número/Código. The live password
    // has no number on this model; the tickets carry the PBX's number for it.
    QStringList listados;
    NaJanela<TfrmEventos>([&] { Menu(QStringLiteral("menuEventos")); },
                          [&](TfrmEventos& j) {
                              const QAbstractItemModel* m = j.dbgEventos->model();
                              ESPERA_IGUAL(m->rowCount(), 8, 5000);
                              for (int r = 0; r < m->rowCount(); ++r) {
                                  QStringList linha;
                                  for (int c = 0; c < 4; ++c)
                                      linha << m->index(r, c).data().toString();
                                  listados << linha.join(u'|');
                              }
                              j.close();
                          });
    listados.sort();
    EXPECT_EQ(listados, (QStringList{
                            QStringLiteral("Acesso c/ Senha|205|279|Correto"),   // live, extension 79
                            QStringLiteral("Acesso c/ Senha|205||Correto"),      // live, 255
                            QStringLiteral("Acesso|205|/5512|"),                 // ticket, tag, 255
                            QStringLiteral("Acesso|205|/5512|"),                 // live, tag, 255
                            QStringLiteral("Acesso|205|/5512|"),                 // live, tag, nobody
                            QStringLiteral("Acesso|205|455|"),                   // ticket, password, 255
                            QStringLiteral("Acesso|205|455|"),                   // ticket, code, 255
                            QStringLiteral("Acesso|205||"),                      // live, code, 255
                        }))
        << listados.join(u'\n').toStdString();
}

} // namespace
