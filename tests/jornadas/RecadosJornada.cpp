// The messages window as a reader uses it: a reminder that falls due while
// the window is open waits until it is closed, and then opens on its own.
#include "Jornada.h"

#include "platform/Clock.h"
#include "records/contacts/Recados.h"
#include "records/contacts/ui/FrmRecados.h"

#include <QLineEdit>

namespace {

using Recados = Jornada;

TDadosRecado ParaTodos(quint8 Tipo, const QString& Assunto, const QDateTime& Quando)
{
    TDadosRecado d;
    d.Recado.TIPO = Tipo;
    d.Recado.ASSUNTO = Assunto;
    d.Recado.TODOS = true;
    d.Recado.DATA = Quando.date();
    d.Recado.HORA = QTime(Quando.time().hour(), Quando.time().minute(), Quando.time().second());
    d.Recado.LEMBRETE = Tipo == 1;
    return d;
}

TEST_F(Recados, LembreteVencidoComAJanelaAbertaEsperaElaFechar)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    // A reminder to everyone opens the window on itself.
    TDadosRecado primeiro = ParaTodos(1, QStringLiteral("Conferir a portaria"), Clock::now().addSecs(2));
    SalvaRecado(primeiro);
    TfrmRecados* janela = EsperaJanela<TfrmRecados>(15000);
    ASSERT_NE(janela, nullptr);
    ESPERA_IGUAL(janela->edAssunto->text(), QStringLiteral("Conferir a portaria"), 5000);

    // Another falls due while it is being read: the clock passes it.
    TDadosRecado segundo = ParaTodos(1, QStringLiteral("Ligar para o fornecedor"), Clock::now().addSecs(60));
    SalvaRecado(segundo);
    AvancaRelogio(61);
    // Several ticks of the check would have come by now: the reminder being
    // read stays on screen.
    const QDateTime depoisDosTiques = QDateTime::currentDateTime().addMSecs(3500);
    EsperaQue([&] { return QDateTime::currentDateTime() >= depoisDosTiques; }, 6000);
    EXPECT_EQ(janela->edAssunto->text(), QStringLiteral("Conferir a portaria"));

    // Closed, the check runs again and opens the reminder it held back.
    janela->close();
    ESPERA_QUE(janela->isVisible() && janela->edAssunto->text() == QStringLiteral("Ligar para o fornecedor"), 10000);
    janela->close();
}

} // namespace
