#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

// A menu of the main window: its path of captions from the menu bar, joined
// by '|' ("&Ferramentas|CFTV"), its place among its siblings and its object
// name (empty: none).
struct TMenuPrincipal {
    QString Caminho;
    int Ordem = 0;
    QString Nome;
};

// The right a command needs: checked before its action runs, a refusal
// stops it.
struct TDireitoComando {
    quint8 Direito = 0;
    quint8 Acao = 0;
};

// The menu bar's menus, which the main window declares: the areas put their
// commands and submenus in them.
namespace MenuPrincipal {
inline const QString Arquivo = QStringLiteral("&Arquivo");
inline const QString Pabx = QStringLiteral("&PABX");
inline const QString Acessos = QStringLiteral("Ac&essos/Zet7S");
inline const QString Usuarios = QStringLiteral("&Usuários");
inline const QString Ferramentas = QStringLiteral("&Ferramentas");
inline const QString Configuracao = QStringLiteral("&Configuração");
inline const QString Relatorios = QStringLiteral("&Relatórios");
inline const QString Ajuda = QStringLiteral("Aj&uda");
// The path of a submenu of Menu.
inline QString Sub(const QString& Menu, const QString& Submenu)
{
    return Menu + QLatin1Char('|') + Submenu;
}
} // namespace MenuPrincipal

// One command of the main window's menus.
struct TItemMenu {
    QString Menu;    // the path of the menu it goes in
    int Ordem = 0;   // its place there, among the items and submenus
    QString Nome;    // object name: how the program and tests find it
    QString Texto;
    QString Atalho;  // key sequence in portable text; empty: none
    std::optional<TDireitoComando> Direito;
    // Asked when the menu is built; empty: enabled.
    std::function<bool()> Habilitado;
    std::function<void()> Acao;
    bool SeparadorAntes = false;
};

// One tab of an area in the options window, under the settings right. The
// page is created with the window and loaded each time the window is shown;
// "&OK" validates every page before any is stored, stores them all, saves the
// settings and then lets each page apply what it changed.
struct TPaginaOpcoes {
    QString Titulo;
    int Ordem = 0;
    std::function<QWidget*()> Cria;
    std::function<void(QWidget* Pagina)> Carrega;
    // The reason the typed values are refused; empty: accepted.
    std::function<QString(QWidget* Pagina)> Valida;
    std::function<void(QWidget* Pagina)> Salva;
    std::function<void(QWidget* Pagina)> Aplica;
    // A tab kept out of sight: still loaded, validated and stored.
    bool Oculta = false;
};

// What each area adds to the main window: its menus, its commands and its
// option pages, registered at start-up before the window is built. A menu, an
// item or a page is known by its path, object name or tab caption: registered
// again, it replaces the earlier one. One that lacks what it is for (a
// caption, an action, a page) is refused with VekError.
class TRegistroPrincipal {
public:
    void Menu(TMenuPrincipal Menu);
    void Item(TItemMenu Item);
    // The common command: enabled, no shortcut or separator.
    void Item(const QString& Menu, int Ordem, const QString& Nome, const QString& Texto, std::function<void()> Acao,
              std::optional<TDireitoComando> Direito = std::nullopt);
    void Pagina(TPaginaOpcoes Pagina);

    // In their order: the menus right under Pai (empty: the menu bar's),
    // the items of a menu, the option pages.
    QList<TMenuPrincipal> Menus(const QString& Pai) const;
    QList<TItemMenu> Itens(const QString& Menu) const;
    QList<TPaginaOpcoes> Paginas() const;
    // The item of that object name; nullptr when none.
    const TItemMenu* Localiza(const QString& Nome) const;
    // Paths items name that no menu declares.
    QStringList MenusNaoDeclarados() const;

private:
    QList<TMenuPrincipal> menus_;
    QList<TItemMenu> itens_;
    QList<TPaginaOpcoes> paginas_;
};

TRegistroPrincipal& RegistroPrincipal();

// Test helper: an empty registry for the scope's life; the previous one comes back.
class RegistroPrincipalScope {
public:
    RegistroPrincipalScope();
    ~RegistroPrincipalScope();
    RegistroPrincipalScope(const RegistroPrincipalScope&) = delete;
    RegistroPrincipalScope& operator=(const RegistroPrincipalScope&) = delete;

private:
    TRegistroPrincipal anterior_;
};
