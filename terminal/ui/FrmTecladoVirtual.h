#pragma once
#include <QDialog>
#include <QTimer>

class QLineEdit;
class QPushButton;

// "Teclado Virtual": a compact dial pad for the operator's extension, used
// without the terminal window. The digits go to the terminal's keypad buffer,
// sent in one command at "&Discar", at Enter, or 2 seconds after the last key.
class TfrmTecladoVirtual : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTecladoVirtual(QWidget* parent = nullptr);

    QLineEdit* eDiscar;
    QPushButton* btnDiscar;
    QPushButton* btnFlash;
    QTimer tmDiscagem;

    // A digit button: into the field and the buffer.
    void Tecla(QChar c);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
};

// Creates the keypad on first use and shows it (modeless).
void MostraTelaTecladoVirtual();
// Closes it when open (the operator's extension went on hook).
void FechaTelaTecladoVirtual();
// The keypad once created (tests); null before.
TfrmTecladoVirtual* JanelaTecladoVirtual();
