#include "platform/ui/WidgetMessages.h"
#include "../core/ui/QuandoModal.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace {

// A damaged setting quoted whole once froze the start-up for minutes while
// its box was laid out: the box shows a readable part of it.
TEST(WidgetMessages, ValueQuotedInABoxIsCutToAReadableLength)
{
    const QString valor(200 * 1024, u'x');
    WidgetMessages mensagens;
    QString mostrado;
    QuandoModal quando([&](QWidget* janela) {
        auto* caixa = qobject_cast<QMessageBox*>(janela);
        if (caixa)
            mostrado = caixa->text();
        if (caixa && !caixa->buttons().isEmpty())
            caixa->buttons().first()->click();
        else
            janela->close();
    });
    mensagens.error(QStringLiteral("Arquivo pabx \"") + valor + QStringLiteral("\" não encontrado."));
    EXPECT_TRUE(quando.feito());
    EXPECT_FALSE(quando.fechadoAForca());
    EXPECT_TRUE(mostrado.startsWith(QStringLiteral("Arquivo pabx \"xxxx")));
    EXPECT_LE(mostrado.size(), 400);
}

} // namespace
