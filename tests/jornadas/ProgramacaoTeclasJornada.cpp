// The programming editor from the keyboard: Ctrl+Right and Ctrl+Left step
// through the extensions from the fields a person types in (a text field, a
// check box, a list), and what was typed before stepping stays with its
// extension.
#include "Jornada.h"

#include "programming/ui/FrmProgramacoes.h"
#include "programming/ui/PaginaRamais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

using ProgramacaoTeclas = Jornada;

TEST_F(ProgramacaoTeclas, CtrlSetasPassamDeRamalEmQualquerCampoDaPagina)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ASSERT_NO_FATAL_FAILURE(RecebeProgramacoes());
    Caixas.Espera(QStringLiteral("Existem programações não enviadas"), MsgButton::No);
    NaJanela<TfrmProgramacoes>([&] { Menu(QStringLiteral("menuProgramacoes")); }, [&](TfrmProgramacoes& j) {
        QApplication::setActiveWindow(&j);
        TPaginaRamais* r = j.pgRamais;
        j.pgcProgramacoes->setCurrentIndex(TfrmProgramacoes::Ramais);
        const QString primeiro = r->eRamalAtual->text();
        for (QWidget* campo : std::initializer_list<QWidget*>{r->leNavRamal, r->eDescricaoRamal,
                                                             r->ckbRamalRotaExecutiva, r->cmbCategoriaRamal}) {
            SCOPED_TRACE(campo->objectName().toStdString());
            campo->setFocus(Qt::TabFocusReason);
            QTest::keyClick(campo, Qt::Key_Right, Qt::ControlModifier);
            EXPECT_NE(r->eRamalAtual->text(), primeiro);
            EXPECT_EQ(QApplication::focusWidget(), campo);
            QTest::keyClick(campo, Qt::Key_Left, Qt::ControlModifier);
            EXPECT_EQ(r->eRamalAtual->text(), primeiro);
        }

        // A description typed and not left goes with its extension.
        r->eDescricaoRamal->setFocus(Qt::TabFocusReason);
        r->eDescricaoRamal->selectAll();
        QTest::keyClicks(r->eDescricaoRamal, QStringLiteral("Portaria"));
        QTest::keyClick(r->eDescricaoRamal, Qt::Key_Right, Qt::ControlModifier);
        EXPECT_NE(r->eRamalAtual->text(), primeiro);
        EXPECT_NE(r->eDescricaoRamal->text(), QStringLiteral("Portaria"));
        QTest::keyClick(r->eDescricaoRamal, Qt::Key_Left, Qt::ControlModifier);
        EXPECT_EQ(r->eRamalAtual->text(), primeiro);
        EXPECT_EQ(r->eDescricaoRamal->text(), QStringLiteral("Portaria"));
        j.close();
    });
}

} // namespace
