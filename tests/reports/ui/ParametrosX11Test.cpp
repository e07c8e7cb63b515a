// The call-report dialog on an X server of the tests' own (Xvfb), clicked
// through the server (xdotool) and answering with the program's own message
// boxes: a box opened while the mouse is pressed takes the release.
#include "Espera.h"
#include "platform/ui/WidgetMessages.h"
#include "reports/ui/FrmRelChamParametros.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A click in the middle of the widget with the server's own pointer.
void CliqueNoServidor(QWidget* w)
{
    const QPoint p = w->mapToGlobal(w->rect().center());
    QProcess::startDetached(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                                        QString::number(p.x()), QString::number(p.y()),
                                                        QStringLiteral("click"), QStringLiteral("1")});
}

} // namespace

// A click on "&Visualizar" leaves a wrong "Ramal:": its message shows, the
// field is cleared, and that same click makes the report, without it.
TEST(FrmRelChamParametrosX11, CliqueQueDeixaORamalErradoFazORelatorioSemEle)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        << "xdotool (scripts/setup installs it)";
    WidgetMessages caixas;
    setMessageService(&caixas);
    std::vector<TSqlRelChamadas> pedidos;
    TfrmRelChamParametros& d = TfrmRelChamParametros::Instancia();
    d.Contexto = [] {
        TContextoRelChamadas c;
        c.Hoje = QDate(2024, 12, 11);
        c.TodosRamais = true;
        c.RamalFisico = [](const QString&) -> quint16 { return 0xFFFF; };
        return c;
    };
    d.Rotina = [&pedidos](const QString&, const TSqlRelChamadas& c) { pedidos.push_back(c); };
    d.Prepara(QStringLiteral("Chamadas"));
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.eRamal->setFocus();
    QTest::keyClicks(d.eRamal, QStringLiteral("abc"));

    // Each box is read and its OK clicked the way a person does.
    QStringList vistas;
    QTimer olha;
    QObject::connect(&olha, &QTimer::timeout, [&vistas] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa || !caixa->isVisible() || caixa->property("clicada").toBool())
            return;
        caixa->setProperty("clicada", true);
        vistas << caixa->text();
        CliqueNoServidor(caixa->button(QMessageBox::Ok));
    });
    olha.start(50);
    CliqueNoServidor(d.btnVisualizar);
    ESPERA_IGUAL(pedidos.size(), 1u, 15000);
    QTest::qWait(300);
    EXPECT_EQ(vistas, QStringList{QStringLiteral("O valor do campo Ramal não é um número válido.")});
    EXPECT_TRUE(d.eRamal->text().isEmpty());
    EXPECT_FALSE(pedidos[0].Condicao.contains(QLatin1String("NUMERO LIKE"))) << pedidos[0].Condicao.toStdString();
    EXPECT_FALSE(d.btnVisualizar->isDown());
    d.hide();
    setMessageService(nullptr);
}
