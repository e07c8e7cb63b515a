// Report plug-ins kept in the database folder: the one that is a report goes
// into its submenu and runs from it; a library of another program lying there
// is passed over without a word; one that other users could change is left
// out and named at the start.
#include "Jornada.h"

#include "core/app/ui/FrmVEK.h"
#include "reports/ui/FrmPreviewRelatorio.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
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

TEST_F(RelatoriosAdicionais, DaPastaDoBancoSoORelatorioEntraEOAbertoEDito)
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
    Caixas.Espera(QStringLiteral("Relatórios adicionais não carregados"));
    ASSERT_NO_FATAL_FAILURE(Inicia());

    std::vector<QString> avisos;
    for (const CaixasJornada::Caixa& c : Caixas.Mostradas())
        if (c.texto.contains(QStringLiteral("Relatórios adicionais")))
            avisos.push_back(c.texto);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("aberto.so: outros usuários podem alterar o arquivo"))) << avisos[0].toStdString();
    EXPECT_FALSE(avisos[0].contains(QStringLiteral("libconversor"))) << avisos[0].toStdString();

    QAction* calendario = acaoDoRelatorio(Principal().menuRelatorios, QStringLiteral("Calendário do Mês"));
    ASSERT_NE(calendario, nullptr);
    ASSERT_NE(qobject_cast<QMenu*>(calendario->parent()), nullptr);
    EXPECT_EQ(qobject_cast<QMenu*>(calendario->parent())->title(), QStringLiteral("&Agenda"));
    EXPECT_FALSE(Principal().menuRelOutros->menuAction()->isVisible());
    NaJanela<TfrmPreviewRelatorio>([&] { calendario->trigger(); },
                                   [&](TfrmPreviewRelatorio& p) {
                                       EXPECT_EQ(p.windowTitle(),
                                                 QStringLiteral("Calendário %1").arg(QDate::currentDate().toString("MM/yyyy")));
                                       p.close();
                                   });
}

} // namespace
