#pragma once
#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TAtualizacoes;

// "O que mudou?": the changes of this version, from "alteracoes.txt" beside
// the program.
class TfrmAlteracoes : public QDialog {
    Q_OBJECT
public:
    // The full history is beside the page of the update check Atualizacoes
    // (none without it) and opens through it.
    explicit TfrmAlteracoes(QWidget* parent = nullptr, const TAtualizacoes* Atualizacoes = nullptr);

    QLabel* lbTexto;
    QLabel* lbLink;
    QPlainTextEdit* memAlteracoes;
    QCheckBox* ckbMostrar;
    QPushButton* btnOK;
    QPushButton* btnListaCompleta;

    // The file is there and was loaded into the memo.
    bool TextoCarregado();
    // The full history's address beside the update page (empty when no https
    // address of it is known).
    static QString getEnderecoHTML(const TAtualizacoes* Atualizacoes);
    static QString ArquivoAlteracoes();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;

private:
    void abreListaCompleta();

    const TAtualizacoes* atualizacoes_;
};

// The version history: shown modally when its file exists.
void MostraAlteracoes(bool Inicial);
