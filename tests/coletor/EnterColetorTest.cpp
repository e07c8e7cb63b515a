// Enter in each field of Coletor's windows: the window has no default button,
// so Enter in its text area presses nothing; the port set-up, the serial
// library's own dialog, confirms with Enter as its "OK". The windows are
// checked against the window classes Coletor's sources declare.
#include "EnterNosCampos.h"
#include "PortSetupDialog.h"
#include "ScriptedColetorDialogs.h"
#include "frmColetor.h"

#include <gtest/gtest.h>

namespace {

TEST(EnterColetor, SoOBotaoPadraoDeCadaJanela)
{
    QSet<QString> varridas;

    ScriptedColetorDialogs dialogs;
    TfrmColetor coletor(dialogs);
    coletor.show();
    const QList<QWidget*> campos = EnterNosCampos::Campos(&coletor);
    ASSERT_FALSE(campos.isEmpty());
    for (QWidget* campo : campos) {
        SCOPED_TRACE(EnterNosCampos::Nome(campo).toStdString());
        const EnterNosCampos::Resultado r = EnterNosCampos::Enter(&coletor, campo);
        EXPECT_TRUE(r.botoes.isEmpty()) << r.botoes.join(QStringLiteral(", ")).toStdString();
        EXPECT_FALSE(r.fechou);
        EXPECT_TRUE(r.janelas.isEmpty()) << r.janelas.join(QStringLiteral(", ")).toStdString();
    }
    EXPECT_EQ(dialogs.portAsked + dialogs.saveAsked, 0);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    varridas.insert(QString::fromLatin1(coletor.metaObject()->className()));

    // Each field of the set-up, the dialog shown anew for each.
    PortSetupDialog modelo{PortSettings{}};
    const int quantos = int(EnterNosCampos::Campos(&modelo).size());
    ASSERT_GT(quantos, 0);
    for (int i = 0; i < quantos; ++i) {
        PortSetupDialog setup{PortSettings{}};
        setup.show();
        QWidget* campo = EnterNosCampos::Campos(&setup).at(i);
        SCOPED_TRACE(EnterNosCampos::Nome(campo).toStdString());
        const EnterNosCampos::Resultado r = EnterNosCampos::Enter(&setup, campo);
        EXPECT_EQ(r.botoes, QStringList{QStringLiteral("OK")});
        EXPECT_TRUE(r.fechou);
        EXPECT_EQ(setup.result(), QDialog::Accepted);
        varridas.insert(QString::fromLatin1(setup.metaObject()->className()));
    }

    EXPECT_EQ(EnterNosCampos::ClassesDeJanelas(QStringLiteral(VEK_SOURCE_DIR), {}, {QStringLiteral("coletor")}), varridas);
}

} // namespace
