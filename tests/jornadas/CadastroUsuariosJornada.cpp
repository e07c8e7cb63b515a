// The users window of the assembled program, as a person creates a user.
#include "Jornada.h"

#include "core/users/ui/FrmUsuarios.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using CadastroUsuarios = Jornada;

// "Novo" opens an empty user ready to be typed: what is typed next is the
// new user's name, and the fields of the type shown are there.
TEST_F(CadastroUsuarios, NovoAbreUmUsuarioProntoParaDigitar)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    NaJanela<TfrmUsuarios>([&] { Menu(QStringLiteral("menuCadastroUsuarios")); },
                           [&](TfrmUsuarios& j) {
                               QTest::mouseClick(j.bbtnNovo, Qt::LeftButton);
                               EXPECT_TRUE(j.pnDados->isVisible());
                               EXPECT_NE(j.lcbTipo->currentText(), QStringLiteral("Nenhum"));
                               ASSERT_NE(j.focusWidget(), nullptr);
                               QTest::keyClicks(j.focusWidget(), QStringLiteral("Recepcao"));
                               EXPECT_EQ(j.eNome->text(), QStringLiteral("Recepcao"));
                               EXPECT_TRUE(j.eLogin->isEnabled());
                               EXPECT_TRUE(j.bbtnSalvar->isEnabled());
                               QTest::mouseClick(j.bbtnCancelar, Qt::LeftButton);
                               QTest::mouseClick(j.bbtnSair, Qt::LeftButton);
                           });
}

} // namespace
