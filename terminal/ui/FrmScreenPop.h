#pragma once
#include <QDialog>
#include <QTimer>
#include <array>

class QPlainTextEdit;
class QToolButton;

// The incoming-call pop-up: a small stay-on-top window above the lower right
// corner of the screen that repeats the terminal's two display lines and
// opens the terminal, the caller's contact or its last attendance. It grows
// downwards from its final top in nine steps when it opens.
class TfrmScreenPop : public QDialog {
    Q_OBJECT
public:
    explicit TfrmScreenPop(QWidget* parent = nullptr);

    QPlainTextEdit* mmDisplay1;
    // By tag - 1: "Terminal", "&Contato", "&Atendimento", "&Fechar".
    std::array<QToolButton*, 4> Botoes{};
    QTimer tmDisplay;   // 500 ms, from creation
    QTimer tmMostra;    // 50 ms while growing

    int AlturaProjetada = 0;
    int LarguraProjetada = 0;
    int Porcentagem = 100;

    // Opens the window when the mirror asks for it, then copies the display
    // lines that changed.
    void tmDisplayTimer();
    // Places the window, starts growing it, rings and shows it (only when hidden).
    void MostrarComEfeito();
    void tmMostraTimer();
    // The four buttons, by tag.
    void MostraTerminal(int Tag);

private:
    void tickDisplay();

    std::array<QString, 2> cacheDisplay_;
    bool pintado_ = false;
};

// Top left of the pop-up of size Projetado on a screen area: its right edge
// at the area's, its bottom 27 pixels above the area's bottom.
QPoint PosicaoScreenPop(const QRect& Area, QSize Projetado);

// Creates the pop-up on first use and runs one display tick at once.
void AbreJanelaScreenPop();
// Hides it (the operator's extension went on hook).
void FechaJanelaScreenPop();
// The pop-up once created (tests); null before.
TfrmScreenPop* JanelaScreenPop();
