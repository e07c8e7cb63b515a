#pragma once
#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

// "Difusão": which extensions receive the PBX's broadcast message, its start
// and stop, its progress and the log of the extensions it reached.
class TfrmDifusao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDifusao(QWidget* parent = nullptr);

    QLabel* lbPorcentagem;
    QWidget* pnlDisponiveis;
    QTableWidget* stgRamaisDisponiveis;
    QTableWidget* stgRamaisRecebendo;
    QPushButton* btnAdicionarRamal;
    QPushButton* btnRemoverRamal;
    QTableWidget* dbgRamaisReceberam;
    QPushButton* btnIniciar;
    QPushButton* btnParar;
    QPushButton* btnMostraPainel;
    QPushButton* btnEscondePainel;
    QTimer tmAtualiza;

    void MostraStatusDifusao();
    void MostraListaRamaisDisponiveis();
    void MostraListaRamaisRecebendo();
    void MostraRamaisReceberam();
    void MostrarPainelRamais(bool Mostrar);
    // ">>" and "<<" on a row of their list.
    void AdicionaRamalDifusao(int Linha);
    void RemoveRamalDifusao(int Linha);
    // "Iniciar" (true) and "Parar".
    void IniciarPararDifusao(bool Iniciar);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void alteraRamal(QTableWidget* Lista, int Linha, bool Recebe);
};

// Opens the window modally (right 0, open) and frees it when it closes.
void MostraTelaDifusao();
