// The phone book, the events and the call log as a receptionist meets them:
// the IoT feed polled from the start, a caller's number refused while the
// contact editor is busy, and calling back a missed call from Chamadas.
#include "Jornada.h"

#include "core/app/Servicos.h"
#include "core/app/ui/FrmVEK.h"
#include "records/contacts/ui/FrmAgendaDB.h"
#include "records/contacts/ui/FrmContatosDB.h"
#include "terminal/live/Qor.h"
#include "terminal/ui/FrmChamadasDB.h"
#include "terminal/ui/FrmTerminal.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>

namespace {

using Cadastros = Jornada;

// With the IoT switch on, the time-clock feed is asked for from the start,
// without opening the communication settings, and again at each interval.
TEST_F(Cadastros, FeedIoTConsultadoDesdeOInicio)
{
    QTcpServer feed;
    ASSERT_TRUE(feed.listen(QHostAddress::LocalHost));
    QStringList pedidos;
    QObject::connect(&feed, &QTcpServer::newConnection, &feed, [&] {
        while (QTcpSocket* s = feed.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, &pedidos] {
                const QByteArray pedido = s->readAll();
                pedidos << QString::fromLatin1(pedido.split(' ').value(1));
                s->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                s->disconnectFromHost();
            });
        }
    });
    Ajusta(QStringLiteral("IoT\\Ativo"), QStringLiteral("dword:1"));
    Ajusta(QStringLiteral("IoT\\MonitorarPonto"), QStringLiteral("dword:1"));
    Ajusta(QStringLiteral("IoT\\CanalPonto"), QStringLiteral("4242"));
    Ajusta(QStringLiteral("IoT\\IntervaloTempo"), QStringLiteral("dword:1000"));
    Ajusta(QStringLiteral("Parametros\\IoTServidor"), QStringLiteral("http://127.0.0.1:%1").arg(feed.serverPort()));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ESPERA_QUE(pedidos.size() >= 2, 15000);
    EXPECT_TRUE(pedidos.first().startsWith(QStringLiteral("/channels/4242/feed.csv?results=30")))
        << pedidos.first().toStdString();
}

// "Cadastrar" on a call while the contact editor holds a new contact or
// unsaved changes: an error, and the editor keeps what it holds. Once the
// contact is saved, the caller's number opens as a new contact.
TEST_F(Cadastros, NumeroDaLigacaoNaoSobrepoeContatoEmEdicao)
{
    Ajusta(QStringLiteral("Codigo"), QStringLiteral("dword:7"));
    Ajusta(QStringLiteral("Ramal"), QStringLiteral("dword:3"));
    Ajusta(QStringLiteral("MostrarNaExterna"), QStringLiteral("dword:6"));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ASSERT_NO_FATAL_FAILURE(RecebeProgramacoes());
    // The station's own extension rings with the caller on trunk 1.
    Simulador(QStringLiteral("bina 1 2122212345"));
    Simulador(QStringLiteral("ramal 3 9 0 1 255 7"));
    ESPERA_QUE(Servicos().Terminal.PegaNumeroExterno() == QStringLiteral("2122212345"), 10000);
    const QString recusa = QStringLiteral("O número dessa ligação não pode ser cadastrado no momento. \r\n"
                                          "O número dessa ligação estará disponível na lista de chamadas.");
    Caixas.Espera(recusa);
    Caixas.Espera(QStringLiteral("Para a identificação de um contato"));

    Servicos().Registros.MostraContato(-2, false);   // the phone book is empty: a new contact
    TfrmContatosDB* editor = EsperaJanela<TfrmContatosDB>();
    ASSERT_NE(editor, nullptr);
    QLineEdit* nome = editor->edits.value(QStringLiteral("NOME"));
    const struct {
        const char* caso;
        const char* digitado;
    } ocupado[] = {{"novo contato ainda vazio", ""}, {"novo contato com nome digitado", "Padaria Estrela"}};
    for (const auto& k : ocupado) {
        SCOPED_TRACE(k.caso);
        QTest::keyClicks(nome, QString::fromUtf8(k.digitado));
        const int antes = Caixas.Vistas(recusa);
        Servicos().Terminal.CadastraNumeroTerminal();
        EXPECT_EQ(Caixas.Vistas(recusa), antes + 1);
        EXPECT_EQ(nome->text(), QStringLiteral("Padaria Estrela").left(int(qstrlen(k.digitado))));
        EXPECT_TRUE(editor->edits.value(QStringLiteral("TEL_PRINCIPAL"))->text().isEmpty());
    }
    QTest::keyClicks(editor->edits.value(QStringLiteral("TEL_PRINCIPAL")), QStringLiteral("33334444"));
    editor->btSalvar->click();
    ESPERA_QUE(!editor->Alterado() && editor->Ficha().CodigoOriginal >= 0, 5000);

    const int recusas = Caixas.Vistas(recusa);
    Servicos().Terminal.CadastraNumeroTerminal();
    EXPECT_EQ(Caixas.Vistas(recusa), recusas);
    EXPECT_LT(editor->Ficha().CodigoOriginal, 0);
    EXPECT_TRUE(nome->text().isEmpty());
    EXPECT_EQ(editor->edits.value(QStringLiteral("DDD_PRINCIPAL"))->text(), QStringLiteral("21"));
    EXPECT_EQ(editor->edits.value(QStringLiteral("TEL_PRINCIPAL"))->text(), QStringLiteral("22212345"));
    Simulador(QStringLiteral("ramal 3 0 255 - 255 7"));
    Caixas.Espera(QStringLiteral("Existem Alterações não Salvas"), MsgButton::No);
    editor->close();
}

int linhaDoNumero(const QAbstractItemModel& m, const QString& trecho)
{
    for (int i = 0; i < m.rowCount(); ++i)
        for (int j = 0; j < m.columnCount(); ++j)
            if (m.index(i, j).data().toString().contains(trecho))
                return i;
    return -1;
}

// Calling back a missed call: with the terminal open and "Ativar tela
// principal nos eventos" on, lifting the handset leaves Chamadas on top; a
// number the rules do not dial says why; removing it asks with No as the
// default button.
TEST_F(Cadastros, RetornoDeChamadaPelaListaDeChamadas)
{
    Ajusta(QStringLiteral("Codigo"), QStringLiteral("dword:7"));
    Ajusta(QStringLiteral("Ramal"), QStringLiteral("dword:3"));
    Ajusta(QStringLiteral("AtivarVEK"), QStringLiteral("dword:1"));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Simulador(QStringLiteral("toca 3 1 2122212345"));
    ESPERA_QUE(Qor && Qor->EstadoTroncos[1] == 4, 5000);
    Simulador(QStringLiteral("desliga 3 1"));
    ESPERA_QUE(Qor && Qor->Estado == 0, 5000);

    Principal().sbtnTerminal2->click();
    TfrmTerminal* terminal = EsperaJanela<TfrmTerminal>();
    ASSERT_NE(terminal, nullptr);
    Menu(QStringLiteral("menuChamadas"));
    TfrmChamadasDB* chamadas = EsperaJanela<TfrmChamadasDB>();
    ASSERT_NE(chamadas, nullptr);
    chamadas->activateWindow();
    ESPERA_QUE(QApplication::activeWindow() == chamadas, 5000);
    ESPERA_QUE(linhaDoNumero(*chamadas->dbgChamadas->model(), QStringLiteral("2122212345")) >= 0, 10000);
    chamadas->dbgChamadas->selectRow(linhaDoNumero(*chamadas->dbgChamadas->model(), QStringLiteral("2122212345")));

    // Off hook: the screen pop runs, and Chamadas stays where the user is.
    Simulador(QStringLiteral("ramal 3 3 255 - 255 7"));
    ESPERA_QUE(Qor && Qor->Estado == 3, 5000);
    QTest::qWait(300);   // only checks that nothing else comes forward
    EXPECT_EQ(QApplication::activeWindow(), chamadas)
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "nenhuma");

    ESPERA_QUE(chamadas->bbtnDiscar->isEnabled(), 5000);
    // A number of 10 digits without a contact is not dialled, and nothing is said.
    const size_t caixas = Caixas.Mostradas().size();
    chamadas->bbtnDiscar->click();
    EXPECT_EQ(Caixas.Mostradas().size(), caixas);
    EXPECT_TRUE(Qor->NumeroDiscar.isEmpty());

    Caixas.Espera(QStringLiteral("Deseja realmente excluir a chamada selecionada?"), MsgButton::No);
    chamadas->bbtnRemover->click();
    ASSERT_FALSE(Caixas.Mostradas().empty());
    EXPECT_EQ(Caixas.Mostradas().back().padrao, MsgButton::No);
    EXPECT_GE(linhaDoNumero(*chamadas->dbgChamadas->model(), QStringLiteral("2122212345")), 0);
    Simulador(QStringLiteral("ramal 3 0 255 - 255 7"));
    chamadas->close();
}

} // namespace
