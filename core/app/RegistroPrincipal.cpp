/*
 * Keeps the main window's registry of menus, menu items and option pages in three lists, each
 * entry known by its path, object name or tab title. Registration checks the fields an entry
 * needs, throws VekError when one is missing, and overwrites an earlier entry with the same key
 * where it stands. Queries filter a list and stable-sort it by Ordem. A single static instance is
 * reached through RegistroPrincipal(); RegistroPrincipalScope swaps it for an empty one and puts
 * it back when destroyed.
 */
#include "core/app/RegistroPrincipal.h"
#include "platform/VekError.h"

#include <QStringList>
#include <algorithm>
#include <utility>

namespace {

// The parent is everything before the last '|': "&Ferramentas|CFTV" gives "&Ferramentas", and a
// top-level path gives an empty string, which is what Menus("") matches for the menu bar's menus.
QString pai(const QString& caminho)
{
    const qsizetype i = caminho.lastIndexOf(QLatin1Char('|'));
    return i < 0 ? QString() : caminho.left(i);
}

// An area registered again replaces what it registered before.
template <typename T, typename Igual>
void substitui(QList<T>& lista, T novo, Igual igual)
{
    // Overwriting in place keeps the list position of the first registration, and that position
    // settles ties in Ordem after the stable sort.
    for (T& antigo : lista)
        if (igual(antigo, novo)) {
            antigo = std::move(novo);
            return;
        }
    lista.append(std::move(novo));
}

template <typename T>
QList<T> ordenados(QList<T> lista)
{
    // stable_sort leaves entries with equal Ordem in registration order.
    std::stable_sort(lista.begin(), lista.end(), [](const T& a, const T& b) { return a.Ordem < b.Ordem; });
    return lista;
}

} // namespace

void TRegistroPrincipal::Menu(TMenuPrincipal m)
{
    // Any empty segment is refused: "A||B", "|A" and "A|" each split into a list that holds an
    // empty string.
    if (m.Caminho.isEmpty() || m.Caminho.split(QLatin1Char('|')).contains(QString()))
        throw VekError(QStringLiteral("Menu sem título: '%1'.").arg(m.Caminho));
    substitui(menus_, std::move(m), [](const TMenuPrincipal& a, const TMenuPrincipal& b) { return a.Caminho == b.Caminho; });
}

void TRegistroPrincipal::Item(TItemMenu i)
{
    if (i.Nome.isEmpty() || i.Texto.isEmpty() || i.Menu.isEmpty() || !i.Acao)
        throw VekError(QStringLiteral("Item de menu incompleto: '%1'.").arg(i.Nome));
    substitui(itens_, std::move(i), [](const TItemMenu& a, const TItemMenu& b) { return a.Nome == b.Nome; });
}

void TRegistroPrincipal::Item(const QString& menu, int ordem, const QString& nome, const QString& texto,
                              std::function<void()> acao, std::optional<TDireitoComando> direito)
{
    TItemMenu i;
    i.Menu = menu;
    i.Ordem = ordem;
    i.Nome = nome;
    i.Texto = texto;
    i.Acao = std::move(acao);
    i.Direito = direito;
    Item(std::move(i));
}

void TRegistroPrincipal::Pagina(TPaginaOpcoes p)
{
    if (p.Titulo.isEmpty() || !p.Cria)
        throw VekError(QStringLiteral("Página de opções incompleta: '%1'.").arg(p.Titulo));
    substitui(paginas_, std::move(p), [](const TPaginaOpcoes& a, const TPaginaOpcoes& b) { return a.Titulo == b.Titulo; });
}

QList<TMenuPrincipal> TRegistroPrincipal::Menus(const QString& p) const
{
    QList<TMenuPrincipal> filhos;
    for (const TMenuPrincipal& m : menus_)
        if (pai(m.Caminho) == p)
            filhos.append(m);
    return ordenados(std::move(filhos));
}

QList<TItemMenu> TRegistroPrincipal::Itens(const QString& menu) const
{
    QList<TItemMenu> doMenu;
    for (const TItemMenu& i : itens_)
        if (i.Menu == menu)
            doMenu.append(i);
    return ordenados(std::move(doMenu));
}

QList<TPaginaOpcoes> TRegistroPrincipal::Paginas() const
{
    return ordenados(paginas_);
}

// The pointer points into itens_, so a later Item call, which may append or overwrite, can move
// the entry or change what it points to.
const TItemMenu* TRegistroPrincipal::Localiza(const QString& nome) const
{
    for (const TItemMenu& i : itens_)
        if (i.Nome == nome)
            return &i;
    return nullptr;
}

// Each missing path is listed once, in the order the items first name it.
QStringList TRegistroPrincipal::MenusNaoDeclarados() const
{
    QStringList faltam;
    for (const TItemMenu& i : itens_)
        if (!faltam.contains(i.Menu)
            && std::none_of(menus_.cbegin(), menus_.cend(), [&](const TMenuPrincipal& m) { return m.Caminho == i.Menu; }))
            faltam.append(i.Menu);
    return faltam;
}

TRegistroPrincipal& RegistroPrincipal()
{
    static TRegistroPrincipal registro;
    return registro;
}

// std::exchange moves the live registry into anterior_ and leaves an empty one in the static; the
// destructor moves it back and drops whatever was registered during the scope.
RegistroPrincipalScope::RegistroPrincipalScope() : anterior_(std::exchange(RegistroPrincipal(), TRegistroPrincipal{})) {}

RegistroPrincipalScope::~RegistroPrincipalScope()
{
    RegistroPrincipal() = std::move(anterior_);
}
