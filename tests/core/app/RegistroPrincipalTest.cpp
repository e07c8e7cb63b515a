/*
 * Tests the main-window registry reached through RegistroPrincipal(). A menu item, menu or page
 * that lacks a required part makes the call throw VekError and leaves nothing stored. Lists come
 * back sorted by their order value, and a second registration under the same name replaces the
 * first. Items filed under a menu path that no Menu call declared are reported by
 * MenusNaoDeclarados. Each test holds a RegistroPrincipalScope for its whole body before it
 * touches the registry.
 */
#include "core/app/RegistroPrincipal.h"
#include "platform/VekError.h"

#include <gtest/gtest.h>

namespace {

// A complete item in the Ferramentas menu, with its text equal to its name and an empty action;
// the first test blanks one field at a time, so each throw comes from that field alone.
TItemMenu item(const QString& nome, int ordem = 0)
{
    TItemMenu i;
    i.Menu = MenuPrincipal::Ferramentas;
    i.Ordem = ordem;
    i.Nome = nome;
    i.Texto = nome;
    i.Acao = [] {};
    return i;
}

} // namespace

// What would show as an empty or dead entry is refused where it is
// registered, not found later as a blank line in a menu.
TEST(RegistroPrincipal, RecusaMenuItemEPaginaIncompletos)
{
    RegistroPrincipalScope escopo;
    TRegistroPrincipal& r = RegistroPrincipal();
    TItemMenu semAcao = item(QStringLiteral("a"));
    semAcao.Acao = nullptr;
    TItemMenu semTexto = item(QStringLiteral("b"));
    semTexto.Texto.clear();
    TItemMenu semMenu = item(QStringLiteral("c"));
    semMenu.Menu.clear();
    // The fourth item is complete except for its empty name.
    for (const TItemMenu& i : {semAcao, semTexto, semMenu, item(QString())})
        EXPECT_THROW(r.Item(i), VekError) << i.Nome.toStdString();
    // An empty path, a trailing bar, a leading bar and an empty segment between two bars are each
    // refused.
    for (const QString& caminho : {QString(), QStringLiteral("&Ferramentas|"), QStringLiteral("|CFTV"),
                                   QStringLiteral("&Ferramentas||CFTV")})
        EXPECT_THROW(r.Menu({caminho, 0, {}}), VekError) << caminho.toStdString();
    // A page whose widget factory is null, then one with a factory but an empty title.
    EXPECT_THROW(r.Pagina({QStringLiteral("Vídeo"), 0, nullptr, {}, {}, {}, {}}), VekError);
    EXPECT_THROW(r.Pagina({QString(), 0, [] { return static_cast<QWidget*>(nullptr); }, {}, {}, {}, {}}), VekError);
    EXPECT_TRUE(r.Itens(MenuPrincipal::Ferramentas).isEmpty());
    EXPECT_TRUE(r.Menus({}).isEmpty());
    EXPECT_TRUE(r.Paginas().isEmpty());
}

// Lists come in their registered order whatever the order of the calls; an
// area registered again (a second start in one process) replaces its
// entries instead of doubling them.
TEST(RegistroPrincipal, OrdemDoRegistroESubstituicao)
{
    RegistroPrincipalScope escopo;
    TRegistroPrincipal& r = RegistroPrincipal();
    r.Item(item(QStringLiteral("terceiro"), 30));
    r.Item(item(QStringLiteral("primeiro"), 10));
    r.Item(item(QStringLiteral("segundo"), 20));
    // Same name and order as an earlier call but another text: the list below holds one primeiro
    // with the later text, so it replaced the first entry.
    TItemMenu outro = item(QStringLiteral("primeiro"), 10);
    outro.Texto = QStringLiteral("de novo");
    r.Item(outro);
    QStringList nomes;
    for (const TItemMenu& i : r.Itens(MenuPrincipal::Ferramentas))
        nomes << i.Nome + QLatin1Char(':') + i.Texto;
    EXPECT_EQ(nomes, QStringList({"primeiro:de novo", "segundo:segundo", "terceiro:terceiro"}));
    ASSERT_NE(r.Localiza(QStringLiteral("segundo")), nullptr);
    EXPECT_EQ(r.Localiza(QStringLiteral("nenhum")), nullptr);

    // Menus({}) answers the top-level menus and Menus(Ferramentas) its children, here the CFTV
    // path built by Sub. The bar keeps the second, named Ferramentas entry, and Ajuda, though
    // registered first, follows it because 80 sorts after 50.
    const QString cftv = MenuPrincipal::Sub(MenuPrincipal::Ferramentas, QStringLiteral("CFTV"));
    r.Menu({MenuPrincipal::Ajuda, 80, {}});
    r.Menu({MenuPrincipal::Ferramentas, 50, {}});
    r.Menu({cftv, 120, QStringLiteral("menuCFTV")});
    r.Menu({MenuPrincipal::Ferramentas, 50, QStringLiteral("menuFerramentas")});
    const QList<TMenuPrincipal> barra = r.Menus({});
    ASSERT_EQ(barra.size(), 2);
    EXPECT_EQ(barra.at(0).Nome, QStringLiteral("menuFerramentas"));
    EXPECT_EQ(barra.at(1).Caminho, MenuPrincipal::Ajuda);
    ASSERT_EQ(r.Menus(MenuPrincipal::Ferramentas).size(), 1);
    EXPECT_EQ(r.Menus(MenuPrincipal::Ferramentas).first().Caminho, cftv);

    // This overload files an item under a path given as text; Ferramentas was declared above but
    // &Extra|Sub never was, so only that path is reported.
    r.Item(QStringLiteral("&Extra|Sub"), 0, QStringLiteral("solto"), QStringLiteral("Solto"), [] {});
    EXPECT_EQ(r.MenusNaoDeclarados(), QStringList({"&Extra|Sub"}));
}
