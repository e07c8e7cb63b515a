#pragma once
#include "terminal/live/ArranjoTerminal.h"
#include "terminal/live/DiscagemDireta.h"
#include "terminal/ui/IconesTerminal.h"

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <vector>

class QTextDocument;
class QAction;
class TCicloCameras;
class TCFTV;
class QActionGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTextEdit;
class QToolBar;
class QToolButton;

// "Terminal VEK": the operator's console. It paints the mirror (display,
// icons, function keys, camera lamps) and turns clicks into the terminal's
// actions. Each list item carries its trunk, extension, camera or function
// index, so that two items of the same caption act each on its own.
class TfrmTerminal : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmTerminal(QWidget* parent = nullptr);
    ~TfrmTerminal() override;

    // Display.
    QPlainTextEdit* mmDisplay1;   // the two display lines
    QPlainTextEdit* mmDisplay2;   // side lines 0-2
    QPlainTextEdit* mmDisplay3;   // side lines 3-5
    // Lists.
    QListWidget* lwTroncos;
    QListWidget* lwRamais;
    QListWidget* lwCameras;
    QListWidget* lwFuncoes;
    QListWidget* lwDiscagem;
    // Panels.
    QWidget* plGeral;
    QWidget* plRalTco;
    QWidget* plTco;
    QWidget* plRal;
    QWidget* plMsgCam;
    QWidget* plCam;
    QWidget* plMsg;
    QWidget* plFunc;
    QWidget* plTecVideo;
    QWidget* plTeclado;
    QWidget* plVideo;
    QWidget* plFuncDisc;
    QWidget* plFuncoes;
    QWidget* plDiscagem;
    QSplitter* spAreas;
    // Keypad, video, messages.
    QLineEdit* eDiscar;
    QPushButton* btnDiscar;
    QLabel* imgVideo;
    QPushButton* btnTelaCheia;
    // The CCTV cameras in turn in imgVideo, while the CCTV settings are on.
    TCicloCameras* CicloCameras = nullptr;
    QTextEdit* reMensagens;
    // Toolbar: the functions by index, the window buttons apart.
    QToolBar* tblFuncoes;
    std::array<QToolButton*, 7> btnFuncoes{};   // functions 0-6
    QToolButton* btnGancho;
    QToolButton* btnLigacoes;
    QToolButton* btnChamadas;
    QToolButton* btnAgenda;
    QToolButton* btnContato;
    // Menus.
    QMenu* pmRetencao;
    QMenu* pmPorteiro;
    std::array<QAction*, 3> acVistas{};        // spaced, list, automatic
    std::array<QAction*, 4> acOrdens{};        // orders 4 to 7
    std::array<QAction*, 8> acPaineis{};       // as TPaineisTerminal
    QAction* ac23;
    QAction* ac32;
    // Status bar panels (status text, hint).
    QLabel* stbDica;
    QLabel* stbStatus;
    QLabel* stbExtra;

    QTimer tmStatus2;
    QTimer tmRelogio;
    QTimer tmDiscar;
    QTimer tmGravacao;
    QTimer tmTarifacao;

    // The direct-dial list, read at creation and written when the window goes.
    TDiscagemDireta Discagem;
    // Shows the direct-dial entries by name, in entry order.
    void OrdenaIconDisc();
    // "+": asks for a number and a name; "-": removes the selected entry.
    void AdicionaDiscagem();
    void RemoveDiscagem();
    void ClicaDiscagem(int Posicao);

    // The blink step (0-4) and the selected door phone (255 none).
    int Piscar = 0;
    quint8 PorteiroSelecionado = 255;
    int TamanhoIcones = 0;   // 0 small (23), 1 large (32)

    // Rebuilds every list by the mirror's view and order.
    void OrdenaIcones();
    void OrdenaIconCam();
    void OrdenaIconFunc();
    // One status tick: blink, status bar, icons, display, functions, lamps,
    // toolbar, keypad.
    void tmStatus2Timer();
    // Shows and hides the panels by the "Exibir" checks.
    void OrganizaPls();
    TPaineisTerminal Paineis() const;
    void DefinePaineis(const TPaineisTerminal& Paineis);
    // The icon caches start again: the next tick repaints everything.
    void IniciaLedsShow();

    // Index of a list position and the position of an index (-1 none).
    int IndiceDoItem(const QListWidget* Lista, int Posicao) const;
    int PosicaoDoIndice(const QListWidget* Lista, int Indice) const;

    // The clicks, by list position.
    void ClicaTronco(int Posicao);
    void ClicaRamal(int Posicao);
    void ClicaFuncao(int Posicao);
    void ClicaCamera(int Posicao);
    // A right click on an extension chooses the door phone of the door menu.
    void SelecionaPorteiro(int Posicao);
    // The hold menu's captions, items past the PBX's positions hidden.
    void PreparaRetencao();
    // A keypad key (digit, '*', '#'); refused on hook.
    void Tecla(QChar c);

    // The local video preview and the CCTV snapshots (when the window shows).
    void IniciaVideo();
    // "Tela Cheia": the video preview over the whole screen (Esc leaves it).
    void TelaCheia();

    // "Gra&var" or "&Parar" while the station's call is recorded.
    void AtualizaGravacao();

    void LeConfiguracoesIcones();
    void SalvaConfiguracoesIcones();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // A status tip no one took (no main window) is the terminal's hint still.
    bool event(QEvent* e) override;

private:
    void criaMenus();
    void criaPaineis();
    void criaBarra();
    void defineVista(int Vista);
    void defineOrdem(int Ordem);
    void defineTamanho(int Tamanho);
    void atualizaIcones(QListWidget* Lista, std::vector<int>& Cache, TListaIcones Tipo, bool Ramal);
    void atualizaDisplay();
    void atualizaBarra();
    void atualizaTeclado();
    void atualizaLampadas();
    void dicaItem(QListWidget* Lista, QListWidgetItem* Item);

    bool arrumando_ = false;
    std::vector<int> cacheTroncos_;
    std::vector<int> cacheRamais_;
    std::array<QString, 2> cacheDisplay_;
    std::array<QString, 6> cacheLaterais_;
    bool displayPintado_ = false;
    TCFTV* cftvCiclo_ = nullptr;
    // The captions the icons were last built with (Qor->VersaoLegendas), and
    // the refresh step that rebuilds them when they change.
    quint32 versaoLegendas_ = 0;
    int passoLegendas_ = -1;
    bool reconstrucaoPendente_ = false;
};

// A display memo of Linhas lines: bold fixed-width text, read-only, no bars.
QPlainTextEdit* MemoDisplay(const QString& Nome, int Linhas, QWidget* Pai);

// Creates the window on first use (for a user with the terminal's right),
// refreshes the mirror and shows it, modeless; it stays created after closing.
void MostraTelaTerminal();
// The window once created (tests); null before.
TfrmTerminal* JanelaTerminal();
// Frees the window (program exit and tests).
void LiberaTelaTerminal();
// The messaging window's pane, mirrored into the message area while the
// terminal window is visible.
void CopiaPainelMensagens(const QTextDocument& Painel);
