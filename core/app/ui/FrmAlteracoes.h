#pragma once
#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "O que mudou?": the changes of this version, from "alteracoes.txt" beside
// the program.
class TfrmAlteracoes : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAlteracoes(QWidget* parent = nullptr);

    QLabel* lbTexto;
    QLabel* lbLink;
    QPlainTextEdit* memAlteracoes;
    QCheckBox* ckbMostrar;
    QPushButton* btnOK;
    QPushButton* btnListaCompleta;

    // The file is there and was loaded into the memo.
    bool TextoCarregado();
    // The full history's address beside the update page (empty without one).
    static QString getEnderecoHTML();
    static QString ArquivoAlteracoes();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;

private:
    void abreListaCompleta();
};

// The version history: shown modally when its file exists.
void MostraAlteracoes(bool Inicial);
