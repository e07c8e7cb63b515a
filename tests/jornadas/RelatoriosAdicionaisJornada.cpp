// Report plug-ins kept in the database folder: the one that is a report goes
// into its submenu and runs from it in its own window; a library of another
// program lying there, and one that other users could change, are passed over
// without a word.
#include "Jornada.h"

#include "core/app/ui/FrmVEK.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QDialog>
#include <QMenu>

namespace {

using RelatoriosAdicionais = Jornada;

void copiaBiblioteca(const char* Origem, const QString& Destino, QFileDevice::Permissions Permissoes)
{
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(Origem), Destino)) << Origem;
    QFile::setPermissions(Destino, Permissoes);
}

QAction* acaoDoRelatorio(QMenu* Menu, const QString& Texto)
{
    for (QAction* a : Menu->actions()) {
        if (a->text() == Texto)
            return a;
        if (a->menu())
            if (QAction* b = acaoDoRelatorio(a->menu(), Texto))
                return b;
    }
    return nullptr;
}

TEST_F(RelatoriosAdicionais, DaPastaDoBancoSoORelatorioEntraERodaNaSuaJanela)
{
    using P = QFileDevice::Permission;
    const QFileDevice::Permissions soDono = P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup | P::ExeGroup
                                            | P::ReadOther | P::ExeOther;
    QDir().mkpath(PastaDados());
    const QDir dados(PastaDados());
    // The data folder and those above it inside the journey's own: others
    // may not write there, whatever the machine's umask.
    QDir acima(PastaDados());
    for (int i = 0; i < 4; ++i, acima.cdUp())
        QFile::setPermissions(acima.path(), soDono);
    ASSERT_NO_FATAL_FAILURE(copiaBiblioteca(VEK_PLUGIN_EXEMPLO, dados.filePath(QStringLiteral("calendario_mes.so")), soDono));
    ASSERT_NO_FATAL_FAILURE(copiaBiblioteca(VEK_PLUGIN_SEM_EUM, dados.filePath(QStringLiteral("libconversor.so")), soDono));
    ASSERT_NO_FATAL_FAILURE(copiaBiblioteca(VEK_PLUGIN_CHEIO, dados.filePath(QStringLiteral("aberto.so")), soDono | P::WriteGroup));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    for (const CaixasJornada::Caixa& c : Caixas.Mostradas())
        EXPECT_FALSE(c.texto.contains(QStringLiteral("aberto.so"))) << c.texto.toStdString();

    QAction* calendario = acaoDoRelatorio(Principal().menuRelatorios, QStringLiteral("Calendário do Mês"));
    ASSERT_NE(calendario, nullptr);
    ASSERT_NE(qobject_cast<QMenu*>(calendario->parent()), nullptr);
    EXPECT_EQ(qobject_cast<QMenu*>(calendario->parent())->title(), QStringLiteral("&Agenda"));
    EXPECT_FALSE(Principal().menuRelOutros->menuAction()->isVisible());
    EXPECT_EQ(acaoDoRelatorio(Principal().menuRelatorios, QString(64, 'T')), nullptr) << "the open library is left out";
    NaJanela<QDialog>([&] { calendario->trigger(); },
                      [&](QDialog& j) {
                          EXPECT_EQ(j.windowTitle(), QStringLiteral("Calendário %1").arg(QDate::currentDate().toString("MM/yyyy")));
                          j.reject();
                      });
}

} // namespace
